/*
 * Checks how text becomes a PermutationTable and how a table read from disk enters a GraphState.
 * The first tests hand byte strings straight to ReadPermutationText and look at the length, the
 * count and single rows; the last one writes real files and goes through LoadPermutationFile. Both
 * paths are held to the same rule: input is either accepted whole, or refused with a message while
 * the earlier table stays as it was.
 */
#include "permutation/permutation_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/test_files.h"

namespace kelvora {
namespace {

using testing::TemporaryFolder;
using testing::WriteBytes;

// p and i both count from 1. The vector is as long as the table's rows, so comparing it also
// checks the length.
std::vector<int> Row(const PermutationTable& table, int p) {
  std::vector<int> entries;
  for (int i = 1; i <= table.Length(); ++i) entries.push_back(table(p, i));
  return entries;
}

struct CountCase {
  const char* name;
  std::string text;
  int length;
  int count;
};

TEST(PermutationFileTest, LengthAndCountFollowTheFirstLineAndTheFileSize) {
  const CountCase cases[] = {
      {"three lines with final end", "0201040305\r\n0102030405\r\n0504030201\r\n", 5, 3},
      {"three lines without final end", "0201040305\r\n0102030405\r\n0504030201", 5, 3},
      // 5.5 rounds to 6, 4.5 to 4: halves go to even.
      {"first line of 11", "01020304050\r\n01020304050\r\n", 6, 2},
      {"first line of 9", "010203040\r\n010203040\r\n", 4, 2},
      {"one line", "0102", 2, 1},
      // (24 + 2) / (10 + 2) = 2.17: the count assumes lines as long as the first.
      {"shorter later line", "0102030405\r\n01\r\n010203\r\n", 5, 2},
  };
  // The final line end is optional because the count adds 2 to the size: 36 bytes give 38 / 12 =
  // 3.17 and 34 bytes give 36 / 12 = 3, both three lines.
  for (const CountCase& c : cases) {
    PermutationTable table;
    ASSERT_TRUE(ReadPermutationText(c.text, "p.txt", table)) << c.name;
    EXPECT_EQ(table.Length(), c.length) << c.name;
    EXPECT_EQ(table.Count(), c.count) << c.name;
  }
}

TEST(PermutationFileTest, EntriesReadAsTheNumberTheirTwoCharactersBeginWith) {
  PermutationTable table;
  // Line 2 is short; line 3 has blanks, a letter, a half, 00 and 99; line 4
  // is blank.
  const std::string text = "0201040305\r\n0301\r\n 17x.50099\r\n" + std::string(12, ' ');
  // The size is 12 + 6 + 12 + 12 = 42 bytes, and (42 + 2) / 12 = 3.67 rounds up to 4, so the short
  // line costs no permutation.
  ASSERT_TRUE(ReadPermutationText(text, "p.txt", table));
  ASSERT_EQ(table.Count(), 4);
  EXPECT_EQ(Row(table, 1), (std::vector<int>{2, 1, 4, 3, 5}));
  EXPECT_EQ(Row(table, 2), (std::vector<int>{3, 1, 0, 0, 0}));
  // The pairs are ' 1', '7x', '.5', '00' and '99': reading stops at the x, and 0.5 goes to the
  // even 0.
  EXPECT_EQ(Row(table, 3), (std::vector<int>{1, 7, 0, 0, 99}));
  EXPECT_EQ(Row(table, 4), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(PermutationFileTest, LinesMissingAtTheEndReadAsEmpty) {
  // Later lines longer than the first: (20 + 2) / (2 + 2) = 5.5 gives six
  // permutations from two lines.
  PermutationTable table;
  ASSERT_TRUE(ReadPermutationText("01\r\n0203040506070809", "p.txt", table));
  ASSERT_EQ(table.Count(), 6);
  EXPECT_EQ(Row(table, 2), (std::vector<int>{2}));
  for (int p = 3; p <= 6; ++p) EXPECT_EQ(Row(table, p), (std::vector<int>{0})) << p;
}

TEST(PermutationFileTest, LineEndsMayBeLineFeedsOrCarriageReturns) {
  for (const std::string text : {"0201\n0102\n", "0201\r0102\r"}) {
    PermutationTable table;
    ASSERT_TRUE(ReadPermutationText(text, "p.txt", table));
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(Row(table, 2), (std::vector<int>{1, 2}));
  }
}

struct RefusalCase {
  const char* name;
  std::string text;
  const char* message_part;
};

TEST(PermutationFileTest, RefusesWhatNoPermutationFileHolds) {
  const RefusalCase cases[] = {
      {"empty", "", "is empty"},
      {"first line of 511", std::string(511, '1') + "\r\n", "In 'p.txt', line 1: "},
      {"comma", "01,02\r\n", "In 'p.txt', line 1: "},
      {"quote", "\"0102\"\r\n", "In 'p.txt', line 1: "},
      {"negative entry", "0102\r\n0201\r\n02-1\r\n", "In 'p.txt', line 3: entry 2 "},
      {"no entry", "\r\n0102\r\n", "In 'p.txt', line 1: "},
      {"one character", "1", "In 'p.txt', line 1: "},
      {"too many", "01\n" + std::string(140000, '\n'), "more than 32767"},
  };
  for (const RefusalCase& c : cases) {
    // Starts from a filled table, so that a refusal that clears or partly fills it shows in the
    // comparison with before.
    PermutationTable table(1, 2);
    table.Set(1, 1, 2);
    const PermutationTable before = table;
    const Status status = ReadPermutationText(c.text, "p.txt", table);
    ASSERT_FALSE(status) << c.name;
    EXPECT_NE(status.message().find(c.message_part), std::string::npos)
        << c.name << ": " << status.message();
    EXPECT_EQ(table, before) << c.name;
  }
  PermutationTable table;
  // 510 characters give 255 entries, the longest length accepted; the 511 refused above would
  // round 255.5 up to 256.
  EXPECT_TRUE(ReadPermutationText(std::string(510, '1'), "p.txt", table));
  EXPECT_EQ(table.Length(), 255);
}

TEST(PermutationFileTest, LoadingReplacesTheTableOnlyWhenTheFileIsAccepted) {
  TemporaryFolder folder;
  const std::string good = folder.File("good.txt");
  const std::string bad = folder.File("bad.txt");
  WriteBytes(good, "0201040305\r\n0102030405\r\n0504030201\r\n");
  WriteBytes(bad, "0201040305\r\n01-2030405\r\n");
  GraphState state;
  ASSERT_TRUE(LoadPermutationFile(state, good));
  EXPECT_EQ(state.PermLength, 5);
  EXPECT_EQ(state.PermCount, 3);
  EXPECT_EQ(Row(state.PermTable, 3), (std::vector<int>{5, 4, 3, 2, 1}));
  const PermutationTable loaded = state.PermTable;

  const Status refused = LoadPermutationFile(state, bad);
  ASSERT_FALSE(refused);
  // The message names the file without its folder and counts lines and entries from 1.
  EXPECT_NE(refused.message().find("In 'bad.txt', line 2: entry 2 is negative (-2)"),
            std::string::npos)
      << refused.message();
  EXPECT_FALSE(LoadPermutationFile(state, folder.File("missing.txt")));
  EXPECT_FALSE(LoadPermutationFile(state, folder.path().string())) << "a folder";
  EXPECT_EQ(state.PermLength, 5);
  EXPECT_EQ(state.PermCount, 3);
  EXPECT_EQ(state.PermTable, loaded);
}

}  // namespace
}  // namespace kelvora
