// TBitmapEx: size, resampling, cropping, tiling, splitting, rotation and stretched drawing.

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/bitmap_ex.h"
#include "drawing/bitmap_ex_pixels.h"
#include "foundation/exceptions.h"

namespace {

constexpr int kMaxSize2n = 4096;
constexpr int kGlobalLimit2n = 1024;
constexpr int kMinSize2n = 16;

int RoundEven(double v) {
  return int(std::lrint(v));
}

// Qt's smooth scaling stands in for every filter of the resampler; its result is brought back to
// the picture's own format (Qt may hand back premultiplied pixels).
QImage Scaled(const QImage& image, int w, int h, TPixelFormat pf) {
  return ToTrueColor(
      image.scaled(std::max(w, 1), std::max(h, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), pf);
}

QImage Blank(int w, int h, TPixelFormat pf, QRgb fill) {
  QImage image(std::max(w, 0), std::max(h, 0), QtFormat(pf));
  image.fill(fill);
  return image;
}

// Floor division, for coordinates left of the centre.
int FloorDiv(int a, int b) {
  return int(std::floor(double(a) / b));
}

int PowerOf2NotBelow(int v, bool globalLimits) {
  int p = 1 << std::clamp(RoundEven(std::log2(std::max(v, 1))), 0, 30);
  if (p < v) p *= 2;
  if (globalLimits) p = std::min(p, kGlobalLimit2n);
  return std::max(p, kMinSize2n);
}

}  // namespace

QImage ToTrueColor(const QImage& image, TPixelFormat pf) {
  if (pf == pf8bit) return image.convertToFormat(QImage::Format_Grayscale8);
  if (pf == pf32bit) {
    if (image.format() == QImage::Format_RGB32) {
      QImage copy = image;
      copy.reinterpretAsFormat(QImage::Format_ARGB32);
      return copy;
    }
    return image.convertToFormat(QImage::Format_ARGB32);
  }
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  // 24 bits drop the alpha byte instead of blending the colours onto black.
  QImage copy = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < copy.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(copy.scanLine(y));
    for (int x = 0; x < copy.width(); ++x) line[x] |= 0xFF000000u;
  }
  copy.reinterpretAsFormat(QImage::Format_RGB32);
  return copy;
}

void TBitmapEx::SetSize(int W, int H) {
  if (W < 0) W = Width();
  if (H < 0) H = Height();
  if (W == Width() && H == Height()) return;
  QImage resized = Blank(W, H, PixelFormat(), PixelFormat() == pf32bit ? 0u : 0xFF000000u);
  if (PixelFormat() == pf8bit) resized.fill(0);
  QPainter painter(&resized);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, fImage);
  painter.end();
  fImage = resized;
  if (!fResampling)
    for (auto& frame : fExtraFrames) frame->SetSize(W, H);
}

void TBitmapEx::SetWidth(int W) {
  SetSize(W, -1);
}

void TBitmapEx::SetHeight(int H) {
  SetSize(-1, H);
}

void TBitmapEx::Resize(int NewWidth, int NewHeight) {
  fImage = ToTrueColor(fImage.scaled(std::max(NewWidth, 1), std::max(NewHeight, 1), Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation),
                       PixelFormat());
}

void TBitmapEx::Resample(int NewWidth, int NewHeight, int /*Method*/, bool KeepAspectRateAndFillRest,
                         TColor FillBgColor) {
  if (NewWidth < 1 && NewHeight < 1) return;
  if (NewWidth == Width() && NewHeight == Height()) return;
  if (Empty()) return;
  struct TResamplingFlag {
    bool& flag;
    explicit TResamplingFlag(bool& f) : flag(f) { flag = true; }
    ~TResamplingFlag() { flag = false; }
  } resampling(fResampling);
  const bool keep = KeepAspectRateAndFillRest && NewWidth > 0 && NewHeight > 0;
  const int boxW = NewWidth;
  const int boxH = NewHeight;
  int w = NewWidth;
  int h = NewHeight;
  if (keep) {
    const double scale = std::min(double(boxW) / Width(), double(boxH) / Height());
    w = RoundEven(Width() * scale);
    h = RoundEven(Height() * scale);
  } else if (NewWidth <= 0) {
    w = RoundEven(double(Width()) * NewHeight / Height());
  } else if (NewHeight <= 0) {
    h = RoundEven(double(Height()) * NewWidth / Width());
  }
  fImage = Scaled(fImage, w, h, PixelFormat());
  for (auto& frame : fExtraFrames) frame->fImage = Scaled(frame->fImage, w, h, frame->PixelFormat());
  if (keep && (w < boxW || h < boxH)) {
    QImage box = Blank(boxW, boxH, PixelFormat(), ColorToPixel(FillBgColor));
    QPainter painter(&box);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage((boxW - fImage.width()) / 2, (boxH - fImage.height()) / 2, fImage);
    painter.end();
    fImage = box;
  }
}

void TBitmapEx::ResampleBy(float ScaleX, float ScaleY, int Method) {
  Resample(RoundEven(Width() * double(ScaleX)), RoundEven(Height() * double(ScaleY)), Method);
}

void TBitmapEx::ResampleFit(int MaxWidth, int MaxHeight, int Method) {
  if (Empty()) return;
  const double scale = std::min(double(MaxWidth) / Width(), double(MaxHeight) / Height());
  Resample(RoundEven(Width() * scale), RoundEven(Height() * scale), Method);
}

void TBitmapEx::ResampleLS(int LargeSideSize, int Method) {
  if (Empty()) return;
  if (Width() >= Height()) {
    Resample(LargeSideSize, RoundEven(double(Height()) / Width() * LargeSideSize), Method);
  } else {
    Resample(RoundEven(double(Width()) / Height() * LargeSideSize), LargeSideSize, Method);
  }
}

void TBitmapEx::ResampleToNew(TBitmapEx& Dst, const QRect& SrcRect, const QRect& DstRect, int) const {
  if (Dst.Empty()) Dst.fImage = Blank(DstRect.right() + 1, DstRect.bottom() + 1, pf24bit, 0xFF000000u);
  const QImage part = Scaled(fImage.copy(SrcRect), DstRect.width(), DstRect.height(), PixelFormat());
  QPainter painter(&Dst.fImage);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(DstRect.topLeft(), part);
}

void TBitmapEx::AdjustSizeTo2n(int MinSize, int MaxSize, bool AllowGlobalLimits) {
  const int maxSide = MaxSize > 0 ? PowerOf2NotBelow(MaxSize, AllowGlobalLimits) : kMaxSize2n;
  const auto side = [&](int v) {
    int s = std::min(PowerOf2NotBelow(v, AllowGlobalLimits), maxSide);
    if (MinSize > 0) s = std::max(s, PowerOf2NotBelow(MinSize, AllowGlobalLimits));
    return s;
  };
  const int w = side(Width());
  const int h = side(Height());
  if (w != Width() || h != Height()) Resample(w, h);
}

std::unique_ptr<TBitmapEx> TBitmapEx::Tile(int NewWidth, int NewHeight) const {
  auto res = std::make_unique<TBitmapEx>(NewWidth, NewHeight, PixelFormat());
  if (Empty()) return res;
  QPainter painter(&res->fImage);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (int y = 0; y < NewHeight; y += Height())
    for (int x = 0; x < NewWidth; x += Width()) painter.drawImage(x, y, fImage);
  return res;
}

void TBitmapEx::Crop(const QRect& R) {
  const QRect r = R.normalized().intersected(fImage.rect());
  if (r.isEmpty() || r == fImage.rect()) return;
  fImage = fImage.copy(r);
}

void TBitmapEx::Crop(TColor BGColor, int ColorEps) {
  int left = Width();
  int top = Height();
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < Height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(fImage.constScanLine(y));
    for (int x = 0; x < Width(); ++x) {
      if (ColorDistanceBelow(PixelToColor(line[x]), BGColor, ColorEps)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // A picture of background only keeps its size.
  if (right < 0) return;
  Crop(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void TBitmapEx::Explode(int MaxW, int MaxH, TaBitmapEx& Res, TaTRect& Rects, bool Adjust2n) const {
  Res.clear();
  Rects.clear();
  if (Empty() || MaxW <= 0 || MaxH <= 0) return;
  const int nx = (Width() - 1) / MaxW + 1;
  const int ny = (Height() - 1) / MaxH + 1;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const int x0 = RoundEven(double(i) / nx * Width());
      const int x1 = RoundEven(double(i + 1) / nx * Width());
      const int y0 = RoundEven(double(j) / ny * Height());
      const int y1 = RoundEven(double(j + 1) / ny * Height());
      const QRect r(x0, y0, x1 - x0, y1 - y0);
      auto tile = std::make_unique<TBitmapEx>(ToTrueColor(fImage.copy(r), pf24bit));
      if (Adjust2n) tile->AdjustSizeTo2n(0, kMaxSize2n, true);
      Res.push_back(std::move(tile));
      Rects.push_back(r);
    }
  }
}

void TBitmapEx::Rotate(double AngleDeg, TBitmapRotateMode Mode, TColor BgColor) {
  if (PixelFormat() == pf8bit)
    throw EInvalidOperation(QStringLiteral("BitmapEx.Rotate is only for 24/32bit pixel format..."));
  if (Mode == rmGrowRepeatBorders || Mode == rmGrowFillBgColor)
    throw EInvalidOperation(QStringLiteral("unhandled grow @BitmapEx.Rotate..."));
  if (Empty()) return;
  const int W = Width();
  const int H = Height();
  const double theta = -AngleDeg * std::numbers::pi / 180.0;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const QRgb bg = ColorToPixel(BgColor);
  QImage out(W, H, fImage.format());
  for (int y = 0; y < H; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const int v = 2 * y - 2 * (H / 2) + 1;
    for (int x = 0; x < W; ++x) {
      // Doubled centred coordinates keep the centre of even sizes between two pixels.
      const int u = 2 * x - 2 * (W / 2) + 1;
      const int m = RoundEven(c * u - s * v);
      const int n = RoundEven(s * u + c * v);
      int sx = W / 2 + FloorDiv(m - 1, 2);
      int sy = H / 2 + FloorDiv(n - 1, 2);
      if (Mode == rmSameSizeRepeatBorders) {
        sx = ((sx % W) + W) % W;
        sy = ((sy % H) + H) % H;
      } else if (sx < 0 || sy < 0 || sx >= W || sy >= H) {
        line[x] = bg;
        continue;
      }
      line[x] = fImage.pixel(sx, sy);
    }
  }
  fImage = out;
}

void TBitmapEx::StretchDraw(QPainter& C, const QRect& DstRect, bool UseResample) const {
  if (!UseResample) {
    C.drawImage(DstRect, fImage);
    return;
  }
  C.drawImage(DstRect.topLeft(), Scaled(fImage, DstRect.width(), DstRect.height(), PixelFormat()));
}

void TBitmapEx::StretchDraw(QPainter& C, const QRect& SrcRect, const QRect& DstRect, bool UseResample) const {
  if (SrcRect == fImage.rect()) {
    StretchDraw(C, DstRect, UseResample);
    return;
  }
  TBitmapEx(ToTrueColor(fImage.copy(SrcRect), pf24bit)).StretchDraw(C, DstRect, UseResample);
}
