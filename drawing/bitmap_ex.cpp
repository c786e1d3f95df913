// TBitmapEx: construction, copying, loading and saving, frames and single pixels.

#include "drawing/bitmap_ex.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>

#include "drawing/bitmap_ex_pixels.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"

namespace {

// Longest side kept under UseLimits: 1024 x 1024 stays as it is, 1025 x 10 goes through
// ResampleFit.
constexpr int kLimitSide = 1024;
// Offset of the horizontal pixels-per-metre field in a BMP file; the vertical one follows.
constexpr int kBmpPelsPerMeterOffset = 38;

QString Extension(const QString& fileName) {
  return QFileInfo(fileName).suffix().toUpper();
}

bool IsJpegExt(const QString& ext) {
  return ext == u"JPG" || ext == u"JPEG" || ext == u"JPE";
}

// An inch is 2.54 cm: 2835 dots per metre give about 72.009 dpi.
float DpiFromDotsPerMeter(double dpm) {
  return float(dpm / 100.0 * 2.54);
}

// QImage stores whole dots per metre, so the value is rounded: 72 dpi gives 2834.6, stored as
// 2835.
int DotsPerMeterFromDpi(float dpi) {
  return int(std::lrint(dpi / 2.54 * 100.0));
}

}  // namespace

TBitmapEx::TBitmapEx() : fImage(0, 0, QImage::Format_RGB32) {}

TBitmapEx::TBitmapEx(const QImage& image) {
  Assign(image);
}

TBitmapEx::TBitmapEx(const QString& FileName, bool UseLimits) {
  if (!QFileInfo::exists(FileName)) throw EReadError(QStringLiteral("Can't open file : ") + FileName);
  LoadFromFile(FileName);
  if (UseLimits && (Width() > kLimitSide || Height() > kLimitSide)) ResampleFit(kLimitSide, kLimitSide);
}

// Negative sizes count as 0 and give an empty picture. A 32-bit picture starts transparent and a
// 24-bit one black; 8-bit pixels get the raw value 0.
TBitmapEx::TBitmapEx(int aWidth, int aHeight, TPixelFormat aPF)
    : fImage(std::max(aWidth, 0), std::max(aHeight, 0), QtFormat(aPF)) {
  if (aPF == pf8bit) {
    fImage.fill(0);
  } else {
    fImage.fill(aPF == pf32bit ? Qt::transparent : Qt::black);
  }
}

TBitmapEx::~TBitmapEx() = default;

// Assign leaves the transparency settings and the tags alone, so a full copy has to add them here,
// as operator= does.
TBitmapEx::TBitmapEx(const TBitmapEx& other) : Tag(other.Tag), StringTag(other.StringTag) {
  Assign(other);
  Transparent = other.Transparent;
  TransparentMode = other.TransparentMode;
  fTransparentColor = other.fTransparentColor;
}

TBitmapEx& TBitmapEx::operator=(const TBitmapEx& other) {
  if (this != &other) {
    Assign(other);
    Transparent = other.Transparent;
    TransparentMode = other.TransparentMode;
    fTransparentColor = other.fTransparentColor;
    Tag = other.Tag;
    StringTag = other.StringTag;
  }
  return *this;
}

void TBitmapEx::Assign(const QImage& Source) {
  fImage = ToTrueColor(Source, Source.hasAlphaChannel() ? pf32bit : pf24bit);
}

// Each extra frame is copied into an object of its own, so the two pictures can change their
// frames independently. Self-assignment has to return first, because clearing fExtraFrames would
// also empty the source.
void TBitmapEx::Assign(const TBitmapEx& Source) {
  if (&Source == this) return;
  fImage = Source.fImage;
  fExtraFrames.clear();
  fDPI = Source.fDPI;
  fOrigWidth = Source.fOrigWidth;
  fOrigHeight = Source.fOrigHeight;
  fFileName = Source.fFileName;
  fCommonFrameDuration = Source.fCommonFrameDuration;
  fFrameDuration = Source.fFrameDuration;
  for (const auto& frame : Source.fExtraFrames) fExtraFrames.push_back(std::make_unique<TBitmapEx>(*frame));
  fTotalAnimDuration = Source.fTotalAnimDuration;
  fRGBAMode = Source.fRGBAMode;
}

// The format is read off the QImage, not stored. Anything but plain ARGB32 or RGB32 counts as
// 8-bit, even premultiplied ARGB32, and RequireTrueColor then refuses it; code that sets fImage
// must keep to these formats.
TPixelFormat TBitmapEx::PixelFormat() const {
  switch (fImage.format()) {
    case QImage::Format_ARGB32:
      return pf32bit;
    case QImage::Format_RGB32:
      return pf24bit;
    default:
      return pf8bit;
  }
}

void TBitmapEx::SetPixelFormat(TPixelFormat pf) {
  if (pf != PixelFormat()) fImage = ToTrueColor(fImage, pf);
}

// In automatic mode this is the colour of the bottom left pixel, so it changes when that pixel is
// painted over. An empty picture has no such pixel and answers with the stored colour.
TColor TBitmapEx::TransparentColor() const {
  if (TransparentMode == tmFixed || Empty()) return fTransparentColor;
  return PixelToColor(fImage.pixel(0, Height() - 1));
}

// Without the switch to tmFixed the getter would go on reading the corner pixel and ignore c.
void TBitmapEx::SetTransparentColor(TColor c) {
  fTransparentColor = c;
  TransparentMode = tmFixed;
}

// --- Loading and saving.

bool TBitmapEx::SupportsExtension(const QString& FileName) {
  static const QStringList kExts = {"BMP", "JPG", "JPEG", "JPE", "PNG", "GIF", "TGA", "WEBP"};
  return kExts.contains(Extension(FileName));
}

// Takes over a decoded picture, with ext choosing the conversion: JPEG becomes 24-bit, PNG, BMP
// and an empty ext keep an alpha channel as 32-bit, and the rest end as 24-bit with a key colour
// where they had alpha. fFileName is left to the callers, which set or clear it afterwards.
void TBitmapEx::LoadImage(QImage image, const QString& ext) {
  fExtraFrames.clear();
  fFrameDuration.clear();
  Transparent = false;
  TransparentMode = tmAuto;
  fDPI = 72;
  if (IsJpegExt(ext)) {
    // A JPEG without a resolution of its own reads with Qt's default one: that counts as none.
    if (image.dotsPerMeterX() != QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX())
      fDPI = DpiFromDotsPerMeter(image.dotsPerMeterX());
    fImage = ToTrueColor(image, pf24bit);
  } else if (ext == u"PNG" || ext == u"BMP" || ext.isEmpty()) {
    fImage = ToTrueColor(image, image.hasAlphaChannel() ? pf32bit : pf24bit);
  } else {
    // Other formats are drawn onto a 24-bit picture; their transparent pixels become the fixed
    // transparent colour black, and their own black pixels a black just above it.
    const bool transparent = image.hasAlphaChannel();
    // Unpremultiplied 32-bit pixels let the loop below test alpha and rewrite colours in place.
    fImage = ToTrueColor(image.convertToFormat(QImage::Format_ARGB32), pf32bit);
    if (transparent) {
      for (int y = 0; y < fImage.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(fImage.scanLine(y));
        for (int x = 0; x < fImage.width(); ++x) {
          // A key colour knows no partial transparency, so alpha is cut at the middle: 127 becomes
          // the key, 128 keeps its colour.
          if (qAlpha(line[x]) < 128) {
            line[x] = 0;
          } else if ((line[x] & 0xFFFFFFu) == 0) {
            line[x] = 0x010000u;
          }
        }
      }
      Transparent = true;
      // This also leaves the tmAuto set above, under which the corner pixel would decide the key.
      SetTransparentColor(0);
    }
    fImage = ToTrueColor(fImage, pf24bit);
  }
  // Noted before the enlargement below: a 1 x 5 picture records 1 x 5 here and is then resized to
  // 2 x 10, since both sides double until neither is below 2.
  fOrigWidth = Width();
  fOrigHeight = Height();
  while (Width() <= 1 || Height() <= 1) Resize(std::max(2, 2 * Width()), std::max(2, 2 * Height()));
}

void TBitmapEx::LoadFromFile(const QString& Filename) {
  // The picture is read in full before anything of the old one is dropped.
  LoadImage(ReadPictureFile(Filename, true), Extension(Filename));
  fFileName = Filename;
}

void TBitmapEx::LoadFromStream(QIODevice& Stream) {
  LoadFromStreamEx(Stream, QStringLiteral("BMP"));
}

// The extension may come in any case and with or without its dot, so ".png" and "PNG" are the
// same; an empty one means BMP.
void TBitmapEx::LoadFromStreamEx(QIODevice& Stream, QString ForcedExt) {
  ForcedExt = ForcedExt.toUpper();
  if (ForcedExt.startsWith(u'.')) ForcedExt.remove(0, 1);
  if (ForcedExt.isEmpty() || ForcedExt == u"BMP") {
    // Peeking leaves the stream where it was, so the reader still finds the header. The 42 bytes
    // reach just to the end of the horizontal resolution field.
    const QByteArray head = Stream.peek(kBmpPelsPerMeterOffset + 4);
    QImageReader reader(&Stream, "bmp");
    reader.setDecideFormatFromContent(false);
    const QImage image = ReadPicture(reader, QStringLiteral("BMP stream"), true);
    LoadImage(image, QStringLiteral("BMP"));
    // A BMP stream ends as 24-bit even if LoadImage kept its alpha channel, whereas a BMP file
    // loaded by name keeps it.
    fImage = ToTrueColor(fImage, pf24bit);
    // The header's own value replaces the 72 dpi set by LoadImage; a shorter header leaves that
    // default.
    if (head.size() == kBmpPelsPerMeterOffset + 4)
      fDPI = DpiFromDotsPerMeter(qFromLittleEndian<qint32>(head.constData() + kBmpPelsPerMeterOffset));
  } else {
    QImageReader reader(&Stream, ForcedExt.toLatin1());
    // The content decides how the data is decoded, but ForcedExt still chooses the conversion in
    // LoadImage.
    reader.setDecideFormatFromContent(true);
    LoadImage(ReadPicture(reader, QStringLiteral("picture stream"), true), ForcedExt);
  }
  // The picture no longer comes from the file loaded before.
  fFileName.clear();
}

// Type and name form the resource path: "BITMAP" and "Logo" give ":/BITMAP/Logo".
void TBitmapEx::LoadFromResource(const QString& name, const QString& resType, const QString& ImgExt) {
  QFile resource(QStringLiteral(":/%1/%2").arg(resType, name));
  if (!resource.open(QIODevice::ReadOnly))
    throw EReadError(QStringLiteral("Resource %1 of type %2 not found").arg(name, resType));
  LoadFromStreamEx(resource, ImgExt);
}

std::unique_ptr<TBitmapEx> TBitmapEx::CreateFromResource(const QString& ResourceName) {
  return CreateFromResource(ResourceName, QStringLiteral("BITMAP"), QStringLiteral("BMP"));
}

std::unique_ptr<TBitmapEx> TBitmapEx::CreateFromResource(const QString& ResourceName, const QString& resType,
                                                         const QString& ImgExt) {
  auto picture = std::make_unique<TBitmapEx>();
  picture->LoadFromResource(ResourceName, resType, ImgExt);
  return picture;
}

// The extension picks the encoder, and an unsupported one throws before any file is opened. Only
// fImage is written, not the extra frames.
void TBitmapEx::SaveToFile(const QString& Filename) const {
  const QString ext = Extension(Filename);
  QByteArray format;
  if (ext == u"BMP") {
    format = "bmp";
  } else if (IsJpegExt(ext)) {
    format = "jpeg";
  } else if (ext == u"PNG") {
    format = "png";
  } else {
    throw EInvalidArgument(QStringLiteral("Unhandled image type @TBitmapEx.SaveToFile"));
  }
  QImage out = fImage;
  // Setting the resolution detaches the copy, so fImage itself keeps its own values.
  out.setDotsPerMeterX(DotsPerMeterFromDpi(fDPI));
  out.setDotsPerMeterY(DotsPerMeterFromDpi(fDPI));
  // The old file is replaced only once the new one is written in full.
  QSaveFile file(Filename);
  if (!file.open(QIODevice::WriteOnly))
    throw EWriteError(QStringLiteral("Cannot write %1: %2").arg(Filename, file.errorString()));
  QImageWriter writer(&file, format);
  if (!writer.write(out) || !file.commit())
    throw EWriteError(QStringLiteral("Cannot write %1: %2").arg(Filename, writer.errorString()));
}

void TBitmapEx::SaveToStream(QIODevice& Stream) const {
  QImage out = fImage;
  out.setDotsPerMeterX(DotsPerMeterFromDpi(fDPI));
  out.setDotsPerMeterY(DotsPerMeterFromDpi(fDPI));
  QImageWriter writer(&Stream, "bmp");
  if (!writer.write(out)) throw EWriteError(QStringLiteral("BMP: ") + writer.errorString());
}

// Other extensions answer false without the file being opened. For these two the file is decoded
// in full, so the call costs as much as a load, and a failed read counts as false.
bool TBitmapEx::HasAlphaChannel(const QString& FileName) {
  if (FileName.isEmpty()) return false;
  const QString ext = Extension(FileName);
  if (!((ext == u"PNG" && QFileInfo::exists(FileName)) || ext == u"TGA")) return false;
  try {
    TBitmapEx b;
    b.LoadFromFile(FileName);
    return b.PixelFormat() == pf32bit;
  } catch (const Exception&) {
    return false;
  }
}

// --- Frames.

const TBitmapEx* TBitmapEx::GetFrame(int n) const {
  // Frame 0 is this picture itself, which also answers for any number out of range; extra frame n
  // sits at index n - 1.
  if (n <= 0 || n > int(fExtraFrames.size())) return this;
  return fExtraFrames[std::size_t(n) - 1].get();
}

std::unique_ptr<TBitmapEx> TBitmapEx::GetFrameCopy(int n) const {
  return std::make_unique<TBitmapEx>(*GetFrame(n));
}

void TBitmapEx::AddFrame(const TBitmapEx& Frame, int Duration) {
  // Durations are kept by frame number: the frames before get theirs first.
  fFrameDuration.resize(std::size_t(FrameCount()), fCommonFrameDuration);
  fExtraFrames.push_back(std::make_unique<TBitmapEx>(Frame));
  // Frames do not nest: of an animation added here only its first picture is kept, so copying a
  // picture goes one level deep.
  fExtraFrames.back()->fExtraFrames.clear();
  fFrameDuration.push_back(Duration > 0 ? Duration : fCommonFrameDuration);
  SumAnimDuration();
}

// The value is at least 1 ms. Frames with an entry in fFrameDuration keep it; the others follow
// the new value, so the total is summed again.
void TBitmapEx::SetAvgFrameDuration(int Ms) {
  fCommonFrameDuration = std::max(1, Ms);
  SumAnimDuration();
}

void TBitmapEx::SumAnimDuration() {
  fTotalAnimDuration = 0;
  for (int i = 0; i < FrameCount(); ++i) fTotalAnimDuration += GetFrameDuration(i);
}

int TBitmapEx::GetFrameDuration(int n) const {
  if (n >= 0 && n < int(fFrameDuration.size())) return fFrameDuration[std::size_t(n)];
  return fCommonFrameDuration;
}

// Time wraps around the total. With frames of 100, 50 and 100 ms, 370 becomes 120; the running sum
// passes it at 150, so frame 1 is shown. The frame number is remembered on every call, whatever
// the flag, so two callers sharing one picture affect each other's null answers.
const TBitmapEx* TBitmapEx::GetAnimatedFrame(int time, bool ResNILIfSameAsPrevCall) {
  if (fTotalAnimDuration > 0) time %= fTotalAnimDuration;
  // The last frame stands if no running sum exceeds time, as when the total is 0 and time was not
  // wrapped.
  int frame = FrameCount() - 1;
  int sum = 0;
  for (int i = 0; i < FrameCount(); ++i) {
    sum += GetFrameDuration(i);
    if (sum > time) {
      frame = i;
      break;
    }
  }
  const bool same = frame == fPrevAnimFrameRes;
  fPrevAnimFrameRes = frame;
  if (ResNILIfSameAsPrevCall && same) return nullptr;
  return GetFrame(frame);
}

// Cells have the size of frame 0: four frames of 32 x 20 give 128 x 20 side by side or 32 x 80
// stacked. A picture without animation comes back as a plain copy.
std::unique_ptr<TBitmapEx> TBitmapEx::GetFramesAsOneImage(TFramesArrangement Arrangement) const {
  auto res = std::make_unique<TBitmapEx>(*this);
  if (!Animated()) return res;
  const int n = FrameCount();
  const bool horizontal = Arrangement == faHorizontal;
  QImage all(horizontal ? Width() * n : Width(), horizontal ? Height() : Height() * n, fImage.format());
  all.fill(0);
  QPainter painter(&all);
  // Pixels are copied with their alpha as it is; the default mode would blend them with the
  // background.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (int i = 0; i < n; ++i) {
    int x = 0;
    int y = 0;
    if (horizontal) {
      x = i * Width();
    } else if (Arrangement == faVerticalDown) {
      y = i * Height();
    } else {
      // Frame 0 goes to the bottom: with four frames 20 high it starts at y = 60.
      y = (n - 1 - i) * Height();
    }
    painter.drawImage(x, y, GetFrame(i)->fImage);
  }
  painter.end();
  res->fImage = all;
  return res;
}

// --- Pixels.

quint32 TBitmapEx::GetPixel(int x, int y) const {
  if (!fImage.valid(x, y)) return 0;
  switch (PixelFormat()) {
    case pf32bit:
      return fImage.pixel(x, y);
    case pf24bit:
      // Qt reports these pixels as opaque; the mask leaves the bare colour, so black reads as 0,
      // just like a point outside the picture.
      return fImage.pixel(x, y) & 0xFFFFFFu;
    default:
      return 0;
  }
}

void TBitmapEx::SetPixel(int x, int y, quint32 c) {
  RequireTrueColor("BitmapEx SetPixel only works with 24/32bit");
  if (!fImage.valid(x, y)) return;
  // RGB32 expects its top byte to be 0xFF, so the byte GetPixel masks off is put back.
  fImage.setPixel(x, y, PixelFormat() == pf32bit ? c : (c | 0xFF000000u));
}

// Color is a TColor with alpha in its top byte, unlike SetPixel's c, which is already in pixel
// order. In a 32-bit picture that byte is used as given, so a plain colour with 0 there fills it
// fully transparent.
void TBitmapEx::Fill(quint32 Color) {
  RequireTrueColor("BitmapEx Fill only works with 24/32bit");
  const QRgb rgb = ColorToPixel(TColor(Color & 0xFFFFFFu));
  fImage.fill(PixelFormat() == pf32bit ? ((rgb & 0xFFFFFFu) | (Color & 0xFF000000u)) : rgb);
}

void TBitmapEx::RequireTrueColor(const char* message) const {
  if (PixelFormat() == pf8bit) throw EInvalidOperation(QString::fromLatin1(message));
}

// This picture comes first, then the extra frames in order; f gets one at a time.
void TBitmapEx::ForEachFrame(bool allFrames, const std::function<void(TBitmapEx&)>& f) {
  f(*this);
  if (allFrames)
    for (auto& frame : fExtraFrames) f(*frame);
}
