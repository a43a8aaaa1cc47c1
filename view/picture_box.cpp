/*
 * Turns shapes and texts into runs of whole pixels and writes them straight into 32-bit images,
 * which the paint event then copies to the screen. Shapes become a PixelMask or a plain rectangle,
 * Target() picks the persistent image or the overlay, and PixelTarget clips and writes the runs.
 * Every route to the images goes through FitImage() first, so a resized box is caught up with
 * lazily, at the next drawing, reading or painting. Runs may overlap within a mask, because both
 * draw modes give the same result when a pixel is painted twice in one colour.
 */
#include "view/picture_box.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kelvora {

namespace {

// Far beyond any box; keeps the rasterisers' loops short for wild input.
constexpr double kCoordinateLimit = 65536.0;

// The tests are negated so that NaN, which fails every comparison, ends up at the lower limit
// instead of reaching the cast. Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
int ToPixel(double value) {
  if (!(value > -kCoordinateLimit)) value = -kCoordinateLimit;
  if (!(value < kCoordinateLimit)) value = kCoordinateLimit;
  // Rounds half up, the same way at every place, so that a shape drawn at
  // another cell is the same shape moved.
  return static_cast<int>(std::floor(value + 0.5));
}

int ClampPixel(int value) {
  return std::clamp(value, -static_cast<int>(kCoordinateLimit), static_cast<int>(kCoordinateLimit));
}

// Builds the 0xffRRGGBB layout of Format_RGB32. The top byte is set in every value, so it also
// survives the AND of the mask pen.
std::uint32_t Pixel(Rgb colour) {
  return 0xff000000u | (static_cast<std::uint32_t>(colour.red) << 16) |
         (static_cast<std::uint32_t>(colour.green) << 8) | colour.blue;
}

}  // namespace

PixelMask LinePixels(double x1, double y1, double x2, double y2, int width) {
  const int w = std::max(width, 1);
  // The division truncates towards zero, so an even brush has its extra pixel to the right and
  // below: width 2 covers offsets 0..1, width 3 covers -1..1 and width 4 covers -1..2.
  const int lo = -(w - 1) / 2;
  const int hi = w / 2;
  int x = ToPixel(x1);
  int y = ToPixel(y1);
  const int ex = ToPixel(x2);
  const int ey = ToPixel(y2);
  PixelMask mask;
  auto brush_row = [&](int from_x, int to_x, int at_y) {
    for (int dy = lo; dy <= hi; ++dy) mask.Add(at_y + dy, from_x + lo, to_x + hi + 1);
  };
  if (x == ex && y == ey) {
    brush_row(x, x, y);
    return mask;
  }
  if (y == ey) {
    // Horizontal: the run from the start up to the pixel before the end.
    if (x < ex) {
      brush_row(x, ex - 1, y);
    } else {
      // Going left, the end is the smaller coordinate, so it is the one skipped: from 5 to 2 the
      // run is 3..5.
      brush_row(ex + 1, x, y);
    }
    return mask;
  }
  if (x == ex) {
    // As above with the axes swapped. The brush is then added once to the whole run, giving one
    // span per row instead of overlapping squares.
    const int from = y < ey ? y : ey + 1;
    const int to = y < ey ? ey - 1 : y;
    for (int yy = from + lo; yy <= to + hi; ++yy) mask.Add(yy, x + lo, x + hi + 1);
    return mask;
  }
  const int dx = std::abs(ex - x);
  const int sx = x < ex ? 1 : -1;
  const int dy = -std::abs(ey - y);
  const int sy = y < ey ? 1 : -1;
  // Bresenham's walk, with dy kept negative so that one error term serves both axes. From (0,0) to
  // (3,1) the error starts at 2 and the pixels are (0,0), (1,0) and (2,1); the loop stops on
  // reaching (3,1) without painting it.
  int error = dx + dy;
  while (x != ex || y != ey) {
    brush_row(x, x, y);
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += sx;
    }
    if (doubled <= dx) {
      error += dx;
      y += sy;
    }
  }
  return mask;
}

PixelMask DiscPixels(double centre_x, double centre_y, double radius) {
  PixelMask mask;
  // A centre that is NaN or too far out gives an empty mask, not the single pixel a tiny disc
  // gets.
  if (!(std::fabs(centre_x) < kCoordinateLimit && std::fabs(centre_y) < kCoordinateLimit)) {
    return mask;
  }
  const double r = std::clamp(radius, 0.0, kCoordinateLimit);
  // The small surplus keeps pixel centres lying exactly on the circle from being lost to rounding.
  const double r2 = r * r + 1e-9;
  for (int y = static_cast<int>(std::floor(centre_y - r));
       y <= static_cast<int>(std::ceil(centre_y + r)); ++y) {
    const double dy = y - centre_y;
    if (dy * dy > r2) continue;
    const double half = std::sqrt(std::max(r2 - dy * dy, 0.0));
    mask.Add(y, static_cast<int>(std::ceil(centre_x - half)),
             static_cast<int>(std::floor(centre_x + half)) + 1);
  }
  // A small disc can fall between pixel centres. With centre (4.5, 4.5) and radius 0.4 neither row
  // 4 nor row 5 is reached, so pixel (5, 5) stands in for it.
  if (mask.Spans.empty()) {
    const int x = ToPixel(centre_x);
    mask.Add(ToPixel(centre_y), x, x + 1);
  }
  return mask;
}

PixelMask RectanglePixels(int x1, int y1, int x2, int y2) {
  x1 = ClampPixel(x1);
  x2 = ClampPixel(x2);
  y1 = ClampPixel(y1);
  y2 = ClampPixel(y2);
  PixelMask mask;
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) mask.Add(y, left, right + 1);
  return mask;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // The paint event copies image pixels over the area it is given, so Qt need not erase the
  // background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetTextFont(font());
}

void PictureBox::ResolveFont() {
  // Points become pixels at the scale of the screen the box is on, once,
  // so that measuring and printing agree on every paint device.
  font_dpi_ = logicalDpiY();
  render_font_ = text_font_;
  // A font sized in pixels reports a point size of -1 and is used unchanged. Otherwise 8.25 points
  // at 96 dpi become 8.25 * 96 / 72 = 11 pixels.
  if (text_font_.pointSizeF() > 0) {
    render_font_.setPixelSize(
        std::max(1, static_cast<int>(std::lround(text_font_.pointSizeF() * font_dpi_ / 72.0))));
  }
  // Both caches hold results for the previous font and would give wrong shapes and widths if kept.
  text_masks_.clear();
  text_widths_.clear();
}

// Nothing is repainted here; the colour takes effect when an image is next filled, by a retained
// Clear() or a change of size.
void PictureBox::SetBackColour(Rgb colour) { back_colour_ = colour; }

void PictureBox::SetRetained(bool on) {
  retained_ = on;
  if (on && overlay_active_) {
    overlay_active_ = false;
    ScheduleRepaint();
  }
}

void PictureBox::SetTextFont(const QFont& font) {
  text_font_ = font;
  text_font_.setStyleStrategy(QFont::NoAntialias);
  ResolveFont();
}

// Content stays anchored at the top left, and newly gained area gets the background colour. The
// overlay is dropped on a change of size, so transient drawing has to be done again by the caller.
void PictureBox::FitImage() {
  const QSize wanted(std::max(width(), 0), std::max(height(), 0));
  if (persistent_.size() == wanted && !persistent_.isNull()) return;
  QImage image(wanted, QImage::Format_RGB32);
  image.fill(QColor(back_colour_.red, back_colour_.green, back_colour_.blue));
  if (!persistent_.isNull() && !image.isNull()) {
    QPainter painter(&image);
    painter.drawImage(0, 0, persistent_);
  }
  persistent_ = image;
  overlay_ = QImage();
  overlay_active_ = false;
}

// The first transient drawing starts from a copy of the persistent image, so the overlay is a
// complete picture and can be shown alone. Later drawings add to that same copy until it is
// dropped.
QImage& PictureBox::Target() {
  FitImage();
  if (retained_) return persistent_;
  if (!overlay_active_) {
    overlay_ = persistent_.copy();
    overlay_active_ = true;
  }
  return overlay_;
}

void PictureBox::Clear() {
  // The box may have moved to a screen of another scale.
  if (font_dpi_ != logicalDpiY()) ResolveFont();
  FitImage();
  // With retained drawing off the persistent image is left alone, and dropping the overlay below
  // brings it back into view.
  if (retained_) {
    persistent_.fill(QColor(back_colour_.red, back_colour_.green, back_colour_.blue));
  }
  overlay_active_ = false;
  overlay_ = QImage();
  text_x_ = 0;
  text_y_ = 0;
  ScheduleRepaint();
}

namespace {

// The pixels of an image, fetched once for a run of paints.
struct PixelTarget {
  // bits() detaches the image from any copies sharing its data, so those keep their old pixels.
  // The pointer holds only while the image is neither replaced nor resized, hence a fresh target
  // for each drawing call. A box without area has a null image, which leaves bits null.
  explicit PixelTarget(QImage& image)
      : bits(image.isNull() ? nullptr : image.bits()),
        stride(image.bytesPerLine()),
        width(image.width()),
        height(image.height()) {}

  void Paint(const PixelMask& mask, int x, int y, std::uint32_t value, bool mask_pen) const {
    if (bits == nullptr) return;
    for (const PixelMask::Span& span : mask.Spans) {
      const int row = span.Y + y;
      if (row < 0 || row >= height) continue;
      Run(row, span.X0 + x, span.X1 + x, value, mask_pen);
    }
  }
  void Run(int row, int from, int to, std::uint32_t value, bool mask_pen) const {
    from = std::max(from, 0);
    to = std::min(to, width);
    if (from >= to) return;
    // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
    auto* pixels = reinterpret_cast<std::uint32_t*>(bits + row * stride);
    if (mask_pen) {
      // On white the AND yields the pen colour itself, on black it stays black, and elsewhere it
      // can only darken.
      for (int i = from; i < to; ++i) pixels[i] &= value;
    } else {
      std::fill(pixels + from, pixels + to, value);
    }
  }

  uchar* bits;
  qsizetype stride;
  int width;
  int height;
};

}  // namespace

void PictureBox::PaintMask(const PixelMask& mask, int x, int y, Rgb colour) {
  PixelTarget(Target()).Paint(mask, x, y, Pixel(colour), draw_mode_ == DrawMode::MaskPen);
  ScheduleRepaint();
}

void PictureBox::PaintMaskAt(const PixelMask& mask, const std::vector<std::pair<int, int>>& origins,
                             Rgb colour) {
  // Choosing the image and fetching its pixels happen once here, however many origins follow.
  const PixelTarget target(Target());
  const std::uint32_t value = Pixel(colour);
  const bool mask_pen = draw_mode_ == DrawMode::MaskPen;
  for (const auto& [x, y] : origins) target.Paint(mask, x, y, value, mask_pen);
  ScheduleRepaint();
}

void PictureBox::PaintRectangle(int x0, int y0, int x1, int y1, Rgb colour) {
  const PixelTarget target(Target());
  if (target.bits == nullptr) return;
  const std::uint32_t value = Pixel(colour);
  const bool mask_pen = draw_mode_ == DrawMode::MaskPen;
  for (int row = std::max(y0, 0); row <= std::min(y1, target.height - 1); ++row) {
    // Only rows are clipped in this loop; Run() clips the columns and takes an exclusive end,
    // hence the + 1.
    target.Run(row, x0, x1 + 1, value, mask_pen);
  }
  ScheduleRepaint();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, Rgb colour) {
  const int ax = ToPixel(x1);
  const int ay = ToPixel(y1);
  const int bx = ToPixel(x2);
  const int by = ToPixel(y2);
  // True when exactly one coordinate matches. A single point, where both match, goes through
  // LinePixels along with the slanted lines.
  if ((ax == bx) != (ay == by)) {
    // Separators and ruler lines: the same pixels as LinePixels, as one block.
    const int lo = -(pen_width_ - 1) / 2;
    const int hi = pen_width_ / 2;
    if (ay == by) {
      const int from = ax < bx ? ax : bx + 1;
      const int to = ax < bx ? bx - 1 : ax;
      PaintRectangle(from + lo, ay + lo, to + hi, ay + hi, colour);
    } else {
      const int from = ay < by ? ay : by + 1;
      const int to = ay < by ? by - 1 : ay;
      PaintRectangle(ax + lo, from + lo, ax + hi, to + hi, colour);
    }
    return;
  }
  PaintMask(LinePixels(x1, y1, x2, y2, pen_width_), 0, 0, colour);
}

void PictureBox::FilledRectangle(int x1, int y1, int x2, int y2, Rgb colour) {
  // Only the part inside the box matters; the rest is clipped anyway.
  FitImage();
  const int limit_x = std::max(persistent_.width(), 1);
  const int limit_y = std::max(persistent_.height(), 1);
  // The bounds lie one pixel outside the box on each side, so a rectangle wholly outside stays
  // outside. In a box 100 wide, columns 150..200 become 100..100 and paint nothing, where a limit
  // of 99 would colour the last column.
  auto clip = [](int value, int limit) { return std::clamp(value, -1, limit); };
  x1 = clip(x1, limit_x);
  x2 = clip(x2, limit_x);
  y1 = clip(y1, limit_y);
  y2 = clip(y2, limit_y);
  PaintRectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
}

void PictureBox::FilledCircle(double centre_x, double centre_y, double radius, Rgb colour) {
  const PixelMask disc = DiscPixels(centre_x, centre_y, radius);
  PaintMask(disc, 0, 0, fill_colour_);
  // The outline is painted over the fill, so under the mask pen its pixels end up as the AND of
  // both colours.
  if (colour == fill_colour_) return;
  // The outline: the end pixels of every run, and the top and bottom runs.
  PixelMask outline;
  for (std::size_t i = 0; i < disc.Spans.size(); ++i) {
    const PixelMask::Span& span = disc.Spans[i];
    // DiscPixels adds its runs from top to bottom, which makes the first and last spans the top
    // and bottom rows.
    if (i == 0 || i + 1 == disc.Spans.size()) {
      outline.Spans.push_back(span);
    } else {
      outline.Add(span.Y, span.X0, span.X0 + 1);
      outline.Add(span.Y, span.X1 - 1, span.X1);
    }
  }
  PaintMask(outline, 0, 0, colour);
}

void PictureBox::SetPixel(int x, int y, Rgb colour) {
  PixelMask point;
  point.Add(y, x, x + 1);
  PaintMask(point, 0, 0, colour);
}

// Rasterises a text once per font and keeps its pixels as runs. The reference points into the
// cache and holds only until the cache is next changed, so it should be used at once.
const PixelMask& PictureBox::TextMask(std::string_view text) {
  const QString key = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  auto found = text_masks_.constFind(key);
  if (found != text_masks_.constEnd()) return *found;
  if (text_masks_.size() > 4096) text_masks_.clear();
  const QFontMetrics metrics(render_font_);
  // Glyphs may reach past their advance width. The margin catches such pixels and is subtracted
  // again below, so x = 0 remains the text position and a run may start left of it.
  constexpr int kPad = 4;
  QImage glyphs(metrics.horizontalAdvance(key) + 2 * kPad, metrics.height(),
                QImage::Format_ARGB32_Premultiplied);
  PixelMask mask;
  if (!glyphs.isNull()) {
    glyphs.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image's pixels are read.
      QPainter painter(&glyphs);
      painter.setRenderHint(QPainter::TextAntialiasing, false);
      painter.setFont(render_font_);
      painter.setPen(Qt::black);
      painter.drawText(kPad, metrics.ascent(), key);
    }
    for (int y = 0; y < glyphs.height(); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(glyphs.constScanLine(y));
      int x = 0;
      while (x < glyphs.width()) {
        // Coverage of at least half counts as a set pixel, which leaves runs without intermediate
        // shades.
        if (qAlpha(row[x]) < 128) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < glyphs.width() && qAlpha(row[x]) >= 128) ++x;
        mask.Add(y, start - kPad, x - kPad);
      }
    }
  }
  return *text_masks_.insert(key, std::move(mask));
}

void PictureBox::Print(std::string_view text, bool line_break) {
  FitImage();
  if (!text.empty()) {
    const PixelMask& mask = TextMask(text);
    const DrawMode mode = draw_mode_;
    // Text takes its colour whatever the draw mode.
    draw_mode_ = DrawMode::CopyPen;
    PaintMask(mask, text_x_, text_y_, text_colour_);
    draw_mode_ = mode;
  }
  if (line_break) {
    text_x_ = 0;
    text_y_ += TextHeight();
  } else {
    // Without a line break the next text continues right after this one, on the same line.
    text_x_ += TextWidth(text);
  }
}

int PictureBox::TextWidth(std::string_view text) {
  FitImage();
  const QString key = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  auto found = text_widths_.constFind(key);
  if (found != text_widths_.constEnd()) return *found;
  if (text_widths_.size() > 16384) text_widths_.clear();
  const int pixels = QFontMetrics(render_font_).horizontalAdvance(key);
  text_widths_.insert(key, pixels);
  return pixels;
}

int PictureBox::TextHeight() const { return QFontMetrics(render_font_).height(); }

void PictureBox::SetTipText(const QString& text) {
  if (text == tip_text_) return;
  tip_text_ = text;
  setToolTip(text);
}

// Transient drawing in the overlay is not saved.
bool PictureBox::SaveBitmap(const QString& path) {
  FitImage();
  return persistent_.save(path, "BMP");
}

QByteArray PictureBox::BitmapBytes() {
  FitImage();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !persistent_.save(&buffer, "BMP")) return {};
  return bytes;
}

const QImage& PictureBox::PersistentImage() {
  FitImage();
  return persistent_;
}

const QImage& PictureBox::ShownImage() {
  FitImage();
  return overlay_active_ ? overlay_ : persistent_;
}

// Many drawing calls in a row cause one update; the flag is cleared when the paint event arrives.
void PictureBox::ScheduleRepaint() {
  if (repaint_pending_) return;
  repaint_pending_ = true;
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  repaint_pending_ = false;
  FitImage();
  QPainter painter(this);
  // Source and target rectangles are the same, so only the exposed part is copied, without
  // scaling.
  painter.drawImage(event->rect(), ShownImage(), event->rect());
}

}  // namespace kelvora
