#pragma once

#include <QImage>
#include <QtTest>

#include "core/host.h"

namespace kelvora {

inline constexpr Rgb kWhite{255, 255, 255};

// The colour of one pixel of an image.
inline Rgb At(const QImage& image, int x, int y) {
  const QRgb pixel = image.pixel(x, y);
  return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
          static_cast<std::uint8_t>(qBlue(pixel))};
}

// What the mask pen leaves where two colours meet.
inline Rgb And(Rgb a, Rgb b) {
  return {static_cast<std::uint8_t>(a.red & b.red), static_cast<std::uint8_t>(a.green & b.green),
          static_cast<std::uint8_t>(a.blue & b.blue)};
}

// Shows colours in failed comparisons.
inline char* toString(const Rgb& colour) {
  return QTest::toString(
      QStringLiteral("(%1, %2, %3)").arg(colour.red).arg(colour.green).arg(colour.blue));
}

}  // namespace kelvora
