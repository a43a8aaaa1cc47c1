#pragma once

#include <string>

#include "analysis/scaled_product.h"
#include "core/graph_state.h"
#include "core/host.h"
#include "core/status.h"

namespace kelvora {

// Exchanges rows p and q of `gauss` over the columns first_col..last_col.
void SwapGaussRows(RealMatrix& gauss, int p, int q, int first_col, int last_col);
inline void SwapGaussRows(RealMatrix& gauss, int p, int q) {
  SwapGaussRows(gauss, p, q, 1, gauss.Cols);
}

// Clears column j below the diagonal: each row i > j loses factor times
// row j over the columns j + 1..last_col, with factor = G(i, j) / G(j, j)
// computed once per row. The column then holds zeros, or the factors
// themselves when `keep_factors` (a blocked elimination applies them to the
// columns beyond last_col later). G(j, j) must not be 0.
void EliminateBelow(RealMatrix& gauss, int j, int last_col, bool keep_factors);
inline void EliminateBelow(RealMatrix& gauss, int j) {
  EliminateBelow(gauss, j, gauss.Cols, /*keep_factors=*/false);
}

// What a reduction found.
struct GaussOutcome {
  bool Completed = false;     // reached the last column
  int FailedColumn = 0;       // the column without a usable pivot, 0 when none
  bool Stopped = false;       // the host asked to stop (the program is closing)
  ScaledProduct Determinant;  // the signed product of the pivots when Completed
};

// Reduces `gauss`, already filled, in place to upper triangular
// form by forward elimination: column j takes row j as pivot unless
// |G(j, j)| < 0.001, in which case the first row below whose entry exceeds
// 0.001 is exchanged with it; a pivot below 0.0001 ends the reduction with a
// failure in that column. The last diagonal entry is multiplied in without a
// test. `gauss` must be square. The work runs in column blocks whose
// updates are matrix products; the host is asked to yield and shown the
// progress after each block.
GaussOutcome ReduceGaussMatrix(RealMatrix& gauss, Host& host);

// Sizes `gauss` N x N and sets each entry to 1.0 where the cell is coded
// exactly 1 and to 0.0 elsewhere (path and conflict cells count as 0).
void FillGaussMatrix(const CellMatrix& matrix, RealMatrix& gauss);

// The Tools menu's "Gauss reduction": fills GaussMatrix with the 0/1
// adjacency matrix (cells coded exactly 1), reduces it and shows one message,
// "Determinant = " with the absolute value of the determinant or "Failure in
// column " with the column. GaussMatrix keeps the reduced matrix. Refused
// while another long procedure runs.
Status GaussReduction(GraphState& state, Host& host);

// The text of the determinant message for a product of pivots.
std::string DeterminantText(const ScaledProduct& determinant);

}  // namespace kelvora
