#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph_state.h"
#include "core/host.h"

namespace kelvora {

// Cell counts of a scan of the matrix.
struct CellCounts {
  std::int32_t Blanks = 0;    // code 0, diagonal included
  std::int32_t Edges = 0;     // code 1
  std::int32_t TwoPaths = 0;  // code 2, diagonal included
  std::int32_t Errors = 0;    // code 3 or more off the diagonal
};

// Counts the whole matrix; `faulty_rows` (when given) receives every row
// whose half diagonal code differs from its number of cells coded 1.
CellCounts CountMatrix(const CellMatrix& matrix, std::vector<int>* faulty_rows = nullptr);

// "Verify matrix": one "Error" box for each row whose half diagonal code
// differs from its number of edge cells, then the five-line summary.
void VerifyMatrix(const GraphState& state, Host& host);

// The summary box of the selected section: the part of the selection inside
// the matrix, its total the number of those cells.
void SectionSummary(const GraphState& state, Host& host);

// The texts of the two summary boxes, lines joined by a carriage return.
std::string MatrixSummaryText(const CellCounts& counts, int size, int double_degree);
std::string SectionSummaryText(const CellCounts& counts, int sel_rows, int sel_cols);

}  // namespace kelvora
