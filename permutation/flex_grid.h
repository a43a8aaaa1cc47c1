#pragma once

#include <QString>
#include <QTableWidget>
#include <map>

namespace kelvora {

// A grid of text cells with one fixed header row and one fixed header
// column, addressed as one table: row 0 and column 0 are the headers, and
// the row and column counts include them. Built on a table widget whose own
// headers are the fixed cells; the corner cell (0, 0) holds a text that is
// not drawn. Sizes are in twips.
class FlexGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit FlexGrid(QWidget* parent = nullptr);

  int Rows() const { return rowCount() + 1; }
  int Cols() const { return columnCount() + 1; }
  // At least 1 each (the headers). Cells removed lose their texts; cells
  // added start empty.
  void SetRows(int rows);
  void SetCols(int cols);

  // The text of cell (row, col); empty outside the grid.
  QString TextMatrix(int row, int col) const;
  // Writes the text of cell (row, col); nothing outside the grid.
  void SetTextMatrix(int row, int col, const QString& text);

  // Every row `twips` high, every column `twips` wide, headers included.
  void SetRowHeights(int twips);
  void SetColWidths(int twips);

  // How the cells of column `col` below the header row are aligned, and
  // how its fixed cells are: for column 0, the header cells of every row.
  void SetColAlignment(int col, Qt::Alignment alignment);
  void SetFixedAlignment(int col, Qt::Alignment alignment);
  Qt::Alignment CellAlignment(int row, int col) const;

  int TwipsToPixelsX(int twips) const;
  int TwipsToPixelsY(int twips) const;

 private:
  QTableWidgetItem* HeaderItem(int row, int col) const;
  Qt::Alignment ColAlignment(int col) const;

  QString corner_text_;
  std::map<int, Qt::Alignment> col_alignments_;
  Qt::Alignment row_header_alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  std::map<int, Qt::Alignment> fixed_alignments_;
};

}  // namespace kelvora
