// The larger pictures of the icon archive: program icon, splash picture, brand logos and the
// wizard's side picture of a bike, all in the glyphs' colours.

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/icons_maker/icon_set.h"

namespace {

using namespace icon_colors;

// Image memory starts out undefined, so the fill is needed even for a transparent picture. The
// premultiplied format suits QPainter's blending; pictures that go on as another format are
// converted at their end.
QImage Blank(int w, int h, const QColor& fill = Qt::transparent) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

// A full-suspension bike seen from the right, in a box of 100 x 60 units.
void DrawBikeSide(QPainter& p, const QRectF& box, const QColor& frame) {
  // Keeps the caller's transform, pen and brush, which the restore at the end brings back.
  p.save();
  p.translate(box.topLeft());
  // Pen widths scale along with the points. The box must keep the ratio 5:3 or the wheels become
  // ellipses: 300 x 180 gives a factor of 3 both ways.
  p.scale(box.width() / 100.0, box.height() / 60.0);
  // Units with y running down. The wheels reach y = 42 + 16 + 1.75 (half the pen) = 59.75, just
  // inside the 60 of the box.
  const QPointF rw(20, 42), fw(80, 42), bb(45, 44), seat(40, 16), head(68, 17), pivot(44, 34), link(42, 26);
  for (const QPointF& c : {rw, fw}) {
    p.setPen(QPen(kInk, 3.5));
    // Without this the wheels would be filled with the caller's brush, such as the gradient
    // ProgramIcon has set.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 16, 16);
    p.setPen(QPen(kGrey, 0.6));
    for (int i = 0; i < 16; ++i) {
      // Steps of 22.5 degrees, so 16 spokes make the full turn. At length 15 they run into the
      // rim, whose inner edge is at 14.25, and leave no gap.
      const double a = i * std::numbers::pi / 8;
      p.drawLine(c, c + 15 * QPointF(std::cos(a), std::sin(a)));
    }
  }
  p.setPen(QPen(frame, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({bb, seat}));
  p.drawPolyline(QPolygonF({bb, head, QPointF(seat.x() + 2, seat.y() + 3)}));
  p.drawLine(head, QPointF(head.x() + 2, head.y() - 6));
  p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(head, fw);
  // Rear triangle on its pivot, the shock from the link to the frame.
  p.setPen(QPen(frame.darker(125), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({pivot, rw, link}));
  p.setPen(QPen(kRed, 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(link, QPointF(54, 30));
  p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(seat.x() - 5, seat.y() - 3), QPointF(seat.x() + 6, seat.y() - 3));
  p.drawLine(QPointF(head.x(), head.y() - 6), QPointF(head.x() + 7, head.y() - 7));
  p.setBrush(kOrange);
  p.setPen(QPen(kInk, 1));
  // Drawn last so that the joints cover the ends of the tubes and the shock.
  for (const QPointF& c : {bb, pivot, link}) p.drawEllipse(c, 1.8, 1.8);
  p.restore();
}

QImage ProgramIcon(int size) {
  QImage image = Blank(size, size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, size);
  g.setColorAt(0, kBlue.lighter(120));
  g.setColorAt(1, kDeepBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 6.0, size / 6.0);
  // At size 120 the box is 96 x 57.6 from (12, 33.6), a factor of 0.96 both ways.
  DrawBikeSide(p, QRectF(size * 0.1, size * 0.28, size * 0.8, size * 0.48), Qt::white);
  return image;
}

QImage TorvexLogo(int width) {
  const int height = width / 4;
  QImage image = Blank(width, height);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // A slanted bar, then the name in heavy capitals.
  p.setPen(Qt::NoPen);
  p.setBrush(kOrange);
  p.drawPolygon(QPolygonF({QPointF(height * 0.1, height * 0.85), QPointF(height * 0.45, height * 0.15),
                           QPointF(height * 0.8, height * 0.15), QPointF(height * 0.45, height * 0.85)}));
  QFont font(QStringLiteral("Sans Serif"));
  font.setBold(true);
  // In whole pixels: a logo 96 wide is 24 high and starts with int(16.8) = 16.
  font.setPixelSize(std::max(8, int(height * 0.7)));
  font.setLetterSpacing(QFont::PercentageSpacing, 105);
  // The name fills the room right of the bar, whatever the font's width.
  const double room = width - height * 1.05;
  // Measured after bold, size and letter spacing are set, since each changes the width.
  const double advance = QFontMetricsF(font).horizontalAdvance(QStringLiteral("TORVEX"));
  // Only shrinks; a name that fits keeps its size. For width 480 the room is 354, so an advance of
  // 420 at 84 pixels gives int(70.8) = 70.
  if (advance > room) font.setPixelSize(std::max(6, int(font.pixelSize() * room / advance)));
  p.setFont(font);
  p.setPen(kInk);
  p.drawText(QRectF(height * 0.95, 0, width - height, height), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("TORVEX"));
  return image.convertToFormat(QImage::Format_ARGB32);
}

QImage Splash() {
  constexpr int kW = 480, kH = 300;
  QImage image = Blank(kW, kH, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient sky(0, 0, 0, kH);
  sky.setColorAt(0, kBlue.lighter(110));
  sky.setColorAt(1, kDeepBlue);
  p.fillRect(image.rect(), sky);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  // The grid goes between sky and bike, so the bike covers it.
  for (int x = 0; x < kW; x += 24) p.drawLine(x, 0, x, kH);
  for (int y = 0; y < kH; y += 24) p.drawLine(0, y, kW, y);
  // The handlebar, the highest part, reaches up to about y = 120, below the subtitle's band that
  // ends at 110.
  DrawBikeSide(p, QRectF(150, 95, 300, 180), Qt::white);
  QFont title(QStringLiteral("Sans Serif"));
  title.setBold(true);
  title.setPixelSize(54);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRectF(28, 20, kW - 40, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quivert"));
  QFont sub(QStringLiteral("Sans Serif"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.setPen(QColor(255, 255, 255, 220));
  p.drawText(QRectF(30, 86, kW - 40, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Rear suspension design and analysis"));
  // The sky covers the whole picture, so dropping the alpha channel loses nothing.
  return image.convertToFormat(QImage::Format_RGB32);
}

// The wizard's "side picture" choice: a bike photographed from the side, on a light backdrop.
QImage SidePicture() {
  // An opaque backdrop, because JPEG has no transparency.
  QImage image = Blank(160, 100, QColor(0xEC, 0xEF, 0xF1));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRectF(0, 78, 160, 22), QColor(0xCF, 0xD8, 0xDC));
  DrawBikeSide(p, QRectF(10, 18, 140, 84), kRed);
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The ending picks the format in main.cpp, and the test for ".jpg" is case-sensitive: ".JPG" would
// be stored as PNG. Each logo size is drawn afresh, not scaled down, so its font is fitted to its
// own width.
QList<std::pair<QString, QImage>> Pictures() {
  return {
      {QStringLiteral("quiverticon120.PNG"), ProgramIcon(120)},
      {QStringLiteral("LOGO-TORVEX.PNG"), TorvexLogo(480)},
      {QStringLiteral("LOGO-TORVEX120.PNG"), TorvexLogo(120)},
      {QStringLiteral("LOGO-TORVEX96.PNG"), TorvexLogo(96)},
      {QStringLiteral("splash2013.png"), Splash()},
      {QStringLiteral("bikepic.jpg"), SidePicture()},
  };
}
