#include "analysis/gauss.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/analysis/graph_states.h"
#include "tests/analysis/test_graphs.h"
#include "tests/core/recording_host.h"

namespace kelvora {
namespace {

using testing::GraphOf;
using testing::RecordingHost;

// Runs the Tools menu's Gauss reduction on the graph and returns its one
// message.
std::string GaussMessage(GraphState& state) {
  RecordingHost host;
  EXPECT_TRUE(GaussReduction(state, host));
  EXPECT_EQ(host.messages.size(), 1u);
  if (host.messages.empty()) return "";
  EXPECT_EQ(host.messages[0].caption, "");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::None);
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
  return host.messages[0].text;
}

TEST(GaussTest, DeterminantsOfSmallGraphs) {
  const struct {
    const char* name;
    int n;
    std::vector<testing::Edge> edges;
    std::string expected;
  } cases[] = {
      {"one edge", 2, {{1, 2}}, "Determinant = 1"},
      {"two vertices, no edge", 2, {}, "Failure in column 1"},
      {"empty graph", 7, {}, "Failure in column 1"},
      {"5-cycle", 5, testing::CycleEdges(5), "Determinant = 2"},
      {"Petersen graph", 10, testing::PetersenEdges(), "Determinant = 48"},
      // The path 1-2-3 is singular only in its last column, which gets no
      // test; the 4-cycle shows it one column earlier.
      {"path on 3 vertices", 3, {{1, 2}, {2, 3}}, "Determinant = 0"},
      {"4-cycle", 4, testing::CycleEdges(4), "Failure in column 3"},
      // Column 1 takes its pivot from row 3, the first row that has one.
      {"two disjoint edges", 4, {{1, 3}, {2, 4}}, "Determinant = 1"},
  };
  for (const auto& test : cases) {
    GraphState state = GraphOf(test.n, test.edges);
    EXPECT_EQ(GaussMessage(state), test.expected) << test.name;
  }
}

TEST(GaussTest, LeavesTheMatrixAloneAndTheReducedFormInPlace) {
  GraphState state = GraphOf(5, testing::CycleEdges(5), 4);
  const CellMatrix before = state.Matrix;
  ASSERT_EQ(GaussMessage(state), "Determinant = 2");
  EXPECT_EQ(state.Matrix, before);
  const RealMatrix& gauss = state.GaussMatrix;
  ASSERT_EQ(gauss.Rows, 5);
  ASSERT_EQ(gauss.Cols, 5);
  double product = 1.0;
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c < r; ++c) EXPECT_EQ(gauss(r, c), 0.0) << r << "," << c;
    product *= gauss(r, r);
  }
  EXPECT_NEAR(std::fabs(product), 2.0, 1e-12);
  EXPECT_FALSE(state.Busy());
}

// Path cells and conflict cells count as 0, only cells coded exactly 1 as 1.
TEST(GaussTest, OnlyEdgeCellsEnterTheMatrix) {
  // Counted as edges, (1, 3) and (3, 1) would make the triangle, whose
  // determinant is 2.
  GraphState state = GraphOf(3, {{1, 2}, {2, 3}});
  ASSERT_EQ(state.Matrix(1, 3), 2);
  EXPECT_EQ(GaussMessage(state), "Determinant = 0");
  state.Matrix.Set(1, 3, 3);
  state.Matrix.Set(3, 1, 3);
  EXPECT_EQ(GaussMessage(state), "Determinant = 0");
}

TEST(GaussTest, FillTakesExactlyTheEdgeCellsOfSymmetricAndHandMadeMatrices) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> code(0, 3);
  for (bool symmetric : {true, false}) {
    const int n = 70;  // more than one tile of the unsymmetric copy
    CellMatrix matrix(n);
    for (int r = 1; r <= n; ++r) {
      for (int c = symmetric ? r : 1; c <= n; ++c) {
        const auto value = static_cast<std::uint8_t>(code(random));
        matrix.Set(r, c, value);
        if (symmetric) matrix.Set(c, r, value);
      }
    }
    if (symmetric) matrix.RecheckSymmetry();
    ASSERT_EQ(matrix.KnownSymmetric(), symmetric);
    RealMatrix gauss;
    gauss.Resize(2 * n, 2 * n);  // a larger block from an earlier user
    gauss.Values.assign(gauss.Values.size(), 7.0);
    FillGaussMatrix(matrix, gauss);
    ASSERT_EQ(gauss.Rows, n);
    ASSERT_EQ(gauss.Cols, n);
    ASSERT_EQ(gauss.Values.size(), static_cast<std::size_t>(n * n));
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= n; ++c) {
        ASSERT_EQ(gauss(r, c), matrix(r, c) == 1 ? 1.0 : 0.0) << r << "," << c;
      }
    }
  }
}

TEST(GaussTest, RefusedWhileAnotherProcedureRuns) {
  GraphState state = GraphOf(2, {{1, 2}});
  LongProcedureGuard other(state, "Random Fill");
  RecordingHost host;
  const Status status = GaussReduction(state, host);
  EXPECT_FALSE(status);
  EXPECT_NE(status.message().find("Random Fill"), std::string::npos);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(state.GaussMatrix.Rows, 0);
}

// The plain elimination, column by column, exactly as the procedure is
// written: the blocked reduction must find the same pivots, the same
// failure column and leave the same partly reduced matrix.
struct PlainOutcome {
  int failed_column = 0;
  double log_abs_determinant = 0.0;
  RealMatrix reduced;
};

// The elimination written out plainly, column by column, sharing no code
// with the workbench's.
PlainOutcome PlainElimination(RealMatrix gauss) {
  PlainOutcome outcome;
  const int n = gauss.Rows;
  for (int j = 1; j <= n - 1; ++j) {
    if (std::fabs(gauss(j, j)) < 0.001) {
      for (int f = j + 1; f <= n; ++f) {
        if (std::fabs(gauss(f, j)) > 0.001) {
          for (int c = 1; c <= n; ++c) std::swap(gauss(j, c), gauss(f, c));
          break;
        }
      }
    }
    if (std::fabs(gauss(j, j)) < 0.0001) {
      outcome.failed_column = j;
      break;
    }
    for (int i = j + 1; i <= n; ++i) {
      const double factor = gauss(i, j) / gauss(j, j);
      for (int c = j + 1; c <= n; ++c) gauss(i, c) -= factor * gauss(j, c);
      gauss(i, j) = 0.0;
    }
    outcome.log_abs_determinant += std::log(std::fabs(gauss(j, j)));
  }
  if (outcome.failed_column == 0) outcome.log_abs_determinant += std::log(std::fabs(gauss(n, n)));
  outcome.reduced = gauss;
  return outcome;
}

RealMatrix RandomZeroOne(int n, double density, unsigned seed) {
  RealMatrix gauss;
  gauss.Resize(n, n);
  for (const auto& [a, b] : testing::RandomEdges(n, density, seed)) {
    gauss(a, b) = 1.0;
    gauss(b, a) = 1.0;
  }
  return gauss;
}

// Vertex `twin` given the neighbours of vertex `model`: two equal rows (and
// columns), so the matrix is singular.
RealMatrix WithTwins(RealMatrix gauss, int model, int twin) {
  for (int k = 1; k <= gauss.Rows; ++k) {
    gauss(twin, k) = gauss(model, k);
    gauss(k, twin) = gauss(k, model);
  }
  gauss(model, twin) = gauss(twin, model) = gauss(twin, twin) = 0.0;
  return gauss;
}

void ExpectSameReduction(const RealMatrix& start, const char* name) {
  const PlainOutcome plain = PlainElimination(start);
  RealMatrix blocked = start;
  RecordingHost host;
  const GaussOutcome outcome = ReduceGaussMatrix(blocked, host);
  EXPECT_EQ(outcome.FailedColumn, plain.failed_column) << name;
  EXPECT_EQ(outcome.Completed, plain.failed_column == 0) << name;
  // The weak pivot rule lets entries grow and amplifies rounding (a nudge of
  // 1e-15 moves these reductions by about 1e-10), so compare each entry
  // relative to the largest of its column.
  const int n = start.Rows;
  double worst = 0;
  for (int c = 1; c <= n; ++c) {
    double scale = 1;
    for (int r = 1; r <= n; ++r) scale = std::max(scale, std::fabs(plain.reduced(r, c)));
    for (int r = 1; r <= n; ++r) {
      worst = std::max(worst, std::fabs(blocked(r, c) - plain.reduced(r, c)) / scale);
    }
  }
  EXPECT_LT(worst, 1e-8) << name;
  if (outcome.Completed && std::isinf(plain.log_abs_determinant)) {
    EXPECT_EQ(outcome.Determinant.Mantissa(), 0.0) << name;
  } else if (outcome.Completed) {
    const double log_abs = std::log(std::fabs(outcome.Determinant.Mantissa())) +
                           static_cast<double>(outcome.Determinant.Exponent()) * std::log(2.0);
    EXPECT_NEAR(log_abs, plain.log_abs_determinant, 1e-8 * std::max(1.0, std::fabs(log_abs)))
        << name;
  }
}

TEST(GaussTest, BlockedReductionMatchesThePlainElimination) {
  // Sizes that end inside and on the edges of the blocks of columns.
  for (int n : {3, 17, 40, 255, 256, 257, 300}) {
    const std::string name = "random " + std::to_string(n);
    ExpectSameReduction(RandomZeroOne(n, 0.3, static_cast<unsigned>(n)), name.c_str());
  }
  // A sparse 0/1 matrix exchanges rows at many pivots.
  ExpectSameReduction(RandomZeroOne(280, 0.02, 7), "sparse");
}

TEST(GaussTest, TwoVerticesWithTheSameNeighboursGiveDeterminantZero) {
  // With the last vertex a twin of another, the last column repeats an
  // earlier one. Plain elimination turns it into exact zeros, which end as
  // the last pivot; the blocked products round the two columns differently,
  // and that noise must not come out as a determinant.
  std::mt19937 random(3);
  int completed = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const int n = std::vector<int>{50, 64, 100, 256, 300}[static_cast<std::size_t>(trial % 5)];
    const double density = std::vector<double>{0.1, 0.3, 0.5}[static_cast<std::size_t>(trial % 3)];
    const int model = std::uniform_int_distribution<int>(1, n - 1)(random);
    const RealMatrix start =
        WithTwins(RandomZeroOne(n, density, static_cast<unsigned>(100 + trial)), model, n);
    const std::string name = "twins " + std::to_string(model) + " and " + std::to_string(n);
    ExpectSameReduction(start, name.c_str());
    RealMatrix blocked = start;
    RecordingHost host;
    const GaussOutcome outcome = ReduceGaussMatrix(blocked, host);
    // A sparse matrix may also lose a pivot earlier, as plain elimination does.
    if (outcome.Completed) {
      EXPECT_EQ(DeterminantText(outcome.Determinant, outcome.DeterminantError), "Determinant = 0")
          << name;
      ++completed;
    }
  }
  EXPECT_GE(completed, 20);
}

TEST(GaussTest, FailureLeavesThePartlyReducedMatrix) {
  // Column j repeats an earlier column, so elimination finds no pivot
  // there: in the first strip, deep in the first block, and in a later one.
  for (int failing : {2, 9, 100, 270, 299}) {
    RealMatrix start = RandomZeroOne(300, 0.4, static_cast<unsigned>(failing));
    for (int r = 1; r <= 300; ++r) start(r, failing) = start(r, failing - 1);
    const std::string name = "repeated column " + std::to_string(failing);
    ExpectSameReduction(start, name.c_str());
    RealMatrix blocked = start;
    RecordingHost host;
    EXPECT_EQ(ReduceGaussMatrix(blocked, host).FailedColumn, failing) << name;
  }
}

TEST(GaussTest, PivotRuleTakesTheFirstAdequateRowAndSmallPivots) {
  auto matrix = [](std::vector<std::vector<double>> rows) {
    RealMatrix gauss;
    const int n = static_cast<int>(rows.size());
    gauss.Resize(n, n);
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= n; ++c) gauss(r, c) = rows[r - 1][c - 1];
    }
    return gauss;
  };
  const struct {
    const char* name;
    RealMatrix start;
    int failed_column;
    double first_pivot;
    double determinant;
  } cases[] = {
      // Row 2 is the first below with more than 0.001, though row 3 is larger.
      {"first adequate row", matrix({{0, 1, 0}, {0.002, 0, 1}, {0.9, 1, 1}}), 0, 0.002, 0.898},
      // Exactly 0.001 is not above the search threshold: row 3 serves.
      {"search threshold", matrix({{0.0002, 1, 0}, {0.001, 0, 1}, {0.5, 0, 0}}), 0, 0.5, 0.5},
      // No row below exceeds 0.001: the pivot 0.0005 serves.
      {"small pivot serves", matrix({{0.0005, 1}, {0.0009, 1}}), 0, 0.0005, 0.0004},
      // 0.00005 is below the failure threshold and nothing below helps.
      {"failure", matrix({{0.00005, 1}, {0.0009, 1}}), 1, 0.00005, 0},
      // A pivot of exactly 0.001 needs no search and does not fail.
      {"pivot at the threshold", matrix({{0.001, 1}, {0.001, 2}}), 0, 0.001, 0.001},
  };
  for (const auto& test : cases) {
    RealMatrix gauss = test.start;
    RecordingHost host;
    const GaussOutcome outcome = ReduceGaussMatrix(gauss, host);
    EXPECT_EQ(outcome.FailedColumn, test.failed_column) << test.name;
    EXPECT_DOUBLE_EQ(gauss(1, 1), test.first_pivot) << test.name;
    if (test.failed_column == 0) {
      EXPECT_NEAR(std::fabs(outcome.Determinant.Value()), std::fabs(test.determinant), 1e-12)
          << test.name;
    }
    ExpectSameReduction(test.start, test.name);
  }
}

// log10 of a number written as "Determinant = m.mmmE+eee".
double Log10OfMessage(const std::string& text) {
  const std::string prefix = "Determinant = ";
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  const std::string number = text.substr(prefix.size());
  const std::size_t e = number.find('E');
  EXPECT_NE(e, std::string::npos) << text;
  if (e == std::string::npos) return 0.0;
  EXPECT_LE(e, 16u) << "at most 15 significant digits: " << text;
  const double mantissa = std::strtod(number.substr(0, e).c_str(), nullptr);
  EXPECT_GE(mantissa, 1.0) << text;
  EXPECT_LT(mantissa, 10.0) << text;
  return std::log10(mantissa) + std::strtod(number.substr(e + 1).c_str(), nullptr);
}

// The product of two natural numbers written in decimal.
std::string DecimalProduct(const std::string& x, const std::string& y) {
  std::vector<int> digits(x.size() + y.size(), 0);
  for (std::size_t i = x.size(); i-- > 0;) {
    for (std::size_t j = y.size(); j-- > 0;) {
      digits[i + j + 1] += (x[i] - '0') * (y[j] - '0');
    }
  }
  for (std::size_t k = digits.size(); k-- > 1;) {
    digits[k - 1] += digits[k] / 10;
    digits[k] %= 10;
  }
  std::string text;
  for (int d : digits) {
    if (!text.empty() || d != 0) text += static_cast<char>('0' + d);
  }
  return text.empty() ? "0" : text;
}

std::string DecimalPower(const std::string& base, int power) {
  std::string result = "1";
  for (int i = 0; i < power; ++i) result = DecimalProduct(result, base);
  return result;
}

// The significant digits and the power of ten of the first of them, of a
// number in the general format ("1.2345E+67", "118155902976", "48").
std::pair<std::string, long long> ShownDigits(const std::string& number) {
  const std::size_t e = number.find('E');
  const std::string mantissa = number.substr(0, e);
  std::string digits;
  long long point = -1;  // digits before the decimal point
  for (char c : mantissa) {
    if (c == '.') {
      point = static_cast<long long>(digits.size());
    } else {
      digits += c;
    }
  }
  if (point < 0) point = static_cast<long long>(digits.size());
  const std::size_t first = digits.find_first_not_of('0');
  long long exponent = point - 1 - static_cast<long long>(first);
  digits = digits.substr(first);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (e != std::string::npos) exponent += std::stoll(number.substr(e + 1));
  return {digits, exponent};
}

// Every digit of the message is a digit of the exact |det| correctly
// rounded; returns how many digits it shows.
std::size_t ExpectCorrectDigits(const std::string& text, const std::string& exact) {
  const std::string prefix = "Determinant = ";
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  const auto [digits, exponent] = ShownDigits(text.substr(prefix.size()));
  EXPECT_LE(digits.size(), 15u) << text;
  EXPECT_EQ(exponent, static_cast<long long>(exact.size()) - 1) << text << " for " << exact;
  // The exact value rounded to as many digits (round half up suffices: a
  // tie would need a determinant ending in 5 followed by zeros only).
  const std::size_t count = digits.size();
  std::string rounded = exact.substr(0, count);
  if (exact.size() > count && exact[count] >= '5') {
    std::size_t i = count;
    for (; i > 0 && rounded[i - 1] == '9'; --i) rounded[i - 1] = '0';
    if (i > 0) ++rounded[i - 1];
  }
  while (rounded.size() > 1 && rounded.back() == '0') rounded.pop_back();
  EXPECT_EQ(digits, rounded) << text << " for " << exact;
  return count;
}

TEST(GaussTest, DeterminantBeyondTheRangeOfADouble) {
  // Disjoint copies of a graph multiply its determinant, numbered at
  // random: too large for a double, and too much work for the exact path,
  // so the digits are those the elimination's error bound guarantees.
  const struct {
    const char* name;
    std::vector<testing::Edge> edges;
    int n;
    int copies;
    std::string determinant;  // of one copy
    std::size_t at_least;     // digits the bound must give
  } cases[] = {
      // Eigenvalues 7, 2 (28 times) and -3 (21 times): about 1.7E+385.
      {"Hoffman-Singleton", testing::HoffmanSingletonEdges(), 50, 20, "19655507773778558976", 1},
      {"5-cycle", testing::CycleEdges(5), 5, 300, "2", 5},
  };
  for (const auto& test : cases) {
    const std::vector<testing::Edge> edges =
        testing::Renumbered(testing::DisjointCopies(test.edges, test.n, test.copies),
                            testing::RandomNumbering(test.n * test.copies, 3));
    GraphState state = GraphOf(test.n * test.copies, edges);
    const std::string text = GaussMessage(state);
    EXPECT_GE(ExpectCorrectDigits(text, DecimalPower(test.determinant, test.copies)),
              test.at_least)
        << test.name << ": " << text;
  }
}

TEST(GaussTest, ExactDeterminantsAreShownInFullOrCorrectlyRounded) {
  const struct {
    const char* name;
    int n;
    std::vector<testing::Edge> edges;
    std::string expected;
  } cases[] = {
      // 19655507773778558976 rounds to ...786 in its fifteenth digit.
      {"Hoffman-Singleton", 50,
       testing::Renumbered(testing::HoffmanSingletonEdges(), testing::RandomNumbering(50, 21)),
       "Determinant = 1.96555077737786E+19"},
      // A perfect matching on 1000 vertices: the value is 1, found with one
      // prime although Hadamard's bound allows no fewer either.
      {"matching", 1000, testing::DisjointCopies({{1, 2}}, 2, 500), "Determinant = 1"},
      // 2^40 has 13 digits: all of them.
      {"forty 5-cycles", 200, testing::DisjointCopies(testing::CycleEdges(5), 5, 40),
       "Determinant = 1099511627776"},
  };
  for (const auto& test : cases) {
    GraphState state = GraphOf(test.n, test.edges);
    EXPECT_EQ(GaussMessage(state), test.expected) << test.name;
  }
}

TEST(GaussTest, TheSameDigitsAndTheSameMatrixForEveryThreadCount) {
  // Several blocks and tiles, and a value beyond the exact path.
  const RealMatrix start = RandomZeroOne(700, 0.3, 23);
  RealMatrix first = start;
  RecordingHost host;
  const GaussOutcome one = ReduceGaussMatrix(first, host, 1);
  ASSERT_TRUE(one.Completed);
  for (int threads : {2, 3, 4, 8}) {
    RealMatrix again = start;
    const GaussOutcome other = ReduceGaussMatrix(again, host, threads);
    EXPECT_EQ(again.Values, first.Values) << threads;
    EXPECT_EQ(other.Determinant.Mantissa(), one.Determinant.Mantissa()) << threads;
    EXPECT_EQ(other.Determinant.Exponent(), one.Determinant.Exponent()) << threads;
    EXPECT_EQ(other.DeterminantError, one.DeterminantError) << threads;
  }
  GraphState state = GraphOf(300, testing::RandomEdges(300, 0.2, 31));
  std::vector<std::string> texts;
  for (int threads : {1, 2, 5}) {
    RecordingHost shown;
    ASSERT_TRUE(GaussReduction(state, shown, threads));
    ASSERT_EQ(shown.messages.size(), 1u);
    texts.push_back(shown.messages[0].text);
  }
  EXPECT_EQ(texts[1], texts[0]);
  EXPECT_EQ(texts[2], texts[0]);
}

TEST(GaussTest, RandomDeterminantAgreesWithAnIndependentLogDeterminant) {
  const int n = 600;
  RealMatrix start = RandomZeroOne(n, 0.5, 11);
  Eigen::MatrixXd dense(n, n);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) dense(r, c) = start(r + 1, c + 1);
  }
  const Eigen::PartialPivLU<Eigen::MatrixXd> lu(dense);
  double log10_abs = 0;
  for (int i = 0; i < n; ++i) log10_abs += std::log10(std::fabs(lu.matrixLU()(i, i)));
  ASSERT_GT(log10_abs, 308.3) << "the test wants a determinant beyond the range of a double";

  RecordingHost host;
  const GaussOutcome outcome = ReduceGaussMatrix(start, host);
  ASSERT_TRUE(outcome.Completed);
  // The value shown lies within half a unit of its last digit of the
  // independent value.
  const std::string text = DeterminantText(outcome.Determinant, outcome.DeterminantError);
  const std::size_t digits = ShownDigits(text.substr(text.find('=') + 2)).first.size();
  const double half_unit = 0.5 * std::pow(10.0, 1.0 - static_cast<double>(digits));
  EXPECT_LE(std::fabs(std::pow(10.0, log10_abs - Log10OfMessage(text)) - 1.0), half_unit + 1e-8)
      << text;
  // With no error the digits are those of the product itself.
  EXPECT_NEAR(Log10OfMessage(DeterminantText(outcome.Determinant, 0.0)), log10_abs, 1e-8);
}

TEST(GaussTest, YieldsAfterEachBlockAndStopsWhenTheProgramCloses) {
  RealMatrix gauss = RandomZeroOne(600, 0.5, 5);
  RecordingHost host;
  const GaussOutcome outcome = ReduceGaussMatrix(gauss, host);
  ASSERT_TRUE(outcome.Completed);
  EXPECT_EQ(host.progress_maximum, 599);
  EXPECT_GE(host.yields, 2);
  ASSERT_FALSE(host.progress_values.empty());
  EXPECT_EQ(host.progress_values.back(), 599);

  GraphState state;
  const std::vector<testing::Edge> matching = testing::DisjointCopies({{1, 2}}, 2, 300);
  ASSERT_TRUE(InstallMatrix(state, host, testing::FromEdges(600, matching), 2));
  RecordingHost closing;
  closing.closing = true;
  EXPECT_TRUE(GaussReduction(state, closing));
  EXPECT_TRUE(closing.messages.empty());
  EXPECT_EQ(closing.yields, 1);
  EXPECT_FALSE(state.Busy());
}

}  // namespace
}  // namespace kelvora
