// TBitmapEx: size, resampling, cropping, tiling, splitting, rotation and stretched drawing.

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/bitmap_ex.h"
#include "drawing/bitmap_ex_pixels.h"
#include "foundation/exceptions.h"

namespace {

// Upper bound of a side in AdjustSizeTo2n when the caller gives no maximum, and the maximum
// Explode passes for its tiles.
constexpr int kMaxSize2n = 4096;
// Cap applied by PowerOf2NotBelow when the global limits are asked for.
constexpr int kGlobalLimit2n = 1024;
// Smallest side PowerOf2NotBelow returns, whatever it is given.
constexpr int kMinSize2n = 16;

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2.
int RoundEven(double v) {
  return int(std::lrint(v));
}

// Negative sides count as 0, which yields a null image. fill is a raw pixel value, so its alpha
// byte is stored as given.
QImage Blank(int w, int h, TPixelFormat pf, QRgb fill) {
  QImage image(std::max(w, 0), std::max(h, 0), QtFormat(pf));
  image.fill(fill);
  return image;
}

// The filters of the two-pass resampler by number, with their support (half width) in pixels.
struct TResampleFilter {
  double (*Weight)(double x);
  double Support;
};

double Sinc(double x) {
  // The limit at 0, where sin(x) / x would divide zero by zero.
  if (x == 0) return 1;
  x *= std::numbers::pi;
  return std::sin(x) / x;
}

constexpr TResampleFilter kFilters[] = {
    {[](double x) { return x > -0.5 && x <= 0.5 ? 1.0 : 0.0; }, 0.5},  // Box
    {[](double x) {
       x = std::abs(x);
       return x < 1 ? 1 - x : 0.0;
     },
     1.0},  // Triangle
    {[](double x) {
       x = std::abs(x);
       return x < 1 ? (2 * x - 3) * x * x + 1 : 0.0;
     },
     1.0},  // Hermite
    {[](double x) {
       x = std::abs(x);
       if (x < 0.5) return 0.75 - x * x;
       if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
       return 0.0;
     },
     1.5},  // Bell
    {[](double x) {
       x = std::abs(x);
       if (x < 1) return 0.5 * x * x * x - x * x + 2.0 / 3.0;
       if (x < 2) return (2 - x) * (2 - x) * (2 - x) / 6.0;
       return 0.0;
     },
     2.0},  // B-Spline
    {[](double x) {
       x = std::abs(x);
       return x < 3 ? Sinc(x) * Sinc(x / 3) : 0.0;
     },
     3.0},  // Lanczos3
    {[](double x) {
       // Mitchell-Netravali with B = C = 1/3.
       constexpr double B = 1.0 / 3.0;
       constexpr double C = 1.0 / 3.0;
       x = std::abs(x);
       const double xx = x * x;
       if (x < 1) return ((12 - 9 * B - 6 * C) * x * xx + (-18 + 12 * B + 6 * C) * xx + (6 - 2 * B)) / 6;
       if (x < 2)
         return ((-B - 6 * C) * x * xx + (6 * B + 30 * C) * xx + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) /
                6;
       return 0.0;
     },
     2.0},  // Mitchell
};

// Keeps the table index in range: numbers outside 0..6 fall back to the default filter.
const TResampleFilter& FilterOf(int Method) {
  return kFilters[Method < 0 || Method > 6 ? TBitmapEx::kDefaultFilter : Method];
}

// The source pixels and their weights that make up each pixel of a line of DstLen pixels resampled
// from SrcLen; the weights of a pixel add up to 1. Reducing widens the filter by the reduction, so
// that every source pixel counts.
struct TContribution {
  // Pixel[n] and Weight[n] belong together; near an edge the same pixel may be listed several
  // times.
  std::vector<int> Pixel;
  std::vector<double> Weight;
};

std::vector<TContribution> Contributions(int SrcLen, int DstLen, const TResampleFilter& Filter) {
  const double scale = double(DstLen) / SrcLen;
  // Only reducing widens the filter; when enlarging it keeps its natural width.
  const double squeeze = std::min(scale, 1.0);
  const double width = Filter.Support / squeeze;
  std::vector<TContribution> list(static_cast<std::size_t>(DstLen));
  for (int i = 0; i < DstLen; ++i) {
    // Pixel centres meet: the first and the last pixel of both lines stand at their edges.
    const double centre = (i + 0.5) / scale - 0.5;
    TContribution& c = list[std::size_t(i)];
    double sum = 0;
    for (int j = int(std::floor(centre - width)); j <= int(std::ceil(centre + width)); ++j) {
      const double w = Filter.Weight((centre - j) * squeeze);
      if (w == 0) continue;
      // Neighbours beyond the line fold onto its end pixel, as if the border were repeated.
      c.Pixel.push_back(std::clamp(j, 0, SrcLen - 1));
      c.Weight.push_back(w);
      sum += w;
    }
    // With no weight at all the nearest pixel stands in, which also keeps the division by sum
    // valid.
    if (c.Pixel.empty()) {
      c.Pixel.push_back(std::clamp(int(std::lround(centre)), 0, SrcLen - 1));
      c.Weight.push_back(1);
      sum = 1;
    }
    // Normalising keeps a flat area at its own value; otherwise brightness would vary with how the
    // pixels fall under the filter.
    for (double& w : c.Weight) w /= sum;
  }
  return list;
}

// Lanczos3 and Mitchell have negative weights, so sums can leave 0..255 near sharp edges; without
// the clamp the bytes would wrap around.
quint8 ChannelByte(double v) {
  return quint8(std::clamp(std::lround(v), 0L, 255L));
}

// The two-pass filtered stretch: rows first, then columns; every byte of a pixel (alpha too) is a
// channel of its own. The result keeps the picture's format.
QImage Scaled(const QImage& image, int w, int h, TPixelFormat pf, int Method = TBitmapEx::kDefaultFilter) {
  // Rounding in the callers can bring a side to 0, so at least one pixel is kept.
  w = std::max(w, 1);
  h = std::max(h, 1);
  // Fixes the byte layout the passes rely on: one byte per pixel for pf8bit, four otherwise.
  const QImage src = ToTrueColor(image, pf);
  if (src.isNull() || src.width() == 0 || src.height() == 0) return Blank(w, h, pf, 0xFF000000u);
  const int channels = pf == pf8bit ? 1 : 4;
  const TResampleFilter& filter = FilterOf(Method);
  const std::vector<TContribution> across = Contributions(src.width(), w, filter);
  const std::vector<TContribution> down = Contributions(src.height(), h, filter);
  // The rows stretched to the new width.
  std::vector<double> rows(std::size_t(w) * std::size_t(src.height()) * std::size_t(channels));
  for (int y = 0; y < src.height(); ++y) {
    const uchar* line = src.constScanLine(y);
    // The first pass stays in doubles, so values are rounded and clamped once, at the end of the
    // second pass.
    double* out = &rows[std::size_t(y) * std::size_t(w) * std::size_t(channels)];
    for (int x = 0; x < w; ++x) {
      const TContribution& c = across[std::size_t(x)];
      for (int k = 0; k < channels; ++k) {
        double v = 0;
        for (std::size_t n = 0; n < c.Pixel.size(); ++n) v += c.Weight[n] * line[c.Pixel[n] * channels + k];
        out[x * channels + k] = v;
      }
    }
  }
  QImage dst(w, h, src.format());
  for (int y = 0; y < h; ++y) {
    const TContribution& c = down[std::size_t(y)];
    uchar* line = dst.scanLine(y);
    // The columns are weighted byte by byte, so x counts channels here and not pixels.
    for (int x = 0; x < w * channels; ++x) {
      double v = 0;
      for (std::size_t n = 0; n < c.Pixel.size(); ++n)
        v += c.Weight[n] *
             rows[std::size_t(c.Pixel[n]) * std::size_t(w) * std::size_t(channels) + std::size_t(x)];
      line[x] = ChannelByte(v);
    }
  }
  return dst;
}

// Floor division, for coordinates left of the centre.
int FloorDiv(int a, int b) {
  return int(std::floor(double(a) / b));
}

// Rounds the logarithm, then doubles if that fell short: 90 gives 64 and then 128, while 100 gives
// 128 at once. With globalLimits the result may be smaller than v, as 2000 gives 1024.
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
      // Both formats lay out their bytes alike, so relabelling is enough. It is done on a copy
      // because the caller's image must keep its format.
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
    // RGB32 expects 0xFF in the top byte, so it is set before the data is relabelled.
    for (int x = 0; x < copy.width(); ++x) line[x] |= 0xFF000000u;
  }
  copy.reinterpretAsFormat(QImage::Format_RGB32);
  return copy;
}

// Keeps the picture at the top left without scaling: a smaller size cuts it off, a larger one adds
// transparent pixels in 32-bit pictures and black ones in the others.
void TBitmapEx::SetSize(int W, int H) {
  if (W < 0) W = Width();
  if (H < 0) H = Height();
  if (W == Width() && H == Height()) return;
  QImage resized = Blank(W, H, PixelFormat(), PixelFormat() == pf32bit ? 0u : 0xFF000000u);
  if (PixelFormat() == pf8bit) resized.fill(0);
  QPainter painter(&resized);
  // Source mode copies the pixels with their alpha instead of blending them onto the fill.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, fImage);
  painter.end();
  fImage = resized;
  // While Resample is running the frames are left to it.
  if (!fResampling)
    for (auto& frame : fExtraFrames) frame->SetSize(W, H);
}

// The -1 makes SetSize keep the other side.
void TBitmapEx::SetWidth(int W) {
  SetSize(W, -1);
}

void TBitmapEx::SetHeight(int H) {
  SetSize(-1, H);
}

// Picks nearest pixels and touches only the picture itself, not the extra frames. The result is
// brought back to the picture's own format.
void TBitmapEx::Resize(int NewWidth, int NewHeight) {
  fImage = ToTrueColor(fImage.scaled(std::max(NewWidth, 1), std::max(NewHeight, 1), Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation),
                       PixelFormat());
}

void TBitmapEx::Resample(int NewWidth, int NewHeight, int Method, bool KeepAspectRateAndFillRest,
                         TColor FillBgColor) {
  if (NewWidth < 1 && NewHeight < 1) return;
  if (NewWidth == Width() && NewHeight == Height()) return;
  if (Empty()) return;
  // The destructor clears the flag on every way out, including an exception from the scaling.
  struct TResamplingFlag {
    bool& flag;
    explicit TResamplingFlag(bool& f) : flag(f) { flag = true; }
    ~TResamplingFlag() { flag = false; }
  } resampling(fResampling);
  // Fitting needs a complete box; with one side open the aspect ratio alone sets the size.
  const bool keep = KeepAspectRateAndFillRest && NewWidth > 0 && NewHeight > 0;
  const int boxW = NewWidth;
  const int boxH = NewHeight;
  int w = NewWidth;
  int h = NewHeight;
  if (keep) {
    // The smaller ratio fits both sides: 400 x 300 into 200 x 200 gives 0.5, so 200 x 150.
    const double scale = std::min(double(boxW) / Width(), double(boxH) / Height());
    w = RoundEven(Width() * scale);
    h = RoundEven(Height() * scale);
  } else if (NewWidth <= 0) {
    // The open side follows the given one: 400 x 300 with height 150 becomes 200 wide.
    w = RoundEven(double(Width()) * NewHeight / Height());
  } else if (NewHeight <= 0) {
    h = RoundEven(double(Height()) * NewWidth / Width());
  }
  fImage = Scaled(fImage, w, h, PixelFormat(), Method);
  for (auto& frame : fExtraFrames) frame->fImage = Scaled(frame->fImage, w, h, frame->PixelFormat(), Method);
  if (keep && (w < boxW || h < boxH)) {
    QImage box = Blank(boxW, boxH, PixelFormat(), ColorToPixel(FillBgColor));
    QPainter painter(&box);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Halving the spare space centres the picture: 150 rows in a box of 200 start at row 25.
    painter.drawImage((boxW - fImage.width()) / 2, (boxH - fImage.height()) / 2, fImage);
    painter.end();
    fImage = box;
  }
}

// Both sides are rounded before Resample sees them, and a side that rounds to 0 then follows the
// aspect ratio.
void TBitmapEx::ResampleBy(float ScaleX, float ScaleY, int Method) {
  Resample(RoundEven(Width() * double(ScaleX)), RoundEven(Height() * double(ScaleY)), Method);
}

void TBitmapEx::ResampleFit(int MaxWidth, int MaxHeight, int Method) {
  if (Empty()) return;
  // Leaves before this for an empty picture, whose sides would divide by zero. 400 x 300 into 100
  // x 100 gives 0.25, so 100 x 75.
  const double scale = std::min(double(MaxWidth) / Width(), double(MaxHeight) / Height());
  Resample(RoundEven(Width() * scale), RoundEven(Height() * scale), Method);
}

void TBitmapEx::ResampleLS(int LargeSideSize, int Method) {
  if (Empty()) return;
  // The longer side gets LargeSideSize and the other follows: 300 x 400 with 200 becomes 150 x
  // 200.
  if (Width() >= Height()) {
    Resample(LargeSideSize, RoundEven(double(Height()) / Width() * LargeSideSize), Method);
  } else {
    Resample(RoundEven(double(Width()) / Height() * LargeSideSize), LargeSideSize, Method);
  }
}

void TBitmapEx::ResampleToNew(TBitmapEx& Dst, const QRect& SrcRect, const QRect& DstRect, int Method) const {
  // right() and bottom() are the last column and row inside the rectangle, hence the + 1. A 20 x
  // 20 rectangle at (10, 10) makes a 30 x 30 picture, with a black margin at the left and top.
  if (Dst.Empty()) Dst.fImage = Blank(DstRect.right() + 1, DstRect.bottom() + 1, pf24bit, 0xFF000000u);
  const QImage part = Scaled(fImage.copy(SrcRect), DstRect.width(), DstRect.height(), PixelFormat(), Method);
  QPainter painter(&Dst.fImage);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(DstRect.topLeft(), part);
}

// Each side is rounded on its own, so the proportions can change: 300 x 200 without limits becomes
// 512 x 256.
void TBitmapEx::AdjustSizeTo2n(int MinSize, int MaxSize, bool AllowGlobalLimits) {
  // The maximum is rounded up as well: MaxSize 300 allows sides of 512.
  const int maxSide = MaxSize > 0 ? PowerOf2NotBelow(MaxSize, AllowGlobalLimits) : kMaxSize2n;
  const auto side = [&](int v) {
    int s = std::min(PowerOf2NotBelow(v, AllowGlobalLimits), maxSide);
    // Applied last, so the minimum wins if it exceeds the maximum.
    if (MinSize > 0) s = std::max(s, PowerOf2NotBelow(MinSize, AllowGlobalLimits));
    return s;
  };
  const int w = side(Width());
  const int h = side(Height());
  if (w != Width() || h != Height()) Resample(w, h);
}

std::unique_ptr<TBitmapEx> TBitmapEx::Tile(int NewWidth, int NewHeight) const {
  auto res = std::make_unique<TBitmapEx>(NewWidth, NewHeight, PixelFormat());
  // An empty picture has a side of 0, and stepping by it below might never end.
  if (Empty()) return res;
  QPainter painter(&res->fImage);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // Tiles start at the top left; the painter cuts off those that run over the right and bottom
  // edges.
  for (int y = 0; y < NewHeight; y += Height())
    for (int x = 0; x < NewWidth; x += Width()) painter.drawImage(x, y, fImage);
  return res;
}

void TBitmapEx::Crop(const QRect& R) {
  // The part of R outside the picture is dropped; if nothing is left, the picture stays as it is.
  const QRect r = R.normalized().intersected(fImage.rect());
  if (r.isEmpty() || r == fImage.rect()) return;
  fImage = fImage.copy(r);
}

void TBitmapEx::Crop(TColor BGColor, int ColorEps) {
  // The bounds start reversed, so the first pixel that differs from the background sets all four.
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
  // A QRect built from two points includes both: left 2 and right 5 keep four columns.
  Crop(QRect(QPoint(left, top), QPoint(right, bottom)));
}

// Cuts the picture into the fewest near-equal tiles within MaxW x MaxH, column by column. Rects[k]
// is the place of Res[k] in this picture. A width of 1025 with MaxW 512 needs 3 columns, of 342,
// 341 and 342 pixels.
void TBitmapEx::Explode(int MaxW, int MaxH, TaBitmapEx& Res, TaTRect& Rects, bool Adjust2n) const {
  Res.clear();
  Rects.clear();
  if (Empty() || MaxW <= 0 || MaxH <= 0) return;
  const int nx = (Width() - 1) / MaxW + 1;
  const int ny = (Height() - 1) / MaxH + 1;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      const int x0 = RoundEven(double(i) / nx * Width());
      // The same formula gives the next tile's start, so tiles meet without gaps or overlaps.
      const int x1 = RoundEven(double(i + 1) / nx * Width());
      const int y0 = RoundEven(double(j) / ny * Height());
      const int y1 = RoundEven(double(j + 1) / ny * Height());
      const QRect r(x0, y0, x1 - x0, y1 - y0);
      auto tile = std::make_unique<TBitmapEx>(ToTrueColor(fImage.copy(r), pf24bit));
      // May change the tile's size, while its rectangle keeps the size in the source picture.
      if (Adjust2n) tile->AdjustSizeTo2n(0, kMaxSize2n, true);
      Res.push_back(std::move(tile));
      Rects.push_back(r);
    }
  }
}

// Works backwards: each target pixel looks up the source pixel that lands on it, so no holes
// appear. The nearest pixel is taken without blending.
void TBitmapEx::Rotate(double AngleDeg, TBitmapRotateMode Mode, TColor BgColor) {
  if (PixelFormat() == pf8bit)
    throw EInvalidOperation(QStringLiteral("BitmapEx.Rotate is only for 24/32bit pixel format..."));
  if (Mode == rmGrowRepeatBorders || Mode == rmGrowFillBgColor)
    throw EInvalidOperation(QStringLiteral("unhandled grow @BitmapEx.Rotate..."));
  if (Empty()) return;
  const int W = Width();
  const int H = Height();
  // The sign is reversed because the loop turns target positions back to the source; with y
  // pointing down, 90 degrees moves the top edge to the right.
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
      // Undoes the doubling: at angle 0, m equals u and the result is x again.
      int sx = W / 2 + FloorDiv(m - 1, 2);
      int sy = H / 2 + FloorDiv(n - 1, 2);
      if (Mode == rmSameSizeRepeatBorders) {
        // The remainder of a negative number is negative, so W is added before the second one: -1
        // becomes W - 1, and the picture repeats beyond its borders.
        sx = ((sx % W) + W) % W;
        sy = ((sy % H) + H) % H;
      } else if (sx < 0 || sy < 0 || sx >= W || sy >= H) {
        line[x] = bg;
        continue;
      }
      line[x] = fImage.pixel(sx, sy);
    }
  }
  // Replaced only now, since the loop reads source pixels in no fixed order.
  fImage = out;
}

void TBitmapEx::StretchDraw(QPainter& C, const QRect& DstRect, bool UseResample) const {
  if (!UseResample) {
    C.drawImage(DstRect, fImage);
    return;
  }
  // Scales to the exact target size with the default filter, so the painter has only to place the
  // result.
  C.drawImage(DstRect.topLeft(), Scaled(fImage, DstRect.width(), DstRect.height(), PixelFormat()));
}

void TBitmapEx::StretchDraw(QPainter& C, const QRect& SrcRect, const QRect& DstRect, bool UseResample) const {
  // The whole picture needs no cut and keeps its format, alpha included.
  if (SrcRect == fImage.rect()) {
    StretchDraw(C, DstRect, UseResample);
    return;
  }
  // A part is cut out as a 24-bit picture, so it is drawn opaque.
  TBitmapEx(ToTrueColor(fImage.copy(SrcRect), pf24bit)).StretchDraw(C, DstRect, UseResample);
}
