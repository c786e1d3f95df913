#include "drawing/vector_text.h"

#include <QFontMetricsF>
#include <algorithm>

namespace {

// Texts are measured large, where whole-pixel advances cost no accuracy.
constexpr int kMeasureSize = 100;

}  // namespace

QFont VectorTextFont(int PixelSize) {
  QFont f;
  f.setPixelSize(std::max(1, PixelSize));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

double VectorTextWidth(const QString& Text, double Height) {
  if (Text.isEmpty() || !(Height > 0)) return 0.0;
  return QFontMetricsF(VectorTextFont(kMeasureSize)).horizontalAdvance(Text) * Height / kMeasureSize;
}
