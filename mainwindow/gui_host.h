#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/graph_state.h"
#include "core/host.h"
#include "view/rendering.h"

namespace kelvora {

// The message box text of a core message: its lines joined by carriage
// returns become lines of the box.
QString MessageBoxText(const std::string& text);
// The caption of a message box; the program's title when none is named.
QString MessageBoxCaption(const std::string& caption);

// The width a message box needs for its caption in the title bar.
int CaptionRoom(const QString& caption);

// The host of the workbench: procedures yield to the Qt event loop, report
// on the progress bar and in message boxes, and draw into the view.
class GuiHost : public Host {
 public:
  // Answers a message box in place of the user (tests); gets the text and
  // caption as the box would show them.
  using MessageAnswerer = std::function<MessageAnswer(const QString& text, const QString& caption,
                                                      MessageIcon, MessageButtons)>;
  // Answers an input box in place of the user; nothing means Cancel.
  using InputAnswerer =
      std::function<std::optional<std::string>(const QString& prompt, const QString& title)>;
  using PropertyLabelSink = std::function<void(int index, const std::string& text)>;
  // Milliseconds on a steady clock.
  using Clock = std::function<qint64()>;

  explicit GuiHost(GraphState& state);

  void SetDialogParent(QWidget* parent) { dialog_parent_ = parent; }
  void SetSurfaces(const MatrixSurfaces& surfaces) { surfaces_ = surfaces; }
  void SetProgressBar(QProgressBar* bar) { progress_bar_ = bar; }
  void SetViewExtentUpdater(std::function<void()> updater) {
    view_extent_updater_ = std::move(updater);
  }
  // What a full redraw asked for by a procedure runs.
  void SetRedrawer(std::function<void()> redrawer) { redrawer_ = std::move(redrawer); }
  // The painting of the selection asked for by a procedure.
  void SetSelectionPainter(std::function<void()> painter) {
    selection_painter_ = std::move(painter);
  }
  // Where the Toolbox caption goes.
  void SetToolboxCaptionSink(std::function<void(const std::string&)> sink) {
    toolbox_caption_sink_ = std::move(sink);
  }
  // Where the permutation grid's texts go.
  using GridTextSink = std::function<void(int row, int col, const std::string& text)>;
  void SetPermutationGridSink(GridTextSink sink) { grid_text_sink_ = std::move(sink); }
  void SetMessageAnswerer(MessageAnswerer answerer) { message_answerer_ = std::move(answerer); }
  void SetInputAnswerer(InputAnswerer answerer) { input_answerer_ = std::move(answerer); }
  // The clock that spaces the yields (tests step one by hand).
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // The properties panel; the labels written so far are replayed to it.
  void SetPropertyLabelSink(PropertyLabelSink sink);
  const std::map<int, std::string>& PropertyLabels() const { return property_labels_; }

  // From now on every yield answers false: running procedures stop.
  void MarkClosing() { closing_ = true; }
  bool Closing() const { return closing_; }

  // Handles pending events, at most once every few milliseconds so that
  // tight loops are not slowed down by it.
  bool Yield() override;
  void SetProgressMaximum(int maximum) override;
  void SetProgressValue(int value) override;
  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons buttons) override;
  // A box without a modal loop of its own: the refused command returns at
  // once and a procedure that yields goes on. One box shows the latest
  // refusal; the tests' answerer sees it like any message.
  void ShowRefusal(const std::string& text) override;
  QWidget* RefusalBox() const { return refusal_box_; }
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title) override;
  void DrawMarker(int view_row, int view_col, MarkerShape shape, Rgb colour) override;
  void SetCopyDrawing(bool on) override;
  void ClearPicture() override;
  void SetPixel(int x, int y, Rgb colour) override;
  void SetPropertyLabel(int index, const std::string& text) override;
  void UpdateViewExtent() override;
  void RedrawMatrix() override;
  void DrawSelection() override;
  // A fill may change the caption thousands of times a second: the window
  // gets the latest text whenever events run and before the view is drawn.
  void SetToolboxCaption(const std::string& text) override;
  void SetPermutationGridText(int row, int col, const std::string& text) override;

 private:
  void ShowToolboxCaption();

  GraphState& state_;
  QPointer<QWidget> dialog_parent_;
  MatrixSurfaces surfaces_;
  QPointer<QProgressBar> progress_bar_;
  std::function<void()> view_extent_updater_;
  std::function<void()> redrawer_;
  std::function<void()> selection_painter_;
  std::function<void(const std::string&)> toolbox_caption_sink_;
  std::optional<std::string> pending_caption_;
  GridTextSink grid_text_sink_;
  MessageAnswerer message_answerer_;
  InputAnswerer input_answerer_;
  PropertyLabelSink property_label_sink_;
  QPointer<QWidget> refusal_box_;
  std::map<int, std::string> property_labels_;
  QElapsedTimer steady_;
  Clock clock_;
  std::optional<qint64> last_events_;  // when events were last handled
  qint64 last_read_ = -1;              // the clock's last reading
  int same_reads_ = 0;                 // readings in a row that gave it
  int unread_yields_ = 0;              // yields still to go without a reading
  bool closing_ = false;
};

}  // namespace kelvora
