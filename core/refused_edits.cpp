/*
 * Counts the edits a fill could not make and keeps the place and reason of the first one, so that
 * Message can put the whole outcome into one short text. Report sends that text to the host once,
 * after the fill.
 */
#include "core/refused_edits.h"

namespace kelvora {

bool RefusedEdits::Record(EditResult result, int row, int col) {
  if (result == EditResult::Done) return true;
  // Later refusals raise the count alone, so the reported reason belongs to the first refused cell
  // even when others failed differently.
  if (count_ == 0) {
    first_row_ = row;
    first_col_ = col;
    first_reason_ = result;
  }
  ++count_;
  return false;
}

std::string RefusedEdits::Message(std::string_view procedure) const {
  if (count_ == 0) return {};
  const char* why = first_reason_ == EditResult::VertexOutOfRange
                        ? "a vertex number would have lain outside 1..N"
                        : "a cell code would have left 0..255";
  std::string text(procedure);
  text += " could not place ";
  text += count_ == 1 ? std::string("1 edge") : std::to_string(count_) + " edges";
  text += ": ";
  text += why;
  text += ". The first was at row " + std::to_string(first_row_) + ", column " +
          std::to_string(first_col_) + ".";
  return text;
}

void RefusedEdits::Report(Host& host, std::string_view procedure) const {
  if (count_ != 0) host.ShowNotice(Message(procedure));
}

}  // namespace kelvora
