#pragma once

#include <string>
#include <string_view>

namespace kelvora {

// A real turned into an integer: to the nearest, halves to even.
long long RoundHalfEven(double value);

// The value of the number a text begins with, as the size box and input
// boxes read it: leading blanks skipped, an optional sign, digits with at
// most one decimal point and an optional exponent. "50.5" is 50.5, "12abc"
// is 12, "" and "abc" are 0.
double LeadingNumber(std::string_view text);

// The locale's decimal separator ("." when the locale names none).
char LocaleDecimalSeparator();

// The general number format: up to 15 significant digits, no trailing
// zeros, plain decimal for exponents -4 <= e <= 14 and otherwise a mantissa
// with "E+NN" or "E-NN" (such as 1.23456789012345E+19).
std::string FormatGeneral(double value, char decimal_separator = LocaleDecimalSeparator());

// A single-precision number in its shortest plain decimal form: the fewest
// digits that read back as the same float (0.1f is "0.1", 185250.5f is
// "185250.5"), with no exponent and no leading blank.
std::string FormatShortestSingle(float value, char decimal_separator = LocaleDecimalSeparator());

// A number under a picture such as "0000" (at least four digits, zero
// padded) or "0.####" (at most four decimals, trailing zeros and a bare
// decimal point dropped). Only pictures of '0', '#' and one '.' are known.
std::string FormatPicture(double value, std::string_view picture,
                          char decimal_separator = LocaleDecimalSeparator());

}  // namespace kelvora
