#pragma once

#include <cstdint>

namespace kelvora {

// PCG32, the permuted congruential generator PCG-XSH-RR with 64 bits of
// state and 32-bit outputs (M. E. O'Neill, "PCG: A Family of Simple Fast
// Space-Efficient Statistically Good Algorithms for Random Number
// Generation", 2014), seeded as the reference pcg32_srandom_r does.
//
// Unlike the engines and distributions of the standard library, whose
// outputs may differ between library implementations, every step here is
// plain 64-bit integer arithmetic: a seed gives the same sequence on every
// platform and compiler.
class Pcg32 {
 public:
  // The stream of the reference demonstration program.
  static constexpr std::uint64_t kDefaultStream = 54;

  explicit Pcg32(std::uint64_t seed, std::uint64_t stream = kDefaultStream)
      : increment_((stream << 1u) | 1u) {
    Next();
    state_ += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((0u - rotation) & 31u));
  }

  // Uniform in [0, 1) in single precision: the top 24 bits of an output,
  // scaled by 2^-24, so every value is exact and below 1.
  float NextUnit() { return static_cast<float>(Next() >> 8u) * (1.0f / 16777216.0f); }

 private:
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
  std::uint64_t state_ = 0;
  std::uint64_t increment_;
};

}  // namespace kelvora
