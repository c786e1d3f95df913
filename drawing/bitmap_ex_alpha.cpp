// TBitmapEx: the alpha channel: where it comes from, reversing, flattening onto a colour and the
// class library's transparent colour.

#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/bitmap_ex.h"
#include "drawing/bitmap_ex_pixels.h"
#include "foundation/exceptions.h"

namespace {

// The bottom-left pixel of a picture that must not be taken for a transparent corner.
constexpr TColor kNoTranspCorner = 0x7689CE;

// Reads the lines as 32-bit pixels, so the image must hold four bytes per pixel. scanLine detaches
// shared data first, so a change made through f stays in this image and does not reach copies of
// it.
template <typename F>
void ForEachPixel(QImage& image, F f) {
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) f(line[x]);
  }
}

// The colour bytes come from c and the alpha byte stays that of p, so recolouring never changes
// how transparent a pixel is.
QRgb WithRgb(QRgb p, TColor c) {
  return (ColorToPixel(c) & 0xFFFFFFu) | (p & 0xFF000000u);
}

}  // namespace

void TBitmapEx::SetRGBAMode(TRGBAMode value) {
  if (value == fRGBAMode) return;
  fRGBAMode = value;
  switch (value) {
    case rgbaDisable:
      SetPixelFormat(pf24bit);
      break;
    case rgbaFromFile:
      if (!fFileName.isEmpty() && QFileInfo::exists(fFileName)) {
        // LoadFromFile takes its name by reference, so a copy is passed instead of the field of
        // the very object being loaded.
        const QString name = fFileName;
        LoadFromFile(name);
        // Set once more after loading, so that the mode asked for holds whatever the load leaves
        // in the field.
        fRGBAMode = rgbaFromFile;
      }
      break;
    case rgbaBottomLeftCorner:
      // The corner colour has to be stored first, since the next line reads the key back through
      // TransparentColor.
      if (!Empty()) SetTransparentColor(PixelToColor(fImage.pixel(0, Height() - 1)));
      CalcAlphaChannel(TransparentColor(), 3, 255, false, true, 0);
      break;
    case rgbaKeyColor:
      CalcAlphaChannel(TransparentColor(), 3, 255, false, true, 0);
      break;
  }
}

// Alpha grows with the mean channel distance d from BgColor and reaches MaxAlpha at Tolerance.
// With Tolerance 3 and MaxAlpha 255, distances of 0, 1, 2 and 3 give 0, 85, 170 and 255.
// InverseAlpha subtracts the result from 255, so the key colour becomes opaque.
void TBitmapEx::CalcAlphaChannel(TColor BgColor, quint8 Tolerance, quint8 MaxAlpha, bool InverseAlpha,
                                 bool AllFrames, quint8 Noise) {
  // clDefault is a marker and not a colour, so it must be resolved before the channels are split.
  if (BgColor == clDefault) BgColor = TransparentColor();
  const int br = ColorChannel(BgColor, 0);
  const int bgc = ColorChannel(BgColor, 1);
  const int bb = ColorChannel(BgColor, 2);
  const auto alphaOf = [&](QRgb p) {
    const int d =
        int(std::lrint((std::abs(qRed(p) - br) + std::abs(qGreen(p) - bgc) + std::abs(qBlue(p) - bb)) / 3.0));
    // Tolerance 0 keys the exact colour: the limit of the graded rule.
    const double k = Tolerance > 0 ? std::min(double(d) / Tolerance, 1.0) : (d > 0 ? 1.0 : 0.0);
    return InverseAlpha ? int(std::lrint(255 - MaxAlpha * k)) : int(std::lrint(MaxAlpha * k));
  };
  bool first = true;
  ForEachFrame(AllFrames, [&](TBitmapEx& frame) {
    // Gives each frame an alpha byte to write to; the existing alpha is overwritten below.
    frame.SetPixelFormat(pf32bit);
    const bool noise = first && Noise > 0;
    first = false;
    ForEachPixel(frame.fImage, [&](QRgb& p) {
      int a = std::clamp(alphaOf(p), 0, 255);
      // The random value lies in 0..Noise-1, so Noise 1 changes nothing. Pixels with alpha 0 are
      // left out to keep the key colour fully transparent.
      if (noise && a > 0) a ^= int(QRandomGenerator::global()->bounded(quint32(Noise)));
      p = (p & 0xFFFFFFu) | (quint32(a & 0xFF) << 24);
    });
  });
}

void TBitmapEx::ReverseAlpha(bool AllFrames) {
  ForEachFrame(AllFrames, [](TBitmapEx& frame) {
    if (frame.PixelFormat() != pf32bit) return;
    // Flipping all eight alpha bits equals 255 - a, so 100 becomes 155 and a second call restores
    // the picture.
    ForEachPixel(frame.fImage, [](QRgb& p) { p ^= 0xFF000000u; });
  });
}

void TBitmapEx::FlattenAlpha(TColor BgColor, bool aReverseAlpha, quint8 AllTranspMin) {
  if (PixelFormat() != pf32bit) return;
  if (aReverseAlpha) ReverseAlpha(true);
  const int bg[3] = {ColorChannel(BgColor, 0), ColorChannel(BgColor, 1), ColorChannel(BgColor, 2)};
  // The alpha byte now counts as transparency.
  ForEachPixel(fImage, [&](QRgb& p) {
    const int a = qAlpha(p);
    if (a == 0) {
      p |= 0xFF000000u;
    } else if (a < AllTranspMin) {
      // Integer mix that truncates: a = 51 with channel 200 over 0 gives 204 * 200 / 255 = 160.
      const auto mix = [&](int channel, int b) { return ((255 - a) * channel + a * b) / 255; };
      p = qRgb(mix(qRed(p), bg[0]), mix(qGreen(p), bg[1]), mix(qBlue(p), bg[2]));
    } else {
      p = ColorToPixel(BgColor);
    }
  });
  SetPixelFormat(pf24bit);
}

void TBitmapEx::SetSingleColorWithAlpha(TColor NewC, bool aReverseAlpha) {
  if (PixelFormat() != pf32bit) return;
  if (aReverseAlpha) ReverseAlpha(true);
  ForEachPixel(fImage, [&](QRgb& p) {
    // Pixels with alpha 0 keep their old colour; partly transparent ones take NewC and keep their
    // alpha.
    if (qAlpha(p) > 0) p = WithRgb(p, NewC);
  });
}

// Blends the colours onto BGC but leaves alpha as it was. At alpha 51 a channel of 200 over 100
// becomes 0.2 * 200 + 0.8 * 100 = 120; at alpha 0 the pixel takes BGC itself.
void TBitmapEx::SetBackgroundColor(TColor BGC, bool AllFrames) {
  if (PixelFormat() != pf32bit)
    throw EInvalidOperation(QStringLiteral("TBitmapEx.SetBackgroundColor only works with rgba"));
  const int bg[3] = {ColorChannel(BGC, 0), ColorChannel(BGC, 1), ColorChannel(BGC, 2)};
  ForEachFrame(AllFrames, [&](TBitmapEx& frame) {
    if (frame.PixelFormat() != pf32bit) return;
    ForEachPixel(frame.fImage, [&](QRgb& p) {
      const double x = qAlpha(p) / 255.0;
      const auto mix = [&](int channel, int b) {
        return std::min(255, int(std::lrint(x * channel + (1 - x) * b)));
      };
      p = qRgba(mix(qRed(p), bg[0]), mix(qGreen(p), bg[1]), mix(qBlue(p), bg[2]), qAlpha(p));
    });
  });
}

void TBitmapEx::SetTranspToBlack(TColor ReplaceBlack, TColor NewBlack, bool AllFrames) {
  if (!Transparent) return;
  // Read before the loop, because in tmAuto mode it comes from the bottom-left pixel, which the
  // loop may recolour.
  const TColor transparent = TransparentColor();
  if ((NewBlack >= 0 && NewBlack == transparent) || ReplaceBlack == NewBlack) return;
  if (PixelFormat() == pf8bit)
    throw EInvalidOperation(QStringLiteral("Unhandle pixel format @TBitmapEx.SetTranspToBlack"));
  const QRgb transparentRgb = ColorToPixel(transparent) & 0xFFFFFFu;
  ForEachFrame(AllFrames, [&](TBitmapEx& frame) {
    const bool withAlpha = frame.PixelFormat() == pf32bit;
    ForEachPixel(frame.fImage, [&](QRgb& p) {
      // In a 32-bit frame only black with alpha 0 counts; opaque black stays.
      const bool black = withAlpha ? p == 0 : (p & 0xFFFFFFu) == 0;
      if (black) {
        p = WithRgb(p, ReplaceBlack);
      } else if ((p & 0xFFFFFFu) == transparentRgb) {
        p = WithRgb(p, NewBlack);
      }
    });
  });
  SetTransparentColor(NewBlack);
}

void TBitmapEx::SetLeftBtmPixelNoTransp() {
  if (Empty() || PixelFormat() == pf8bit) return;
  fImage.setPixel(0, Height() - 1, WithRgb(fImage.pixel(0, Height() - 1) | 0xFF000000u, kNoTranspCorner));
}
