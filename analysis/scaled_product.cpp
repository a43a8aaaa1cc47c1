/*
 * Keeps a long product of reals as a binary mantissa and a separate exponent, and turns such a
 * value into rounded decimal text. A value goes from Multiply through RoundToSignificant, which
 * yields digits and a power of ten, to FormatGeneralDecimal, which lays them out. Within the range
 * of normal doubles the library does the conversion; beyond it the value is expanded exactly in
 * base 10^9 and then rounded once. Decimal integers join the same path through
 * RoundIntegerToSignificant.
 */
#include "analysis/scaled_product.h"

#include <algorithm>
#include <charconv>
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
    // Returns before frexp, whose exponent is unspecified for an infinity or NaN and would spoil
    // exponent_.
    return;
  }
  int shift = 0;
  // Multiplying the initial 0.5 * 2^1 by 6 gives 3.0, which splits into 0.75 and shift 2, so the
  // exponent becomes 3: 0.75 * 8 = 6. A zero factor leaves mantissa 0 and the old exponent, so
  // readers must test the mantissa first.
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
  // The last carry can reach 10^9 when the factor is larger than a limb, so it may need two new
  // limbs.
  while (carry != 0) {
    number.push_back(carry % kLimb);
    carry /= kLimb;
  }
}

std::string DecimalDigits(const BigNumber& number) {
  std::string digits = std::to_string(number.back());
  char buffer[16];
  for (std::size_t i = number.size() - 1; i-- > 0;) {
    // Lower limbs are padded to nine digits to keep their inner zeros: limbs {5, 1} give
    // 1000000005, not 15.
    std::snprintf(buffer, sizeof buffer, "%09llu", static_cast<unsigned long long>(number[i]));
    digits += buffer;
  }
  return digits;
}

// Rounds an exact digit string (no leading zero) to `significant` digits
// with ties to even; `exponent` is the power of ten of its first digit.
DecimalNumber RoundDigits(const std::string& digits, long long exponent, int significant) {
  const std::size_t keep = static_cast<std::size_t>(significant);
  std::string kept = digits.substr(0, keep);
  bool round_up = false;
  if (digits.size() > keep) {
    const char next = digits[keep];
    const bool rest_zero = digits.find_first_not_of('0', keep + 1) == std::string::npos;
    // An exact half goes to the even digit: to two digits, 125 gives 12 and 135 gives 14, but 1251
    // gives 13 because something follows the 5.
    round_up = next > '5' || (next == '5' && (!rest_zero || (kept.back() - '0') % 2 == 1));
  }
  if (round_up) {
    std::size_t i = kept.size();
    for (; i > 0 && kept[i - 1] == '9'; --i) kept[i - 1] = '0';
    if (i > 0) {
      ++kept[i - 1];
    } else {
      // All kept digits were nines: 999 to two digits becomes 00, then 10 with the exponent one
      // higher.
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return {kept, exponent};
}

}  // namespace

DecimalNumber RoundIntegerToSignificant(const std::string& decimal, int significant) {
  const std::size_t first = decimal.find_first_not_of('0');
  if (first == std::string::npos) return {"0", 0};
  const std::string digits = decimal.substr(first);
  return RoundDigits(digits, static_cast<long long>(digits.size()) - 1, significant);
}

DecimalNumber RoundToSignificant(double mantissa, long long exponent, int significant) {
  significant = std::clamp(significant, 1, 15);
  if (mantissa == 0.0 || !std::isfinite(mantissa)) return {"0", 0};
  int shift = 0;
  // Callers may pass a mantissa outside [0.5, 1); normalizing it first makes the range test below
  // valid.
  const double normal = std::frexp(std::fabs(mantissa), &shift);
  exponent += shift;
  if (exponent >= -1021 && exponent <= 1024) {
    // Within a double: the shortest correctly rounded scientific text.
    const double value = std::ldexp(normal, static_cast<int>(exponent));
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, significant - 1);
    const std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
      if (text[i] != '.') digits += text[i];
    }
    long long power = 0;
    const char* begin = text.data() + e + 1;
    // from_chars does not accept a leading plus sign.
    if (*begin == '+') ++begin;
    std::from_chars(begin, text.data() + text.size(), power);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return {digits, power};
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
    // 2^-k equals 5^k / 10^k, so only the power of ten has to be remembered: 2^-3 gives the digits
    // 125 with shift -3, hence first-digit exponent 2 - 3 = -1, which is 0.125.
    decimal_shift = power;
    constexpr std::uint64_t kFivePow13 = 1220703125;
    long long fives = -power;
    for (; fives >= 13; fives -= 13) MultiplySmall(number, kFivePow13);
    std::uint64_t rest = 1;
    for (; fives > 0; --fives) rest *= 5;
    MultiplySmall(number, rest);
  }
  const std::string digits = DecimalDigits(number);
  return RoundDigits(digits, static_cast<long long>(digits.size()) - 1 + decimal_shift,
                     significant);
}

std::string FormatGeneralDecimal(const DecimalNumber& number, char decimal_separator) {
  const std::string& digits = number.digits;
  if (digits == "0") return "0";
  const long long power = number.exponent;
  const long long count = static_cast<long long>(digits.size());
  std::string text;
  // Digits 125 with power -2 give 0.0125, 12 with power 3 gives 1200, and 12345 with power 2 gives
  // 123.45.
  if (power >= -4 && power < 15) {
    if (power < 0) {
      text = "0";
      text += decimal_separator;
      text.append(static_cast<std::size_t>(-power - 1), '0');
      text += digits;
    } else if (count <= power + 1) {
      text = digits;
      text.append(static_cast<std::size_t>(power + 1 - count), '0');
    } else {
      text = digits.substr(0, static_cast<std::size_t>(power + 1));
      text += decimal_separator;
      text += digits.substr(static_cast<std::size_t>(power + 1));
    }
    return text;
  }
  text = digits.substr(0, 1);
  if (count > 1) {
    text += decimal_separator;
    text += digits.substr(1);
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "E%c%02lld", power < 0 ? '-' : '+',
                power < 0 ? -power : power);
  return text + buffer;
}

std::string FormatGeneralScaled(double mantissa, long long exponent, char decimal_separator,
                                int significant) {
  // RoundToSignificant returns "0" for an infinity or NaN too, so these are formatted separately.
  if (mantissa == 0.0 || !std::isfinite(mantissa)) {
    return FormatGeneral(std::fabs(mantissa), decimal_separator);
  }
  return FormatGeneralDecimal(RoundToSignificant(mantissa, exponent, significant),
                              decimal_separator);
}

}  // namespace kelvora
