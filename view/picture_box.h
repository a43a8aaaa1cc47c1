#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>
#include <string_view>
#include <utility>
#include <vector>

#include "core/host.h"

namespace kelvora {

// A set of pixels as horizontal runs, relative to an origin.
struct PixelMask {
  struct Span {
    int Y = 0;
    int X0 = 0;  // first pixel
    int X1 = 0;  // one past the last pixel
  };
  std::vector<Span> Spans;

  void Add(int y, int x0, int x1) {
    if (x1 > x0) Spans.push_back({y, x0, x1});
  }
};

// The pixels of a line `width` pixels wide from (x1, y1) to (x2, y2):
// every pixel of the thin line, start point included and end point left
// out, covered by a square brush of the width centred on it. A line whose
// end rounds onto its start is its start point.
PixelMask LinePixels(double x1, double y1, double x2, double y2, int width);
// The pixels whose centres lie within `radius` of the centre; at least the
// pixel nearest the centre.
PixelMask DiscPixels(double centre_x, double centre_y, double radius);
// Every pixel between two corners, both included.
PixelMask RectanglePixels(int x1, int y1, int x2, int y2);

enum class DrawMode {
  MaskPen,  // a drawn pixel becomes the pen colour AND the pixel there
  CopyPen,  // a drawn pixel takes the pen colour
};

// A drawing surface in pixels with a persistent image. While retained
// drawing is off, drawing goes to a transient overlay above the persistent
// image; clearing then removes the overlay only. Nothing is anti-aliased.
class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  void SetBackColour(Rgb colour);
  Rgb BackColour() const { return back_colour_; }
  void SetTextColour(Rgb colour) { text_colour_ = colour; }
  Rgb TextColour() const { return text_colour_; }
  // Switching retained drawing on drops the overlay.
  void SetRetained(bool on);
  bool Retained() const { return retained_; }
  void SetDrawMode(DrawMode mode) { draw_mode_ = mode; }
  DrawMode Mode() const { return draw_mode_; }
  void SetPenWidth(int width) { pen_width_ = width < 1 ? 1 : width; }
  int PenWidth() const { return pen_width_; }
  void SetFillColour(Rgb colour) { fill_colour_ = colour; }
  Rgb FillColour() const { return fill_colour_; }
  // Font of the printed texts; measured texts use the same font.
  void SetTextFont(const QFont& font);

  // With retained drawing on: the persistent image filled with the
  // background colour. Off: the overlay removed. The text position
  // returns to (0, 0) either way.
  void Clear();
  void Line(double x1, double y1, double x2, double y2, Rgb colour);
  void FilledRectangle(int x1, int y1, int x2, int y2, Rgb colour);
  // Filled with the fill colour; the outline pixels in `colour`.
  void FilledCircle(double centre_x, double centre_y, double radius, Rgb colour);
  void SetPixel(int x, int y, Rgb colour);
  // Paints `mask` moved by (x, y) in one colour under the draw mode.
  void PaintMask(const PixelMask& mask, int x, int y, Rgb colour);
  // Paints `mask` at each of `origins` (x, y pairs): many markers at once.
  void PaintMaskAt(const PixelMask& mask, const std::vector<std::pair<int, int>>& origins,
                   Rgb colour);

  void SetTextPosition(int x, int y) {
    text_x_ = x;
    text_y_ = y;
  }
  int TextX() const { return text_x_; }
  int TextY() const { return text_y_; }
  // Prints `text` with its top-left corner at the text position in the
  // text colour; a line break then moves the position to the start of the
  // next line (x = 0).
  void Print(std::string_view text, bool line_break = true);
  int TextWidth(std::string_view text);
  int TextHeight() const;

  void SetTipText(const QString& text);
  const QString& TipText() const { return tip_text_; }

  // Writes the persistent image as a BMP file.
  bool SaveBitmap(const QString& path);
  // The persistent image in the BMP format; empty when it cannot be made.
  QByteArray BitmapBytes();

  // The persistent image, and what the window shows (overlay included).
  const QImage& PersistentImage();
  const QImage& ShownImage();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Keeps the images at the size of the box, content kept where it fits.
  void FitImage();
  QImage& Target();
  const PixelMask& TextMask(std::string_view text);
  void ResolveFont();
  void ScheduleRepaint();
  // Paints the pixels x0..x1, y0..y1 (both included, clipped).
  void PaintRectangle(int x0, int y0, int x1, int y1, Rgb colour);

  QImage persistent_;
  QImage overlay_;
  bool overlay_active_ = false;
  bool repaint_pending_ = false;
  bool retained_ = true;
  DrawMode draw_mode_ = DrawMode::CopyPen;
  int pen_width_ = 1;
  Rgb back_colour_{255, 255, 255};
  Rgb text_colour_{0, 0, 0};
  Rgb fill_colour_{0, 0, 0};
  int text_x_ = 0;
  int text_y_ = 0;
  QFont text_font_;
  QFont render_font_;
  int font_dpi_ = 0;
  QString tip_text_;
  QHash<QString, PixelMask> text_masks_;
  QHash<QString, int> text_widths_;
};

}  // namespace kelvora
