#pragma once

#include <QDialog>

namespace kelvora {

// The About window: the program's name, a motto, the version.
class AboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit AboutForm(QWidget* owner = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kelvora
