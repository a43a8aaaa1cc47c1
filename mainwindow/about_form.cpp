#include "mainwindow/about_form.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>

#include "view/view_geometry.h"

namespace kelvora {

AboutForm::AboutForm(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("About \"Kelvora\""));
  setModal(true);
  auto x = [this](double twips) { return TwipsToPixels(twips, logicalDpiX()); };
  auto y = [this](double twips) { return TwipsToPixels(twips, logicalDpiY()); };
  setFixedSize(x(2775), y(1455));
  // The window was laid out for a small dialog font of Arial's widths.
  QFont small(QStringLiteral("Arial"));
  small.setStyleHint(QFont::SansSerif);
  small.setPointSizeF(8);
  setFont(small);

  auto* motto =
      new QLabel(QStringLiteral("\"Every two strangers share exactly one friend.\""), this);
  motto->setObjectName(QStringLiteral("Lbl1"));
  motto->setGeometry(x(120), y(120), x(2535), y(975));
  motto->setFrameShape(QFrame::Box);
  motto->setAlignment(Qt::AlignCenter);
  motto->setWordWrap(true);

  auto* place = new QLabel(QStringLiteral("Workshop, 2026"), this);
  place->setObjectName(QStringLiteral("Lbl2"));
  place->move(x(840), y(840));
  place->adjustSize();

  auto* version = new QLabel(QStringLiteral("Version 2.0"), this);
  version->setObjectName(QStringLiteral("Lbl3"));
  version->move(x(240), y(1200));
  version->adjustSize();

  auto* signature = new QLabel(QStringLiteral("K. team"), this);
  signature->setObjectName(QStringLiteral("Lbl4"));
  signature->adjustSize();
  // It ends where the motto's border does, so that a wider font never
  // pushes it against the window's edge.
  signature->move(motto->geometry().right() + 1 - signature->width(), y(1200));
}

void AboutForm::keyPressEvent(QKeyEvent* event) {
  // Esc closes; every other key does nothing.
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  event->accept();
}

}  // namespace kelvora
