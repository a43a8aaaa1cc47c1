#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <map>
#include <string>

#include "core/graph_state.h"
#include "core/host.h"

namespace kelvora {

// The status bar of the main window: four panels addressed by their keys
// "Position", "Selection", "Nodes" and "Status", with their start texts.
class MatrixStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit MatrixStatusBar(QWidget* parent = nullptr);

  // Unknown keys are ignored.
  void SetPanelText(const std::string& key, const std::string& text);
  QString PanelText(const std::string& key) const;
  QLabel* Panel(const std::string& key) const;
  // Where, in the parent's coordinates, the room the four panels need for
  // their longest texts ends.
  int TextsRight();

 private:
  std::map<std::string, QLabel*> panels_;
};

// Counts `NodeCount` and writes all four panels.
void UpdateStatusBar(GraphState& state, MatrixStatusBar& bar);
// Hourglass pointer, the working text, then one yield so that it shows.
void SetStatusWorking(MatrixStatusBar& bar, Host& host);
// Arrow pointer and the ready text.
void SetStatusReady(MatrixStatusBar& bar);

}  // namespace kelvora
