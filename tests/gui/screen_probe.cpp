// Looks for the drawn diagonal of the matrix view on the screen: a chain of
// equal black squares, each one cell down and right of the last. Grabs the
// whole screen until it finds one or the time is up.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>

namespace {

bool Black(const QImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
         (image.pixel(x, y) & 0xffffffu) == 0;
}

// The side of the black square whose top-left pixel is (x, y), or 0.
int SquareAt(const QImage& image, int x, int y) {
  if (!Black(image, x, y) || Black(image, x - 1, y) || Black(image, x, y - 1)) return 0;
  int side = 0;
  while (Black(image, x + side, y)) ++side;
  int height = 0;
  while (Black(image, x, y + height)) ++height;
  if (side != height || side < 1) return 0;
  for (int dy = 0; dy < side; ++dy) {
    for (int dx = 0; dx < side; ++dx) {
      if (!Black(image, x + dx, y + dy)) return 0;
    }
  }
  // Nothing black just right of or below the square.
  for (int k = 0; k < side; ++k) {
    if (Black(image, x + side, y + k) || Black(image, x + k, y + side)) return 0;
  }
  return side;
}

// The longest chain of squares along a diagonal.
int LongestDiagonal(const QImage& image) {
  int best = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int side = SquareAt(image, x, y);
      if (side == 0) continue;
      int chain = 1;
      for (int pitch = side + 1; pitch <= side + 3 && chain == 1; ++pitch) {
        int length = 1;
        while (SquareAt(image, x + length * pitch, y + length * pitch) == side) ++length;
        chain = length;
      }
      best = std::max(best, chain);
    }
  }
  return best;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  const int wanted = argc > 1 ? std::atoi(argv[1]) : 10;
  const char* save = argc > 2 ? argv[2] : nullptr;
  QElapsedTimer clock;
  clock.start();
  int found = 0;
  QImage image;
  while (clock.elapsed() < 30000) {  // polls until the view is drawn
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
      image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
      found = LongestDiagonal(image);
      if (found >= wanted) break;
    }
    QThread::msleep(250);
  }
  if (save != nullptr && !image.isNull()) image.save(QString::fromLocal8Bit(save));
  std::printf("longest diagonal of black boxes: %d (wanted %d)\n", found, wanted);
  return found >= wanted ? 0 : 1;
}
