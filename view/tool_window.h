#pragma once

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

namespace kelvora {

// A tool window lives as long as the program: while it runs, closing one
// only hides it, with everything it shows. Returns whether `window` was
// hidden; when the program ends, the close goes ahead.
inline bool HideInsteadOfClosing(QWidget& window, QCloseEvent* event) {
  if (QCoreApplication::closingDown()) return false;
  event->ignore();
  window.hide();
  return true;
}

}  // namespace kelvora
