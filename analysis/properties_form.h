#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>

#include "view/workbench.h"

namespace kelvora {

// The Graph Properties tool window: six figures about the graph, refreshed
// by "Update properties" or twice a second while "  Auto Update" is ticked.
// The procedures write the value labels through Host::SetPropertyLabel,
// which the workbench's host forwards to SetValueLabel.
class PropertiesForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLabelCount = 12;
  static constexpr int kAutoUpdateInterval = 500;  // milliseconds

  explicit PropertiesForm(Workbench& workbench, QWidget* owner = nullptr);

  // Writes value label `index` (2, 4, ..., 12) and sizes it to its text;
  // other indexes are ignored.
  void SetValueLabel(int index, const QString& text);

  // The label `index` of 1..12 (odd: captions, even: values), else null.
  QLabel* Label(int index) const;
  QPushButton* UpdateButton() const { return update_button_; }
  QCheckBox* AutoUpdateBox() const { return auto_update_box_; }
  const QTimer& AutoUpdateTimer() const { return timer_; }

 signals:
  // The window was closed (its close box): it is hidden, not gone.
  void ClosedByUser();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RefreshFigures();

  Workbench& workbench_;
  QFrame* frame_ = nullptr;
  std::array<QLabel*, kLabelCount + 1> labels_{};  // 1-based
  QPushButton* update_button_ = nullptr;
  QCheckBox* auto_update_box_ = nullptr;
  QTimer timer_;
};

}  // namespace kelvora
