#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/cell_matrix.h"
#include "tests/core/recording_host.h"

namespace kelvora::testing {

// A recording host that also keeps what the scans draw, answers input boxes
// from a queue and can act in the middle of a run.
class ScanHost : public RecordingHost {
 public:
  struct Marker {
    int view_row;
    int view_col;
    MarkerShape shape;
    Rgb colour;
    friend bool operator==(const Marker&, const Marker&) = default;
  };
  struct Pixel {
    int x;
    int y;
    Rgb colour;
  };

  bool Yield() override {
    const bool go_on = RecordingHost::Yield();
    if (on_yield) on_yield(yields);
    return go_on && !closing;
  }
  void DrawMarker(int view_row, int view_col, MarkerShape shape, Rgb colour) override {
    markers.push_back({view_row, view_col, shape, colour});
  }
  void ClearPicture() override {
    ++clears;
    pixels.clear();
  }
  void SetPixel(int x, int y, Rgb colour) override { pixels.push_back({x, y, colour}); }
  std::optional<std::string> InputBox(const std::string& prompt,
                                      const std::string& title) override {
    prompts.push_back(prompt);
    titles.push_back(title);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> next = answers.front();
    answers.pop_front();
    return next;
  }

  // Called after every yield with the number of yields so far.
  std::function<void(int)> on_yield;
  std::vector<Marker> markers;
  std::vector<Pixel> pixels;
  int clears = 0;
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> prompts;
  std::vector<std::string> titles;
};

// The Petersen graph, the Moore graph of degree 3 on 10 vertices: the outer
// five-cycle 1..5, the spokes i - i + 5 and the inner pentagram.
inline CellMatrix PetersenGraph() {
  CellMatrix matrix(10);
  for (int i = 0; i < 5; ++i) {
    (void)matrix.ToggleEdge(1 + i, 1 + (i + 1) % 5);
    (void)matrix.ToggleEdge(1 + i, 6 + i);
    (void)matrix.ToggleEdge(6 + i, 6 + (i + 2) % 5);
  }
  return matrix;
}

// Edges added at random on open cells only: no triangle, exact counts.
inline CellMatrix RandomExactMatrix(int n, int edges, unsigned seed) {
  CellMatrix matrix(n);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> vertex(1, n);
  for (int added = 0, tries = 0; added < edges && tries < 100 * edges; ++tries) {
    const int a = vertex(random);
    const int b = vertex(random);
    if (a != b && matrix(a, b) == 0 && matrix.ToggleEdge(a, b) == EditResult::Done) ++added;
  }
  return matrix;
}

// Any codes at all, drawn from those that matter to the tests (including
// odd conflict codes whose byte product with another code is 2), symmetric
// or not, with some open cells left.
inline CellMatrix RandomAnyMatrix(int n, unsigned seed, bool symmetric) {
  static constexpr std::uint8_t kCodes[] = {0, 0, 0, 0,  1,   1,   2,   2,  3,
                                            4, 5, 6, 86, 129, 130, 154, 255};
  CellMatrix matrix(n);
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kCodes) - 1);
  for (int r = 1; r <= n; ++r) {
    for (int c = symmetric ? r : 1; c <= n; ++c) {
      const std::uint8_t code = kCodes[pick(random)];
      matrix.Set(r, c, code);
      if (symmetric) matrix.Set(c, r, code);
    }
  }
  if (symmetric) matrix.RecheckSymmetry();
  return matrix;
}

// A matrix with its degree value D, named for failure messages.
struct MatrixCase {
  const char* name;
  CellMatrix matrix;
  int d;
};

// Every kind of matrix the fast scans must agree on with the cell-by-cell
// rules: empty, exact counts sparse and dense, rows at their degree, any
// codes symmetric or not, and odd codes whose byte product with another
// code is 2. `seed` varies the random ones.
inline std::vector<MatrixCase> MatrixKinds(unsigned seed) {
  std::vector<MatrixCase> cases;
  cases.push_back({"empty", CellMatrix(70), 16});
  cases.push_back({"sparse exact", RandomExactMatrix(120, 60, seed + 1), 22});
  cases.push_back({"dense exact", RandomExactMatrix(120, 500, seed + 2), 22});
  cases.push_back({"saturating", RandomExactMatrix(120, 300, seed + 3), 8});
  cases.push_back({"any codes", RandomAnyMatrix(90, seed + 4, true), 6});
  cases.push_back({"unsymmetric", RandomAnyMatrix(90, seed + 5, false), 4});
  CellMatrix odd(70);
  odd.Set(1, 40, 3);
  odd.Set(2, 40, 86);
  odd.Set(3, 41, 129);
  odd.Set(4, 41, 2);
  odd.Set(5, 5, 2);
  odd.Set(6, 5, 1);
  odd.Set(5, 42, 2);
  odd.Set(6, 42, 1);
  odd.Set(7, 45, 6);  // 6 * 43 = 258
  odd.Set(8, 45, 43);
  odd.Set(9, 46, 130);  // 130 * 193 = 25090 = 98 * 256 + 2
  odd.Set(10, 46, 193);
  cases.push_back({"odd products", odd, 10});
  return cases;
}

}  // namespace kelvora::testing
