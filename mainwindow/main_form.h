#pragma once

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/graph_state.h"
#include "core/undo_history.h"
#include "mainwindow/gui_host.h"
#include "view/key_preview.h"
#include "view/matrix_status_bar.h"
#include "view/picture_box.h"
#include "view/rendering.h"
#include "view/workbench.h"

class QKeyEvent;
class QMouseEvent;

namespace kelvora {

// The cell size the view starts with until the Toolbox slider provides it.
inline constexpr int kDefaultCellSize = 12;

// The tool windows that the main window owns, in the order they are shown.
enum class ToolWindow : int { Toolbox = 0, Sequence = 1, Properties = 2, Permutation = 3 };

// The start-up window: the matrix view with its rulers and scroll bars,
// the status and progress bars and the menu bar. Closing it ends the
// program.
class MainForm : public QMainWindow, public Workbench {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);
  ~MainForm() override;

  // What the tool windows use.
  GraphState& State() override { return state_; }
  Host& ProcedureHost() override { return host_; }
  void RedrawMatrix() override;
  void DrawCellMarkers() override;
  void UpdateViewExtent() override;
  void SetStatusWorking() override;
  void SetStatusReady() override;
  void HandleShortcutKey(int key, int modifiers) override;
  void BeginStep() override { ++open_steps_; }
  void RecordStep(const std::string& name, const ViewPlace& before) override;

  // Start-up, before the window is first shown: the first cell size, the
  // tool windows shown in order, the 50-vertex matrix, the cursor at (1, 1).
  void Load();
  // The first cell size, as the Toolbox slider gives it (call before Load).
  void SetFirstCellSize(int cell_size);
  // The start-up step that sizes the first matrix: the Toolbox puts "50"
  // into its size box, whose handling sizes the matrix and redraws. Until
  // one is set, the start-up sizes the 50-vertex matrix itself.
  void SetMatrixStarter(std::function<void()> starter) { matrix_starter_ = std::move(starter); }
  // Makes `window` a tool window owned by this one, shown by Load and by
  // its View menu item; its close box only hides it.
  void RegisterToolWindow(ToolWindow kind, QWidget* window);
  QWidget* RegisteredToolWindow(ToolWindow kind) const;
  // Shows or hides a tool window and sets the mark of its View item. A
  // window shown again returns where it was, or where docking last put it.
  void SetToolWindowShown(ToolWindow kind, bool shown);
  // Shows a hidden tool window (and the main window, when minimised), then
  // gives it the focus.
  void FocusToolWindow(ToolWindow kind);
  // Restores the main window when minimised, then gives it the focus.
  void FocusMainWindow();
  // Minimises the main window when maximised, maximises it otherwise.
  void ToggleMaximised();
  // Places the tool windows along the main window's edges, inside the
  // screen's available area and below the menu bar (hidden ones too).
  void DockToolWindows();
  // Where the keys of every window go once the shortcut table exists: the
  // key code and modifier flags of the toolkit.
  void SetShortcutKeyHandler(std::function<void(int key, int modifiers)> handler) {
    shortcut_key_handler_ = std::move(handler);
  }
  // Ctrl + wheel: moves the cell size by whole steps (the Toolbox slider).
  void SetCellSizeStepper(std::function<void(int steps)> stepper) {
    cell_size_stepper_ = std::move(stepper);
  }
  // The wheel over the view or its rulers: rows, Shift + wheel columns, by
  // the system's lines per notch; Ctrl + wheel the cell size, a step a notch.
  void WheelTurned(QPoint angle_delta, Qt::KeyboardModifiers modifiers);
  // Edit > Copy: the view as an image and the selection's codes as text.
  void CopyToClipboard();
  // Where the properties panel receives its value labels.
  void SetPropertyLabelSink(GuiHost::PropertyLabelSink sink) {
    host_.SetPropertyLabelSink(std::move(sink));
  }

  // The open or save dialog: `mode` "Open" or "Save" (any other mode shows
  // nothing), `folder` one of the program's folders ("Mdf", "Sol", ...),
  // `filter` written as description|pattern. The chosen full path, with the
  // filter's extension added to a name without it (an open dialog keeps a
  // name that exists as typed), or the empty text when the user cancels. A
  // save dialog asks before a file is replaced; No is a cancel.
  QString ShowFileDialog(const QString& mode, const QString& title, const QString& folder,
                         const QString& filter);
  // Answers the file dialog in place of the user (tests); gets the mode,
  // the title, the full initial folder and the filter in Qt's form.
  using FileDialogAnswerer = std::function<QString(const QString& mode, const QString& title,
                                                   const QString& folder, const QString& filter)>;
  void SetFileDialogAnswerer(FileDialogAnswerer answerer) {
    file_dialog_answerer_ = std::move(answerer);
  }
  // The bitmap export of the square view under `path` (empty: only the
  // restoring of the view box).
  void ExportBitmap(const QString& path);
  // Imports a graph of a graph6/sparse6 file; with several in it, asks
  // which one.
  void ImportGraph(const std::string& path);

  // The resize layout of the controls.
  void LayoutControls();

  // The controls, for the tool windows and tests.
  GuiHost& Gui() { return host_; }
  PictureBox& Pbx() { return *pbx_; }
  PictureBox& Pbx2() { return *pbx2_; }
  PictureBox& Pbx3() { return *pbx3_; }
  QScrollBar& Hsb() { return *hsb_; }
  QScrollBar& Vsb() { return *vsb_; }
  MatrixStatusBar& Stb() { return *stb_; }
  QProgressBar& Pgb() { return *pgb_; }
  QWidget& ClientArea() { return *client_; }
  const MatrixSurfaces& Surfaces() const { return surfaces_; }
  // Menu items by their index (1-based; separators included); null when
  // there is no such item.
  QAction* FileMenu(int index) const;
  QAction* EditMenu(int index) const;
  QAction* ToolsMenu(int index) const;
  QAction* ViewMenu(int index) const;
  QAction* AboutCommand() const { return about_; }
  // Edit > Undo and Redo, above Copy.
  QAction* UndoCommand() const { return undo_; }
  QAction* RedoCommand() const { return redo_; }
  UndoHistory& History() { return history_; }
  // Takes back the newest step (Redo: does again the newest undone one),
  // then shows the restored matrix where the user was.
  void UndoClick();
  void RedoClick();
  // The menu bar's entries 1 to 5: File, Edit, Tools, View, About.
  QAction* MainMenu(int index) const;

  // The mouse on the view, with pixel positions in the view.
  void PbxMouseMove(double x, double y, Qt::MouseButtons buttons);
  void PbxMousePress(double x, double y, Qt::MouseButton button);
  void PbxMouseRelease(Qt::MouseButton button);
  void PbxDoubleClick(double x, double y);

 signals:
  // The window has closed: the program ends.
  void WindowClosed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The dialog, where a save writes the files `written` names for the
  // chosen path (nothing: the path itself).
  QString ChooseFile(const QString& mode, const QString& title, const QString& folder,
                     const QString& filter,
                     const std::function<QStringList(const QString&)>& written);
  void BuildControls();
  // The view, its rulers and scroll bars sized to the window.
  void PlaceViewControls();
  // The progress bar over the right part of the status bar.
  void PlaceProgressBar();
  void BuildMenus();
  void FileMenuClick(int index);
  void EditMenuClick(int index);
  void ViewMenuClick(int index);
  void ShowAbout();
  void ShowRestored(const Status& status);
  void UpdateUndoCommands();
  void ScrollChanged();
  void FinishClosing();
  int TwipsX(double twips) const;
  int TwipsY(double twips) const;
  void UpdateMouseCell(double x, double y);
  // A refused or failed file operation as a message box.
  void Report(const Status& status);

  GraphState state_;
  GuiHost host_;
  QWidget* client_ = nullptr;
  PictureBox* pbx_ = nullptr;
  PictureBox* pbx2_ = nullptr;
  PictureBox* pbx3_ = nullptr;
  QScrollBar* hsb_ = nullptr;
  QScrollBar* vsb_ = nullptr;
  MatrixStatusBar* stb_ = nullptr;
  QProgressBar* pgb_ = nullptr;
  MatrixSurfaces surfaces_;
  std::array<QAction*, 13> file_menu_{};
  std::array<QAction*, 3> edit_menu_{};
  std::array<QAction*, 4> tools_menu_{};
  std::array<QAction*, 7> view_menu_{};
  QAction* about_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  UndoHistory history_;
  int open_steps_ = 0;  // commands begun and not yet returned
  std::array<QPointer<QWidget>, 4> tool_windows_{};
  // Where each tool window shows next: where it was hidden or docked.
  std::array<std::optional<QPoint>, 4> places_{};
  bool owner_restated_ = false;
  FileDialogAnswerer file_dialog_answerer_;
  std::function<void()> matrix_starter_;
  std::function<void(int, int)> shortcut_key_handler_;
  std::function<void(int)> cell_size_stepper_;
  int wheel_delta_ = 0;  // the part of a notch not acted on yet
  int first_cell_size_ = kDefaultCellSize;
  bool closed_ = false;
  KeyPreview* key_preview_ = nullptr;
};

}  // namespace kelvora
