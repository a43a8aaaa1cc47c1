#include "analysis/properties_form.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPointer>

#include <algorithm>
#include <cmath>

#include "analysis/properties.h"
#include "view/tool_window.h"

namespace kelvora {

namespace {

// Window places are given in twips: 15 twips make a pixel at 96 dots per
// inch, for the small font the places were made for. A larger font scales
// the whole window so that every caption keeps its room.
class TwipScale {
 public:
  explicit TwipScale(const QFontMetrics& metrics) {
    int widest = 0;
    for (int index = 1; index <= PropertiesForm::kLabelCount; index += 2) {
      widest =
          std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(PropertyCaption(index))));
    }
    // The captions are 1500 twips wide and the rows 240 twips apart.
    scale_ = std::max({1.0, (widest + 4) / 100.0, metrics.height() / 16.0});
  }
  int Px(int twips) const { return static_cast<int>(std::lround(twips / 15.0 * scale_)); }
  QRect Rect(int left, int top, int width, int height) const {
    return QRect(Px(left), Px(top), Px(width), Px(height));
  }

 private:
  double scale_ = 1.0;
};

// Places `widget` at its design place, no smaller than its text needs.
void Place(QWidget* widget, const QRect& design) {
  const QSize hint = widget->sizeHint();
  widget->setGeometry(design.x(), design.y(), std::max(design.width(), hint.width()),
                      std::max(design.height(), hint.height()));
}

}  // namespace

PropertiesForm::PropertiesForm(Workbench& workbench, QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      workbench_(workbench) {
  setObjectName(QStringLiteral("PropertiesForm"));
  setWindowTitle(QStringLiteral("Graph Properties"));
  const TwipScale twips(fontMetrics());

  frame_ = new QFrame(this);
  frame_->setObjectName(QStringLiteral("Fra"));
  frame_->setFrameShape(QFrame::Box);
  frame_->setGeometry(twips.Rect(120, 0, 2535, 1815));

  for (int row = 0; row < kLabelCount / 2; ++row) {
    const int caption_index = 2 * row + 1;
    const int top = 240 + 240 * row;
    auto* caption = new QLabel(QString::fromUtf8(PropertyCaption(caption_index)), frame_);
    caption->setObjectName(QStringLiteral("Lbl%1").arg(caption_index));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setGeometry(twips.Rect(120, top, 1500, 240));
    auto* value = new QLabel(QStringLiteral("-"), frame_);
    value->setObjectName(QStringLiteral("Lbl%1").arg(caption_index + 1));
    value->move(twips.Px(1680), twips.Px(top));
    value->setMinimumHeight(twips.Px(240));
    value->adjustSize();
    labels_[static_cast<std::size_t>(caption_index)] = caption;
    labels_[static_cast<std::size_t>(caption_index + 1)] = value;
  }

  update_button_ = new QPushButton(QStringLiteral("Update properties"), this);
  update_button_->setObjectName(QStringLiteral("Cmd"));
  Place(update_button_, twips.Rect(120, 1920, 1575, 375));

  auto_update_box_ = new QCheckBox(QStringLiteral("  Auto Update"), this);
  auto_update_box_->setObjectName(QStringLiteral("Chk"));
  auto_update_box_->setLayoutDirection(Qt::RightToLeft);  // the caption left of the box
  Place(auto_update_box_, twips.Rect(1800, 1900, 855, 435));
  // The box sits right of the button whatever the font makes of the button.
  if (auto_update_box_->x() < update_button_->geometry().right() + twips.Px(105)) {
    auto_update_box_->move(update_button_->geometry().right() + twips.Px(105),
                           auto_update_box_->y());
  }

  timer_.setObjectName(QStringLiteral("Tmr"));
  timer_.setInterval(kAutoUpdateInterval);

  connect(update_button_, &QPushButton::clicked, this, &PropertiesForm::RefreshFigures);
  connect(auto_update_box_, &QCheckBox::toggled, this, [this](bool ticked) {
    if (ticked) {
      timer_.start();
    } else {
      timer_.stop();
    }
  });
  connect(&timer_, &QTimer::timeout, this, &PropertiesForm::RefreshFigures);

  const QRect design = twips.Rect(45, 285, 2775, 2415);
  const int width = std::max(design.width(), auto_update_box_->geometry().right() + twips.Px(120));
  setFixedSize(width, design.height());
  frame_->resize(std::max(frame_->width(), width - 2 * twips.Px(120)), frame_->height());
  move(design.topLeft());
  // The keys of the window reach the shared shortcut table through the key
  // preview of the window that owns it.
}

void PropertiesForm::SetValueLabel(int index, const QString& text) {
  if (index < 2 || index > kLabelCount || index % 2 != 0) return;
  QLabel* label = labels_[static_cast<std::size_t>(index)];
  label->setText(text);
  label->adjustSize();
}

QLabel* PropertiesForm::Label(int index) const {
  if (index < 1 || index > kLabelCount) return nullptr;
  return labels_[static_cast<std::size_t>(index)];
}

void PropertiesForm::RefreshFigures() {
  UpdateProperties(workbench_.State(), workbench_.ProcedureHost());
}

void PropertiesForm::closeEvent(QCloseEvent* event) {
  // The window lives as long as the program: closing only hides it, and
  // keeps its figures and its timer setting.
  if (HideInsteadOfClosing(*this, event)) {
    emit ClosedByUser();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace kelvora
