/*
 * Reads three logo pictures by name from the icon library and keeps them in one shared array
 * indexed by TTorvexLogo. LoadTorvexLogos fills it; TorvexLogo works before that too, because an
 * empty slot makes it load the picture on the spot.
 */
#include "drawing/torvex_logos.h"

#include <array>
#include <exception>
#include <memory>

#include "drawing/bitmap32_ex.h"
#include "drawing/bitmap_lib.h"
#include "foundation/logger.h"

namespace {

std::array<QImage, 3>& Logos() {
  static std::array<QImage, 3> logos;
  return logos;
}

QImage Load(TTorvexLogo Which) {
  switch (Which) {
    case TTorvexLogo::Large:
      return *GetLibIcon32(QStringLiteral("LOGO-TORVEX"));
    case TTorvexLogo::Graph:
      return *GetLibIcon32(QStringLiteral("LOGO-TORVEX120"));
    case TTorvexLogo::About: {
      const std::unique_ptr<TBitmapEx> b = GetLibIcon(QStringLiteral("LOGO-TORVEX96"), 0, 0, 0, false);
      return b ? b->Image() : QImage();
    }
  }
  return {};
}

// A logo that cannot be read is left out: no reason to stop the start or a window.
QImage LoadQuietly(TTorvexLogo Which) {
  try {
    return Load(Which);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("Torvex logo"));
    return {};
  }
}

}  // namespace

void LoadTorvexLogos() {
  for (TTorvexLogo which : {TTorvexLogo::Large, TTorvexLogo::Graph, TTorvexLogo::About})
    Logos()[size_t(which)] = LoadQuietly(which);
}

QImage TorvexLogo(TTorvexLogo Which) {
  const QImage& kept = Logos()[size_t(Which)];
  // The picture loaded here is not stored, so a logo missing from the array is read again on each
  // call.
  return kept.isNull() ? LoadQuietly(Which) : kept;
}
