#include "core/matrix_files.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <stdlib.h>  // mkstemp

namespace kelvora {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string SystemReason() { return std::strerror(errno); }

// Reads the whole file, or says why it cannot.
Status ReadWholeFile(const std::string& path, std::string& contents) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    return Status::Error("The file " + Quoted(path) + " does not exist.");
  }
  if (std::filesystem::is_directory(path, error)) {
    return Status::Error(Quoted(path) + " is a folder, not a file.");
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return Status::Error("The file " + Quoted(path) + " cannot be opened: " + SystemReason() + ".");
  }
  contents.clear();
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return Status::Error("The file " + Quoted(path) + " cannot be read.");
  return Status::Ok();
}

Status CheckSize(long long size, const std::string& where) {
  if (size < GraphState::kMinSize || size > GraphState::kMaxSize) {
    return Status::Error(where + ": the graph size " + std::to_string(size) +
                         " lies outside the range 2 to 3250.");
  }
  return Status::Ok();
}

std::int16_t ReadInt16(const std::string& bytes, std::size_t offset) {
  const auto low = static_cast<std::uint8_t>(bytes[offset]);
  const auto high = static_cast<std::uint8_t>(bytes[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void AppendInt16(std::string& bytes, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes += static_cast<char>(bits & 0xFF);
  bytes += static_cast<char>(bits >> 8);
}

}  // namespace

Status WriteFileAtomically(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    return Status::Error("The folder " + Quoted(folder.string()) + " does not exist.");
  }
  if (fs::is_directory(target, error)) {
    return Status::Error(Quoted(path) + " is a folder, not a file.");
  }
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    return Status::Error("The file " + Quoted(path) + " cannot be written: " + SystemReason() +
                         ".");
  }
  temporary = name.data();
  std::FILE* file = fdopen(descriptor, "wb");
  bool written =
      file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const std::string reason = written ? std::string() : SystemReason();
  if (file != nullptr) {
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
  }
  if (!written) {
    fs::remove(temporary, error);
    return Status::Error("The file " + Quoted(path) + " could not be written completely" +
                         (reason.empty() ? std::string(".") : ": " + reason + "."));
  }
  // mkstemp makes the file private; give it the usual permissions.
  fs::permissions(temporary,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read,
                  error);
  fs::rename(temporary, target, error);
  if (error) {
    fs::remove(temporary, error);
    return Status::Error("The file " + Quoted(path) + " cannot be replaced: " + error.message() +
                         ".");
  }
  return Status::Ok();
}

Status SaveMatrixFile(const GraphState& state, const std::string& path) {
  const std::vector<std::uint8_t> cells = state.Matrix.ToColumnMajor();
  std::string bytes;
  bytes.reserve(4 + cells.size());
  AppendInt16(bytes, state.GraphSize);
  AppendInt16(bytes, state.DoubleDegree);
  bytes.append(reinterpret_cast<const char*>(cells.data()), cells.size());
  return WriteFileAtomically(path, bytes);
}

Status LoadMatrixFile(GraphState& state, Host& host, const std::string& path) {
  std::string bytes;
  if (Status status = ReadWholeFile(path, bytes); !status) return status;
  if (bytes.size() < 4) {
    return Status::Error("The file " + Quoted(path) + " is too short for a matrix data file (" +
                         std::to_string(bytes.size()) + " bytes).");
  }
  const int size = ReadInt16(bytes, 0);
  const int double_degree = ReadInt16(bytes, 2);
  if (Status status = CheckSize(size, "The file " + Quoted(path)); !status) return status;
  const std::size_t expected = 4 + static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
  if (bytes.size() < expected) {
    return Status::Error("The file " + Quoted(path) + " is truncated: a matrix of size " +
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
  char digits[8];
  for (int r = 1; r <= n; ++r) {
    const std::uint8_t* row = state.Matrix.Row(r);
    for (int c = 1; c <= n; ++c) {
      if (row[c - 1] != 1) continue;
      const auto end = std::to_chars(digits, digits + sizeof digits, c).ptr;
      text.append(digits, end);
      text += ',';
    }
    text += "\r\n";
  }
  return WriteFileAtomically(path, text);
}

namespace {

// The fields of a text matrix, one after the other, with their line and
// field numbers for messages.
class FieldReader {
 public:
  explicit FieldReader(const std::string& text) : text_(text) {}

  bool AtEnd() const { return position_ >= text_.size(); }
  int line() const { return line_; }
  int field() const { return field_; }

  // The next field's text without surrounding blanks; false at the end.
  bool Next(std::string_view& field) {
    if (AtEnd()) {
      // A comma just before the end still closes one last, empty field.
      if (!after_comma_) return false;
      after_comma_ = false;
      ++field_;
      field = std::string_view();
      return true;
    }
    if (pending_line_break_) {
      ++line_;
      field_ = 0;
      pending_line_break_ = false;
    }
    ++field_;
    const std::size_t begin = position_;
    while (position_ < text_.size() && text_[position_] != ',' && text_[position_] != '\r' &&
           text_[position_] != '\n') {
      ++position_;
    }
    field = std::string_view(text_).substr(begin, position_ - begin);
    after_comma_ = false;
    if (position_ < text_.size()) {
      if (text_[position_] == ',') {
        ++position_;
        after_comma_ = true;
      } else {
        if (text_[position_] == '\r' && position_ + 1 < text_.size() &&
            text_[position_ + 1] == '\n') {
          ++position_;
        }
        ++position_;
        pending_line_break_ = true;
      }
    }
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
      field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    return true;
  }

 private:
  const std::string& text_;
  std::size_t position_ = 0;
  int line_ = 1;
  int field_ = 0;
  bool pending_line_break_ = false;
  bool after_comma_ = false;
};

// A field as a whole number: empty reads as 0.
bool ParseWholeNumber(std::string_view field, long long& value) {
  if (field.empty()) {
    value = 0;
    return true;
  }
  if (field.front() == '+') field.remove_prefix(1);
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

Status ImportMatrixText(GraphState& state, Host& host, const std::string& path) {
  std::string text;
  if (Status status = ReadWholeFile(path, text); !status) return status;
  FieldReader reader(text);
  auto where = [&]() {
    return "The file " + Quoted(path) + ", line " + std::to_string(reader.line()) + ", field " +
           std::to_string(reader.field());
  };
  auto read_number = [&](long long& value, const char* what) -> Status {
    std::string_view field;
    if (!reader.Next(field)) {
      return Status::Error("The file " + Quoted(path) + " ends before " + what + ".");
    }
    if (!ParseWholeNumber(field, value)) {
      return Status::Error(where() + ": \"" + std::string(field) + "\" is not a whole number.");
    }
    return Status::Ok();
  };

  long long size = 0;
  long long double_degree = 0;
  if (Status status = read_number(size, "the graph size"); !status) return status;
  if (Status status = CheckSize(size, where()); !status) return status;
  if (Status status = read_number(double_degree, "the degree value"); !status) return status;
  if (double_degree < INT16_MIN || double_degree > INT16_MAX) {
    return Status::Error(where() + ": the degree value " + std::to_string(double_degree) +
                         " does not fit in 16 bits.");
  }

  CellMatrix matrix(static_cast<int>(size));
  for (int r = 1; r <= size; ++r) {
    for (;;) {
      long long column = 0;
      const std::string vertex = "vertex " + std::to_string(r) + " is complete";
      if (Status status = read_number(column, vertex.c_str()); !status) return status;
      if (column == 0) break;
      if (column < 1 || column > size) {
        return Status::Error(where() + ": the column " + std::to_string(column) +
                             " lies outside 1.." + std::to_string(size) + ".");
      }
      matrix.Set(r, static_cast<int>(column), 1);
    }
  }
  if (matrix.RebuildPathCounts() != EditResult::Done) {
    return Status::Error("The file " + Quoted(path) +
                         " lists so many common neighbours that a cell code would exceed 255.");
  }
  return InstallMatrix(state, host, std::move(matrix), static_cast<int>(double_degree));
}

}  // namespace kelvora
