// TBitmapEx: colour adjustments and gradient fills.

#include <algorithm>
#include <cmath>

#include "drawing/bitmap_ex.h"
#include "drawing/bitmap_ex_pixels.h"
#include "foundation/exceptions.h"

namespace {

// lrint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) {
  return int(std::lrint(v));
}

// The cast needs four bytes per pixel, which is why the callers below turn 8-bit pictures away
// first.
template <typename F>
void ForEachPixel(QImage& image, F f) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) f(line[x]);
  }
}

struct THsv {
  double h;  // 0 <= h < 1, -1 for grey
  double s;  // 0..1
  double v;  // 0..255
};

// Hue counts sixths of the colour circle from the largest channel. For (100, 200, 50) green leads:
// s = 150 / 200 = 0.75 and h = (2 - 50 / 150) / 6, about 0.278.
THsv ToHsv(int r, int g, int b) {
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  THsv hsv{-1, 0, double(mx)};
  // Greys leave here with hue -1, before delta or mx could divide by zero.
  if (mx == 0 || mx == mn) return hsv;
  const double delta = mx - mn;
  hsv.s = delta / mx;
  double h;
  if (r == mx) {
    h = (g - b) / delta;
  } else if (g == mx) {
    h = 2 + (b - r) / delta;
  } else {
    h = 4 + (r - g) / delta;
  }
  h /= 6;
  // Red with more blue than green comes out negative: (200, 50, 100) gives -0.056, which wraps to
  // 0.944.
  if (h < 0) h += 1;
  hsv.h = h;
  return hsv;
}

// Reverses ToHsv: the sector picks which channels get v, p and the sloping q or t. Hue 0.278 with
// s 0.75 and v 200 falls in sector 1, with p = 50 and q = 100, giving (100, 200, 50) again.
QRgb FromHsv(const THsv& c, int alpha) {
  const auto byte = [](double x) { return std::clamp(RoundEven(x), 0, 255); };
  if (c.h < 0 || c.s <= 0) return qRgba(byte(c.v), byte(c.v), byte(c.v), alpha);
  // Hue 1 is the same red as 0; left at 1 it would give sector 6, land in the default case and
  // turn magenta.
  const double h6 = (c.h >= 1 ? 0 : c.h) * 6;
  const int sector = int(std::floor(h6));
  const double f = h6 - sector;
  const double p = c.v * (1 - c.s);
  const double q = c.v * (1 - c.s * f);
  const double t = c.v * (1 - c.s * (1 - f));
  double r, g, b;
  switch (sector) {
    case 0:
      r = c.v, g = t, b = p;
      break;
    case 1:
      r = q, g = c.v, b = p;
      break;
    case 2:
      r = p, g = c.v, b = t;
      break;
    case 3:
      r = p, g = q, b = c.v;
      break;
    case 4:
      r = t, g = p, b = c.v;
      break;
    default:
      r = c.v, g = p, b = q;
      break;
  }
  return qRgba(byte(r), byte(g), byte(b), alpha);
}

}  // namespace

void TBitmapEx::AdjustHSV(double DHue, double DSaturation, double DIntensityValue) {
  if (std::fabs(DHue) < 1e-4 && std::fabs(DSaturation) < 1e-4 && std::fabs(DIntensityValue) < 1e-4) return;
  if (PixelFormat() == pf8bit) return;
  ForEachPixel(fImage, [&](QRgb& p) {
    THsv c = ToHsv(qRed(p), qGreen(p), qBlue(p));
    // The hue stops at the ends instead of wrapping: 0.9 + 0.2 gives 1, which is red. Greys keep
    // -1, so added saturation does not tint them.
    if (c.h >= 0) c.h = std::clamp(c.h + DHue, 0.0, 1.0);
    c.s = std::clamp(c.s + DSaturation, 0.0, 1.0);
    c.v = std::clamp(c.v + DIntensityValue, 0.0, 255.0);
    p = FromHsv(c, qAlpha(p));
  });
}

void TBitmapEx::AdjustBCGS(double Brightness, double Contrast, double Gamma, double Saturation) {
  // The factors are neutral at 1, unlike the offsets of AdjustHSV, which are neutral at 0.
  const auto neutral = [](double v) { return std::fabs(v - 1) < 1e-4; };
  if (neutral(Brightness) && neutral(Contrast) && neutral(Gamma) && neutral(Saturation)) return;
  if (PixelFormat() == pf8bit) return;
  ForEachPixel(fImage, [&](QRgb& p) {
    const TColor c =
        AdjustColor(PixelToColor(p), float(Brightness), float(Contrast), float(Gamma), float(Saturation));
    p = (ColorToPixel(c) & 0xFFFFFFu) | (p & 0xFF000000u);
  });
}

void TBitmapEx::Adjust(const TColorAdjustRec& Adj) {
  if (PixelFormat() == pf8bit) return;
  // AdjustColor32 works on pixel colours (blue in the low byte), as QRgb holds them.
  ForEachPixel(fImage, [&](QRgb& p) {
    p = (quint32(AdjustColor32(TColor(p & 0xFFFFFFu), Adj)) & 0xFFFFFFu) | (p & 0xFF000000u);
  });
}

void TBitmapEx::AdjustToColor(TColor C) {
  // A tint: every channel scaled by C's, so that white becomes C and black stays black.
  TColorAdjustRec adj;
  ColorToRGBFloats(C, adj.ColorAdj[0], adj.ColorAdj[1], adj.ColorAdj[2]);
  Adjust(adj);
}

void TBitmapEx::FillGradient(TColor C1, TColor C2, float DirX, float DirY, const QRect* ARect) {
  // A length is the distance from the previous colour, so 0 puts C1 at the start and 1 puts C2 at
  // the end.
  FillGradient({quint32(C1), 0, quint32(C2), 1}, DirX, DirY, ARect);
}

void TBitmapEx::FillGradient(const std::vector<quint32>& Data, float DirX, float DirY, const QRect* ARect) {
  if (PixelFormat() == pf8bit)
    throw EInvalidOperation(QStringLiteral("FillGradient supports only 24/32 bit"));
  if (Data.size() < 2 || Data.size() % 2 != 0)
    throw EInvalidOperation(QStringLiteral("FillGradient data expects color,length pairs in array"));
  // Clipping to the picture keeps the writes through the raw line pointers below inside its
  // memory.
  const QRect area = ARect != nullptr ? ARect->normalized().intersected(fImage.rect()) : fImage.rect();
  if (area.isEmpty()) return;
  const bool withAlpha = PixelFormat() == pf32bit;
  // Table entries and Data hold colours with red in the low byte and alpha on top.
  const auto toPixel = [&](quint32 c) {
    const QRgb rgb = ColorToPixel(TColor(c & 0xFFFFFFu));
    // In a 32-bit picture the top byte of a Data colour becomes the pixel's alpha.
    return withAlpha ? (rgb & 0xFFFFFFu) | (c & 0xFF000000u) : rgb;
  };
  const std::size_t pairs = Data.size() / 2;
  // A single colour fills the area whatever its length or the direction.
  if (pairs == 1) {
    const QRgb p = toPixel(Data[0]);
    for (int y = area.top(); y <= area.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(fImage.scanLine(y));
      std::fill(line + area.left(), line + area.right() + 1, p);
    }
    return;
  }
  const double len = std::hypot(double(DirX), double(DirY));
  // Without a direction there is nothing to project on, and the picture stays unchanged.
  if (len <= 0) return;
  const double dx = DirX / len;
  const double dy = DirY / len;
  double total = 0;
  for (std::size_t i = 0; i < pairs; ++i) total += Data[2 * i + 1];
  if (total <= 0) return;
  std::vector<int> stops(pairs);
  int running = 0;
  for (std::size_t i = 0; i < pairs; ++i) {
    // Running positions in ten-thousandths of the whole: lengths 0, 1, 3 give stops 0, 2500,
    // 10000.
    running += RoundEven(Data[2 * i + 1] * 10000.0 / total);
    stops[i] = running;
  }
  // The extent of the area along the direction: 100 x 50 with direction (3, 4) gives 0.6 * 100 +
  // 0.8 * 50 = 100 table entries.
  const int L = RoundEven(std::fabs(dx) * area.width() + std::fabs(dy) * area.height());
  if (L <= 0) return;
  std::vector<quint32> table(std::size_t(L), 0);
  for (std::size_t i = 0; i + 1 < pairs; ++i) {
    const int s = RoundEven(L * stops[i] / 10000.0);
    const int g = RoundEven(L * stops[i + 1] / 10000.0 - s);
    for (int j = 0; j < g; ++j) {
      // Rounded stops can reach past the table, so such entries are dropped.
      if (s + j < 0 || s + j >= L) continue;
      // Dividing by g - 1 makes a segment begin and end on its exact colours; a one-entry segment
      // takes the first colour.
      const double t = g > 1 ? double(j) / (g - 1) : 0.0;
      quint32 c = 0;
      for (int ch = 0; ch < 4; ++ch) {
        const int a = int((Data[2 * i] >> (8 * ch)) & 0xFF);
        const int b = int((Data[2 * i + 2] >> (8 * ch)) & 0xFF);
        c |= quint32(std::min(255, RoundEven(a + (b - a) * t))) << (8 * ch);
      }
      table[std::size_t(s + j)] = c;
    }
  }
  // Starts at the corner the direction leads away from, so projections run upwards from 0; a
  // leftward gradient starts at the right edge.
  const int ox = dx >= 0 ? area.left() : area.right();
  const int oy = dy >= 0 ? area.top() : area.bottom();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(fImage.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) {
      // The clamp catches rounding at the far corner, so the index stays inside the table.
      const int i = std::clamp(RoundEven(dx * (x - ox) + dy * (y - oy)), 0, L - 1);
      line[x] = toPixel(table[std::size_t(i)]);
    }
  }
}
