/*
 * Works out picture sizes in pixels from text entries and the bike's extents. A scale entry
 * becomes pixels per millimetre, that scale and the extents become one 4:3 size, and the size is
 * offered as text that ParseFrameSize can read back.
 */
#include "dialogs/export_sizes.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// To the nearest whole number, a half to the even neighbour.
double RoundEven(double v) {
  return std::nearbyint(v);
}

// The whole number at the start of s, up to a double quote or a blank.
int LeadingNumber(const QString& s) {
  const QString t = s.trimmed().section(QRegularExpression(QStringLiteral("[\" ]")), 0, 0);
  return t.toInt();
}

}  // namespace

double ZoomEntryScale(const QString& Text, bool Inch) {
  const int length = LeadingNumber(Text);
  const qsizetype colon = Text.indexOf(u':');
  const int pixels = colon < 0 ? 0 : Text.mid(colon + 1).trimmed().section(u' ', 0, 0).toInt();
  if (length == 0) return 1.0;
  double q = double(pixels) / length;
  if (Inch) q /= 25.4;
  return q;
}

// The side that limits a 4:3 frame decides: 1800 x 1000 mm at 0.5 gives 945 x 525, so the width
// rounds to 940 and the height becomes 705. Only the width is sure to be a whole ten.
QSize FrameSizeForExtents(double W, double H, double Q) {
  double w = RoundEven(W * Q * 1.05);
  double h = RoundEven(H * Q * 1.05);
  if (h > 3 * w / 4) {
    h = RoundEven(h / 10) * 10;
    w = RoundEven(4 * h / 3);
  }
  w = RoundEven(w / 10) * 10;
  h = RoundEven(3 * w / 4);
  return {int(w), int(h)};
}

QStringList FrameSizeItems(int ZoomIndex, const QString& ZoomText, bool Inch, double ExtentW, double ExtentH,
                           bool HideValues) {
  if (ZoomIndex == 2 || ZoomIndex == 3) {
    const QSize s = FrameSizeForExtents(ExtentW, ExtentH, ZoomEntryScale(ZoomText, Inch));
    return {QStringLiteral("%1x%2").arg(s.width()).arg(s.height())};
  }
  if (HideValues) return {QStringLiteral("640x480")};
  return {QStringLiteral("640x480"), QStringLiteral("800x600"), QStringLiteral("1280x720 (HD)")};
}

QSize ParseFrameSize(const QString& Text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s*x\\s*(\\d+)"));
  const QRegularExpressionMatch m = re.match(Text);
  if (!m.hasMatch()) return {};
  return {m.captured(1).toInt(), m.captured(2).toInt()};
}

QSize CurvePictureSize(int Index) {
  static constexpr std::array<QSize, 3> kSizes{QSize(640, 480), QSize(800, 600), QSize(1024, 768)};
  // An index outside the list takes the nearest end, so -1 gives 640 x 480.
  return kSizes[size_t(std::clamp(Index, 0, 2))];
}
