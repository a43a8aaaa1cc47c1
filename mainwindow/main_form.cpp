#include "mainwindow/main_form.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>
#include <optional>

#include "core/file_access.h"
#include "core/graph6.h"
#include "core/matrix_files.h"
#include "core/message_text.h"
#include "core/selection.h"
#include "mainwindow/about_form.h"
#include "mainwindow/docking.h"
#include "mainwindow/file_names.h"
#include "mainwindow/mouse_selection.h"
#include "mainwindow/program_folders.h"
#include "mainwindow/x11_windows.h"
#include "view/view_geometry.h"

namespace kelvora {

namespace {

// Design places and thicknesses of the controls, in twips.
constexpr double kPbxLeft = 230;
constexpr double kPbxTop = 220;
constexpr double kRulerOffset = 230;
constexpr double kRulerThickness = 240;
constexpr double kScrollThickness = 255;
constexpr double kStbHeight = 300;
constexpr double kPgbWidth = 5655;
constexpr double kPgbHeight = 270;
constexpr double kPgbRightGap = 270;
constexpr double kToolboxHeight = 2100;
constexpr double kDesignWidth = 10455;
constexpr double kDesignHeight = 8835;

Rgb ToRgb(const QColor& colour) {
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace

MainForm::MainForm(QWidget* parent) : QMainWindow(parent), host_(state_) {
  setWindowTitle(QStringLiteral("Kelvora"));
  BuildControls();
  BuildMenus();
  host_.SetDialogParent(this);
  host_.SetSurfaces(surfaces_);
  host_.SetProgressBar(pgb_);
  host_.SetViewExtentUpdater([this] { UpdateViewExtent(); });
  host_.SetRedrawer([this] { RedrawMatrix(); });
  host_.SetSelectionPainter([this] { DrawSelection(state_, *pbx_); });
  resize(TwipsX(kDesignWidth), TwipsY(kDesignHeight));
  // Key preview: this window and its tool windows see every key pressed in
  // them before the focused control does.
  key_preview_ = new KeyPreview(
      [this](int key, int modifiers) { HandleShortcutKey(key, modifiers); }, this);
  key_preview_->Watch(this);
}

MainForm::~MainForm() {
  // Procedures still on the stack must not reach the controls any more.
  host_.MarkClosing();
  host_.SetSurfaces({});
  host_.SetProgressBar(nullptr);
  host_.SetViewExtentUpdater(nullptr);
  host_.SetRedrawer(nullptr);
  host_.SetSelectionPainter(nullptr);
  host_.SetToolboxCaptionSink(nullptr);
}

int MainForm::TwipsX(double twips) const { return TwipsToPixels(twips, logicalDpiX()); }
int MainForm::TwipsY(double twips) const { return TwipsToPixels(twips, logicalDpiY()); }

void MainForm::BuildControls() {
  client_ = new QWidget(this);
  setCentralWidget(client_);
  client_->installEventFilter(this);

  // The rulers lie under the view where they overlap it by a pixel.
  pbx2_ = new PictureBox(client_);
  pbx2_->setObjectName(QStringLiteral("Pbx2"));
  pbx3_ = new PictureBox(client_);
  pbx3_->setObjectName(QStringLiteral("Pbx3"));
  pbx_ = new PictureBox(client_);
  pbx_->setObjectName(QStringLiteral("Pbx"));
  pbx_->setMouseTracking(true);
  pbx_->installEventFilter(this);
  pbx2_->installEventFilter(this);
  pbx3_->installEventFilter(this);

  hsb_ = new QScrollBar(Qt::Horizontal, client_);
  hsb_->setObjectName(QStringLiteral("Hsb"));
  vsb_ = new QScrollBar(Qt::Vertical, client_);
  vsb_->setObjectName(QStringLiteral("Vsb"));
  for (QScrollBar* bar : {hsb_, vsb_}) {
    bar->setRange(0, 0);
    bar->setSingleStep(1);
  }
  // Each bar moves its own side of the origin only.
  connect(hsb_, &QScrollBar::valueChanged, this, [this](int value) {
    state_.LeftCol = value;
    ScrollChanged();
  });
  connect(vsb_, &QScrollBar::valueChanged, this, [this](int value) {
    state_.TopRow = value;
    ScrollChanged();
  });

  stb_ = new MatrixStatusBar(client_);
  stb_->setObjectName(QStringLiteral("Stb"));
  pgb_ = new QProgressBar(client_);
  pgb_->setObjectName(QStringLiteral("Pgb"));
  // An empty bar until a procedure sets its maximum (0..0 would animate).
  pgb_->setRange(0, 100);
  pgb_->setValue(0);
  pgb_->setTextVisible(false);
  pgb_->raise();

  surfaces_ = {pbx_, pbx2_, pbx3_, stb_};
  PrepareSurfaces(surfaces_, ToRgb(palette().color(QPalette::Button)),
                  ToRgb(palette().color(QPalette::WindowText)));

  // The design places; the layout replaces them at the first resize.
  const int pbx_left = TwipsX(kPbxLeft);
  const int pbx_top = TwipsY(kPbxTop);
  pbx_->setGeometry(pbx_left, pbx_top, TwipsX(9915), TwipsY(7995));
  pbx2_->setGeometry(TwipsX(kRulerOffset), 0, TwipsX(9910), TwipsY(kRulerThickness));
  pbx3_->setGeometry(0, TwipsY(kRulerOffset), TwipsX(kRulerThickness), TwipsY(7990));
  hsb_->setGeometry(0, TwipsY(8280), TwipsX(10215), TwipsY(kScrollThickness));
  vsb_->setGeometry(TwipsX(10200), 0, TwipsX(kScrollThickness), TwipsY(8295));
  stb_->setGeometry(0, TwipsY(8535), TwipsX(10455), TwipsY(kStbHeight));
  pgb_->setGeometry(TwipsX(4560), TwipsY(8565), TwipsX(kPgbWidth), TwipsY(kPgbHeight));
}

void MainForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  // Items by their index, in the order shown: the graph6 and sparse6 items
  // (10 to 12) follow the text items.
  const struct {
    int index;
    const char* caption;
  } file_items[] = {{1, "Load matrix..."},
                    {2, "Save matrix..."},
                    {3, "-"},
                    {4, "Import matrix..."},
                    {5, "Export matrix..."},
                    {10, "Import graph6/sparse6..."},
                    {11, "Export graph6..."},
                    {12, "Export sparse6..."},
                    {6, "-"},
                    {7, "Export bitmap..."},
                    {8, "-"},
                    {9, "Exit"}};
  for (const auto& item : file_items) {
    const int index = item.index;
    const QString caption = QString::fromUtf8(item.caption);
    QAction* action =
        caption == QStringLiteral("-") ? file->addSeparator() : file->addAction(caption);
    file_menu_[static_cast<std::size_t>(index)] = action;
    if (!action->isSeparator()) {
      connect(action, &QAction::triggered, this, [this, index] { FileMenuClick(index); });
    }
  }

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  const char* const edit_items[] = {"Copy", "Paste"};
  for (int index = 1; index <= 2; ++index) {
    QAction* action = edit->addAction(QString::fromUtf8(edit_items[index - 1]));
    edit_menu_[static_cast<std::size_t>(index)] = action;
    connect(action, &QAction::triggered, this, [this, index] { EditMenuClick(index); });
  }
  // Undo and Redo come first, as in every editor; their keys work from
  // every window of the workbench.
  undo_ = new QAction(QStringLiteral("Undo"), this);
  undo_->setShortcut(QKeySequence::Undo);
  redo_ = new QAction(QStringLiteral("Redo"), this);
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                       QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {undo_, redo_}) {
    action->setShortcutContext(Qt::ApplicationShortcut);
    edit->insertAction(edit_menu_[1], action);
  }
  edit->insertSeparator(edit_menu_[1]);
  connect(undo_, &QAction::triggered, this, &MainForm::UndoClick);
  connect(redo_, &QAction::triggered, this, &MainForm::RedoClick);
  UpdateUndoCommands();

  // The analysis tools attach their procedures to these items.
  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  const char* const tools_items[] = {"Verify matrix", "Arrange matrix", "Gauss reduction"};
  for (int index = 1; index <= 3; ++index) {
    tools_menu_[static_cast<std::size_t>(index)] =
        tools->addAction(QString::fromUtf8(tools_items[index - 1]));
  }

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  const char* const view_items[] = {
      "Dock windows", "-", "Show Toolbox", "Show Sequence", "Show Properties", "Show Permutations"};
  for (int index = 1; index <= 6; ++index) {
    const QString caption = QString::fromUtf8(view_items[index - 1]);
    QAction* action =
        caption == QStringLiteral("-") ? view->addSeparator() : view->addAction(caption);
    view_menu_[static_cast<std::size_t>(index)] = action;
    if (!action->isSeparator()) {
      action->setCheckable(true);
      action->setChecked(true);
      connect(action, &QAction::triggered, this, [this, index] { ViewMenuClick(index); });
    }
  }

  about_ = menuBar()->addAction(QStringLiteral("About"));
  connect(about_, &QAction::triggered, this, &MainForm::ShowAbout);
}

QAction* MainForm::MainMenu(int index) const {
  const QList<QAction*> entries = menuBar()->actions();
  return index >= 1 && index <= entries.size() ? entries[index - 1] : nullptr;
}

QAction* MainForm::FileMenu(int index) const {
  return index >= 1 && index <= 12 ? file_menu_[static_cast<std::size_t>(index)] : nullptr;
}
QAction* MainForm::EditMenu(int index) const {
  return index >= 1 && index <= 2 ? edit_menu_[static_cast<std::size_t>(index)] : nullptr;
}
QAction* MainForm::ToolsMenu(int index) const {
  return index >= 1 && index <= 3 ? tools_menu_[static_cast<std::size_t>(index)] : nullptr;
}
QAction* MainForm::ViewMenu(int index) const {
  return index >= 1 && index <= 6 ? view_menu_[static_cast<std::size_t>(index)] : nullptr;
}

void MainForm::SetFirstCellSize(int cell_size) {
  // A cell size of 0 cannot be drawn; a byte holds the rest.
  first_cell_size_ = std::clamp(cell_size, 1, 255);
}

void MainForm::RegisterToolWindow(ToolWindow kind, QWidget* window) {
  const auto slot = static_cast<std::size_t>(kind);
  if (tool_windows_[slot] != nullptr) {
    tool_windows_[slot]->removeEventFilter(this);
    key_preview_->Unwatch(tool_windows_[slot]);
  }
  tool_windows_[slot] = window;
  if (window == nullptr) return;
  key_preview_->Watch(window);
  // Owned by the main window: it stays above it and is minimised with it. A
  // fixed tool window has a close box and no minimise or maximise button.
  window->setParent(this, (window->windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::Tool |
                              Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint);
  window->installEventFilter(this);
  // The owner's native window first, so that the tool window is made as its.
  (void)winId();
  MarkAsToolBar(window);
}

void MainForm::SetToolWindowShown(ToolWindow kind, bool shown) {
  const auto slot = static_cast<std::size_t>(kind);
  if (QAction* item = ViewMenu(static_cast<int>(slot) + 3)) item->setChecked(shown);
  QWidget* window = tool_windows_[slot];
  if (window == nullptr || window->isVisible() == shown) return;
  if (!shown) {
    places_[slot] = window->frameGeometry().topLeft();
    window->hide();
    return;
  }
  // Where it was, or where docking last put it; a window manager would
  // otherwise choose a place of its own.
  if (places_[slot]) window->move(*places_[slot]);
  window->show();
}

void MainForm::FocusToolWindow(ToolWindow kind) {
  QWidget* window = tool_windows_[static_cast<std::size_t>(kind)];
  if (window == nullptr) return;
  if (isMinimized()) FocusMainWindow();
  if (!window->isVisible()) SetToolWindowShown(kind, true);
  window->raise();
  window->activateWindow();
}

void MainForm::FocusMainWindow() {
  if (isMinimized()) {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
  }
  raise();
  activateWindow();
}

void MainForm::ToggleMaximised() {
  if (isMaximized()) {
    showMinimized();
  } else {
    showMaximized();
  }
}

void MainForm::DockToolWindows() {
  // Docking reads the main window's outer corner and inner size, and the
  // tool windows' outer sizes; a window not shown yet has no frame, so it
  // borrows the main window's.
  // The native window's places: during a resize the widget's own position
  // may still be the one before a move that came with it.
  const QWindow* native = windowHandle();
  const QRect frame = native != nullptr ? native->frameGeometry() : frameGeometry();
  const QRect inner = native != nullptr ? native->geometry() : geometry();
  const QMargins borders(inner.left() - frame.left(), inner.top() - frame.top(),
                         frame.right() - inner.right(), frame.bottom() - inner.bottom());
  DockingInput input;
  input.MainLeft = frame.left();
  input.MainTop = frame.top();
  input.InnerWidth = client_->width();
  input.InnerHeight = client_->height();
  for (std::size_t slot = 0; slot < tool_windows_.size(); ++slot) {
    const QWidget* window = tool_windows_[slot];
    if (window == nullptr) continue;
    const QWindow* handle = window->windowHandle();
    QSize size =
        handle != nullptr ? handle->frameGeometry().size() : window->frameGeometry().size();
    if (size == window->size()) size = window->size().grownBy(borders);
    input.Windows[slot] = {0, 0, size.width(), size.height()};
  }
  const QScreen* where = screen();
  const QRect available = where != nullptr ? where->availableGeometry() : QRect(frame);
  input.Available = {available.left(), available.top(), available.width(), available.height()};
  input.KeepBelow = client_->mapToGlobal(QPoint(0, 0)).y();
  input.Gap10 = TwipsY(10);
  input.Gap50 = TwipsY(50);
  input.Gap300 = TwipsX(300);
  input.Gap400 = TwipsX(400);
  const std::array<ScreenPoint, kDockedWindows> places = DockedPlaces(input);
  for (std::size_t slot = 0; slot < tool_windows_.size(); ++slot) {
    QWidget* window = tool_windows_[slot];
    if (window == nullptr) continue;
    // Hidden windows are moved all the same: they show there next time.
    const QPoint place(places[slot].Left, places[slot].Top);
    places_[slot] = place;
    window->move(place);
  }
}

QWidget* MainForm::RegisteredToolWindow(ToolWindow kind) const {
  return tool_windows_[static_cast<std::size_t>(kind)];
}

void MainForm::Load() {
  state_.CellSize = static_cast<std::uint8_t>(first_cell_size_);
  for (const QPointer<QWidget>& window : tool_windows_) {
    if (window != nullptr) window->show();
  }
  if (matrix_starter_) {
    matrix_starter_();
  } else if (const std::optional<SizeChoice> choice = ChooseSize(50)) {
    // What the size box does with the text "50" until the Toolbox owns it.
    if (InitMatrix(state_, host_, choice->GraphSize, choice->DoubleDegree)) RedrawMatrix();
  }
  state_.CursorRow = 1;
  state_.CursorCol = 1;
  state_.SelRows = 1;
  state_.SelCols = 1;
  // The start-up matrix is where the history begins.
  history_.Reset(state_);
  UpdateUndoCommands();
}

void MainForm::RecordStep(const std::string& name, const ViewPlace& before) {
  if (--open_steps_ > 0) return;  // part of the command around it
  open_steps_ = 0;
  if (history_.Record(state_, name, before)) UpdateUndoCommands();
}

void MainForm::UpdateUndoCommands() {
  const std::string undo = history_.UndoName();
  const std::string redo = history_.RedoName();
  undo_->setText(undo.empty() ? QStringLiteral("Undo") : QString::fromStdString("Undo " + undo));
  redo_->setText(redo.empty() ? QStringLiteral("Redo") : QString::fromStdString("Redo " + redo));
  undo_->setEnabled(history_.CanUndo());
  redo_->setEnabled(history_.CanRedo());
}

void MainForm::UndoClick() { ShowRestored(history_.Undo(state_, host_)); }
void MainForm::RedoClick() { ShowRestored(history_.Redo(state_, host_)); }

void MainForm::ShowRestored(const Status& status) {
  if (!status) {
    Report(status);
    return;
  }
  // The scroll bars carry the view origin; setting them must not redraw
  // once per bar.
  const int top = state_.TopRow;
  const int left = state_.LeftCol;
  state_.SuppressScrollRedraw = true;
  UpdateViewExtent();
  hsb_->setValue(left);
  vsb_->setValue(top);
  state_.SuppressScrollRedraw = false;
  RedrawMatrix();
  UpdateStatusBar(state_, *stb_);
  UpdateUndoCommands();
}

void MainForm::DrawCellMarkers() {
  if (pbx_ != nullptr) kelvora::DrawCellMarkers(state_, *pbx_);
}

void MainForm::RedrawMatrix() { kelvora::RedrawMatrix(state_, surfaces_); }

void MainForm::UpdateViewExtent() {
  const ViewExtent extent =
      ComputeViewExtent(pbx_->width(), pbx_->height(), state_.CellSize, state_.GraphSize);
  ApplyViewExtent(state_, extent);
  // Lowering a maximum below the value moves the value, which scrolls.
  hsb_->setRange(0, extent.HsbMaximum);
  vsb_->setRange(0, extent.VsbMaximum);
  hsb_->setPageStep(ScrollPageStep(extent.HsbLargeChange));
  vsb_->setPageStep(ScrollPageStep(extent.VsbLargeChange));
}

void MainForm::SetStatusWorking() { kelvora::SetStatusWorking(*stb_, host_); }
void MainForm::SetStatusReady() { kelvora::SetStatusReady(*stb_); }

void MainForm::HandleShortcutKey(int key, int modifiers) {
  // Until a shortcut table is attached every key does nothing here.
  if (shortcut_key_handler_) shortcut_key_handler_(key, modifiers);
}

void MainForm::ScrollChanged() {
  if (!state_.SuppressScrollRedraw) RedrawMatrix();
}

void MainForm::LayoutControls() {
  const int w = client_->width();
  const int h = client_->height();
  const int stb_height = TwipsY(kStbHeight);
  // The status bar keeps to the bottom edge on its own.
  stb_->setGeometry(0, h - stb_height, w, stb_height);

  const QWidget* toolbox = tool_windows_[static_cast<std::size_t>(ToolWindow::Toolbox)];
  const int threshold = toolbox != nullptr ? toolbox->height() : TwipsY(kToolboxHeight);
  if (h < threshold) return;

  PlaceViewControls();
  if (ViewMenu(1)->isChecked()) DockToolWindows();
  PlaceProgressBar();
  UpdateViewExtent();
  RedrawMatrix();
}

void MainForm::PlaceViewControls() {
  const int w = client_->width();
  const int h = client_->height();
  const int left = TwipsX(kPbxLeft);
  const int top = TwipsY(kPbxTop);
  const int vsb_width = TwipsX(kScrollThickness);
  const int hsb_height = TwipsY(kScrollThickness);
  const int view_width = std::max(0, w - left - vsb_width);
  const int view_height = std::max(0, h - top - hsb_height - TwipsY(kStbHeight));
  pbx_->setGeometry(left, top, view_width, view_height);
  pbx2_->setGeometry(TwipsX(kRulerOffset), 0, view_width, TwipsY(kRulerThickness));
  pbx3_->setGeometry(0, TwipsY(kRulerOffset), TwipsX(kRulerThickness), view_height);
  vsb_->setGeometry(left + view_width, 0, vsb_width, top + view_height);
  hsb_->setGeometry(0, top + view_height, left + view_width, hsb_height);
}

void MainForm::PlaceProgressBar() {
  const int w = client_->width();
  const int h = client_->height();
  const int pgb_height = TwipsY(kPgbHeight);
  const int gap = TwipsX(kPgbRightGap);
  // Over the right part of the status bar, but never over the panels' texts:
  // in a narrow window the bar gives way.
  const int width = std::clamp(w - gap - stb_->TextsRight(), 0, TwipsX(kPgbWidth));
  pgb_->setGeometry(w - width - gap, h - pgb_height, width, pgb_height);
  pgb_->setVisible(width > 0);
  pgb_->raise();
}

QString MainForm::ShowFileDialog(const QString& mode, const QString& title, const QString& folder,
                                 const QString& filter) {
  return ChooseFile(mode, title, folder, filter, nullptr);
}

QString MainForm::ChooseFile(const QString& mode, const QString& title, const QString& folder,
                             const QString& filter,
                             const std::function<QStringList(const QString&)>& written) {
  const bool open = mode == QStringLiteral("Open");
  if (!open && mode != QStringLiteral("Save")) return {};
  const QString folder_path = ProgramFolder(folder);
  const QString qt_filter = QString::fromStdString(DialogFilter(filter.toStdString()));
  QString answer;
  if (file_dialog_answerer_) {
    answer = file_dialog_answerer_(mode, title, folder_path, qt_filter);
  } else {
    QFileDialog dialog(this, title, folder_path, qt_filter);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // An open dialog takes names that do not exist (the loaders refuse
    // them). The extension and the question before replacing are ours, so
    // that they apply to the names really used.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    answer = dialog.selectedFiles().constFirst();
  }
  if (answer.isEmpty()) return {};
  const QString path =
      QString::fromStdString(WithFilterExtension(answer.toStdString(), filter.toStdString()));
  if (open) {
    // A file chosen as it is named stays chosen.
    return !QFileInfo::exists(path) && QFileInfo::exists(answer) ? answer : path;
  }
  QStringList existing;
  for (const QString& target : written ? written(path) : QStringList{path}) {
    if (QFileInfo::exists(target)) {
      existing << QLatin1Char('"') + QFileInfo(target).fileName() + QLatin1Char('"');
    }
  }
  if (existing.isEmpty()) return path;
  const std::string question =
      existing.size() == 1
          ? existing[0].toStdString() + " already exists.\rDo you want to replace it?"
          : existing.join(QLatin1Char('\r')).toStdString() +
                "\ralready exist.\rDo you want to replace them?";
  if (host_.ShowMessage(question, title.toStdString(), MessageIcon::None,
                        MessageButtons::YesNo) != MessageAnswer::Yes) {
    return {};
  }
  return path;
}

void MainForm::Report(const Status& status) {
  if (status) return;
  // Refused so as not to disturb a running procedure: a box that does not
  // hold it up.
  if (state_.Busy()) {
    host_.ShowRefusal(status.message());
    return;
  }
  host_.ShowMessage(status.message(), "", MessageIcon::Critical, MessageButtons::Ok);
}

void MainForm::FileMenuClick(int index) {
  const QString mdf_filter = QStringLiteral("Matrix Data File (*.mdf)|*.mdf");
  const QString text_filter = QStringLiteral("Text (*.txt)|*.txt");
  QString path;
  switch (index) {
    case 1:
      path = ShowFileDialog(QStringLiteral("Open"), QStringLiteral("Load matrix"),
                            QStringLiteral("Mdf"), mdf_filter);
      if (!path.isEmpty()) {
        UndoStep step(*this, "Load matrix");
        Report(LoadMatrixFile(state_, host_, path.toStdString()));
      }
      break;
    case 2:
      path = ShowFileDialog(QStringLiteral("Save"), QStringLiteral("Save matrix"),
                            QStringLiteral("Mdf"), mdf_filter);
      if (!path.isEmpty()) Report(SaveMatrixFile(state_, path.toStdString()));
      break;
    case 4:
      path = ShowFileDialog(QStringLiteral("Open"), QStringLiteral("Import matrix"),
                            QStringLiteral("Sol"), text_filter);
      if (!path.isEmpty()) {
        UndoStep step(*this, "Import matrix");
        Report(ImportMatrixText(state_, host_, path.toStdString()));
      }
      break;
    case 5:
      path = ShowFileDialog(QStringLiteral("Save"), QStringLiteral("Export matrix"),
                            QStringLiteral("Sol"), text_filter);
      if (!path.isEmpty()) Report(ExportMatrixText(state_, path.toStdString()));
      break;
    case 7:
      // The three files written are the ones that may be replaced.
      path = ChooseFile(QStringLiteral("Save"), QStringLiteral("Export bitmap"),
                        QStringLiteral("Bmp"), QStringLiteral("Bitmap (*.bmp)|*.bmp"),
                        [](const QString& chosen) {
                          QStringList names;
                          for (const std::string& name : BitmapExportNames(chosen.toStdString()))
                            names << QString::fromStdString(name);
                          return names;
                        });
      ExportBitmap(path);
      break;
    case 10:
      path = ShowFileDialog(QStringLiteral("Open"), QStringLiteral("Import graph6/sparse6"),
                            QStringLiteral("G6"),
                            QStringLiteral("Graph6 and sparse6 (*.g6;*.s6)|*.g6;*.s6|All files|*"));
      if (!path.isEmpty()) ImportGraph(path.toStdString());
      break;
    case 11:
    case 12: {
      const bool sparse = index == 12;
      const QString title =
          sparse ? QStringLiteral("Export sparse6") : QStringLiteral("Export graph6");
      path = ShowFileDialog(
          QStringLiteral("Save"), title, QStringLiteral("G6"),
          sparse ? QStringLiteral("Sparse6 (*.s6)|*.s6") : QStringLiteral("Graph6 (*.g6)|*.g6"));
      if (!path.isEmpty()) {
        Report(ExportGraph6File(state_, path.toStdString(),
                                sparse ? GraphFormat::Sparse6 : GraphFormat::Graph6));
      }
      break;
    }
    case 9:
      close();
      return;
    default:
      return;
  }
  RedrawMatrix();
}

namespace {

// An input box's answer without the blanks around it.
std::string TrimmedAnswer(const std::string& answer) {
  const std::size_t first = answer.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return answer.substr(first, answer.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void MainForm::ImportGraph(const std::string& path) {
  int count = 0;
  if (Status status = CountGraph6File(path, count); !status) {
    Report(status);
    return;
  }
  int index = 1;
  if (count > 1) {
    const std::string range = "1 to " + std::to_string(count);
    const std::optional<std::string> answer = host_.InputBox(
        "The file holds " + std::to_string(count) + " graphs.\rWhich one (" + range + ")?",
        "Import graph6/sparse6");
    if (!answer) return;  // cancelled: nothing changes
    const std::string text = TrimmedAnswer(*answer);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > count) {
      Report(Status::Error(Quoted(*answer) + " is not a graph number from " + range +
                           ". The matrix is unchanged."));
      return;
    }
    index = static_cast<int>(value);
  }
  UndoStep step(*this, "Import graph6/sparse6");
  Report(ImportGraph6File(state_, host_, path, index));
}

void MainForm::ExportBitmap(const QString& path) {
  if (!path.isEmpty()) {
    // The exported view is square: as many rows as columns, one pixel more
    // than the cells so that the closing separators are in it.
    state_.VisibleRows = state_.VisibleCols;
    const int side = state_.CellSize * state_.VisibleCols + 1;
    pbx_->resize(side, side);
    pbx2_->resize(side, pbx2_->height());
    pbx3_->resize(pbx3_->width(), side);
    RedrawMatrix();
    const std::array<std::string, 3> names = BitmapExportNames(path.toStdString());
    const std::array<PictureBox*, 3> boxes{pbx_, pbx2_, pbx3_};
    for (std::size_t k = 0; k < names.size(); ++k) {
      const QByteArray bytes = boxes[k]->BitmapBytes();
      const Status written =
          bytes.isEmpty() ? Status::Error("The bitmap " + Quoted(names[k]) + " cannot be made.")
                          : WriteFileSafely(names[k], bytes.toStdString());
      if (!written) {
        Report(written);
        break;
      }
    }
  }
  // The view, the rulers and the visible counts return to the window whole.
  PlaceViewControls();
  UpdateViewExtent();
  RedrawMatrix();
}

void MainForm::EditMenuClick(int index) {
  // The working state flashes, unless a procedure runs, whose status it is.
  const bool busy = state_.Busy();
  if (!busy) SetStatusWorking();
  if (index == 1) CopyToClipboard();
  if (!busy) SetStatusReady();
}

void MainForm::CopyToClipboard() {
  // The matrix is consistent whenever a handler runs, so copying never
  // waits for a running procedure.
  auto* clip = new QMimeData;
  clip->setImageData(pbx_->PersistentImage());
  if (state_.SelectionVisible) {
    const std::string codes = SelectionCodesText(state_);
    if (!codes.empty()) clip->setText(QString::fromStdString(codes));
  }
  QGuiApplication::clipboard()->setMimeData(clip);
}

void MainForm::WheelTurned(QPoint angle_delta, Qt::KeyboardModifiers modifiers) {
  // A horizontal wheel scrolls the columns like Shift with the ordinary one.
  const bool horizontal = angle_delta.y() == 0 && angle_delta.x() != 0;
  const int delta = horizontal ? angle_delta.x() : angle_delta.y();
  // Fine-grained wheels send parts of a notch; whole notches act.
  wheel_delta_ += delta;
  const int notches = wheel_delta_ / QWheelEvent::DefaultDeltasPerStep;
  wheel_delta_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches == 0) return;
  if ((modifiers & Qt::ControlModifier) != 0) {
    if (cell_size_stepper_) cell_size_stepper_(notches);
    return;
  }
  QScrollBar* bar = horizontal || (modifiers & Qt::ShiftModifier) != 0 ? hsb_ : vsb_;
  // One change of the bar: one redraw.
  bar->setValue(bar->value() - notches * QApplication::wheelScrollLines());
}

void MainForm::ViewMenuClick(int index) {
  QAction* item = ViewMenu(index);
  if (item == nullptr) return;
  if (index == 1) {
    // Marked again: the windows dock at once.
    LayoutControls();
    return;
  }
  if (index >= 3 && index <= 6) {
    SetToolWindowShown(static_cast<ToolWindow>(index - 3), item->isChecked());
  }
}

void MainForm::ShowAbout() {
  AboutForm about(this);
  about.exec();
}

void MainForm::UpdateMouseCell(double x, double y) {
  SetMouseCell(state_, x, y, hsb_->value(), vsb_->value());
}

void MainForm::PbxMouseMove(double x, double y, Qt::MouseButtons buttons) {
  UpdateMouseCell(x, y);
  if (buttons == Qt::LeftButton) {
    if (!DragSelection(state_, x, y)) return;
    // Retained drawing is off while dragging: this replaces the rectangle.
    pbx_->Clear();
    DrawSelection(state_, *pbx_);
    UpdateStatusBar(state_, *stb_);
    return;
  }
  pbx_->SetTipText(QString::fromStdString(CellTipText(state_, x, y)));
}

void MainForm::PbxMousePress(double x, double y, Qt::MouseButton button) {
  // The pointer is over the cell it is pressed on, even without a move first.
  UpdateMouseCell(x, y);
  StartSelection(state_);
  RedrawMatrix();
  pbx_->SetRetained(false);
  const PointerButton which = button == Qt::LeftButton     ? PointerButton::Left
                              : button == Qt::RightButton  ? PointerButton::Right
                              : button == Qt::MiddleButton ? PointerButton::Middle
                                                           : PointerButton::Other;
  if (PlaceAnchor(state_, which)) DrawSelection(state_, *pbx_);
}

void MainForm::PbxMouseRelease(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  state_.SelectionVisible = true;
  RedrawMatrix();
}

void MainForm::PbxDoubleClick(double x, double y) {
  UpdateMouseCell(x, y);
  // The release that ends the double-click redraws.
  UndoStep step(*this, "edit (" + std::to_string(state_.MouseRow) + "," +
                           std::to_string(state_.MouseCol) + ")");
  EditCellByHand(state_);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == pbx_ || watched == pbx2_ || watched == pbx3_) &&
      event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    WheelTurned(wheel->angleDelta(), wheel->modifiers());
    return true;
  }
  if (watched == pbx_) {
    switch (event->type()) {
      case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        PbxMouseMove(mouse->position().x(), mouse->position().y(), mouse->buttons());
        return true;
      }
      case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        PbxMousePress(mouse->position().x(), mouse->position().y(), mouse->button());
        return true;
      }
      case QEvent::MouseButtonRelease:
        PbxMouseRelease(static_cast<QMouseEvent*>(event)->button());
        return true;
      case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
          PbxDoubleClick(mouse->position().x(), mouse->position().y());
        return true;
      }
      default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
  }
  if (watched == client_ && event->type() == QEvent::Resize) {
    LayoutControls();
    return false;
  }
  // Closing a tool window only hides it, with its state and contents, unless
  // the program is ending.
  if (event->type() == QEvent::Close && !closed_) {
    for (std::size_t slot = 0; slot < tool_windows_.size(); ++slot) {
      if (tool_windows_[slot] != watched) continue;
      SetToolWindowShown(static_cast<ToolWindow>(slot), false);
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainForm::changeEvent(QEvent* event) {
  // Once the main window is on the screen and active, its tool windows,
  // shown before it, are said to be its own again (see RestateOwner).
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !owner_restated_) {
    owner_restated_ = true;
    for (const QPointer<QWidget>& window : tool_windows_) {
      if (window != nullptr && window->isVisible()) RestateOwner(window, this);
    }
  }
  QMainWindow::changeEvent(event);
}

void MainForm::FinishClosing() {
  if (state_.Busy()) {
    // The procedure stops at its next yield; close once it has returned.
    QTimer::singleShot(10, this, &MainForm::FinishClosing);
    return;
  }
  close();
}

void MainForm::closeEvent(QCloseEvent* event) {
  host_.MarkClosing();
  if (state_.Busy()) {
    event->ignore();
    QTimer::singleShot(0, this, &MainForm::FinishClosing);
    return;
  }
  if (!closed_) {
    closed_ = true;
    for (const QPointer<QWidget>& window : tool_windows_) {
      if (window != nullptr) window->hide();
    }
    emit WindowClosed();
  }
  event->accept();
}

}  // namespace kelvora
