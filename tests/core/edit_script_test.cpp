// Long random edit scripts run side by side on the matrix and on the literal
// byte procedures: every byte, every answer of the edge tests and every
// fact the matrix keeps about itself must agree after every step.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/cell_matrix.h"
#include "tests/core/reference_matrix.h"

namespace kelvora {
namespace {

using testing::ReferenceMatrix;

// Codes a hand-made file or a stale count can leave in a cell.
constexpr std::uint8_t kJunk[] = {0, 1, 2, 3, 4, 5, 6, 7, 129, 130, 253, 254, 255};

struct Script {
  int n;
  int d;
  int steps;
  unsigned seed;
  // How many pairs each step checks (0: all), and how many of them also get
  // the trial-edge test, which copies the whole reference.
  int pairs;
  int trial_pairs;
  int exactness_every;  // steps between literal exactness checks
  bool exactness_when_fresh = true;  // also after every load, write, rebuild, clear
};

std::string Describe(const Script& s) {
  return "n=" + std::to_string(s.n) + " d=" + std::to_string(s.d) +
         " seed=" + std::to_string(s.seed);
}

class EditScript {
 public:
  explicit EditScript(const Script& script)
      : s_(script), random_(script.seed), reference_(script.n), fast_(script.n) {}

  int Vertex() { return 1 + static_cast<int>(random_() % static_cast<unsigned>(s_.n)); }

  // Builds the bytes of a hand-made file: junk, or the edges of a clean
  // matrix with counts, exact or not.
  ReferenceMatrix HandMade() {
    ReferenceMatrix made(s_.n);
    const unsigned kind = random_() % 3;
    if (kind == 0) {
      for (auto& cell : made.block) cell = kJunk[random_() % std::size(kJunk)];
    } else {
      for (int e = 0; e < s_.n * 2; ++e) {
        const int a = Vertex();
        const int b = Vertex();
        if (a != b && made.IsVacancy(a, b, s_.d)) (void)made.ToggleEdge(a, b);
      }
      // A stale count that keeps the codes within 0..2.
      if (kind == 2) {
        const int a = Vertex();
        const int b = Vertex();
        if (a != b && made.M(a, b) != 1) made.M(a, b) = made.M(b, a) = made.M(a, b) == 0 ? 2 : 0;
      }
    }
    return made;
  }

  void Toggle(int a, int b) {
    ReferenceMatrix trial = reference_;
    const bool in_range = trial.ToggleEdge(a, b);
    ASSERT_EQ(fast_.ToggleEdge(a, b), in_range ? EditResult::Done : EditResult::CodeOutOfRange)
        << a << "," << b;
    if (in_range) reference_ = trial;
  }

  void Step(int step) {
    const unsigned what = random_() % 100;
    fresh_ = what >= 80;  // the writes, rebuilds, clears and loads below
    const int a = Vertex();
    const int b = Vertex();
    SCOPED_TRACE("operation " + std::to_string(what) + " on " + std::to_string(a) + "," +
                 std::to_string(b));
    if (what < 30) {
      // Growth: a burst of edges where they still fit, as the fills place them.
      for (int burst = 0; burst < 8; ++burst) {
        const int v = Vertex();
        const int start = Vertex();
        for (int k = 0; k < s_.n; ++k) {
          const int w = 1 + (start + k) % s_.n;
          if (!fast_.IsVacancy(v, w, s_.d)) continue;
          ASSERT_TRUE(reference_.IsVacancy(v, w, s_.d)) << v << "," << w;
          Toggle(v, w);
          break;
        }
      }
    } else if (what < 45) {
      // Removal of an edge of a random row.
      for (int k = 0; k < s_.n; ++k) {
        const int w = 1 + (b + k) % s_.n;
        if (w != a && reference_.M(a, w) == 1) {
          Toggle(a, w);
          break;
        }
      }
    } else if (what < 60) {
      // Any cell: paths (triangles), conflicts, the diagonal. A trial edge
      // on a path cell taken away again leaves the cell open, its count lost.
      const bool trial = reference_.M(a, b) == 2 && random_() % 2 == 0;
      Toggle(a, b);
      if (trial) Toggle(a, b);
    } else if (what < 66) {
      reference_.SwapRows(a, b);
      ASSERT_EQ(fast_.SwapRows(a, b), EditResult::Done);
    } else if (what < 72) {
      reference_.SwapColumns(a, b);
      ASSERT_EQ(fast_.SwapColumns(a, b), EditResult::Done);
    } else if (what < 80) {
      // A relabelling, the two halves in either order and either pair order.
      const bool rows_first = random_() % 2 == 0;
      for (int half = 0; half < 2; ++half) {
        if ((half == 0) == rows_first) {
          reference_.SwapRows(a, b);
          ASSERT_EQ(fast_.SwapRows(a, b), EditResult::Done);
        } else {
          reference_.SwapColumns(b, a);
          ASSERT_EQ(fast_.SwapColumns(b, a), EditResult::Done);
        }
      }
    } else if (what < 90) {
      const int r = random_() % 4 == 0 ? b : a;  // the diagonal a quarter of the time
      const std::uint8_t code = kJunk[random_() % std::size(kJunk)];
      bool changed = reference_.M(r, b) != code;
      reference_.M(r, b) = code;
      fast_.Set(r, b, code);
      if (random_() % 2 == 0) {  // and often its mirror, which may heal it
        changed = changed || reference_.M(b, r) != code;
        reference_.M(b, r) = code;
        fast_.Set(b, r, code);
      }
      fresh_ = changed;  // writing a cell as it stands changes nothing
    } else if (what < 93) {
      ReferenceMatrix trial = reference_;
      const bool in_range = trial.RebuildPathCounts();
      ASSERT_EQ(fast_.RebuildPathCounts(),
                in_range ? EditResult::Done : EditResult::CodeOutOfRange);
      if (in_range) reference_ = trial;
    } else if (what < 95) {
      reference_ = ReferenceMatrix(s_.n);
      fast_.Clear();
    } else {
      reference_ = HandMade();
      fast_ = reference_.ToCellMatrix();
    }
    Compare(step);
  }

  void ComparePair(int a, int b, int d, bool trial) {
    ASSERT_EQ(fast_.IsVacancy(a, b, d), reference_.IsVacancy(a, b, d)) << a << "," << b;
    ASSERT_EQ(fast_.EdgeFits(a, b, d), reference_.EdgeFits(a, b, d)) << a << "," << b;
    if (trial) {
      ASSERT_EQ(fast_.EdgeFitsOnceAdded(a, b, d), reference_.EdgeFitsOnceAdded(a, b, d))
          << a << "," << b;
    }
  }

  void Compare(int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_EQ(fast_, reference_.ToCellMatrix());
    ASSERT_EQ(fast_.KnownSymmetric(), reference_.Symmetric());
    // The index against the bytes.
    std::int64_t above_two = 0;
    std::int64_t odd_above_two = 0;
    for (int r = 1; r <= s_.n; ++r) {
      const BitBlock* bits = fast_.BitRow(r);
      int above = 0;
      int odd_above = 0;
      for (int c = 1; c <= s_.n; ++c) {
        const std::size_t i = static_cast<std::size_t>(c - 1);
        const BitBlock& block = bits[ColumnBlock(i)];
        const bool edge = (block.edge[ColumnWord(i)] & ColumnBit(i)) != 0;
        const bool path = (block.path[ColumnWord(i)] & ColumnBit(i)) != 0;
        const std::uint8_t code = reference_.M(r, c);
        ASSERT_EQ(edge, c != r && code == 1) << r << "," << c;
        ASSERT_EQ(path, c != r && code == 2) << r << "," << c;
        if (c != r && code > 2) {
          ++above;
          odd_above += code & 1;
        }
      }
      ASSERT_EQ(fast_.CellsAboveTwo(r), above) << r;
      ASSERT_EQ(fast_.OddCellsAboveTwo(r), odd_above) << r;
      above_two += above;
      odd_above_two += odd_above;
    }
    ASSERT_EQ(fast_.Clean(), above_two == 0);
    ASSERT_EQ(fast_.HasOddConflicts(), odd_above_two != 0);
    // Exactness is never claimed falsely, and is known right after the
    // operations that check it afresh.
    const bool fresh = fresh_ && s_.exactness_when_fresh;
    if (fresh || step % s_.exactness_every == 0) {
      const bool exact = reference_.CountsExact();
      if (fresh) {
        ASSERT_EQ(fast_.KnownExact(), exact);
      } else if (!exact) {
        ASSERT_FALSE(fast_.KnownExact());
      }
    }
    // The edge tests, with the script's D and with one that saturates more.
    const int d = random_() % 4 == 0 ? 2 + static_cast<int>(random_() % 6) : s_.d;
    if (s_.pairs == 0) {
      for (int a = 1; a <= s_.n; ++a) {
        for (int b = 1; b <= s_.n; ++b) ComparePair(a, b, d, true);
      }
    } else {
      for (int k = 0; k < s_.pairs; ++k) ComparePair(Vertex(), Vertex(), d, k < s_.trial_pairs);
    }
  }

  const CellMatrix& fast() const { return fast_; }

 private:
  Script s_;
  std::mt19937 random_;
  ReferenceMatrix reference_;
  CellMatrix fast_;
  bool fresh_ = false;
};

class EditScriptTest : public ::testing::TestWithParam<Script> {};

TEST_P(EditScriptTest, EveryStepAgreesWithTheLiteralProcedures) {
  const Script& script = GetParam();
  SCOPED_TRACE(Describe(script));
  EditScript run(script);
  int exact_steps = 0;
  int edges_seen = 0;
  for (int step = 0; step < script.steps; ++step) {
    run.Step(step);
    if (::testing::Test::HasFatalFailure()) return;
    exact_steps += run.fast().KnownExact() ? 1 : 0;
    for (int c = 2; c <= script.n; ++c) edges_seen += run.fast()(1, c) == 1 ? 1 : 0;
  }
  // The script spent time on both sides of the fast paths.
  EXPECT_GT(exact_steps, script.steps / 20);
  EXPECT_LT(exact_steps, script.steps);
  EXPECT_GT(edges_seen, script.steps / 10);
}

// Sizes around the word (64) and block (256) boundaries of the bit rows.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EditScriptTest,
    ::testing::Values(Script{3, 2, 1500, 1, 0, 0, 1}, Script{7, 4, 2000, 2, 0, 0, 1},
                      Script{17, 6, 2000, 3, 0, 0, 1}, Script{17, 8, 2000, 4, 0, 0, 1},
                      Script{64, 14, 800, 5, 500, 40, 5}, Script{65, 15, 800, 6, 400, 40, 5},
                      Script{130, 22, 400, 7, 300, 20, 20, false},
                      Script{257, 32, 200, 8, 300, 10, 50, false},
                      Script{300, 34, 200, 9, 300, 10, 50, false}));

// The case that showed the fault: rows swapped, a diagonal written while the
// rows stand swapped, and the columns swapped back.
TEST(EditScriptTest, SymmetryIsKnownExactlyAcrossAHalfRelabelling) {
  struct Case {
    const char* name;
    int set_row, set_col;
    std::uint8_t code;
    bool symmetric_after;
  };
  const Case cases[] = {
      {"diagonal of a swapped row", 1, 1, 7, false},
      {"the diagonal cell the row swap moved", 1, 2, 0, true},
      {"diagonal of an unswapped row", 3, 3, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellMatrix matrix(4);
    ASSERT_EQ(matrix.ToggleEdge(1, 2), EditResult::Done);
    ASSERT_EQ(matrix.ToggleEdge(2, 3), EditResult::Done);
    ASSERT_EQ(matrix.SwapRows(1, 2), EditResult::Done);
    EXPECT_FALSE(matrix.KnownSymmetric());
    matrix.Set(c.set_row, c.set_col, c.code);
    ASSERT_EQ(matrix.SwapColumns(1, 2), EditResult::Done);
    bool symmetric = true;
    for (int r = 1; r <= 4; ++r)
      for (int col = 1; col <= 4; ++col) symmetric = symmetric && matrix(r, col) == matrix(col, r);
    EXPECT_EQ(symmetric, c.symmetric_after);
    EXPECT_EQ(matrix.KnownSymmetric(), c.symmetric_after);
  }
}

}  // namespace
}  // namespace kelvora
