/*
 * Keeps four sunken labels in a map by key, and routes every later text change through that map.
 * The free functions below drive the bar: one recounts the nodes and rewrites all the panels, the
 * other two switch between the busy and ready states. Those two share the application's stack of
 * override cursors, so a call that shows the hourglass needs a later one that clears it.
 */
#include "view/matrix_status_bar.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>

#include "view/status_text.h"

namespace kelvora {

MatrixStatusBar::MatrixStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  // The small dialog font of the other windows (Arial's widths), so that the
  // four panels and the progress bar share a window down to 640 pixels.
  QFont small(QStringLiteral("Arial"));
  small.setStyleHint(QFont::SansSerif);
  small.setPointSizeF(8);
  setFont(small);
  struct Panel {
    const char* key;
    const char* text;
    const char* longest;  // the widest text it takes at N = 3250
    int stretch;
  };
  const Panel panels[] = {{kPositionPanel, kStartPositionText, "Position: (3250,3250)  ", 0},
                          {kSelectionPanel, kStartSelectionText, "Selection: 3250x3250  ", 0},
                          {kNodesPanel, kStartNodesText, "Nodes: 10562500  ", 0},
                          {kStatusPanel, kStatusReadyText, kStatusWorkingText, 1}};
  for (const Panel& panel : panels) {
    auto* label = new QLabel(QString::fromUtf8(panel.text), this);
    label->setObjectName(QString::fromUtf8(panel.key));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Wide enough for its longest text, so that panels neither jump nor cut.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromUtf8(panel.longest)) +
                           2 * label->frameWidth() + 2 * label->margin());
    // Only the status panel has a stretch factor, so it takes up the spare width while the other
    // three keep their size.
    addWidget(label, panel.stretch);
    // The bar is the label's Qt parent and deletes it; the map merely borrows the pointer.
    panels_[panel.key] = label;
  }
}

QLabel* MatrixStatusBar::Panel(const std::string& key) const {
  auto found = panels_.find(key);
  return found == panels_.end() ? nullptr : found->second;
}

int MatrixStatusBar::TextsRight() {
  // Pending layout work is done first, otherwise the positions read below could be stale.
  if (layout() != nullptr) layout()->activate();
  const QLabel* status = Panel(kStatusPanel);
  // The minimum width is used because the stretched panel's real width also includes spare room.
  return x() + status->x() + status->minimumWidth();
}

void MatrixStatusBar::SetPanelText(const std::string& key, const std::string& text) {
  auto found = panels_.find(key);
  if (found != panels_.end()) found->second->setText(QString::fromStdString(text));
}

QString MatrixStatusBar::PanelText(const std::string& key) const {
  auto found = panels_.find(key);
  return found == panels_.end() ? QString() : found->second->text();
}

void UpdateStatusBar(GraphState& state, MatrixStatusBar& bar) {
  // Stored before the texts are built, so that they are made from the new count.
  state.NodeCount = CountSelectedNodes(state);
  bar.SetPanelText(kPositionPanel, PositionPanelText(state));
  bar.SetPanelText(kSelectionPanel, SelectionPanelText(state));
  bar.SetPanelText(kNodesPanel, NodesPanelText(state));
  bar.SetPanelText(kStatusPanel, kRefreshedStatusText);
}

void SetStatusWorking(MatrixStatusBar& bar, Host& host) {
  // Replacing the top cursor instead of pushing another keeps repeated calls from deepening the
  // stack.
  if (QApplication::overrideCursor() != nullptr) {
    QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  bar.SetPanelText(kStatusPanel, kStatusWorkingText);
  // Paints at once, where update() would wait for the event loop.
  bar.repaint();
  (void)host.Yield();
}

// Empties the whole override stack, including entries pushed elsewhere, so nested busy states all
// end here.
void SetStatusReady(MatrixStatusBar& bar) {
  while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  bar.SetPanelText(kStatusPanel, kStatusReadyText);
}

}  // namespace kelvora
