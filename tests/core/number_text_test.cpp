/*
 * Checks how numbers are rounded, read from text and written as text, first with the decimal
 * separator passed in, then with the one the process locale supplies. The last test goes through
 * InitMatrix as well, to see the separator arrive in the labels that a host receives. Its fixture
 * changes process-wide state, the locale and LOCPATH, and puts it back afterwards.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/graph_state.h"
#include "tests/core/recording_host.h"
#include "tests/core/test_files.h"

namespace kelvora {
namespace {

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; 2.4999 and 2.5001 are no ties and
// go to the nearer number.
TEST(NumberTextTest, RoundHalfEven) {
  const struct {
    double value;
    long long rounded;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
               {2.4999, 2}, {2.5001, 3}, {50.5, 50}, {51.5, 52}, {113.99, 114}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

// The longest prefix that forms a number counts, and the rest is ignored: "1.2.3" gives 1.2, and
// "2e" gives 2 because its exponent has no digits. Text without such a prefix gives 0, as does the
// empty string. A comma ends the number.
TEST(NumberTextTest, LeadingNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"50.5", 50.5}, {"12abc", 12}, {"", 0},       {"abc", 0},     {"  7", 7},
               {"-3", -3},     {"+4", 4},     {"1e3", 1000}, {"2e", 2},      {"1.2.3", 1.2},
               {".5", 0.5},    {"-", 0},      {"3250", 3250}, {"5,5", 5},    {"1E-2x", 0.01}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(LeadingNumber("1e999")));
}

// The pairs around each limit fix where exponents begin: 999999999999999 is written out but 1e15
// is not, and 0.0001 is written out but 0.00001 becomes 1E-05, with at least two exponent digits.
TEST(NumberTextTest, FormatGeneral) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {7.5, "7.5"},
      {-2.25, "-2.25"},
      {350, "350"},
      {0.1 + 0.2, "0.3"},  // fifteen digits hide the binary noise
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {12345678901234567890.0, "1.23456789012346E+19"},
      {1e15, "1E+15"},
      {999999999999999.0, "999999999999999"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {-1.5e-300, "-1.5E-300"},
      {48, "48"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value, '.'), c.text) << c.value;
  EXPECT_EQ(FormatGeneral(7.5, ','), "7,5");
}

// A 0 in the picture always yields a digit, and # only one that matters: 1.2 is "1.20" under
// "0.00", while 3 under "0.####" loses the separator too. Digits before the separator are not cut
// (12345 under "0000"), and ties round to even, so 2.5 gives "0002".
TEST(NumberTextTest, FormatPicture) {
  const struct {
    double value;
    const char* picture;
    const char* text;
  } cases[] = {
      {7, "0000", "0007"},       {12345, "0000", "12345"}, {0, "0000", "0000"},
      {2.5, "0000", "0002"},     {3.5, "0000", "0004"},    {0.5, "0.####", "0.5"},
      {12.3456789, "0.####", "12.3457"}, {3, "0.####", "3"},  {0.00004, "0.####", "0"},
      {-1.25, "0.####", "-1.25"}, {12.34, "0.00", "12.34"}, {1.2, "0.00", "1.20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPicture(c.value, c.picture, '.'), c.text) << c.value << " " << c.picture;
  }
  EXPECT_EQ(FormatPicture(0.25, "0.####", ','), "0,25");
}

TEST(NumberTextTest, FormatShortestSingle) {
  // The fewest digits that read back as the same float, never its double
  // expansion (0.1f is 0.100000001490116 as a double) nor an exponent.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},          {185250.0f, "185250"}, {185250.5f, "185250.5"},
      {2.35f, "2.35"},        {0.0f, "0"},           {-12.5f, "-12.5"},
      {0.0001f, "0.0001"},    {16777216.0f, "16777216"},
      {1.0f / 3.0f, "0.33333334"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatShortestSingle(c.value, '.'), c.text) << c.value;
  EXPECT_EQ(FormatShortestSingle(7.25f, ','), "7,25");
}

// Under a locale that writes a decimal comma, as the GUI toolkit adopts the
// user's locale at start-up. Where the system has no such locale compiled,
// one is compiled into a temporary folder from the system's locale sources.
class DecimalCommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
      const std::string command = "localedef -i de_DE -f UTF-8 '" + folder_.File("de_DE.utf8") +
                                  "' >/dev/null 2>&1";
      if (std::system(command.c_str()) == 0) {
        // Has to be set before the second setlocale call, which searches this folder for the
        // compiled locale.
        setenv("LOCPATH", folder_.path().c_str(), 1);
        compiled_ = true;
      }
    }
    // Asked again whichever way the first attempt went; a null result means the locale is still
    // not available, and the test is skipped instead of failing.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
      GTEST_SKIP() << "no German locale (install the package locales)";
    }
  }
  // The locale belongs to the whole process, so a comma left in force could change the results of
  // later tests.
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    if (compiled_) unsetenv("LOCPATH");
  }

 private:
  testing::TemporaryFolder folder_;
  bool compiled_ = false;
};

TEST_F(DecimalCommaLocaleTest, NumbersUseTheCommaAndNothingElseOfTheLocale) {
  ASSERT_EQ(LocaleDecimalSeparator(), ',');
  EXPECT_EQ(FormatGeneral(7), "7");
  EXPECT_EQ(FormatGeneral(350), "350");
  EXPECT_EQ(FormatGeneral(3.5), "3,5");
  EXPECT_EQ(FormatGeneral(1.0 / 3.0), "0,333333333333333");
  EXPECT_EQ(FormatGeneral(12345678901234567890.0), "1,23456789012346E+19");
  EXPECT_EQ(FormatPicture(3.5, "0.####"), "3,5");
  EXPECT_EQ(FormatPicture(12.3456789, "0.####"), "12,3457");
  EXPECT_EQ(FormatPicture(7, "0000"), "0007");
  // Reading does not follow the locale: the period is still the decimal point here.
  EXPECT_DOUBLE_EQ(LeadingNumber("50.5"), 50.5);

  GraphState state;
  testing::RecordingHost host;
  ASSERT_TRUE(InitMatrix(state, host, 50, 14));
  // With 50 and 14 the expected labels equal 14 / 2 = 7 and 50 * 14 / 2 = 350, both whole. The odd
  // 7 further down gives 3.5, which shows the comma.
  EXPECT_EQ(host.labels[4], "7");
  EXPECT_EQ(host.labels[10], "350");
  ASSERT_TRUE(InitMatrix(state, host, 10, 7));
  EXPECT_EQ(host.labels[4], "3,5");
}

}  // namespace
}  // namespace kelvora
