#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "sequence/sequence_patterns.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kelvora {

class SequenceListBox;
class Workbench;

// The Sequence Generator: the pattern options, the queue list with its
// generate and send buttons, the sequence files with "Save Sequence", and
// the stamp's "Put" and "Fill" with Fill's three boxes. A fixed tool window
// owned by the main window; closing it hides it. Its handlers read their
// controls and call the procedures of the core.
class SequenceForm : public QWidget {
  Q_OBJECT

 public:
  explicit SequenceForm(Workbench& workbench, QWidget* owner = nullptr);

  // The folder of the sequence files, which the file list shows and "Save
  // Sequence" writes into; the list is read at once.
  void SetSequenceFolder(const QString& folder);
  const QString& SequenceFolder() const { return folder_; }
  // What a click on a file does to the Toolbox's cell-size slider: raises
  // its minimum to 5.
  void SetCellSizeMinimumRaiser(std::function<void(int)> raiser) {
    raise_cell_size_minimum_ = std::move(raiser);
  }

  // The Enter key, from any window: enables the list, generates the chosen
  // pattern, sends it, then shows the idle list; "Send Sequence" is left as
  // it was. A refusal is shown.
  void GenerateAndSend();

  // The handlers of the buttons, for other windows and tests.
  void Cmd_Click(int index);
  // Re-reads the file list.
  void RefreshFileList();

  // The controls by their names and indexes (nullptr for an index the
  // window does not have).
  QGroupBox* Fra() const { return fra_; }
  QRadioButton* Opt(int index) const;
  QPushButton* Cmd(int index) const;
  SequenceListBox* Lst() const { return lst_; }
  QListWidget* Flb() const { return flb_; }
  QLineEdit* Tbx1() const { return tbx1_; }
  QLineEdit* Tbx2() const { return tbx2_; }
  QLineEdit* Tbx3() const { return tbx3_; }

  int TwipsToPixelsX(int twips) const;
  int TwipsToPixelsY(int twips) const;

 signals:
  // The close box was used; the window is hidden, not destroyed.
  void ClosedByUser();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Place(QWidget* control, int left, int top, int width, int height);
  void GenerateClicked();
  void SendClicked();
  void SaveClicked();
  void PutClicked();
  void FillClicked();
  void FileClicked(QListWidgetItem* item);
  // The idle list: the placeholder alone, disabled.
  void ShowIdle();
  // What a send that was asked for while another ran left for the end of
  // the running one.
  void FinishDeferredIdle(bool idle_already);
  bool Handled(const SequenceRun& run);
  void Report(const std::string& message);

  Workbench& workbench_;
  QGroupBox* fra_ = nullptr;
  std::map<int, QRadioButton*> opt_;
  std::map<int, QPushButton*> cmd_;
  SequenceListBox* lst_ = nullptr;
  QListWidget* flb_ = nullptr;
  QLineEdit* tbx1_ = nullptr;
  QLineEdit* tbx2_ = nullptr;
  QLineEdit* tbx3_ = nullptr;
  QString folder_;
  std::function<void(int)> raise_cell_size_minimum_;
  // A send or the Enter key came while a send ran: the running one sends
  // its items, and the idle list is shown when it ends.
  bool idle_after_running_send_ = false;
};

}  // namespace kelvora
