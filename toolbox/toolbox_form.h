#pragma once

#include <QString>
#include <QWidget>
#include <map>

#include "toolbox/matrix_scans.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kelvora {

class Workbench;

// The Toolbox: the graph size, the cell size, the grid pattern, the display
// switch for dead open cells and the buttons of the fill, check and map
// procedures. A fixed tool window owned by the main window, hidden until
// shown. Its handlers only read their controls and call the procedures of
// the core and the view operations of the workbench.
class ToolboxForm : public QWidget {
  Q_OBJECT

 public:
  // The slider's range and start: 2 pixels is the smallest cell with an
  // inside, 64 shows a few dozen cells, 12 suits a 50-vertex matrix.
  static constexpr int kMinCellSize = 2;
  static constexpr int kMaxCellSize = 64;
  static constexpr int kStartCellSize = 12;

  explicit ToolboxForm(Workbench& workbench, QWidget* owner = nullptr);

  // The button handler, also called by other windows (the keyboard sends 9).
  // Every index first shows the working state.
  void Cmd_Click(int index);

  // Writes a text into the size box, as start-up does with "50"; the change
  // of text sets the size.
  void SetSizeText(const QString& text);

  // The slider: the cell size it stands at, and raising its minimum (the
  // Sequence Generator raises it to 5). A position below the new minimum
  // moves up to it, which is a change of cell size like any other.
  int CellSizeValue() const;
  void RaiseCellSizeMinimum(int minimum);
  // Moves the slider by whole steps (Ctrl + wheel on the view); within its
  // range, a change of cell size like any other.
  void StepCellSize(int steps);

  // The grid pattern options 1 "None", 2 "Canonic form", 3 "User:".
  int SelectedGridPattern() const;
  // Selects an option from code; like a click it applies the pattern and
  // redraws.
  void SelectGridPattern(int index);
  // The step of the P key: the option after the selected one, 3 wrapping to 1.
  void StepGridPattern();

  // "Toolbox (" column ")", shown while Smart Fill sweeps.
  void SetColumnCaption(int column);

  // The controls, by their names and indexes (nullptr for an index the
  // window does not have).
  QPushButton* Cmd(int index) const;
  QCheckBox* Chk(int index) const;  // the control array: 1 "StrongCheck", 2 "Spread"
  QCheckBox* Chk2() const { return chk2_; }
  QCheckBox* Chk3() const { return chk3_; }
  QCheckBox* Chk4() const { return chk4_; }
  QCheckBox* Chk5() const { return chk5_; }
  QCheckBox* Chk6() const { return chk6_; }
  QCheckBox* Chk7() const { return chk7_; }
  QLabel* Lbl() const { return lbl_; }
  QLineEdit* Tbx() const { return tbx_; }
  QLineEdit* Tbx2() const { return tbx2_; }
  QLineEdit* Tbx3() const { return tbx3_; }
  QGroupBox* Fra() const { return fra_; }
  QRadioButton* Opt(int index) const;
  QSlider* Sld() const { return sld_; }

  // A length in twips (1/1440 inch) as pixels of this window's screen.
  int TwipsToPixelsX(int twips) const;
  int TwipsToPixelsY(int twips) const;

 signals:
  // The close box was used; the window is hidden, not destroyed.
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Place(QWidget* control, int left, int top, int width, int height);
  void LayOut();
  void FitGridBoxes();
  void SizeChanged(const QString& text);
  void CellSizeChanged(int value);
  void ApplyGridPattern(int index);
  void OptionToggled(int index, bool checked);

  // The endings of a command. The ready state is left alone while some
  // long procedure still runs: the status keeps saying it is working.
  void EndReadyOnly();
  void EndWithRedraw();
  // Whether a long procedure ran to its end; a refusal is reported.
  bool Finished(const RunResult& result);
  void Report(const std::string& message);

  Workbench& workbench_;
  std::map<int, QPushButton*> cmd_;
  std::map<int, QCheckBox*> chk_;
  std::map<int, QRadioButton*> opt_;
  QCheckBox* chk2_ = nullptr;
  QCheckBox* chk3_ = nullptr;
  QCheckBox* chk4_ = nullptr;
  QCheckBox* chk5_ = nullptr;
  QCheckBox* chk6_ = nullptr;
  QCheckBox* chk7_ = nullptr;
  QLabel* lbl_ = nullptr;
  QLineEdit* tbx_ = nullptr;
  QLineEdit* tbx2_ = nullptr;
  QLineEdit* tbx3_ = nullptr;
  QGroupBox* fra_ = nullptr;
  QSlider* sld_ = nullptr;
  // The size box text that last set the size, shown again when a size
  // change is refused.
  QString accepted_size_text_;
  // A click applies the pattern (also on the option already selected); a
  // selection from code applies it through the toggle, which a click raises
  // while the button is down.
  bool option_pressed_ = false;
};

}  // namespace kelvora
