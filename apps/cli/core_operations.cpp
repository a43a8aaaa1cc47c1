#include <string>
#include <vector>

#include "apps/cli/cli.h"
#include "core/matrix_files.h"

namespace kelvora::cli {

namespace {

Status FromEdit(EditResult result) {
  return result == EditResult::Done ? Status::Ok() : Status::Error(Describe(result));
}

// Two vertex numbers "A,B" within 1..N.
Status ParsePair(const Context& context, const std::string& text, int& a, int& b) {
  std::vector<long long> values;
  if (Status status = ParseIntegers(text, 2, values); !status) return status;
  const int n = context.state.GraphSize;
  for (long long value : values) {
    if (value < 1 || value > n) {
      return Status::Error("the vertex " + std::to_string(value) + " lies outside 1.." +
                           std::to_string(n) + "; the matrix is unchanged.");
    }
  }
  a = static_cast<int>(values[0]);
  b = static_cast<int>(values[1]);
  return Status::Ok();
}

Status SetSize(Context& context, const std::string& argument) {
  double value = 0;
  if (Status status = ParseReal(argument, value); !status) return status;
  const std::optional<SizeChoice> choice = ChooseSize(value);
  if (!choice) return Status::Error("the graph size must lie in the range 2 to 3250.");
  return InitMatrix(context.state, context.host, choice->GraphSize, choice->DoubleDegree);
}

Status Toggle(Context& context, const std::string& argument) {
  int a = 0;
  int b = 0;
  if (Status status = ParsePair(context, argument, a, b); !status) return status;
  return FromEdit(context.state.Matrix.ToggleEdge(a, b));
}

Status Swap(Context& context, const std::string& argument) {
  int a = 0;
  int b = 0;
  if (Status status = ParsePair(context, argument, a, b); !status) return status;
  if (Status status = FromEdit(context.state.Matrix.SwapRows(a, b)); !status) return status;
  return FromEdit(context.state.Matrix.SwapColumns(a, b));
}

Status Select(Context& context, const std::string& argument) {
  std::vector<long long> values;
  if (Status status = ParseIntegers(argument, 4, values); !status) return status;
  const long long n = context.state.GraphSize;
  const long long row = values[0];
  const long long col = values[1];
  if (row < 1 || row > n || col < 1 || col > n) {
    return Status::Error("the cell (" + std::to_string(row) + "," + std::to_string(col) +
                         ") lies outside the matrix.");
  }
  // The selection may reach past the matrix, as one left from a larger
  // matrix does in the workbench: the procedures read only its part inside.
  const long long limit = GraphState::kMaxSize;
  for (long long extent : {values[2], values[3]}) {
    if (extent < -limit || extent > limit) {
      return Status::Error("a selection extent must lie in -3250..3250.");
    }
  }
  GraphState& state = context.state;
  state.CursorRow = static_cast<std::int16_t>(row);
  state.CursorCol = static_cast<std::int16_t>(col);
  state.SelRows = static_cast<std::int16_t>(values[2]);
  state.SelCols = static_cast<std::int16_t>(values[3]);
  state.SelectionVisible = true;
  return Status::Ok();
}

}  // namespace

std::vector<Operation> CoreOperations() {
  return {
      {"--help", "", "Lists the operations.", false, nullptr},
      {"--size", "N", "A new empty matrix of N vertices (2..3250), D = 2*sqrt(N-1) rounded.",
       false, SetSize},
      {"--load", "FILE", "Loads a matrix data file (.mdf).", false,
       [](Context& c, const std::string& path) { return LoadMatrixFile(c.state, c.host, path); }},
      {"--save", "FILE", "Saves the matrix as a matrix data file (.mdf).", true,
       [](Context& c, const std::string& path) { return SaveMatrixFile(c.state, path); }},
      {"--import", "FILE", "Imports a text adjacency list (.txt).", false,
       [](Context& c, const std::string& path) { return ImportMatrixText(c.state, c.host, path); }},
      {"--export", "FILE", "Exports the matrix as a text adjacency list (.txt).", true,
       [](Context& c, const std::string& path) { return ExportMatrixText(c.state, path); }},
      {"--toggle", "A,B", "Adds the edge A-B, or removes it when it is there.", true, Toggle},
      {"--swap", "A,B", "Exchanges the numbers of vertices A and B.", true, Swap},
      {"--clear", "", "Sets every cell to 0.", true,
       [](Context& c, const std::string&) {
         c.state.Matrix.Clear();
         return Status::Ok();
       }},
      {"--rebuild", "", "Recomputes every path count from the edges.", true,
       [](Context& c, const std::string&) { return FromEdit(c.state.Matrix.RebuildPathCounts()); }},
      {"--select", "ROW,COL,ROWS,COLS", "Sets the cursor cell and the signed selection extents (it may reach past the matrix).",
       true, Select},
  };
}

}  // namespace kelvora::cli
