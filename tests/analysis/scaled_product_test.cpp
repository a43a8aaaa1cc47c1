/*
 * Tests a running product held as a mantissa and a binary exponent, and the formatter that turns
 * such a pair into text. Within the range of a double, the pair must agree with ordinary
 * arithmetic and formatting; beyond it, the text is compared with known decimal digits. The
 * formatter writes the magnitude only, so a negative mantissa gives the same text as a positive
 * one.
 */
#include "analysis/scaled_product.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelvora {
namespace {

TEST(ScaledProductTest, ValuesThatFitAreWrittenAsTheGeneralFormatWritesThem) {
  for (double value : {1.0, 48.0, 2.0, 0.5, 1.5, 1e-5, 0.000123456789, 12345678901234.0,
                       123456789012345678.0, 1.0 / 3.0, 6.02214076e23, 1e300, 1.7e308,
                       std::numeric_limits<double>::min(), 19655451924218560512.0}) {
    int exponent = 0;
    // frexp gives a mantissa from 0.5 up to but not including 1, so 48 becomes 0.75 and 6.
    // Multiplying by 1024 = 2^10 and taking 10 off the exponent names the same number.
    const double mantissa = std::frexp(value, &exponent);
    EXPECT_EQ(FormatGeneralScaled(mantissa, exponent, '.'), FormatGeneral(value, '.')) << value;
    // The same value with an unnormalised mantissa.
    EXPECT_EQ(FormatGeneralScaled(mantissa * 1024.0, exponent - 10, '.'), FormatGeneral(value, '.'))
        << value;
    EXPECT_EQ(FormatGeneralScaled(-mantissa, exponent, '.'), FormatGeneral(value, '.')) << value;
  }
  EXPECT_EQ(FormatGeneralScaled(0.0, 5000, '.'), "0");
}

TEST(ScaledProductTest, ValuesBeyondADoubleGetTheirExactDigits) {
  // Expected digits from exact rational arithmetic, rounded to 15.
  const struct {
    double mantissa;
    long long exponent;
    const char* text;
  } cases[] = {
      {1.0, 2000, "1.14813069527425E+602"},
      {1.0, -1100, "7.36215182902286E-332"},
      {0.75, 1500, "2.63059965828255E+451"},
      {-0.75, 1500, "2.63059965828255E+451"},
      // 9.9999999999999996...E+400 and E-400 round up to a new digit.
      {std::ldexp(4804028222400640.0, -53), 1280 + 53, "1E+401"},
      {std::ldexp(6596810746850519.0, -53), -1378 + 53, "1E-399"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(FormatGeneralScaled(test.mantissa, test.exponent, '.'), test.text) << test.text;
  }
  EXPECT_EQ(FormatGeneralScaled(0.75, 1500, ','), "2,63059965828255E+451");
}

TEST(ScaledProductTest, ProductStaysExactInRangeAndNeverOverflows) {
  ScaledProduct product;
  double plain = 1.0;
  for (double factor : {0.1, 3.7, -0.001, 12345.678, 7.0, 1e-4, 0.3}) {
    product.Multiply(factor);
    plain *= factor;
    ASSERT_TRUE(product.FitsDouble());
    // Powers of two change only the exponent, so each step rounds exactly as the plain product
    // does and equality needs no tolerance.
    EXPECT_EQ(product.Value(), plain);  // bit for bit
  }

  ScaledProduct huge;
  for (int i = 0; i < 3000; ++i) huge.Multiply(57.0);
  EXPECT_FALSE(huge.FitsDouble());
  // The value does not fit a double, so its logarithm is built from the parts: log10(m * 2^e) =
  // log10(m) + e * log10(2).
  const double log10_value =
      std::log10(huge.Mantissa()) + static_cast<double>(huge.Exponent()) * std::log10(2.0);
  EXPECT_NEAR(log10_value, 3000 * std::log10(57.0), 1e-9);
  const std::string text = FormatGeneralScaled(huge.Mantissa(), huge.Exponent(), '.');
  EXPECT_EQ(text.substr(0, 9), "4.2127629") << text;  // 57^3000 = 4.21276290330786E+5267
  EXPECT_EQ(text.substr(text.find('E')), "E+5267") << text;

  for (int i = 0; i < 3000; ++i) huge.Multiply(1.0 / 57.0);
  ASSERT_TRUE(huge.FitsDouble());
  EXPECT_NEAR(huge.Value(), 1.0, 1e-11);

  ScaledProduct broken;
  broken.Multiply(3.0);
  broken.Multiply(std::numeric_limits<double>::infinity());
  // Infinity must outlast a later finite factor, and NaN must then replace it.
  broken.Multiply(0.5);
  EXPECT_EQ(FormatGeneralScaled(broken.Mantissa(), broken.Exponent(), '.'), "Infinity");
  broken.Multiply(std::nan(""));
  EXPECT_EQ(FormatGeneralScaled(broken.Mantissa(), broken.Exponent(), '.'), "NaN");

  ScaledProduct tiny;
  // Forty factors give 1e-4000, far below the smallest double; the start 1E- means that the digits
  // still round to a bare 1.
  for (int i = 0; i < 40; ++i) tiny.Multiply(1e-100);
  EXPECT_FALSE(tiny.FitsDouble());
  EXPECT_EQ(FormatGeneralScaled(tiny.Mantissa(), tiny.Exponent(), '.').substr(0, 3), "1E-");
}

}  // namespace
}  // namespace kelvora
