/*
 * Reads numbers from typed text and writes them in several display forms. Conversion goes through
 * from_chars and to_chars, which ignore the C locale, so the formatters work with '.' inside and
 * bring in the caller's separator at the end. LeadingNumber first collects the part of a text that
 * forms a number and converts just that. FormatGeneral and FormatPicture print a fixed number of
 * digits with ToChars and then trim zeros, while FormatShortestSingle lets to_chars choose the
 * digits.
 */
#include "core/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>

namespace kelvora {

// 2.5 gives 2 and 3.5 gives 4. The value must fit in a long long, as the cast is undefined for NaN
// and for numbers beyond that range.
long long RoundHalfEven(double value) {
  // The default rounding mode of the floating-point environment is to
  // nearest with ties to even; nearbyint applies it without raising.
  return static_cast<long long>(std::nearbyint(value));
}

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A plus sign is dropped, because from_chars does not accept one in front.
    if (text[i] == '-') number += '-';
    ++i;
  }
  // Stays false for texts such as "-" or ".", which then count as 0.
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      // A second point ends the number, so "1.2.3" is 1.2. A comma ends it too, whatever the
      // locale: "2,5" is 2.
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // An exponent counts only when at least one digit follows it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    // Gathered apart and added only once a digit is found: "5e+2" is 500, while "5e+" is 5.
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    const std::size_t first_digit = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
      exponent += text[j++];
    if (j > first_digit) number += exponent;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    return number[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  (void)end;
  return error == std::errc() ? value : 0.0;
}

char LocaleDecimalSeparator() {
  // Asked anew on each call. As the formatters use this function for a default argument, a change
  // of locale shows in the next number.
  const std::lconv* conventions = std::localeconv();
  if (conventions != nullptr && conventions->decimal_point != nullptr &&
      conventions->decimal_point[0] != '\0') {
    return conventions->decimal_point[0];
  }
  return '.';
}

namespace {

// Drops trailing zeros of a fraction and a bare decimal point.
void TrimFraction(std::string& digits) {
  // Without this test a whole number would lose its zeros and "100" would become "1". "2.500"
  // becomes "2.5" and "3.000" becomes "3".
  if (digits.find('.') == std::string::npos) return;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

// Numbers are written with '.' whatever the C locale says (the GUI toolkit
// adopts the user's locale); the separator is put in afterwards.
template <std::size_t Size>
const char* ToChars(char (&buffer)[Size], double value, std::chars_format format, int precision) {
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + Size, value, format, precision);
  // On failure the end equals the start, so callers get an empty text and not leftover bytes.
  return result.ec == std::errc() ? result.ptr : buffer;
}

void UseSeparator(std::string& text, char decimal_separator) {
  for (char& c : text) {
    if (c == '.') c = decimal_separator;
  }
}

}  // namespace

std::string FormatGeneral(double value, char decimal_separator) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Also catches negative zero, which would otherwise print with a sign.
  if (value == 0.0) return "0";
  // Fifteen significant digits fix the exponent after rounding.
  char buffer[400];
  // The exponent is taken from the rounded text, since rounding can raise it: 999999999999999.9
  // has exponent 14 but prints here as 1.00000000000000e+15, and so ends up as "1E+15".
  const char* end = ToChars(buffer, value, std::chars_format::scientific, 14);
  const char* e = std::find(static_cast<const char*>(buffer), end, 'e');
  int exponent = 0;
  const char* digits = e == end ? end : e + 1;
  // from_chars reads a minus sign but not a plus sign.
  if (digits != end && *digits == '+') ++digits;
  std::from_chars(digits, end, exponent);
  std::string text;
  if (exponent >= -4 && exponent < 15) {
    // 14 - exponent decimals keep 15 significant digits: 185250.5 has exponent 5, gets nine
    // decimals as "185250.500000000" and is trimmed to "185250.5".
    end = ToChars(buffer, value, std::chars_format::fixed, 14 - exponent);
    text.assign(static_cast<const char*>(buffer), end);
    TrimFraction(text);
  } else {
    // 1.5e-7 has the mantissa "1.50000000000000", is trimmed to "1.5" and ends as "1.5E-07", the
    // exponent padded to two digits.
    std::string mantissa(static_cast<const char*>(buffer), e);
    TrimFraction(mantissa);
    text = mantissa + (exponent < 0 ? "E-" : "E+");
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  }
  UseSeparator(text, decimal_separator);
  return text;
}

std::string FormatShortestSingle(float value, char decimal_separator) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";
  char buffer[64];
  // The value must stay a float here: widened to double, 0.1f would need many more digits to read
  // back. The largest float takes 39 digits and the smallest under 50 characters, so 64 are
  // enough.
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  const char* end = result.ec == std::errc() ? result.ptr : buffer;
  std::string text(static_cast<const char*>(buffer), end);
  UseSeparator(text, decimal_separator);
  return text;
}

std::string FormatPicture(double value, std::string_view picture, char decimal_separator) {
  const std::size_t point = picture.find('.');
  // Without a point, `point` is npos and this is the entire picture.
  const std::string_view whole = picture.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : picture.substr(point + 1);
  int min_whole = 0;
  // Only '0' sets a minimum. A '#' before the point changes nothing, as whole digits are never
  // cut.
  for (char c : whole) min_whole += c == '0';
  int min_fraction = 0;
  for (char c : fraction) min_fraction += c == '0';
  const int max_fraction = static_cast<int>(fraction.size());

  char buffer[400];
  // Printed without its sign, so that padding zeros go in front of the digits and the sign can be
  // decided after rounding.
  const std::string text(static_cast<const char*>(buffer),
                         ToChars(buffer, std::fabs(value), std::chars_format::fixed, max_fraction));
  std::string whole_digits = text.substr(0, text.find('.'));
  std::string fraction_digits =
      max_fraction > 0 ? text.substr(text.find('.') + 1) : std::string();
  // Under "0.0##", 2.5 is first "2.500" and then "2.5", while 2 stops at "2.0" because one decimal
  // is required.
  while (static_cast<int>(fraction_digits.size()) > min_fraction && !fraction_digits.empty() &&
         fraction_digits.back() == '0') {
    fraction_digits.pop_back();
  }
  // Under "#.##", 0.5 becomes ".5".
  if (whole_digits == "0" && min_whole == 0) whole_digits.clear();
  while (static_cast<int>(whole_digits.size()) < min_whole) whole_digits.insert(0, 1, '0');

  // Looks at the rounded digits: -0.00001 under "0.####" has only zeros left and gives "0", not
  // "-0".
  const bool negative = value < 0 && (whole_digits.find_first_not_of('0') != std::string::npos ||
                                      fraction_digits.find_first_not_of('0') != std::string::npos);
  std::string result = negative ? "-" : "";
  result += whole_digits;
  if (!fraction_digits.empty()) {
    result += decimal_separator;
    result += fraction_digits;
  }
  // Zero under "#.##" leaves no digits at all, so a single "0" stands in.
  if (result.empty() || result == "-") result = "0";
  return result;
}

}  // namespace kelvora
