#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvora {

enum class MessageIcon : std::uint8_t { None, Critical };
enum class MessageButtons : std::uint8_t { Ok, YesNo };
enum class MessageAnswer : std::uint8_t { Ok, Yes, No };
enum class MarkerShape : std::uint8_t { Box, Circle, Point, Cross };

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What a procedure of the core needs from whoever runs it: the workbench
// implements it with windows, the command-line tool with a terminal, and
// tests with recorders. Every member has a do-nothing default, so a host
// overrides only what it shows.
class Host {
 public:
  virtual ~Host() = default;

  // Lets pending events run. False when the program is closing: the
  // procedure then stops at once, leaving the matrix consistent.
  virtual bool Yield() { return true; }

  virtual void SetProgressMaximum(int /*maximum*/) {}
  virtual void SetProgressValue(int /*value*/) {}

  // `text` may hold several lines joined by a carriage return.
  virtual MessageAnswer ShowMessage(const std::string& /*text*/, const std::string& /*caption*/,
                                    MessageIcon /*icon*/, MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
  }

  // Tells the user about something a finished procedure could not do (the
  // edits a fill had to leave out). The workbench shows a message box, the
  // command-line tool writes one line on standard error.
  virtual void ShowNotice(const std::string& text) {
    ShowMessage(text, "", MessageIcon::None, MessageButtons::Ok);
  }

  // Tells the user why a command was refused (another procedure is
  // running, say). Nothing waits for an answer: a procedure that yields goes
  // on while the notice is on screen.
  virtual void ShowRefusal(const std::string& text) {
    ShowMessage(text, "", MessageIcon::None, MessageButtons::Ok);
  }

  // Asks for a line of text; nothing when the user cancels.
  virtual std::optional<std::string> InputBox(const std::string& /*prompt*/,
                                              const std::string& /*title*/) {
    return std::nullopt;
  }

  // One marker at a view position (1-based, relative to the scroll origin).
  virtual void DrawMarker(int /*view_row*/, int /*view_col*/, MarkerShape /*shape*/,
                          Rgb /*colour*/) {}

  // Whether markers are drawn in plain copy mode (a drawn pixel takes the
  // colour) instead of the picture's usual mask pen.
  virtual void SetCopyDrawing(bool /*on*/) {}

  // The matrix picture as a plain pixel canvas: cleared to its background,
  // then single pixels (x, y from the top-left corner).
  virtual void ClearPicture() {}
  virtual void SetPixel(int /*x*/, int /*y*/, Rgb /*colour*/) {}

  // The value labels of the graph properties panel, by their index.
  virtual void SetPropertyLabel(int /*index*/, const std::string& /*text*/) {}

  // The matrix changed size: recompute the scroll ranges and visible cells.
  virtual void UpdateViewExtent() {}

  // A full redraw of the matrix view, for the procedures that end with one.
  virtual void RedrawMatrix() {}
  // The selection painted over what is drawn.
  virtual void DrawSelection() {}

  // The caption of the Toolbox window, which the block fills use to show
  // the column they are weighing.
  virtual void SetToolboxCaption(const std::string& /*text*/) {}

  // The text of cell (row, col) of the permutation grid, 0-based with the
  // header row and column at 0.
  virtual void SetPermutationGridText(int /*row*/, int /*col*/, const std::string& /*text*/) {}
};

}  // namespace kelvora
