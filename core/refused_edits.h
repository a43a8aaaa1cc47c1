#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell_matrix.h"
#include "core/host.h"

namespace kelvora {

// The edits a fill could not make. A fill records the result of each of its
// edits and goes on; when it has finished it reports them all at once, so
// that a refused placement is never dropped without a word:
//
//   RefusedEdits refused;
//   ... refused.Record(matrix.ToggleEdge(i, j), i, j); ...
//   // after the fill, outside its LongProcedureGuard:
//   refused.Report(host, "AutoComplete");
//
// The report is one notice (Host::ShowNotice): a message box in the
// workbench, one line on standard error from the command-line tool.
class RefusedEdits {
 public:
  // Notes the outcome of the edit of cell (row, col). True when it was done.
  bool Record(EditResult result, int row, int col);

  bool empty() const { return count_ == 0; }
  std::int64_t count() const { return count_; }
  // The first refused cell and why; meaningful only when not empty().
  int first_row() const { return first_row_; }
  int first_col() const { return first_col_; }
  EditResult first_reason() const { return first_reason_; }

  // The text of the report, such as "AutoComplete could not place 3 edges:
  // a cell code would have left 0..255. The first was at row 2, column 5."
  // Each refused edit left the matrix as it was. Empty when none was refused.
  std::string Message(std::string_view procedure) const;

  // Shows Message() as a notice when anything was refused.
  void Report(Host& host, std::string_view procedure) const;

 private:
  std::int64_t count_ = 0;
  int first_row_ = 0;
  int first_col_ = 0;
  EditResult first_reason_ = EditResult::Done;
};

}  // namespace kelvora
