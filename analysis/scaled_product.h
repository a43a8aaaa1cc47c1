#pragma once

#include <string>

#include "core/number_text.h"

namespace kelvora {

// A running product of reals kept as a mantissa in [0.5, 1) and a power of
// two, so that no number of factors can overflow or underflow it. Each
// step rounds the mantissa exactly as a plain double product would round,
// so a product that stays within the range of a double has the same value.
class ScaledProduct {
 public:
  void Multiply(double factor);

  double Mantissa() const { return mantissa_; }
  long long Exponent() const { return exponent_; }
  // True when the value is a normal double (or 0, or not finite).
  bool FitsDouble() const;
  // The value as a double; only meaningful when FitsDouble().
  double Value() const;

 private:
  double mantissa_ = 0.5;
  long long exponent_ = 1;  // 0.5 * 2^1 = 1
};

// A decimal significand: `digits` (no leading zero, no trailing zeros, "0"
// for zero) times 10 to the power `exponent` - (digits.size() - 1); that is,
// `exponent` is the power of ten of the first digit.
struct DecimalNumber {
  std::string digits;
  long long exponent = 0;
  friend bool operator==(const DecimalNumber&, const DecimalNumber&) = default;
};

// |mantissa| * 2^exponent rounded to `significant` digits (1..15), to
// nearest with ties to even, from its exact binary value.
DecimalNumber RoundToSignificant(double mantissa, long long exponent, int significant);

// A natural number written in decimal (no leading zeros) rounded to
// `significant` digits, to nearest with ties to even.
DecimalNumber RoundIntegerToSignificant(const std::string& decimal, int significant);

// The general number format of a decimal significand: plain decimal when the
// first digit's power of ten lies in -4..14, otherwise a mantissa with
// "E+NN" or "E-NN" of any length (such as 1.23456789012345E+2131).
std::string FormatGeneralDecimal(const DecimalNumber& number,
                                 char decimal_separator = LocaleDecimalSeparator());

// |mantissa| * 2^exponent in the general number format: what FormatGeneral
// writes when the value fits in a double, and otherwise 15 significant
// digits with an exponent of any length, such as 1.23456789012345E+2131.
// The digits are those of the exact binary value, correctly rounded;
// `significant` asks for fewer of them.
std::string FormatGeneralScaled(double mantissa, long long exponent,
                                char decimal_separator = LocaleDecimalSeparator(),
                                int significant = 15);

}  // namespace kelvora
