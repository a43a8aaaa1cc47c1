#include "analysis/scaled_product.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kelvora {

void ScaledProduct::Multiply(double factor) {
  const double product = mantissa_ * factor;
  if (!std::isfinite(product)) {
    // An infinite or undefined factor: the product stays what it became.
    mantissa_ = product;
    return;
  }
  int shift = 0;
  mantissa_ = std::frexp(product, &shift);
  exponent_ += shift;
}

bool ScaledProduct::FitsDouble() const {
  if (mantissa_ == 0.0 || !std::isfinite(mantissa_)) return true;
  // m * 2^e with 0.5 <= |m| < 1 is normal for -1021 <= e <= 1024.
  return exponent_ >= -1021 && exponent_ <= 1024;
}

double ScaledProduct::Value() const {
  if (mantissa_ == 0.0 || !std::isfinite(mantissa_)) return mantissa_;
  return std::ldexp(mantissa_, static_cast<int>(exponent_));
}

namespace {

// A natural number in base 10^9, least significant limb first.
using BigNumber = std::vector<std::uint64_t>;
constexpr std::uint64_t kLimb = 1000000000;

void MultiplySmall(BigNumber& number, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::uint64_t& limb : number) {
    const std::uint64_t product = limb * factor + carry;
    limb = product % kLimb;
    carry = product / kLimb;
  }
  while (carry != 0) {
    number.push_back(carry % kLimb);
    carry /= kLimb;
  }
}

std::string DecimalDigits(const BigNumber& number) {
  std::string digits = std::to_string(number.back());
  char buffer[16];
  for (std::size_t i = number.size() - 1; i-- > 0;) {
    std::snprintf(buffer, sizeof buffer, "%09llu", static_cast<unsigned long long>(number[i]));
    digits += buffer;
  }
  return digits;
}

}  // namespace

std::string FormatGeneralScaled(double mantissa, long long exponent, char decimal_separator) {
  if (mantissa == 0.0 || !std::isfinite(mantissa)) {
    return FormatGeneral(std::fabs(mantissa), decimal_separator);
  }
  int shift = 0;
  const double normal = std::frexp(std::fabs(mantissa), &shift);
  exponent += shift;
  if (exponent >= -1021 && exponent <= 1024) {
    return FormatGeneral(std::ldexp(normal, static_cast<int>(exponent)), decimal_separator);
  }

  // The value is the integer M = normal * 2^53 times 2^(exponent - 53):
  // times 2^k as a big number when k >= 0, else times 5^-k over 10^-k.
  const auto whole = static_cast<std::uint64_t>(std::ldexp(normal, 53));
  BigNumber number{whole % kLimb, whole / kLimb};
  if (number.back() == 0) number.pop_back();
  long long power = exponent - 53;
  long long decimal_shift = 0;
  if (power >= 0) {
    for (; power >= 29; power -= 29) MultiplySmall(number, std::uint64_t{1} << 29);
    MultiplySmall(number, std::uint64_t{1} << power);
  } else {
    decimal_shift = power;
    constexpr std::uint64_t kFivePow13 = 1220703125;
    long long fives = -power;
    for (; fives >= 13; fives -= 13) MultiplySmall(number, kFivePow13);
    std::uint64_t rest = 1;
    for (; fives > 0; --fives) rest *= 5;
    MultiplySmall(number, rest);
  }
  std::string digits = DecimalDigits(number);
  long long decimal_exponent = static_cast<long long>(digits.size()) - 1 + decimal_shift;

  // Fifteen significant digits, rounded to nearest with ties to even.
  std::string kept = digits.substr(0, 15);
  kept.resize(15, '0');
  bool round_up = false;
  if (digits.size() > 15) {
    const char next = digits[15];
    const bool rest_zero = digits.find_first_not_of('0', 16) == std::string::npos;
    round_up = next > '5' || (next == '5' && (!rest_zero || (kept.back() - '0') % 2 == 1));
  }
  if (round_up) {
    int i = 14;
    for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) {
      kept[static_cast<std::size_t>(i)] = '0';
    }
    if (i >= 0) {
      ++kept[static_cast<std::size_t>(i)];
    } else {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++decimal_exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();

  std::string text(1, kept[0]);
  if (kept.size() > 1) {
    text += decimal_separator;
    text += kept.substr(1);
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "E%c%02lld", decimal_exponent < 0 ? '-' : '+',
                decimal_exponent < 0 ? -decimal_exponent : decimal_exponent);
  return text + buffer;
}

}  // namespace kelvora
