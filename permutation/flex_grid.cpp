/*
 * Presents a table widget as a grid whose row 0 and column 0 are its headers: a body cell (row,
 * col) is the widget's item (row - 1, col - 1). SetRows and SetCols give each header section an
 * item, and the setters for header text and alignment rely on that. Body cells get an item only
 * when a text is first written to them. Alignments are therefore stored per column as well, so
 * that items created later pick them up.
 */
#include "permutation/flex_grid.h"

#include <QHeaderView>
#include <algorithm>

#include "view/view_geometry.h"

namespace kelvora {

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(0, 0, parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setCornerButtonEnabled(false);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of one pixel keeps the style's own minimum from widening small sizes.
    header->setMinimumSectionSize(1);
    header->setHighlightSections(false);
  }
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The smallest grid with a body: the headers and one cell, (1, 1).
  SetRows(2);
  SetCols(2);
}

int FlexGrid::TwipsToPixelsX(int twips) const { return TwipsToPixels(twips, logicalDpiX()); }
int FlexGrid::TwipsToPixelsY(int twips) const { return TwipsToPixels(twips, logicalDpiY()); }

// The count includes the header row, so 5 gives four widget rows, and 1 or less leaves just the
// header.
void FlexGrid::SetRows(int rows) {
  setRowCount(std::max(rows, 1) - 1);
  // A header without an item of its own would show its number.
  for (int row = 0; row < rowCount(); ++row) {
    if (verticalHeaderItem(row) != nullptr) continue;
    auto* item = new QTableWidgetItem();
    item->setTextAlignment(row_header_alignment_);
    setVerticalHeaderItem(row, item);
  }
}

void FlexGrid::SetCols(int cols) {
  setColumnCount(std::max(cols, 1) - 1);
  for (int col = 0; col < columnCount(); ++col) {
    // A header that already has an item keeps its text and alignment when the grid grows.
    if (horizontalHeaderItem(col) != nullptr) continue;
    auto* item = new QTableWidgetItem();
    // The map is keyed by grid column, one more than the widget's. An alignment set before the
    // column existed is applied here.
    const auto fixed = fixed_alignments_.find(col + 1);
    item->setTextAlignment(fixed != fixed_alignments_.end()
                               ? fixed->second
                               : horizontalHeader()->defaultAlignment());
    setHorizontalHeaderItem(col, item);
  }
}

// Null for the corner, for body cells and for positions outside the grid.
QTableWidgetItem* FlexGrid::HeaderItem(int row, int col) const {
  if (row == 0 && col >= 1 && col < Cols()) return horizontalHeaderItem(col - 1);
  if (col == 0 && row >= 1 && row < Rows()) return verticalHeaderItem(row - 1);
  return nullptr;
}

QString FlexGrid::TextMatrix(int row, int col) const {
  if (row == 0 && col == 0) return corner_text_;
  if (row == 0 || col == 0) {
    const QTableWidgetItem* header = HeaderItem(row, col);
    return header != nullptr ? header->text() : QString();
  }
  const QTableWidgetItem* cell = row < Rows() && col < Cols() ? item(row - 1, col - 1) : nullptr;
  return cell != nullptr ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return;
  if (row == 0 && col == 0) {
    corner_text_ = text;
    return;
  }
  if (row == 0 || col == 0) {
    // The range check above and the items made by SetRows and SetCols guarantee a header item
    // here. Changing the widget's row or column count directly would break that.
    HeaderItem(row, col)->setText(text);
    return;
  }
  QTableWidgetItem* cell = item(row - 1, col - 1);
  if (cell == nullptr) {
    cell = new QTableWidgetItem();
    cell->setTextAlignment(ColAlignment(col));
    // The table takes ownership of the item.
    setItem(row - 1, col - 1, cell);
  }
  cell->setText(text);
}

void FlexGrid::SetRowHeights(int twips) {
  const int pixels = TwipsToPixelsY(twips);
  // The default size also serves rows added later; the loop resizes those present. The horizontal
  // header is row 0 of the grid, so its height is set too.
  verticalHeader()->setDefaultSectionSize(pixels);
  for (int row = 0; row < rowCount(); ++row) verticalHeader()->resizeSection(row, pixels);
  horizontalHeader()->setFixedHeight(pixels);
}

void FlexGrid::SetColWidths(int twips) {
  const int pixels = TwipsToPixelsX(twips);
  horizontalHeader()->setDefaultSectionSize(pixels);
  for (int col = 0; col < columnCount(); ++col) horizontalHeader()->resizeSection(col, pixels);
  verticalHeader()->setFixedWidth(pixels);
}

Qt::Alignment FlexGrid::ColAlignment(int col) const {
  const auto found = col_alignments_.find(col);
  return found != col_alignments_.end() ? found->second : (Qt::AlignLeft | Qt::AlignVCenter);
}

void FlexGrid::SetColAlignment(int col, Qt::Alignment alignment) {
  // Stored even when the column does not exist yet or has no items: SetTextMatrix reads it when it
  // creates a cell.
  col_alignments_[col] = alignment;
  if (col < 1 || col >= Cols()) return;
  for (int row = 0; row < rowCount(); ++row) {
    if (QTableWidgetItem* cell = item(row, col - 1)) cell->setTextAlignment(alignment);
  }
}

void FlexGrid::SetFixedAlignment(int col, Qt::Alignment alignment) {
  if (col == 0) {
    row_header_alignment_ = alignment;
    // Column 0 consists of the vertical header's items; SetRows uses the stored value for those it
    // adds.
    for (int row = 0; row < rowCount(); ++row) verticalHeaderItem(row)->setTextAlignment(alignment);
    return;
  }
  fixed_alignments_[col] = alignment;
  if (QTableWidgetItem* header = HeaderItem(0, col)) header->setTextAlignment(alignment);
}

Qt::Alignment FlexGrid::CellAlignment(int row, int col) const {
  if (row == 0 && col == 0) return row_header_alignment_;
  if (row == 0 || col == 0) {
    const QTableWidgetItem* header = HeaderItem(row, col);
    return header != nullptr ? Qt::Alignment::fromInt(header->textAlignment()) : Qt::Alignment();
  }
  const QTableWidgetItem* cell = item(row - 1, col - 1);
  // A cell never written has no item, so this answers with the alignment it would get.
  return cell != nullptr ? Qt::Alignment::fromInt(cell->textAlignment()) : ColAlignment(col);
}

}  // namespace kelvora
