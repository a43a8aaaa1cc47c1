#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "permutation/flex_grid.h"

class QPushButton;

namespace kelvora {

class Workbench;

// The Permutation Map: loads a permutation file, places its permutations
// into the matrix (Put, Solve Matrix, the sweeps) and shows in its grid
// which permutation Solve Matrix placed into which block. A sizable tool
// window owned by the main window; closing it only hides it. The handlers
// call the procedures of the core and the view operations of the workbench.
class PermutationForm : public QWidget {
  Q_OBJECT

 public:
  // The open dialog of the main window: mode, title, program folder and
  // filter; the chosen path or empty.
  using FileDialog = std::function<QString(const QString& mode, const QString& title,
                                           const QString& folder, const QString& filter)>;

  explicit PermutationForm(Workbench& workbench, QWidget* owner = nullptr);

  void SetFileDialog(FileDialog dialog) { file_dialog_ = std::move(dialog); }

  // The button handler: 1 Load Permutations, 3 Solve Matrix, 4 RS, 5 CS,
  // 6 RSI, 7 CSI, 8 ESC, 9 Put, 10 Reset.
  void Cmd_Click(int index);

  // Sizes and labels the grid for the loaded length: L + 1 rows and
  // columns of 220 and 500 twips, headers 1..L. Other cells keep their texts.
  void SetupPermutationGrid();

  // Writes one cell of the grid (the procedures' log).
  void SetGridText(int row, int col, const std::string& text);

  FlexGrid& Grd() { return *grd_; }
  QPushButton* Cmd(int index) const;

 signals:
  // The window was closed (its close box): it is hidden, not gone.
  void ClosedByUser();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LoadPermutations();
  void Report(const std::string& message);

  Workbench& workbench_;
  FlexGrid* grd_ = nullptr;
  std::map<int, QPushButton*> cmd_;
  FileDialog file_dialog_;
};

}  // namespace kelvora
