#include "view/key_preview.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>

namespace kelvora {

KeyPreview::KeyPreview(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
  qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

void KeyPreview::Watch(QWidget* window) {
  if (window != nullptr && !Watches(window)) windows_.emplace_back(window);
}

void KeyPreview::Unwatch(QWidget* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

bool KeyPreview::Watches(const QWidget* window) const {
  return window != nullptr && std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (!Watches(widget->window())) return false;
  // An unhandled key travels up through the parents, the same event each
  // time: preview it only where it first arrives. (A new key sent straight
  // to the same widget may reuse the address; it is no parent of it.)
  auto* key = static_cast<QKeyEvent*>(event);
  const bool travelling = key == previewed_key_ && previewed_widget_ != nullptr &&
                          widget != previewed_widget_ && widget->isAncestorOf(previewed_widget_);
  if (!travelling) {
    // The next key arrives through the event loop; forget this one then,
    // since its successor may well reuse its address.
    QMetaObject::invokeMethod(
        this, [this] { previewed_key_ = nullptr; }, Qt::QueuedConnection);
  }
  previewed_key_ = key;
  previewed_widget_ = widget;
  if (!travelling && handler_) handler_(key->key(), static_cast<int>(key->modifiers()));
  return false;
}

}  // namespace kelvora
