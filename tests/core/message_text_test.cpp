/*
 * Runs tables of inputs and expected results through the functions that make text fit to show.
 * Printable and Quoted turn bytes that would not print into visible escapes, CommandLineText
 * reshapes a message sentence into the form of a command-line message, and SystemReason words an
 * errno value. The cases are independent and share no state.
 */
#include "core/message_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace kelvora {
namespace {

TEST(MessageTextTest, BytesThatDoNotPrintAreEscaped) {
  const struct {
    // A std::string, not a char pointer, so that the case with an embedded NUL keeps its three
    // bytes. Where a hex escape is followed by a letter that is itself a hex digit, the literal is
    // split, or the compiler would read that letter as part of the escape.
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain name.mdf", "plain name.mdf"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there", "tab\\x09here"},
      {"line\r\nend", "line\\x0D\\x0Aend"},
      {"del\x7F", "del\\x7F"},
      {"non\xC2\xA0" "breaking", "non\\xC2\\xA0breaking"},
      {"\xEF\xBB\xBF" "bom", "\\xEF\\xBB\\xBFbom"},
      {"zero\xE2\x80\x8Bwidth", "zero\\xE2\\x80\\x8Bwidth"},
      {"caf\xC3\xA9 \xE2\x88\x9A", "caf\xC3\xA9 \xE2\x88\x9A"},  // letters and signs print
      {"cut \xC3", "cut \\xC3"},                                 // a sequence cut short
      {"over\xC0\xAFlong", "over\\xC0\\xAFlong"},                // an overlong form
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
  EXPECT_EQ(Quoted("x\n"), "'x\\x0A'");
}

// The first letter is lowered only for an ordinary word: "Swap R/C" becomes "swap R/C", while
// AutoComplete, Smart Fill and N-1 stay. One closing period goes, but an ellipsis stays whole. A
// following sentence is joined with "; ", except before a name such as AutoComplete, where the
// period remains.
TEST(MessageTextTest, SentencesBecomeCommandLineMessages) {
  const struct {
    const char* sentence;
    const char* line;
  } cases[] = {
      {"Cannot read 'x.mdf': no such file.", "cannot read 'x.mdf': no such file"},
      {"The matrix cannot be cleared while AutoComplete is running.",
       "the matrix cannot be cleared while AutoComplete is running"},
      {"AutoComplete is still running.", "AutoComplete is still running"},
      {"A cell code would leave the range 0..255.", "a cell code would leave the range 0..255"},
      {"Swap R/C was cancelled.", "swap R/C was cancelled"},
      {"Smart Fill could not place 2 edges.", "Smart Fill could not place 2 edges"},
      {"Fill & Spread needs a square.", "Fill & Spread needs a square"},
      {"The first was at row 1.", "the first was at row 1"},
      {"R/C is a name.", "R/C is a name"},
      {"N-1 stays.", "N-1 stays"},
      {"'x.txt', line 2: bad.", "'x.txt', line 2: bad"},
      {"already in form", "already in form"},
      {"Wait...", "wait..."},
      {"First line.\rSecond line.", "first line; second line"},
      {"It left 0..255. The first was at row 1.", "it left 0..255; the first was at row 1"},
      {"Ask AutoComplete. It runs.", "ask AutoComplete; it runs"},
      {"Stop. AutoComplete runs.", "stop. AutoComplete runs"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLineText(c.sentence), c.line) << c.sentence;
}

TEST(MessageTextTest, SystemReasonsAreLowerCase) {
  EXPECT_EQ(SystemReason(ENOENT), "no such file");
  EXPECT_EQ(SystemReason(EACCES), "permission denied");
  // Reasons without a wording of their own come from the C library, lowered.
  const std::string other = SystemReason(ECONNREFUSED);
  // An empty reason would pass the check below unnoticed, since its first character reads as NUL,
  // which lies below 'A'.
  ASSERT_FALSE(other.empty());
  EXPECT_TRUE(other[0] < 'A' || other[0] > 'Z') << other;
}

}  // namespace
}  // namespace kelvora
