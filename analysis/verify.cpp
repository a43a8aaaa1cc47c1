/*
 * Tallies the cell codes of the matrix and reports the tallies through the host's message boxes.
 * CountRow counts the codes 0, 1 and 2 over a stretch of one row; CountMatrix runs it over whole
 * rows and also derives errors and faulty rows, while SectionSummary runs it over the selected
 * columns of the selected rows. The counts then pass through one of two text builders to the host.
 * The graph state is only read.
 */
#include "analysis/verify.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/selection.h"

namespace kelvora {

namespace {

// Codes of 3 or more land in none of the three fields, so a caller gets their number by
// subtracting the fields from the length of the stretch.
struct RowCounts {
  int zeros = 0;
  int ones = 0;
  int twos = 0;
};

// Counts the codes 0, 1 and 2 of [begin, end); branch-free so that it
// vectorises.
RowCounts CountRow(const std::uint8_t* cells, int begin, int end) {
  RowCounts counts;
  constexpr int kChunk = 255;  // byte lanes cannot overflow within a chunk
  for (int c0 = begin; c0 < end; c0 += kChunk) {
    const int c1 = std::min(end, c0 + kChunk);
    // A lane gains at most 1 per cell, so 255 cells fill it to 255 at most, where a 256th could
    // wrap it to 0. A row of 3250 cells takes 12 full chunks and a last one of 190.
    std::uint8_t zeros = 0;
    std::uint8_t ones = 0;
    std::uint8_t twos = 0;
    for (int c = c0; c < c1; ++c) {
      const std::uint8_t code = cells[c];
      zeros = static_cast<std::uint8_t>(zeros + (code == 0));
      ones = static_cast<std::uint8_t>(ones + (code == 1));
      twos = static_cast<std::uint8_t>(twos + (code == 2));
    }
    counts.zeros += zeros;
    counts.ones += ones;
    counts.twos += twos;
  }
  return counts;
}

const char kCr[] = "\r";

}  // namespace

CellCounts CountMatrix(const CellMatrix& matrix, std::vector<int>* faulty_rows) {
  CellCounts counts;
  const int n = matrix.size();
  for (int i = 1; i <= n; ++i) {
    const std::uint8_t* row = matrix.Row(i);
    const RowCounts row_counts = CountRow(row, 0, n);
    counts.Blanks += row_counts.zeros;
    counts.Edges += row_counts.ones;
    counts.TwoPaths += row_counts.twos;
    // Rows are numbered from 1 but their cells are indexed from 0, so the diagonal cell of row i
    // is at i - 1.
    const std::uint8_t diagonal = row[i - 1];
    // The diagonal may rightly hold 3 or more, so it is taken out of the errors. For the row 4 1 1
    // 2 3 with i = 1, others is 5 - 0 - 2 - 1 = 2, and leaving out the diagonal 4 adds 1 error.
    const int others = n - row_counts.zeros - row_counts.ones - row_counts.twos;
    counts.Errors += others - (diagonal >= 3 ? 1 : 0);
    // Dividing by 2.0 keeps the half of an odd diagonal: 5 gives 2.5, which equals no count, so
    // such a row is reported. Integer division would let it pass with two edges.
    if (faulty_rows != nullptr && diagonal / 2.0 != row_counts.ones) faulty_rows->push_back(i);
  }
  return counts;
}

std::string MatrixSummaryText(const CellCounts& counts, int size, int double_degree) {
  // As a double, n keeps the half of an odd double_degree: 3 with size 3 gives 1.5 * 3 = 4.5.
  const double n = size;
  return std::string("Matrix summary:") + kCr +                                          //
         " > " + std::to_string(counts.Blanks) + " blanks" + kCr +                       //
         " > " + std::to_string(counts.Edges) + " edges of " +                           //
         FormatGeneral(double_degree / 2.0 * n) + kCr +                                  //
         " > " + std::to_string(counts.Edges + counts.TwoPaths + size) + " cells of " +  //
         FormatGeneral(n * n) + kCr +                                                    //
         " > " + std::to_string(counts.Errors) + " errors";
}

std::string SectionSummaryText(const CellCounts& counts, int sel_rows, int sel_cols) {
  const std::int32_t total =
      static_cast<std::int32_t>(sel_rows) * static_cast<std::int32_t>(sel_cols);
  return std::string("Section summary:") + kCr +                      //
         " > Blue dots: " + std::to_string(counts.Edges) + kCr +      //
         " > Green dots: " + std::to_string(counts.TwoPaths) + kCr +  //
         " > Blank cells: " + std::to_string(counts.Blanks) + kCr +   //
         " > Total cells: " + std::to_string(total);
}

void VerifyMatrix(const GraphState& state, Host& host) {
  // The whole scan comes first and the boxes after it, in row order, so
  // that nothing a handler does while a box is open can reach the scan.
  const int n = state.Matrix.size();
  const int double_degree = state.DoubleDegree;
  std::vector<int> faulty_rows;
  const CellCounts counts = CountMatrix(state.Matrix, &faulty_rows);
  for (int row : faulty_rows) {
    host.ShowMessage("An error has been detected in row " + std::to_string(row), "Error",
                     MessageIcon::Critical, MessageButtons::Ok);
  }
  host.ShowMessage(MatrixSummaryText(counts, n, double_degree), "", MessageIcon::None,
                   MessageButtons::Ok);
}

void SectionSummary(const GraphState& state, Host& host) {
  // The section is the part of the selection inside the matrix; its total
  // counts only those cells.
  const std::optional<CellRect> section = SelectionInsideMatrix(state);
  CellCounts counts;
  // With no part of the selection inside the matrix, the counts stay 0 and the box reports 0 x 0
  // cells.
  if (section) {
    for (int r = section->FirstRow; r <= section->LastRow; ++r) {
      // The section's columns count from 1 and include the last, while CountRow takes a 0-based
      // half-open range: columns 3 to 5 become begin 2 and end 5.
      const RowCounts row = CountRow(state.Matrix.Row(r), section->FirstCol - 1, section->LastCol);
      counts.Blanks += row.zeros;
      counts.Edges += row.ones;
      counts.TwoPaths += row.twos;
    }
  }
  host.ShowMessage(SectionSummaryText(counts, section ? section->Rows() : 0,
                                      section ? section->Cols() : 0),
                   "", MessageIcon::None, MessageButtons::Ok);
}

}  // namespace kelvora
