#pragma once

// The dead open cells are a fact about the matrix and live in the core now.
#include "core/dead_open_cells.h"
