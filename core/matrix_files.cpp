/*
 * Moves a graph between its in-memory cell matrix and two file forms, a binary block and a text
 * adjacency list. The loaders that take a path read the file under a size limit and pass the bytes
 * on to the variants that parse them. Those build a separate CellMatrix and hand it to
 * InstallMatrix only once the checks here have passed, so an early return leaves the caller's
 * state alone. For text, FieldReader cuts the input into fields and ParseWholeNumber turns them
 * into numbers, with positions kept for messages. Both writers build the whole file in memory
 * before WriteFileSafely gets it.
 */
#include "core/matrix_files.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "core/file_access.h"
#include "core/message_text.h"

namespace kelvora {

namespace {

// Goes through unsigned bytes, since a byte of 0x80 or more would otherwise be sign-extended over
// the other half. The bytes B2 0C give 0x0CB2 = 3250, and FF FF gives -1. The caller must make
// sure that offset + 1 lies inside `bytes`.
std::int16_t ReadInt16(std::string_view bytes, std::size_t offset) {
  const auto low = static_cast<std::uint8_t>(bytes[offset]);
  const auto high = static_cast<std::uint8_t>(bytes[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

// Writes the low byte first whatever the byte order of the machine, as ReadInt16 expects. A value
// of -2 becomes FE FF.
void AppendInt16(std::string& bytes, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes += static_cast<char>(bits & 0xFF);
  bytes += static_cast<char>(bits >> 8);
}

// Takes a long long so that a number from a text can be tested before it is narrowed to int.
bool SizeInRange(long long size) {
  return size >= GraphState::kMinSize && size <= GraphState::kMaxSize;
}

std::string OutsideRange(long long size) {
  return "the graph size " + std::to_string(size) + " lies outside the range 2 to 3250";
}

// A piece of the file for a message: printable and not too long.
std::string Excerpt(std::string_view text) {
  // Counted in bytes before escaping, so the quoted result can be longer. A cut inside a UTF-8
  // sequence leaves a partial one, which Quoted writes as \xNN.
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return Quoted(text);
  return Quoted(text.substr(0, kShown)) + "...";
}

// The fields of a text matrix, one after the other, with their line and
// field numbers for messages.
class FieldReader {
 public:
  struct Field {
    std::string_view text;  // without the blanks around it
    int line = 0;
    int number = 0;          // within its line, from 1
    bool ends_line = false;  // no further field on its line
  };

  explicit FieldReader(std::string_view text) : text_(text) {}

  // The next field; false at the end of the text.
  bool Next(Field& field) {
    // "5," gives "5" and then an empty field, while "5" with a line end behind it gives one field
    // only.
    if (position_ >= text_.size()) {
      // A comma just before the end still closes one last, empty field.
      if (!after_comma_) return false;
      // Cleared so that the empty field is handed out once and the next call returns false.
      after_comma_ = false;
      field = {std::string_view(), line_, ++fields_in_line_, true};
      return true;
    }
    const std::size_t begin = position_;
    while (position_ < text_.size() && text_[position_] != ',' && text_[position_] != '\r' &&
           text_[position_] != '\n') {
      ++position_;
    }
    // A view into the caller's text, so a Field must not outlive that buffer.
    field.text = text_.substr(begin, position_ - begin);
    // Line and number are stored before SkipLineEnd runs, because that moves on to the next line
    // and restarts the field count.
    field.line = line_;
    field.number = ++fields_in_line_;
    field.ends_line = true;
    after_comma_ = false;
    if (position_ < text_.size()) {
      if (text_[position_] == ',') {
        ++position_;
        after_comma_ = true;
        // After a comma another field follows, if only an empty one, so a caller that sees
        // ends_line false can count on the next call of Next to succeed.
        field.ends_line = false;
      } else {
        SkipLineEnd();
      }
    }
    while (!field.text.empty() && IsBlank(field.text.front())) field.text.remove_prefix(1);
    while (!field.text.empty() && IsBlank(field.text.back())) field.text.remove_suffix(1);
    return true;
  }

  // The first character after the fields read that is not blank or a line
  // end, with its line; false when there is none.
  bool FindContent(int& line, std::string_view& line_text) {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c == '\r' || c == '\n') {
        SkipLineEnd();
      } else if (IsBlank(c)) {
        ++position_;
      } else {
        // The view is widened back to the start of the line, so it can include fields already
        // read: if the last vertex ends at the 0 of "3,0,7", the scan stops at the 7 but the
        // message shows the whole line.
        std::size_t begin = position_;
        while (begin > 0 && text_[begin - 1] != '\r' && text_[begin - 1] != '\n') --begin;
        std::size_t end = position_;
        while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
        line = line_;
        line_text = text_.substr(begin, end - begin);
        return true;
      }
    }
    return false;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

  // A line ends with CR LF, LF or CR.
  void SkipLineEnd() {
    // CR LF must count as one line end. Taken as two, it would raise the line number twice and
    // produce an additional empty field, which the import would read as the end of another vertex.
    if (text_[position_] == '\r' && position_ + 1 < text_.size() && text_[position_ + 1] == '\n') {
      ++position_;
    }
    ++position_;
    ++line_;
    fields_in_line_ = 0;
  }

  std::string_view text_;
  std::size_t position_ = 0;
  int line_ = 1;
  int fields_in_line_ = 0;
  // Tells a text that stops right after a comma from one that stops after a field or a line end.
  bool after_comma_ = false;
};

// The two failures are kept apart for the sake of the messages. NotWhole wins over TooLarge, since
// the digits are checked before the size: a very long number with a letter at its end is NotWhole.
enum class Number : std::uint8_t { Whole, NotWhole, TooLarge };

// A field as a whole number: an optional sign, then digits, then nothing.
// An empty field reads as 0.
Number ParseWholeNumber(std::string_view field, long long& value) {
  // Stays 0 for every result other than a non-empty Whole field.
  value = 0;
  if (field.empty()) return Number::Whole;
  std::string_view digits = field;
  const bool negative = digits.front() == '-';
  // One sign is removed at most, so "+-5" fails in the digit loop and a lone "-" fails as empty.
  if (negative || digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return Number::NotWhole;
  // With other characters ruled out here, a failure of from_chars below can only mean that the
  // number is too big.
  for (char c : digits) {
    if (c < '0' || c > '9') return Number::NotWhole;
  }
  // Read without its sign and held to INT64_MAX, so the negation below cannot overflow. The price
  // is that -9223372036854775808 counts as too large.
  unsigned long long magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (error != std::errc() || end != digits.data() + digits.size() ||
      magnitude > static_cast<unsigned long long>(INT64_MAX)) {
    return Number::TooLarge;
  }
  value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return Number::Whole;
}

}  // namespace

// The header takes GraphSize and the block takes the cells of the matrix, so the two must agree
// for the file to load again. A graph of size 3 makes 4 + 9 = 13 bytes.
Status SaveMatrixFile(const GraphState& state, const std::string& path) {
  const std::vector<std::uint8_t> cells = state.Matrix.ToColumnMajor();
  std::string bytes;
  bytes.reserve(4 + cells.size());
  AppendInt16(bytes, state.GraphSize);
  AppendInt16(bytes, state.DoubleDegree);
  bytes.append(reinterpret_cast<const char*>(cells.data()), cells.size());
  return WriteFileSafely(path, bytes);
}

Status LoadMatrixFile(GraphState& state, Host& host, const std::string& path) {
  std::string bytes;
  bool longer = false;
  if (Status status = ReadFileStart(path, kMatrixFileMaxBytes, bytes, longer); !status) {
    return status;
  }
  // `longer` plays no part here, because bytes behind the cell block are allowed.
  return LoadMatrixBytes(state, host, bytes, path);
}

Status LoadMatrixBytes(GraphState& state, Host& host, std::string_view bytes,
                       const std::string& name) {
  // Must come before the two reads below, which touch bytes 0 to 3.
  if (bytes.size() < 4) {
    return Status::Error("The file " + Quoted(name) + " is too short for a matrix data file (" +
                         std::to_string(bytes.size()) + " bytes).");
  }
  const int size = ReadInt16(bytes, 0);
  const int double_degree = ReadInt16(bytes, 2);
  if (!SizeInRange(size)) {
    return Status::Error("The file " + Quoted(name) + " gives the graph size " +
                         std::to_string(size) + ", which lies outside the range 2 to 3250.");
  }
  // The range check above has to come first: a negative size would turn into a huge unsigned
  // number here. Size 3250 gives 4 + 10562500 = 10562504.
  const std::size_t expected = 4 + static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  if (bytes.size() < expected) {
    return Status::Error("The file " + Quoted(name) + " is truncated: a matrix of size " +
                         std::to_string(size) + " needs " + std::to_string(expected) +
                         " bytes, the file has " + std::to_string(bytes.size()) + ".");
  }
  CellMatrix matrix = CellMatrix::FromColumnMajor(
      size, reinterpret_cast<const std::uint8_t*>(bytes.data() + 4));
  return InstallMatrix(state, host, std::move(matrix), double_degree);
}

Status ExportMatrixText(const GraphState& state, const std::string& path) {
  const int n = state.Matrix.size();
  std::string text =
      std::to_string(state.GraphSize) + "," + std::to_string(state.DoubleDegree) + "\r\n";
  // The largest column, 3250, takes four digits, so to_chars has room and its error code is not
  // looked at.
  char digits[8];
  for (int r = 1; r <= n; ++r) {
    const std::uint8_t* row = state.Matrix.Row(r);
    for (int c = 1; c <= n; ++c) {
      // Other cell codes are left out, since the import works them out again with
      // RebuildPathCounts. Columns 2 and 3 give the line "2,3,", and a row without edges gives an
      // empty line. Either way the import meets an empty field at the line's end, which closes the
      // vertex.
      if (row[c - 1] != 1) continue;
      const auto end = std::to_chars(digits, digits + sizeof digits, c).ptr;
      text.append(digits, end);
      text += ',';
    }
    text += "\r\n";
  }
  return WriteFileSafely(path, text);
}

Status ImportMatrixText(GraphState& state, Host& host, const std::string& path) {
  std::string text;
  bool longer = false;
  if (Status status = ReadFileStart(path, kMatrixTextMaxBytes, text, longer); !status) {
    return status;
  }
  // A text cut at the limit could end inside a number and still parse, so it is refused, unlike
  // extra bytes in a matrix data file.
  if (longer) {
    return Status::Error("The file " + Quoted(path) +
                         " is longer than the 64 MiB that a text matrix may have.");
  }
  return ImportMatrixTextBytes(state, host, text, path);
}

Status ImportMatrixTextBytes(GraphState& state, Host& host, std::string_view text,
                             const std::string& name) {
  // Editors on other systems may start the text with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  FieldReader reader(text);
  FieldReader::Field field;
  auto at = [&](const FieldReader::Field& f) {
    return "In " + Quoted(name) + ", line " + std::to_string(f.line) + ", field " +
           std::to_string(f.number) + ": ";
  };
  // Reads the shared `field`, so Next must have filled it before each call.
  auto number = [&](long long& value) -> Status {
    switch (ParseWholeNumber(field.text, value)) {
      case Number::Whole: return Status::Ok();
      case Number::NotWhole:
        return Status::Error(at(field) + Excerpt(field.text) + " is not a whole number.");
      case Number::TooLarge:
        return Status::Error(at(field) + Excerpt(field.text) + " is too large.");
    }
    return Status::Ok();
  };

  // The first line: N and D, and at most an empty field after a final comma.
  long long size = 0;
  long long double_degree = 0;
  if (!reader.Next(field)) {
    return Status::Error("The file " + Quoted(name) + " ends before the graph size.");
  }
  // Tested before parsing, because an empty field would read as 0 and be reported as a size out of
  // range.
  if (field.text.empty()) return Status::Error(at(field) + "the graph size is missing.");
  if (Status status = number(size); !status) return status;
  if (!SizeInRange(size)) return Status::Error(at(field) + OutsideRange(size) + ".");
  // For a first line "5" the message points to field 2, the place where the degree value was
  // expected.
  if (field.ends_line) {
    FieldReader::Field missing = field;
    ++missing.number;
    return Status::Error(at(missing) + "the first line ends before the degree value.");
  }
  reader.Next(field);  // a comma was read, so a field follows
  if (field.text.empty()) return Status::Error(at(field) + "the degree value is missing.");
  if (Status status = number(double_degree); !status) return status;
  // The matrix data file stores this value in 16 bits.
  if (double_degree < INT16_MIN || double_degree > INT16_MAX) {
    return Status::Error(at(field) + "the degree value " + std::to_string(double_degree) +
                         " does not fit in 16 bits.");
  }
  // "5,4," passes, while "5,4,," and "5,4,1" are refused.
  if (!field.ends_line) {
    reader.Next(field);
    if (!field.text.empty() || !field.ends_line) {
      return Status::Error(at(field) +
                           "the first line holds more than the graph size and the degree value.");
    }
  }

  // Edges are gathered in a matrix of its own, so an error in a later line costs the caller
  // nothing.
  CellMatrix matrix(static_cast<int>(size));
  for (int r = 1; r <= size; ++r) {
    // Fields end a vertex, not lines: "2", a line end and "3," still list columns 2 and 3 of one
    // vertex. The last vertex needs its closing field too, so a text that ends in "1" without a
    // comma is refused.
    for (;;) {
      if (!reader.Next(field)) {
        return Status::Error("The file " + Quoted(name) + " ends before vertex " +
                             std::to_string(r) + " is complete.");
      }
      long long column = 0;
      if (Status status = number(column); !status) return status;
      if (column == 0) break;
      // Zero has already left the loop, so the lower bound catches negative numbers.
      if (column < 1 || column > size) {
        return Status::Error(at(field) + "the column " + std::to_string(column) +
                             " lies outside 1.." + std::to_string(size) + ".");
      }
      if (column == r) {
        return Status::Error(at(field) + "vertex " + std::to_string(r) +
                             " lists itself, but the diagonal holds no edge.");
      }
      matrix.Set(r, static_cast<int>(column), 1);
    }
  }
  int line = 0;
  std::string_view rest;
  if (reader.FindContent(line, rest)) {
    return Status::Error("In " + Quoted(name) + ", line " + std::to_string(line) +
                         ": there is text after the last vertex: " + Excerpt(rest) + ".");
  }
  // Up to here the matrix holds only the listed 1s. The remaining codes are derived from them,
  // which has to happen before the matrix is moved away.
  if (matrix.RebuildPathCounts() != EditResult::Done) {
    return Status::Error("The file " + Quoted(name) +
                         " lists so many common neighbours that a cell code would exceed 255.");
  }
  return InstallMatrix(state, host, std::move(matrix), static_cast<int>(double_degree));
}

}  // namespace kelvora
