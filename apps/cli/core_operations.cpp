/*
 * Provides the basic operations: creating, loading, saving, editing and selecting. Arguments with
 * numbers go through a shared parser twice, first from a Check function while the command line is
 * examined and then from the operation itself, when the real matrix size is known. Edit results
 * and parsing failures both become a Status, which ends the run when it is an error.
 */
#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "core/matrix_files.h"
#include "core/message_text.h"

namespace kelvora::cli {

namespace {

Status FromEdit(EditResult result) {
  return result == EditResult::Done ? Status::Ok() : Status::Error(Describe(result));
}

// The argument is read as a real number and ChooseSize decides whether it gives a valid size; size
// is left alone on failure.
Status ParseSize(const std::string& argument, SizeChoice& size) {
  double value = 0;
  if (Status status = ParseReal(argument, value); !status) return status;
  const std::optional<SizeChoice> choice = ChooseSize(value);
  if (!choice) return Status::Error("the graph size must lie in the range 2 to 3250");
  size = *choice;
  return Status::Ok();
}

Status CheckSize(const std::string& argument, LineCheck& line) {
  SizeChoice size;
  if (Status status = ParseSize(argument, size); !status) return status;
  // Lets the checks of later operations use the real bound instead of 3250.
  line.size = size.GraphSize;
  return Status::Ok();
}

Status SetSize(Context& context, const std::string& argument) {
  SizeChoice size;
  // Parsed again because the check passes on only the vertex count, while InitMatrix also needs
  // the double degree.
  if (Status status = ParseSize(argument, size); !status) return status;
  return InitMatrix(context.state, context.host, size.GraphSize, size.DoubleDegree);
}

// An edge joins two different vertices: the diagonal holds none.
Status ParseEdge(const std::string& argument, int size, int& a, int& b) {
  if (Status status = ParseVertexPair(argument, size, a, b); !status) return status;
  // Compared after the range test, so "9,9" in a matrix of 5 is reported as outside 1..5, and
  // "3,3" as naming vertex 3 twice.
  if (a == b) {
    return Status::Error(Quoted(argument) + " names vertex " + std::to_string(a) +
                         " twice, but the diagonal holds no edge");
  }
  return Status::Ok();
}

Status CheckEdge(const std::string& argument, LineCheck& line) {
  int a = 0;
  int b = 0;
  // With no size known the bound is 3250, so "40,2" passes here and is refused by Toggle if the
  // loaded matrix has only 20 vertices.
  return ParseEdge(argument, line.size.value_or(GraphState::kMaxSize), a, b);
}

Status Toggle(Context& context, const std::string& argument) {
  int a = 0;
  int b = 0;
  if (Status status = ParseEdge(argument, context.state.GraphSize, a, b); !status) return status;
  return FromEdit(context.state.Matrix.ToggleEdge(a, b));
}

Status Swap(Context& context, const std::string& argument) {
  int a = 0;
  int b = 0;
  if (Status status = ParseVertexPair(argument, context.state.GraphSize, a, b); !status) {
    return status;
  }
  // Renumbering a vertex moves both its row and its column. For "2,5" the row exchange takes the
  // diagonal cell of vertex 2 from (2,2) to (5,2), and the column exchange brings it to (5,5),
  // back on the diagonal.
  if (Status status = FromEdit(context.state.Matrix.SwapRows(a, b)); !status) return status;
  return FromEdit(context.state.Matrix.SwapColumns(a, b));
}

// The cursor cell and the signed extents "ROW,COL,ROWS,COLS" within 1..n.
Status ParseSelection(const std::string& argument, long long n, std::vector<long long>& values) {
  // Expects four numbers: "2,3,4,-1" puts the cursor in row 2, column 3, with extents of 4 rows
  // and -1 columns.
  if (Status status = ParseIntegers(argument, 4, values); !status) return status;
  const long long row = values[0];
  const long long col = values[1];
  // Unlike the extents, the cursor cell must lie inside the matrix, or within 1..3250 while the
  // size is unknown.
  if (row < 1 || row > n || col < 1 || col > n) {
    return Status::Error("the cell (" + std::to_string(row) + "," + std::to_string(col) +
                         ") lies outside the matrix");
  }
  // The selection may reach past the matrix, as one left from a larger
  // matrix does in the workbench: the procedures read only its part inside.
  const long long limit = GraphState::kMaxSize;
  for (long long extent : {values[2], values[3]}) {
    // The bound also keeps the extents within 16 bits, which Select relies on when it narrows
    // them.
    if (extent < -limit || extent > limit) {
      return Status::Error("a selection extent must lie in -3250..3250");
    }
  }
  return Status::Ok();
}

Status CheckSelection(const std::string& argument, LineCheck& line) {
  std::vector<long long> values;
  return ParseSelection(argument, line.size.value_or(GraphState::kMaxSize), values);
}

Status Select(Context& context, const std::string& argument) {
  std::vector<long long> values;
  // Everything is checked before the first field is written, so a refused selection leaves the old
  // one in place.
  if (Status status = ParseSelection(argument, context.state.GraphSize, values); !status) {
    return status;
  }
  GraphState& state = context.state;
  state.CursorRow = static_cast<std::int16_t>(values[0]);
  state.CursorCol = static_cast<std::int16_t>(values[1]);
  state.SelRows = static_cast<std::int16_t>(values[2]);
  state.SelCols = static_cast<std::int16_t>(values[3]);
  // Without this, --verify would treat the selection as not shown and check the whole matrix.
  state.SelectionVisible = true;
  return Status::Ok();
}

}  // namespace

std::vector<Operation> CoreOperations() {
  // The first two entries have no function to run because Run answers them by name. Entries with
  // false before their function work without a matrix, and the checker then forgets the size it
  // knew.
  return {
      {"--help", "", "Lists the operations.", false, nullptr},
      {"--version", "", "Prints the program's version.", false, nullptr},
      {"--size", "N", "A new empty matrix of N vertices (2..3250), D = 2*sqrt(N-1) rounded.",
       false, SetSize, false, CheckSize},
      {"--load", "FILE", "Loads a matrix data file (.mdf).", false,
       [](Context& c, const std::string& path) { return LoadMatrixFile(c.state, c.host, path); },
       false, CheckFileName},
      {"--save", "FILE", "Saves the matrix as a matrix data file (.mdf).", true,
       [](Context& c, const std::string& path) { return SaveMatrixFile(c.state, path); },
       false, CheckFileName},
      {"--import", "FILE", "Imports a text adjacency list (.txt).", false,
       [](Context& c, const std::string& path) { return ImportMatrixText(c.state, c.host, path); },
       false, CheckFileName},
      {"--export", "FILE", "Exports the matrix as a text adjacency list (.txt).", true,
       [](Context& c, const std::string& path) { return ExportMatrixText(c.state, path); },
       false, CheckFileName},
      {"--toggle", "A,B", "Adds the edge A-B, or removes it when it is there.", true, Toggle,
       false, CheckEdge},
      {"--swap", "A,B", "Exchanges the numbers of vertices A and B.", true, Swap,
       false, CheckVertexPair},
      {"--clear", "", "Sets every cell to 0.", true,
       [](Context& c, const std::string&) {
         c.state.Matrix.Clear();
         return Status::Ok();
       }},
      {"--rebuild", "", "Recomputes every path count from the edges.", true,
       [](Context& c, const std::string&) { return FromEdit(c.state.Matrix.RebuildPathCounts()); }},
      {"--select", "ROW,COL,ROWS,COLS",
       "Sets the cursor cell and the signed selection extents (it may reach past the matrix).",
       true, Select, false, CheckSelection},
  };
}

}  // namespace kelvora::cli
