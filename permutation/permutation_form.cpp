#include "permutation/permutation_form.h"

#include <QCloseEvent>
#include <QFont>
#include <QPushButton>
#include <QResizeEvent>

#include "permutation/permutation_commands.h"
#include "permutation/permutation_file.h"
#include "view/tool_window.h"
#include "view/view_geometry.h"
#include "view/workbench.h"

namespace kelvora {

namespace {

// The inner area in twips: the grid's size, which the buttons lie over.
constexpr int kClientWidth = 7335;
constexpr int kClientHeight = 2055;

struct ButtonPlace {
  int index;
  const char* caption;
  int left, top, width, height;
};

constexpr ButtonPlace kButtons[] = {
    {1, "Load Permutations", 120, 1680, 1575, 375}, {3, "Solve Matrix", 1800, 1680, 1095, 375},
    {4, "RS", 3000, 1680, 495, 375},                {5, "CS", 3600, 1680, 495, 375},
    {6, "RSI", 4200, 1680, 495, 375},               {7, "CSI", 4800, 1680, 495, 375},
    {8, "ESC", 5400, 1680, 495, 375},               {9, "Put", 6000, 1680, 495, 375},
    {10, "Reset", 6600, 1680, 615, 375},
};

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

PermutationForm::PermutationForm(Workbench& workbench, QWidget* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      workbench_(workbench) {
  setObjectName(Text("PermutationForm"));
  setWindowTitle(Text("Permutation Map"));
  // The places were made for a small 8-point dialog font of Arial's widths.
  QFont small(Text("Arial"));
  small.setStyleHint(QFont::SansSerif);
  small.setPointSizeF(8);
  setFont(small);

  grd_ = new FlexGrid(this);
  grd_->setObjectName(Text("Grd"));
  for (const ButtonPlace& place : kButtons) {
    auto* button = new QPushButton(Text(place.caption), this);
    button->setObjectName(Text("Cmd(%1)").arg(place.index));
    button->setGeometry(grd_->TwipsToPixelsX(place.left), grd_->TwipsToPixelsY(place.top),
                        grd_->TwipsToPixelsX(place.width), grd_->TwipsToPixelsY(place.height));
    button->raise();  // over the grid's lower edge
    cmd_[place.index] = button;
    const int index = place.index;
    connect(button, &QPushButton::clicked, this, [this, index] { Cmd_Click(index); });
  }
  grd_->SetRowHeights(220);
  grd_->SetColWidths(500);

  resize(grd_->TwipsToPixelsX(kClientWidth), grd_->TwipsToPixelsY(kClientHeight));
  move(grd_->TwipsToPixelsX(60), grd_->TwipsToPixelsY(300));
  // The keys of the window reach the shared shortcut table through the key
  // preview of the window that owns it.
}

QPushButton* PermutationForm::Cmd(int index) const {
  const auto found = cmd_.find(index);
  return found == cmd_.end() ? nullptr : found->second;
}

void PermutationForm::Report(const std::string& message) {
  // A refusal while a procedure runs must not hold it up with a modal box.
  ReportStatus(workbench_.State(), workbench_.ProcedureHost(), Status::Error(message));
}

void PermutationForm::Cmd_Click(int index) {
  GraphState& state = workbench_.State();
  Host& host = workbench_.ProcedureHost();
  auto sweep_ended = [this](const PermutationRun& run) {
    switch (run.end) {
      case PermutationEnd::Finished:
        workbench_.RedrawMatrix();
        return;
      case PermutationEnd::Refused:
        Report(run.refusal);
        return;
      case PermutationEnd::Stopped:  // the program is closing
      case PermutationEnd::Cancelled:
        return;
    }
  };
  const QPushButton* button = Cmd(index);
  const std::string caption = button != nullptr ? button->text().toStdString() : std::string();
  switch (index) {
    case 1:
      LoadPermutations();
      return;
    case 3: {
      UndoStep step(workbench_, caption);
      SetupPermutationGrid();
      const SolveResult result = SolveMatrix(state, host);
      if (result.run.end == PermutationEnd::Refused) Report(result.run.refusal);
      return;  // nothing is redrawn: the view shows the edges at its next redraw
    }
    case 4:
    case 5:
    case 6:
    case 7: {
      UndoStep step(workbench_, caption);
      constexpr BlockSweepOrder kOrders[] = {BlockSweepOrder::Row, BlockSweepOrder::Column,
                                             BlockSweepOrder::RowInverse,
                                             BlockSweepOrder::ColumnInverse};
      sweep_ended(BlockSweep(state, host, kOrders[index - 4]));
      return;
    }
    case 8: {
      UndoStep step(workbench_, caption);
      sweep_ended(SuperBlockSweep(state, host));
      return;
    }
    case 9: {
      UndoStep step(workbench_, caption);
      (void)PutPermutation(state, host);
      workbench_.DrawCellMarkers();
      return;
    }
    case 10:
      grd_->SetRows(2);
      grd_->SetCols(2);
      return;
    default:
      return;
  }
}

void PermutationForm::LoadPermutations() {
  if (!file_dialog_) return;
  const QString path = file_dialog_(Text("Open"), Text("Load permutation"), Text("Per"),
                                    Text("Text (*.txt)|*.txt"));
  if (path.isEmpty()) return;  // cancelled: nothing changes
  if (Status status = LoadPermutationFile(workbench_.State(), path.toStdString()); !status) {
    Report(status.message());
  }
}

void PermutationForm::SetupPermutationGrid() {
  const int length = workbench_.State().PermLength;
  grd_->SetRows(length + 1);
  grd_->SetCols(length + 1);
  grd_->SetRowHeights(220);
  grd_->SetColWidths(500);
  for (int i = 1; i <= length; ++i) {
    grd_->SetTextMatrix(0, i, QString::number(i));
    grd_->SetTextMatrix(i, 0, QString::number(i));
    grd_->SetColAlignment(i, Qt::AlignLeft | Qt::AlignBottom);
    grd_->SetFixedAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
  }
  grd_->SetFixedAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
}

void PermutationForm::SetGridText(int row, int col, const std::string& text) {
  grd_->SetTextMatrix(row, col, QString::fromStdString(text));
}

void PermutationForm::resizeEvent(QResizeEvent* event) {
  // The grid fills the window; the buttons lie over its lower edge.
  grd_->setGeometry(0, 0, width(), height());
  QWidget::resizeEvent(event);
}

void PermutationForm::closeEvent(QCloseEvent* event) {
  // The window lives as long as the program: closing only hides it and
  // keeps the grid and the loaded permutations.
  if (HideInsteadOfClosing(*this, event)) {
    emit ClosedByUser();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace kelvora
