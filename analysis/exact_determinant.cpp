#include "analysis/exact_determinant.h"

#include <cblas.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <thread>

namespace kelvora {

namespace {

constexpr std::uint32_t kPrimeLimit = 1u << 20;

bool IsPrime(std::uint32_t value) {
  if (value < 2) return false;
  for (std::uint32_t d = 2; d * d <= value; ++d) {
    if (value % d == 0) return false;
  }
  return true;
}

std::uint64_t PowerModulo(std::uint64_t base, std::uint64_t power, std::uint64_t p) {
  std::uint64_t result = 1;
  base %= p;
  for (; power != 0; power >>= 1) {
    if (power & 1) result = result * base % p;
    base = base * base % p;
  }
  return result;
}

std::uint64_t InverseModulo(std::uint64_t value, std::uint64_t p) {
  return PowerModulo(value, p - 2, p);
}

// A natural number in base 10^9, least significant limb first.
using BigNumber = std::vector<std::uint64_t>;
constexpr std::uint64_t kLimb = 1000000000;

// number = number * factor + addend, factor and addend below 2^20.
void MultiplyAdd(BigNumber& number, std::uint64_t factor, std::uint64_t addend) {
  std::uint64_t carry = addend;
  for (std::uint64_t& limb : number) {
    const std::uint64_t value = limb * factor + carry;
    limb = value % kLimb;
    carry = value / kLimb;
  }
  while (carry != 0) {
    number.push_back(carry % kLimb);
    carry /= kLimb;
  }
}

void Trim(BigNumber& number) {
  while (number.size() > 1 && number.back() == 0) number.pop_back();
}

// -1, 0 or 1 as a < b, a = b, a > b (both trimmed).
int Compare(const BigNumber& a, const BigNumber& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// a - b for a >= b.
BigNumber Subtract(const BigNumber& a, const BigNumber& b) {
  BigNumber result = a;
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const std::uint64_t take = (i < b.size() ? b[i] : 0) + borrow;
    if (result[i] >= take) {
      result[i] -= take;
      borrow = 0;
    } else {
      result[i] = result[i] + kLimb - take;
      borrow = 1;
    }
  }
  Trim(result);
  return result;
}

std::string Decimal(const BigNumber& number) {
  std::string text = std::to_string(number.back());
  char buffer[16];
  for (std::size_t i = number.size() - 1; i-- > 0;) {
    std::snprintf(buffer, sizeof buffer, "%09llu", static_cast<unsigned long long>(number[i]));
    text += buffer;
  }
  return text;
}

}  // namespace

std::vector<std::uint32_t> EliminationPrimes(int count) {
  std::vector<std::uint32_t> primes;
  for (std::uint32_t candidate = kPrimeLimit - 1;
       static_cast<int>(primes.size()) < count && candidate > 2; candidate -= 2) {
    if (IsPrime(candidate)) primes.push_back(candidate);
  }
  return primes;
}

int PrimesForBits(double bound_log2) {
  // Every prime used lies above 2^19.99, and the product must exceed twice
  // the bound; one more bit absorbs the rounding of the logarithms.
  const double needed = std::max(0.0, bound_log2) + 2.0;
  return std::max(1, static_cast<int>(std::ceil(needed / 19.99)));
}

std::optional<double> HadamardBoundLog2(const CellMatrix& matrix) {
  const int n = matrix.size();
  double bits = 0.0;
  for (int r = 1; r <= n; ++r) {
    const std::uint8_t* row = matrix.Row(r);
    int ones = 0;
    for (int c = 0; c < n; ++c) ones += row[c] == 1 ? 1 : 0;
    if (ones == 0) return std::nullopt;
    bits += 0.5 * std::log2(static_cast<double>(ones));
  }
  return bits;
}

std::uint32_t DeterminantModulo(const CellMatrix& matrix, std::uint32_t p) {
  const int n = matrix.size();
  const auto stride = static_cast<std::size_t>(n);
  // Entries are whole numbers held in doubles, column by column. A reduced
  // entry is below p < 2^20; every update adds a product of two reduced
  // entries, less than 2^40, and an entry receives at most one per pivot
  // before it is reduced again, so no sum reaches n * 2^40 < 2^53: every
  // sum is exact, in whatever order the matrix product forms it. Entries are
  // reduced only where the elimination reads them.
  std::vector<double> a(stride * stride);
  for (int r = 0; r < n; ++r) {
    const std::uint8_t* row = matrix.Row(r + 1);
    for (int c = 0; c < n; ++c)
      a[static_cast<std::size_t>(c) * stride + static_cast<std::size_t>(r)] =
          row[c] == 1 ? 1.0 : 0.0;
  }
  auto at = [&](int row, int col) -> double& {
    return a[static_cast<std::size_t>(col) * stride + static_cast<std::size_t>(row)];
  };
  auto reduce = [p](double& x) { x = static_cast<double>(static_cast<std::uint64_t>(x) % p); };
  std::uint64_t determinant = 1;
  bool negative = false;
  constexpr int kBlock = 64;
  for (int k0 = 0; k0 < n; k0 += kBlock) {
    const int k1 = std::min(n, k0 + kBlock);
    // The block of columns k0..k1-1, one column at a time; the factors
    // (negated, so that updates only add) stay below the diagonal.
    for (int j = k0; j < k1; ++j) {
      int pivot_row = -1;
      for (int i = j; i < n; ++i) {
        reduce(at(i, j));
        if (pivot_row < 0 && at(i, j) != 0.0) pivot_row = i;
      }
      if (pivot_row < 0) return 0;
      if (pivot_row != j) {
        for (int c = k0; c < n; ++c) std::swap(at(j, c), at(pivot_row, c));
        negative = !negative;
      }
      for (int c = j + 1; c < k1; ++c) reduce(at(j, c));
      const auto pivot = static_cast<std::uint64_t>(at(j, j));
      determinant = determinant * pivot % p;
      const std::uint64_t inverse = InverseModulo(pivot, p);
      double* __restrict column_j = &at(0, j);
      for (int i = j + 1; i < n; ++i) {
        const auto entry = static_cast<std::uint64_t>(column_j[i]);
        column_j[i] = static_cast<double>(entry == 0 ? 0 : (p - entry) * inverse % p);
      }
      for (int c = j + 1; c < k1; ++c) {
        double* __restrict column_c = &at(0, c);
        const double above = column_c[j];
        if (above == 0.0) continue;
        for (int i = j + 1; i < n; ++i) column_c[i] += column_j[i] * above;
      }
    }
    if (k1 == n) break;
    // The block's rows of the columns beyond it receive the block's own
    // eliminations, and are reduced for the product.
    for (int c = k1; c < n; ++c) {
      double* __restrict column_c = &at(0, c);
      for (int j = k0; j < k1; ++j) {
        reduce(column_c[j]);
        const double above = column_c[j];
        if (above == 0.0) continue;
        const double* __restrict column_j = &at(0, j);
        for (int i = j + 1; i < k1; ++i) column_c[i] += column_j[i] * above;
      }
    }
    // The rest of the matrix receives them all at once, as one product.
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n - k1, n - k1, k1 - k0, 1.0,
                &at(k1, k0), n, &at(k0, k1), n, 1.0, &at(k1, k1), n);
  }
  if (negative && determinant != 0) determinant = p - determinant;
  return static_cast<std::uint32_t>(determinant);
}

std::string AbsoluteDeterminantDecimal(const CellMatrix& matrix, int primes, int threads) {
  // Each prime's products run on the thread that works on it.
  openblas_set_num_threads(1);
  const std::vector<std::uint32_t> moduli = EliminationPrimes(primes);
  const std::size_t count = moduli.size();
  std::vector<std::uint32_t> residues(count);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k = next++; k < count; k = next++) {
      residues[k] = DeterminantModulo(matrix, moduli[k]);
    }
  };
  // Small jobs are not worth starting threads for.
  if (ExactDeterminantWork(matrix.size(), primes) < 2e7) threads = 1;
  const int helpers = std::clamp(threads, 1, static_cast<int>(count)) - 1;
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(helpers));
  for (int t = 0; t < helpers; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();

  // Garner's mixed-radix digits: det = v0 + p0 (v1 + p1 (v2 + ...)).
  std::vector<std::uint64_t> digits(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t p = moduli[i];
    std::uint64_t value = 0;  // v0 + p0 (v1 + ...) up to digit i - 1, mod p
    std::uint64_t radix = 1;  // p0 p1 ... p(i-1) mod p
    for (std::size_t k = 0; k < i; ++k) {
      value = (value + digits[k] * radix) % p;
      radix = radix * moduli[k] % p;
    }
    const std::uint64_t difference = (residues[i] + p - value) % p;
    digits[i] = difference * InverseModulo(radix, p) % p;
  }
  BigNumber value{0};
  BigNumber product{1};
  for (std::size_t i = count; i-- > 0;) MultiplyAdd(value, moduli[i], digits[i]);
  for (std::uint32_t p : moduli) MultiplyAdd(product, p, 0);
  Trim(value);
  Trim(product);
  // The residue nearest 0 stands for the determinant: above half the
  // product, it is the negative value - (product - value).
  BigNumber twice = value;
  MultiplyAdd(twice, 2, 0);
  if (Compare(twice, product) > 0) value = Subtract(product, value);
  return Decimal(value);
}

double ExactDeterminantWork(int size, int primes) {
  const double n = size;
  return static_cast<double>(primes) * n * n * n / 3.0;
}

}  // namespace kelvora
