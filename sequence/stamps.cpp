/*
 * Turns the edges in the selection into text of row and column offsets, reads such text back into
 * the state's stamp, and toggles the stamp's cells into the matrix. Loading runs from LoadStamp
 * through LoadStampText to ParseStampText, and the old stamp is replaced only when the whole text
 * has parsed. Put stamps once at the cursor, while Fill moves the cursor along a diagonal and
 * stamps at each stop. Both go through PutStampCells and gather refused toggles in one
 * RefusedEdits, reported once at the end. Fill relies on the ranges that ParseFillSettings
 * enforces.
 */
#include "sequence/stamps.h"

#include <charconv>
#include <limits>

#include "core/file_access.h"
#include "core/message_text.h"
#include "core/refused_edits.h"

namespace kelvora {

std::string StampFileText(const GraphState& state) {
  const CellMatrix& matrix = state.Matrix;
  const int first_row = state.CursorRow;
  const int first_col = state.CursorCol;
  std::string text;
  for (int i = first_row; i <= first_row + state.SelRows - 1; ++i) {
    if (!matrix.Contains(i)) continue;
    for (int j = first_col; j <= first_col + state.SelCols - 1; ++j) {
      if (!matrix.Contains(j) || matrix(i, j) != 1) continue;
      // Offsets count from 1 at the selection's top left cell: with the cursor at row 10, column
      // 20, the cell at 11, 23 is written as "2,4". PutStampCells takes the 1 off again.
      text += std::to_string(i - first_row + 1);
      text += ',';
      text += std::to_string(j - first_col + 1);
      text += "\r\n";
    }
  }
  return text;
}

Status SaveStamp(const GraphState& state, const std::string& path) {
  return WriteFileSafely(path, StampFileText(state));
}

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(std::string_view field) {
  while (!field.empty() && Blank(field.front())) field.remove_prefix(1);
  while (!field.empty() && Blank(field.back())) field.remove_suffix(1);
  return std::string(field);
}

// A field as a 16-bit integer: an optional sign and digits, blanks around.
bool ReadOffset(const std::string& field, std::int16_t& value) {
  // The sign is taken off by hand because from_chars does not accept a plus.
  std::string_view digits = field;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return false;
  // Read wider than the result, since the magnitude of -32768 does not fit in 16 bits before the
  // sign is applied.
  long long magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // The end must be reached, or "12a" would pass as 12.
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  const long long signed_value = negative ? -magnitude : magnitude;
  if (signed_value < std::numeric_limits<std::int16_t>::min() ||
      signed_value > std::numeric_limits<std::int16_t>::max()) {
    return false;
  }
  value = static_cast<std::int16_t>(signed_value);
  return true;
}

}  // namespace

// Reads all fields as one stream of alternating row and column offsets, so a pair may be split
// over lines: "1,2,3" followed by "4" gives the cells 1,2 and 3,4. An empty field is an error,
// including the one after a trailing comma. On an error, cells keeps its old content; text without
// fields gives an empty list.
Status ParseStampText(std::string_view text, const std::string& name,
                      std::vector<StampCell>& cells) {
  std::vector<StampCell> read;
  bool have_row = false;
  std::int16_t row = 0;
  long long line_number = 0;
  long long row_line = 0;
  std::size_t begin = 0;
  while (begin < text.size()) {
    // One line, ended by CR LF, LF or CR.
    std::size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(begin, end - begin);
    // Counted before blank lines are skipped, so that messages give the line's true place in the
    // file.
    ++line_number;
    begin = end;
    // CR and then LF are each skipped at most once, so CR LF ends one line, while two LFs leave a
    // blank line between them.
    if (begin < text.size() && text[begin] == '\r') ++begin;
    if (begin < text.size() && text[begin] == '\n') ++begin;
    if (Trimmed(line).empty()) continue;

    std::size_t field_begin = 0;
    for (int field_number = 1;; ++field_number) {
      const std::size_t comma = line.find(',', field_begin);
      const std::string field = Trimmed(line.substr(
          field_begin, comma == std::string_view::npos ? std::string_view::npos
                                                       : comma - field_begin));
      std::int16_t value = 0;
      if (!ReadOffset(field, value)) {
        return Status::Error("In " + Quoted(name) + ", line " + std::to_string(line_number) +
                             ", field " + std::to_string(field_number) + ": " +
                             (field.empty() ? std::string("the field is empty")
                                            : Quoted(field) + " is not a whole number") +
                             "; a sequence file holds row and column offsets from -32768 to "
                             "32767.");
      }
      if (have_row) {
        read.push_back({row, value});
      } else {
        row = value;
        // Remembered for the message after the loop, because blank lines may follow the unpaired
        // row offset.
        row_line = line_number;
      }
      have_row = !have_row;
      if (comma == std::string_view::npos) break;
      field_begin = comma + 1;
    }
  }
  if (have_row) {
    return Status::Error("In " + Quoted(name) + ", line " + std::to_string(row_line) +
                         ": the last cell has a row offset but no column offset.");
  }
  cells = std::move(read);
  return Status::Ok();
}

Status LoadStampText(GraphState& state, std::string_view text, const std::string& name) {
  std::vector<StampCell> cells;
  if (Status status = ParseStampText(text, name, cells); !status) return status;
  state.Stamp = std::move(cells);
  return Status::Ok();
}

Status LoadStamp(GraphState& state, const std::string& path) {
  std::string text;
  bool longer = false;
  if (Status status = ReadFileStart(path, kStampFileMaxBytes, text, longer); !status) {
    return status;
  }
  // Only the start of the file was read, so it is refused rather than loaded as a shortened stamp.
  if (longer) {
    return Status::Error("The file " + Quoted(path) +
                         " is longer than the 64 MiB that a sequence file may have.");
  }
  return LoadStampText(state, text, path);
}

namespace {

// Toggles each stamp cell relative to the cursor and returns how many fell outside the matrix.
// Those are skipped and the rest still placed. A cell listed twice is toggled twice.
long long PutStampCells(GraphState& state, RefusedEdits& refused) {
  CellMatrix& matrix = state.Matrix;
  long long outside = 0;
  for (const StampCell& cell : state.Stamp) {
    const int row = cell.Row + state.CursorRow - 1;
    const int col = cell.Col + state.CursorCol - 1;
    if (!matrix.Contains(row) || !matrix.Contains(col)) {
      ++outside;
      continue;
    }
    // A refused toggle leaves its cell as it was; the stamp goes on.
    refused.Record(matrix.ToggleEdge(row, col), row, col);
  }
  return outside;
}

}  // namespace

long long PutStamp(GraphState& state, Host& host) {
  RefusedEdits refused;
  const long long outside = PutStampCells(state, refused);
  refused.Report(host, "Put");
  return outside;
}

namespace {

// A box's text as a whole number within [low, high].
Status ReadBox(const std::string& text, const char* name, const char* what, long long low,
               long long high, int& value) {
  const std::string field = Trimmed(text);
  long long number = 0;
  const char* first = field.data();
  const char* last = field.data() + field.size();
  if (!field.empty() && field.front() == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, number);
  // The range is checked on the wide number, before it is narrowed to int. A lone plus leaves no
  // digits, which from_chars reports as an error.
  if (field.empty() || error != std::errc() || end != last || number < low || number > high) {
    return Status::Error(std::string("Fill: the ") + what + " (" + name +
                         ") must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not " + Quoted(field) + ".");
  }
  value = static_cast<int>(number);
  return Status::Ok();
}

constexpr int kFillLimit = GraphState::kMaxSize;

}  // namespace

// Fills settings only when all three texts are valid; the first bad one, in the order column
// offset, step, row offset, decides the message. The column offset stops one short of the limit so
// that Fill's span is at least 1.
Status ParseFillSettings(const std::string& tbx1, const std::string& tbx2, const std::string& tbx3,
                         FillSettings& settings) {
  FillSettings read;
  if (Status status = ReadBox(tbx1, "first box", "column offset", -kFillLimit, kFillLimit - 1,
                              read.ColumnOffset);
      !status) {
    return status;
  }
  if (Status status = ReadBox(tbx2, "third box", "step", 1, std::numeric_limits<int>::max(),
                              read.Step);
      !status) {
    return status;
  }
  if (Status status =
          ReadBox(tbx3, "second box", "row offset", -kFillLimit, kFillLimit, read.RowOffset);
      !status) {
    return status;
  }
  settings = read;
  return Status::Ok();
}

// Stamps with the cursor at both offsets plus g, for g = 1, 1 + Step and so on, and returns the
// number of stamps. Step must not be 0, since it divides the span. The cursor stays where the last
// stamp was put.
int FillStamps(GraphState& state, Host& host, const FillSettings& settings) {
  const int span = kFillLimit - settings.ColumnOffset;
  host.SetProgressMaximum(span);
  // Rounding down to a multiple of the step gives span / Step stamps: a span of 10 with step 3
  // gives last = 9 and g = 1, 4, 7, whereas running up to 10 would add a fourth. A step larger
  // than the span gives 0 and no stamp.
  const int last = span - span % settings.Step;
  RefusedEdits refused;
  int stamps = 0;
  for (long long g = 1; g <= last; g += settings.Step) {
    host.SetProgressValue(static_cast<int>(g));
    state.CursorRow = static_cast<std::int16_t>(settings.RowOffset + g);
    state.CursorCol = static_cast<std::int16_t>(settings.ColumnOffset + g);
    (void)PutStampCells(state, refused);
    ++stamps;
  }
  host.SetProgressValue(0);
  refused.Report(host, "Fill");
  return stamps;
}

}  // namespace kelvora
