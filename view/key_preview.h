#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QKeyEvent;

namespace kelvora {

// Key preview: every key pressed in one of the watched windows reaches the
// handler before the focused control sees it, and the control still
// receives it afterwards (nothing is consumed). One filter on the
// application serves all the windows, so a key reaches the handler once,
// wherever it is pressed; a key a control ignores and passes on to its
// parents is not handed over again.
class KeyPreview : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(int key, int modifiers)>;
  explicit KeyPreview(Handler handler, QObject* parent = nullptr);
  ~KeyPreview() override;

  // The window and all that lies in it (dialogs of their own excepted).
  void Watch(QWidget* window);
  void Unwatch(QWidget* window);
  bool Watches(const QWidget* window) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Handler handler_;
  std::vector<QPointer<QWidget>> windows_;
  const QKeyEvent* previewed_key_ = nullptr;
  QPointer<QWidget> previewed_widget_;
};

}  // namespace kelvora
