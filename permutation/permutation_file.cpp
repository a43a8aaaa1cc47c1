/*
 * Turns the text of a permutation file into a table and, for a file on disk, puts that table into
 * the graph state. The first line fixes the length, and the total byte size then fixes the count,
 * before any entry is read. Both steps build into a local table and hand it over at the end, so a
 * failure at any point leaves the caller's data as it was.
 */
#include "permutation/permutation_file.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/file_access.h"
#include "core/message_text.h"
#include "core/number_text.h"

namespace kelvora {

namespace {

constexpr const char* kUnchanged = " The loaded permutations are unchanged.";

// The lines of `text` without their ends.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The lines are views into `text`. A line end at the very end of the text adds no empty line
  // after it, but an empty line in the middle is kept, so line numbers stay right.
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.push_back(text.substr(begin, end - begin));
    // The two tests in this order take CR LF as one line end, and a lone CR or LF as one too.
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    begin = end;
  }
  return lines;
}

std::string LineRefusal(const std::string& name, std::size_t line, const std::string& what) {
  return "In " + Quoted(name) + ", line " + std::to_string(line) + ": " + what + "." + kUnchanged;
}

// The largest file whose count can stay within 32767 permutations.
constexpr std::uintmax_t kMaxFileBytes =
    static_cast<std::uintmax_t>(kMaxPermutationCount + 1) * (kMaxPermutationLineLength + 2);

}  // namespace

Status ReadPermutationText(std::string_view text, const std::string& name,
                           PermutationTable& table) {
  if (text.empty()) {
    return Status::Error(Quoted(name) + " is empty." + kUnchanged);
  }
  const std::vector<std::string_view> lines = SplitLines(text);
  const std::string_view first = lines.empty() ? std::string_view() : lines.front();
  if (first.find_first_of(",\"") != std::string_view::npos) {
    return Status::Error(
        LineRefusal(name, 1, "the line holds a comma or a double quote, which no permutation holds"));
  }
  if (first.size() > static_cast<std::size_t>(kMaxPermutationLineLength)) {
    return Status::Error(LineRefusal(
        name, 1, "the line is longer than 510 characters (a permutation has at most 255 entries)"));
  }
  // Ten characters give 5 entries. Odd sizes round halves to even: 9 gives 4, 3 gives 2, and 1
  // gives 0, which is refused below.
  const long long length = RoundHalfEven(static_cast<double>(first.size()) / 2.0);
  if (length < 1) {
    return Status::Error(LineRefusal(name, 1, "the line holds no entry of two characters"));
  }
  // The 2 added stands for the last line's missing CR LF. Three lines of 10 characters joined by
  // CR LF take 34 bytes, and 36 / 12 = 3.
  const long long count = RoundHalfEven((static_cast<double>(text.size()) + 2.0) /
                                        (static_cast<double>(first.size()) + 2.0));
  // Checked before the table is created and before the count is narrowed to int.
  if (count > kMaxPermutationCount) {
    return Status::Error(Quoted(name) + " would hold " + std::to_string(count) +
                         " permutations, more than 32767." + kUnchanged);
  }

  PermutationTable read(static_cast<int>(count), static_cast<int>(length));
  for (int p = 1; p <= read.Count(); ++p) {
    const std::size_t line_index = static_cast<std::size_t>(p - 1);
    // The count can exceed the number of lines; a permutation without a line keeps its zeros.
    const std::string_view line =
        line_index < lines.size() ? lines[line_index] : std::string_view();
    for (int i = 1; i <= read.Length(); ++i) {
      const std::size_t start = 2 * static_cast<std::size_t>(i - 1);
      if (start >= line.size()) break;  // a short line: the rest stay 0
      // On a line of odd size the last field is a single character, because substr stops at the
      // end.
      const long long entry = RoundHalfEven(LeadingNumber(line.substr(start, 2)));
      if (entry < 0) {
        return Status::Error(LineRefusal(
            name, line_index + 1,
            "entry " + std::to_string(i) + " is negative (" + std::to_string(entry) + ")"));
      }
      read.Set(p, i, static_cast<std::uint8_t>(entry));  // two digits: at most 99
    }
  }
  table = std::move(read);
  return Status::Ok();
}

Status LoadPermutationFile(GraphState& state, const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  std::string text;
  bool longer = false;
  if (Status read = ReadFileStart(path, kMaxFileBytes, text, longer); !read) return read;
  if (longer) {
    return Status::Error(Quoted(name) +
                         " is too large: a permutation file holds at most 32767 lines of 510 "
                         "characters (16 MB)." +
                         kUnchanged);
  }
  PermutationTable table;
  if (Status read = ReadPermutationText(text, name, table); !read) return read;
  // The narrowing is lossless: a first line of at most 510 characters gives at most 255 entries,
  // and the count is at most 32767. The three fields change together, after the last check that
  // can fail.
  state.PermLength = static_cast<std::uint8_t>(table.Length());
  state.PermCount = static_cast<std::int16_t>(table.Count());
  state.PermTable = std::move(table);
  return Status::Ok();
}

}  // namespace kelvora
