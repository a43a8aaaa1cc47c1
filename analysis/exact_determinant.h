#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_matrix.h"

namespace kelvora {

// The exact determinant of the 0/1 adjacency matrix (the cells coded
// exactly 1), by elimination modulo primes below 2^20 and the Chinese
// remainder theorem. The arithmetic is exact, so the answer is the same for
// every thread count and on every machine.

// The primes the elimination works with, largest first: the first `count`
// primes below 2^20.
std::vector<std::uint32_t> EliminationPrimes(int count);

// How many of those primes make a product above twice `bound_log2` bits,
// so that a determinant of absolute value below 2^bound_log2 is recovered
// from its residues.
int PrimesForBits(double bound_log2);

// log2 of Hadamard's bound on |det|: the product of the Euclidean lengths of
// the rows, sqrt(number of cells coded 1) each. Nothing when a row has no
// such cell (the determinant is then 0).
std::optional<double> HadamardBoundLog2(const CellMatrix& matrix);

// The determinant modulo p (p < 2^20 prime), in 0..p-1.
std::uint32_t DeterminantModulo(const CellMatrix& matrix, std::uint32_t p);

// |det| in decimal digits, from the residues modulo the first `primes`
// elimination primes; exact when |det| < (product of the primes) / 2. The
// primes are shared out among `threads` threads.
std::string AbsoluteDeterminantDecimal(const CellMatrix& matrix, int primes, int threads);

// The work of AbsoluteDeterminantDecimal, in multiply-adds.
double ExactDeterminantWork(int size, int primes);

}  // namespace kelvora
