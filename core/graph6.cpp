#include "core/graph6.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "core/file_access.h"
#include "core/message_text.h"

namespace kelvora {

namespace {

constexpr int kBias = 63;
constexpr std::string_view kGraph6Header = ">>graph6<<";
constexpr std::string_view kSparse6Header = ">>sparse6<<";

// The lines of a text that hold a graph, with their line numbers (from 1).
struct GraphLine {
  std::string_view text;  // without the line end
  int number = 0;
};

std::vector<GraphLine> GraphLines(std::string_view text) {
  std::vector<GraphLine> lines;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++number;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back({line, number});
    start = end + 1;
  }
  return lines;
}

std::string HoldsNoGraph(const std::string& name) {
  return "The file " + Quoted(name) + " holds no graph.";
}

// Reads one line; every message starts with where it is.
class LineDecoder {
 public:
  LineDecoder(const GraphLine& line, const std::string& name)
      : line_(line.text), where_("In " + Quoted(name) + ", line " + std::to_string(line.number)) {}

  // The graph's size and its edges (0-based, each once or more).
  Status Decode(int& size, std::vector<std::pair<int, int>>& edges) {
    GraphFormat format = GraphFormat::Graph6;
    if (line_.substr(0, kGraph6Header.size()) == kGraph6Header) {
      position_ = kGraph6Header.size();
    } else if (line_.substr(0, kSparse6Header.size()) == kSparse6Header) {
      position_ = kSparse6Header.size();
      if (position_ >= line_.size() || line_[position_] != ':') {
        return Fail("a sparse6 graph must start with ':' after its header");
      }
    }
    if (position_ < line_.size()) {
      const char first = line_[position_];
      if (first == ':') {
        format = GraphFormat::Sparse6;
        ++position_;
      } else if (first == '&') {
        return Fail("the graph is a directed graph (digraph6), which the matrix cannot hold");
      } else if (first == ';') {
        return Fail("incremental sparse6 (a line starting with ';') is not supported");
      }
    }
    if (Status status = ReadSize(size); !status) return status;
    if (Status status = CheckBytes(); !status) return status;
    edges.clear();
    return format == GraphFormat::Graph6 ? DecodeGraph6(size, edges) : DecodeSparse6(size, edges);
  }

 private:
  Status Fail(const std::string& what) const { return Status::Error(where_ + ": " + what + "."); }

  // The byte at `at` for a message: its character where it prints.
  std::string Byte(std::size_t at) const {
    const auto value = static_cast<unsigned char>(line_[at]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", value);
    std::string text = "the byte " + std::string(hex);
    if (value >= 0x21 && value < 0x7F) text += " (" + Quoted(line_.substr(at, 1)) + ")";
    return text + " at position " + std::to_string(at + 1);
  }

  // The bytes from `position_` on must all lie in 63..126.
  Status CheckBytes() const {
    for (std::size_t at = position_; at < line_.size(); ++at) {
      const auto value = static_cast<unsigned char>(line_[at]);
      if (value < kBias || value > 126) return Fail(Byte(at) + " lies outside 63..126");
    }
    return Status::Ok();
  }

  // N(n): one byte below 126; 126 and three bytes; 126, 126 and six bytes.
  Status ReadSize(int& size) {
    auto byte = [&](std::size_t at, int& value) -> Status {
      if (at >= line_.size()) return Fail("the line ends inside the graph size");
      value = static_cast<unsigned char>(line_[at]);
      if (value < kBias || value > 126) return Fail(Byte(at) + " lies outside 63..126");
      value -= kBias;
      return Status::Ok();
    };
    int first = 0;
    if (Status status = byte(position_, first); !status) return status;
    long long n = first;
    std::size_t length = 1;
    if (first == 63) {
      int second = 0;
      if (Status status = byte(position_ + 1, second); !status) return status;
      const std::size_t digits = second == 63 ? 6 : 3;
      const std::size_t from = second == 63 ? position_ + 2 : position_ + 1;
      n = 0;
      for (std::size_t k = 0; k < digits; ++k) {
        int value = 0;
        if (Status status = byte(from + k, value); !status) return status;
        n = n * 64 + value;
      }
      length = from + digits - position_;
    }
    if (n < GraphState::kMinSize || n > GraphState::kMaxSize) {
      return Fail("the graph size " + std::to_string(n) + " lies outside the range 2 to 3250");
    }
    position_ += length;
    size = static_cast<int>(n);
    return Status::Ok();
  }

  Status DecodeGraph6(int n, std::vector<std::pair<int, int>>& edges) const {
    const std::size_t bits = static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2;
    const std::size_t needed = (bits + 5) / 6;
    const std::size_t got = line_.size() - position_;
    if (got != needed) {
      return Fail("the line holds " + std::to_string(got) + " bytes of edges; a graph of " +
                  std::to_string(n) + " vertices needs " + std::to_string(needed));
    }
    // The upper triangle column by column: (0,1), (0,2), (1,2), (0,3), ...
    std::size_t at = position_;
    int value = 0;
    int left = 0;  // bits of `value` not read yet
    for (int j = 1; j < n; ++j) {
      for (int i = 0; i < j; ++i) {
        if (left == 0) {
          value = static_cast<unsigned char>(line_[at++]) - kBias;
          left = 6;
        }
        --left;
        if ((value >> left) & 1) edges.emplace_back(i, j);
      }
    }
    return Status::Ok();
  }

  Status DecodeSparse6(int n, std::vector<std::pair<int, int>>& edges) const {
    int k = 0;
    while ((1LL << k) < n) ++k;  // the bits of n - 1
    const std::size_t total = 6 * (line_.size() - position_);
    auto bit = [&](std::size_t index) {
      const int value = static_cast<unsigned char>(line_[position_ + index / 6]) - kBias;
      return (value >> (5 - index % 6)) & 1;
    };
    // Trailing bits that are all 1 and fewer than six fill the last byte.
    auto padding_from = [&](std::size_t start) {
      if (total - start >= 6) return false;
      for (std::size_t index = start; index < total; ++index) {
        if (bit(index) == 0) return false;
      }
      return true;
    };
    long long v = 0;
    std::size_t index = 0;
    while (index + static_cast<std::size_t>(k) + 1 <= total) {
      const std::size_t start = index;
      if (bit(index++) == 1) ++v;
      long long x = 0;
      for (int b = 0; b < k; ++b) x = (x << 1) | bit(index++);
      if (x >= n || v >= n) {
        if (padding_from(start)) break;
        const long long beyond = x >= n ? x : v;
        return Fail("the sparse6 vertex " + std::to_string(beyond) + " (numbered from 0) " +
                    "is not below the graph size " + std::to_string(n));
      }
      if (x > v) {
        v = x;
      } else if (x == v) {
        return Fail("a loop at vertex " + std::to_string(v + 1) + ", which the matrix cannot hold");
      } else {
        edges.emplace_back(static_cast<int>(x), static_cast<int>(v));
      }
    }
    return Status::Ok();
  }

  std::string_view line_;
  std::string where_;
  std::size_t position_ = 0;
};

// Appends bits six at a time as bytes of the format.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void Put(int bit) {
    value_ = (value_ << 1) | (bit & 1);
    if (++count_ == 6) Flush();
  }
  void Put(long long value, int bits) {
    for (int b = bits - 1; b >= 0; --b) Put(static_cast<int>((value >> b) & 1));
  }
  int Pending() const { return count_; }
  // Fills the last byte with `fill` bits.
  void Finish(int fill) {
    while (count_ != 0) Put(fill);
  }

 private:
  void Flush() {
    out_ += static_cast<char>(value_ + kBias);
    value_ = 0;
    count_ = 0;
  }
  std::string& out_;
  int value_ = 0;
  int count_ = 0;
};

void AppendSize(std::string& out, int n) {
  if (n <= 62) {
    out += static_cast<char>(n + kBias);
    return;
  }
  out += static_cast<char>(126);
  for (int shift = 12; shift >= 0; shift -= 6)
    out += static_cast<char>(((n >> shift) & 63) + kBias);
}

// The first cell (r, c), r < c, whose edge is not mirrored; (0, 0) when none.
std::pair<int, int> UnmirroredEdge(const CellMatrix& matrix) {
  if (matrix.KnownSymmetric()) return {0, 0};
  const int n = matrix.size();
  for (int r = 1; r <= n; ++r) {
    const std::uint8_t* row = matrix.Row(r);
    for (int c = r + 1; c <= n; ++c) {
      if ((row[c - 1] == 1) != (matrix(c, r) == 1)) return {r, c};
    }
  }
  return {0, 0};
}

// The matrix of an undirected graph with every count, as setting its edge
// cells and RebuildPathCounts give it. Without a triangle no edge cell is
// ever raised, so the counts are plain: 2 on the diagonal for each
// neighbour, 2 off it for each common neighbour; they are added up over the
// neighbour lists, which is much faster than the scan of every cell. A graph
// with a triangle (an edge cell that would be raised) takes the scan, whose
// order decides its codes.
EditResult GraphMatrix(int n, const std::vector<std::pair<int, int>>& edges, CellMatrix& matrix) {
  const auto size = static_cast<std::size_t>(n);
  std::vector<std::uint8_t> cells(size * size, 0);
  std::vector<std::vector<int>> neighbours(size);
  for (auto [a, b] : edges) {
    std::uint8_t& cell = cells[static_cast<std::size_t>(a) * size + static_cast<std::size_t>(b)];
    if (cell == 1) continue;  // listed twice
    cell = 1;
    cells[static_cast<std::size_t>(b) * size + static_cast<std::size_t>(a)] = 1;
    neighbours[static_cast<std::size_t>(a)].push_back(b);
    neighbours[static_cast<std::size_t>(b)].push_back(a);
  }
  // With every degree below 128 no code can pass 255 (a triangle-free
  // row's codes are at most twice its degree); otherwise the scan decides.
  std::size_t largest_degree = 0;
  for (const std::vector<int>& around : neighbours) {
    largest_degree = std::max(largest_degree, around.size());
  }
  bool plain = largest_degree < 128;
  // Row a gains 2 at b for each neighbour j of a that b is a neighbour of
  // (b = a included: the diagonal); one row at a time stays in the cache.
  for (std::size_t a = 0; a < size && plain; ++a) {
    std::uint8_t* __restrict row = &cells[a * size];
    for (int j : neighbours[a]) {
      for (int b : neighbours[static_cast<std::size_t>(j)]) {
        row[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(row[b] + 2);
      }
    }
    // An edge cell raised is a triangle.
    for (int b : neighbours[a]) plain &= row[static_cast<std::size_t>(b)] == 1;
  }
  if (!plain) {
    matrix = CellMatrix(n);
    for (auto [a, b] : edges) {
      matrix.Set(a + 1, b + 1, 1);
      matrix.Set(b + 1, a + 1, 1);
    }
    return matrix.RebuildPathCounts();
  }
  matrix = CellMatrix::FromRowMajor(n, cells.data());
  return EditResult::Done;
}

}  // namespace

Status CountGraph6Graphs(std::string_view text, const std::string& name, int& count) {
  const std::vector<GraphLine> lines = GraphLines(text);
  if (lines.empty()) return Status::Error(HoldsNoGraph(name));
  count = static_cast<int>(lines.size());
  return Status::Ok();
}

Status ImportGraph6Bytes(GraphState& state, Host& host, std::string_view text, int index,
                         const std::string& name) {
  const std::vector<GraphLine> lines = GraphLines(text);
  if (lines.empty()) return Status::Error(HoldsNoGraph(name));
  const int count = static_cast<int>(lines.size());
  if (index < 1 || index > count) {
    return Status::Error("The file " + Quoted(name) + " holds " +
                         (count == 1 ? std::string("1 graph") : std::to_string(count) + " graphs") +
                         "; there is no graph " + std::to_string(index) + ".");
  }
  int n = 0;
  std::vector<std::pair<int, int>> edges;
  if (Status status =
          LineDecoder(lines[static_cast<std::size_t>(index - 1)], name).Decode(n, edges);
      !status) {
    return status;
  }
  CellMatrix matrix;
  if (GraphMatrix(n, edges, matrix) != EditResult::Done) {
    return Status::Error("In " + Quoted(name) + ", line " +
                         std::to_string(lines[static_cast<std::size_t>(index - 1)].number) +
                         ": the graph has so many common neighbours that a cell code would "
                         "exceed 255.");
  }
  const std::optional<SizeChoice> size = ChooseSize(n);
  return InstallMatrix(state, host, std::move(matrix), size ? size->DoubleDegree : 0);
}

namespace {

Status ReadGraphFile(const std::string& path, std::string& text) {
  bool longer = false;
  if (Status status = ReadFileStart(path, kGraph6MaxBytes, text, longer); !status) return status;
  if (longer) {
    return Status::Error("The file " + Quoted(path) +
                         " is longer than the 256 MiB that a graph6 or sparse6 file may have.");
  }
  return Status::Ok();
}

}  // namespace

Status ImportGraph6File(GraphState& state, Host& host, const std::string& path, int index) {
  std::string text;
  if (Status status = ReadGraphFile(path, text); !status) return status;
  return ImportGraph6Bytes(state, host, text, index, path);
}

Status CountGraph6File(const std::string& path, int& count) {
  std::string text;
  if (Status status = ReadGraphFile(path, text); !status) return status;
  return CountGraph6Graphs(text, path, count);
}

Status EncodeGraph(const CellMatrix& matrix, GraphFormat format, std::string& line) {
  const int n = matrix.size();
  if (n < 1) return Status::Error("There is no matrix to export.");
  if (const auto [r, c] = UnmirroredEdge(matrix); r != 0) {
    return Status::Error("The matrix is not symmetric: the cell (" + std::to_string(r) + ", " +
                         std::to_string(c) + ") is an edge and the cell (" + std::to_string(c) +
                         ", " + std::to_string(r) +
                         ") is not, so it is no undirected graph. Nothing was written.");
  }
  line.clear();
  BitWriter bits(line);
  if (format == GraphFormat::Graph6) {
    line.reserve(8 + (static_cast<std::size_t>(n) * static_cast<std::size_t>(n - 1) / 2 + 5) / 6);
    AppendSize(line, n);
    // Column j of the upper triangle is row j of the symmetric edge set.
    for (int j = 2; j <= n; ++j) {
      const std::uint8_t* row = matrix.Row(j);
      for (int i = 0; i < j - 1; ++i) bits.Put(row[i] == 1 ? 1 : 0);
    }
    bits.Finish(0);
  } else {
    line += ':';
    AppendSize(line, n);
    int k = 0;
    while ((1LL << k) < n) ++k;
    // Every edge u < v, by v and then by u.
    int current = 0;
    for (int v = 1; v < n; ++v) {
      const std::uint8_t* row = matrix.Row(v + 1);
      for (int u = 0; u < v; ++u) {
        if (row[u] != 1) continue;
        if (v == current) {
          bits.Put(0);
        } else if (v == current + 1) {
          bits.Put(1);
          current = v;
        } else {
          bits.Put(1);
          bits.Put(v, k);
          bits.Put(0);
          current = v;
        }
        bits.Put(u, k);
      }
    }
    // Padding with 1 bits could read as one more step to vertex n - 1 and
    // an edge from it to itself; a 0 first prevents that.
    const int pad = bits.Pending() == 0 ? 0 : 6 - bits.Pending();
    if (k < 6 && n == (1 << k) && current == n - 2 && pad >= k + 1) bits.Put(0);
    bits.Finish(1);
  }
  line += '\n';
  return Status::Ok();
}

Status ExportGraph6File(const GraphState& state, const std::string& path, GraphFormat format) {
  std::string line;
  if (Status status = EncodeGraph(state.Matrix, format, line); !status) return status;
  return WriteFileSafely(path, line);
}

}  // namespace kelvora
