#pragma once

#include <optional>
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
  // A bound on the relative error of Determinant from the rounding of the
  // elimination; 0 for a determinant of 0, infinity when nothing is known.
  double DeterminantError = 0.0;
};

// The threads a reduction uses unless told otherwise: one per core, at most 16.
int DefaultGaussThreads();

// Reduces `gauss`, already filled, in place to upper triangular
// form by forward elimination: column j takes row j as pivot unless
// |G(j, j)| < 0.001, in which case the first row below whose entry exceeds
// 0.001 is exchanged with it; a pivot below 0.0001 ends the reduction with a
// failure in that column. The last diagonal entry is multiplied in without a
// test. `gauss` must be square. The work runs in column blocks whose
// updates are matrix products, shared out in fixed tiles among `threads`
// threads: the result is the same, bit for bit, for every thread count. The
// host is asked to yield and shown the progress after each block.
GaussOutcome ReduceGaussMatrix(RealMatrix& gauss, Host& host,
                               int threads = DefaultGaussThreads());

// Sizes `gauss` N x N and sets each entry to 1.0 where the cell is coded
// exactly 1 and to 0.0 elsewhere (path and conflict cells count as 0).
void FillGaussMatrix(const CellMatrix& matrix, RealMatrix& gauss);

// The Tools menu's "Gauss reduction": fills GaussMatrix with the 0/1
// adjacency matrix (cells coded exactly 1), reduces it and shows one message,
// "Determinant = " with the absolute value of the determinant or "Failure in
// column " with the column. GaussMatrix keeps the reduced matrix. Refused
// while another long procedure runs. Every digit shown is correct: where
// the exact determinant can be had within a fraction of a second it is
// shown, correctly rounded to 15 digits (in full when it has at most 15);
// otherwise the digits that the elimination's error bound guarantees.
Status GaussReduction(GraphState& state, Host& host, int threads = DefaultGaussThreads());

// The determinant message for a product of pivots whose relative error is
// at most `relative_error`: the digits (at most 15) on which every value
// within the error agrees, in the general number format.
std::string DeterminantText(const ScaledProduct& determinant, double relative_error);
// The determinant message for an exact |det| given in decimal.
std::string DeterminantText(const std::string& absolute_decimal);

// |det| of the 0/1 matrix of the cells coded exactly 1, in decimal, when it
// can be computed exactly within the time budget: with the primes that
// Hadamard's bound asks for, or fewer when the elimination's `outcome`
// shows a small value (the result is then checked against it). Nothing
// when it would take longer.
std::optional<std::string> QuickExactDeterminant(const CellMatrix& matrix,
                                                 const GaussOutcome& outcome, int threads);

}  // namespace kelvora
