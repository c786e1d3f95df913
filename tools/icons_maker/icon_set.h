#pragma once
// The pictures and texts of the icon archive, drawn and written by the project itself: button
// glyphs and menu icons as simple vector drawings, the program icon, the brand logos, the splash
// picture, the wizard's side picture, and the text entries (page templates, shader sources, the
// saddle outline).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

#include <QColor>

class QPainter;

// The colours of the whole set.
namespace icon_colors {
inline const QColor kInk(0x37, 0x47, 0x4F);
inline const QColor kBlue(0x1E, 0x88, 0xE5);
inline const QColor kDeepBlue(0x0D, 0x47, 0xA1);
inline const QColor kGreen(0x43, 0xA0, 0x47);
inline const QColor kRed(0xE5, 0x39, 0x35);
inline const QColor kOrange(0xFB, 0x8C, 0x00);
inline const QColor kYellow(0xFF, 0xCA, 0x28);
inline const QColor kPaper(0xFA, 0xFA, 0xFA);
inline const QColor kLightBlue(0xBB, 0xDE, 0xFB);
inline const QColor kGrey(0x90, 0xA4, 0xAE);
inline const QColor kBlack(0x21, 0x21, 0x21);
}  // namespace icon_colors

// One glyph: drawn on a 24 x 24 grid, rendered at size x size pixels with a transparent background.
struct TGlyph {
  const char* name;
  std::function<void(QPainter&)> draw;
  int size = 48;
};
const QList<TGlyph>& Glyphs();
QImage RenderGlyph(const TGlyph& glyph, int size = 48);

// Larger pictures: (entry name, picture). JPEG entries end in ".jpg", the rest are PNG files.
QList<std::pair<QString, QImage>> Pictures();

// Text entries: (entry name, UTF-8 text).
QList<std::pair<QString, QByteArray>> Texts();
