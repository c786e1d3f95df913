#pragma once
// Curve tables, styles and plots for the plot tests: curves over rear-wheel travel as the bike model makes
// them, and a place in the build folder for the pictures the tests draw.

#include <QDir>
#include <QImage>
#include <QString>
#include <functional>

#include "drawing/graph_style.h"
#include "foundation/real_collection.h"

namespace graphtest {

// Curve colours as the window gives them (red in the low byte).
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;

// A curve's style with its values shown on both axes.
inline TGraphStyle Style(TColor c = kBlue) {
  return TGraphStyle::Create(c, 2, psSolid, true, true);
}

// f at x0, x0 + dx, ... up to x1.
inline TRealCollection Curve(const std::function<double(double)>& f, double x0 = 0, double x1 = 150,
                             double dx = 1) {
  TRealCollection c(100);
  for (double x = x0; x <= x1 + 1e-9; x += dx) c.Add(x, f(x));
  return c;
}

// An opaque picture of the plot's size.
inline QImage Picture(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);  // the plot paints every pixel
  return image;
}

// Writes the picture below the test's working folder for a person to look at.
inline void Keep(const QImage& image, const QString& name) {
  QDir().mkpath(QStringLiteral("test-pictures"));
  image.save(QStringLiteral("test-pictures/") + name + QStringLiteral(".png"));
}

}  // namespace graphtest
