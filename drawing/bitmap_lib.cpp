/*
 * Keeps one archive open for the process and turns its entries into pictures, texts and button
 * glyphs. InitBitmapLib finds the archive and opens it through OpenBitmapLibCopies; while none is
 * open, extraction yields null, which the getters pass on or replace with an empty text or
 * placeholder picture. An icon request goes from entry name to bytes, then through decoding, then
 * to MakeIconTransparent or a plain resample. MakeButtonGlyph runs the same last steps on a bitmap
 * supplied by its caller. The open archive sits in one static object without locking.
 */
#include "drawing/bitmap_lib.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>
#include <algorithm>
#include <cstdlib>

#include "bikemodel/lib_text.h"
#include "drawing/bitmap32_load.h"
#include "drawing/bitmap_ex_pixels.h"
#include "drawing/gl_engine.h"
#include "drawing/picture_file.h"
#include "drawing/torvex_logos.h"
#include "foundation/folders.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/unit_init.h"
#include "foundation/zipper.h"
#include "platform/registry_ini_file.h"

namespace {

constexpr int kEmptyIconSize = 16;
// Largest difference per channel at which a pixel still counts as background: with a face channel
// of 200, values from 176 to 224 pass.
constexpr int kEdgeTolerance = 24;
constexpr quint8 kAllTranspMin = 240;
constexpr quint8 kKeyTolerance = 8;
constexpr int kMinGlyphSize = 10;
// The bottom-left pixel of a glyph that keeps its background: a colour no picture uses.
constexpr TColor kOpaqueGlyphCorner = 0x345678;

struct TBitmapLib {
  // Null means closed; extraction and BitmapLibOpen both test this pointer.
  std::unique_ptr<TZipper> Zip;
  QString Path;
  QByteArray Password;
};

// A function-local static is built on first use, so the order in which other static objects are
// set up does not matter.
TBitmapLib& Lib() {
  static TBitmapLib lib;
  return lib;
}

// The entry's bytes; null when the archive is not open or has no such entry.
std::unique_ptr<QBuffer> ExtractEntry(const QString& entry) {
  if (!Lib().Zip) return nullptr;
  return Lib().Zip->Extract(entry, kMaxBitmapLibEntryBytes);
}

std::unique_ptr<QBuffer> ExtractIcon(const QString& Name) {
  GetLogger()->Log(
      llDebug, QStringLiteral("extract icon \"") + QFileInfo(Name).completeBaseName() + QStringLiteral("\""));
  return ExtractEntry(LibIconEntryName(Name));
}

// Upper case lets callers compare with "PNG" whatever the case of the entry's name.
QString ExtensionOf(const QString& entry) {
  return QFileInfo(entry).suffix().toUpper();
}

// Reads the palette anew at each call, so a changed palette affects later icons but not pictures
// already made. Red goes into the low byte: red 0xF0, green 0xE0, blue 0xD0 give 0xD0E0F0.
TColor ButtonFaceColor() {
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  return TColor(quint32(face.red()) | (quint32(face.green()) << 8) | (quint32(face.blue()) << 16));
}

// The channels are tested one by one and alpha is ignored; a single channel out of range makes the
// pixel foreground.
bool NearFace(QRgb p, TColor face) {
  return std::abs(qRed(p) - ColorChannel(face, 0)) <= kEdgeTolerance &&
         std::abs(qGreen(p) - ColorChannel(face, 1)) <= kEdgeTolerance &&
         std::abs(qBlue(p) - ColorChannel(face, 2)) <= kEdgeTolerance;
}

// Buttons draw a glyph with its bottom-left colour left out.
QImage GlyphImage(const QImage& picture) {
  // This format has four bytes per pixel, which the QRgb cast on the scan lines below relies on.
  // Writing to the glyph leaves the caller's picture unchanged.
  QImage glyph = picture.convertToFormat(QImage::Format_ARGB32);
  if (glyph.isNull() || glyph.width() == 0 || glyph.height() == 0) return glyph;
  // Alpha is masked off here and in the comparison, so pixels of the key colour match whatever
  // their alpha.
  const QRgb key = glyph.pixel(0, glyph.height() - 1) & 0xFFFFFFu;
  // Matching pixels become transparent wherever they lie, including areas enclosed by the drawing
  // and not joined to the corner.
  for (int y = 0; y < glyph.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
    for (int x = 0; x < glyph.width(); ++x)
      if ((line[x] & 0xFFFFFFu) == key) line[x] = 0;
  }
  return glyph;
}

}  // namespace

QByteArray BitmapLibPassword() {
  return SettingsIni()
      .ReadString(QStringLiteral("Settings"), QString::fromLatin1(kBitmapLibPasswordSetting),
                  QString::fromLatin1(kDefaultBitmapLibPassword))
      .toUtf8();
}

void RegisterDrawingUnits() {
  RegisterUnitInit(QStringLiteral("bitmaplib"), InitBitmapLib, QString());
  // OpenGL and GLU are linked: nothing to load at start; the version text is forgotten at the end.
  RegisterUnitInit(QStringLiteral("glengine"), TProcref([] {}), TProcref(&TGLEngine::ForgetGLVersion),
                   QString());
}

void RegisterTorvexUnit() {
  RegisterUnitInit(QStringLiteral("Torvex"), LoadTorvexLogos, QString());
}

// The text reader is installed last, so it stays unset here if neither copy opens and the
// exception leaves this function.
void InitBitmapLib() {
  const QString name = QString::fromLatin1(kBitmapLibName);
  QString path;
  ResolveDataFile(name, true, false, path, false);
  OpenBitmapLibCopies(path, GetProgramFolder() + name, BitmapLibPassword());
  // The bike model reads its texts (the saddle outline) from the archive now open.
  SetLibTextReader([](const QString& Name) { return GetLibText(Name); });
}

void OpenBitmapLibCopies(const QString& UserCopy, const QString& ProgramCopy, const QByteArray& Password) {
  try {
    OpenBitmapLib(UserCopy, Password);
    return;
  } catch (const EZipError& e) {
    // There is nothing to fall back on when both paths are the same file or the program's copy
    // does not exist.
    if (UserCopy == ProgramCopy || !QFileInfo(ProgramCopy).isFile())
      throw EZipError(QStringLiteral("The icon archive \"%1\" is missing or damaged (%2). Please install "
                                     "Quivert again.")
                          .arg(UserCopy, ExceptionMessage(e)));
    GetLogger()->Log(llWarning, QStringLiteral("icon archive unreadable, using the program's copy"), UserCopy,
                     ExceptionMessage(e));
  }
  // The user's copy is still untouched at this point, so a failure here leaves both files as they
  // were.
  try {
    OpenBitmapLib(ProgramCopy, Password);
  } catch (const EZipError& e) {
    throw EZipError(QStringLiteral("The icon archive \"%1\" is damaged (%2). Please install Quivert again.")
                        .arg(ProgramCopy, ExceptionMessage(e)));
  }
  // The intact copy replaces the damaged one for the next start.
  QFile::remove(UserCopy);
  // QFile::copy does not overwrite an existing file, hence the removal first. The archive in use
  // for this run remains the program's copy.
  QFile::copy(ProgramCopy, UserCopy);
}

void OpenBitmapLib(const QString& FileName, const QByteArray& Password) {
  CloseBitmapLib();
  Lib().Path = FileName;
  Lib().Password = Password;
  GetLogger()->Log(llDebug, QStringLiteral("Open BitmapLib ") + FileName);
  // If this throws, Zip is still null from the close above, so the library counts as closed and no
  // earlier archive stays in use.
  Lib().Zip = std::make_unique<TZipper>(TZipper::CreateFromFile(FileName, Password));
  GetLogger()->Log(llDebug, QStringLiteral("BitmapLib OK"));
}

void CloseBitmapLib() {
  Lib().Zip.reset();
}

bool BitmapLibOpen() {
  return Lib().Zip != nullptr;
}

// "wheel" has no dot and becomes "wheel.PNG"; "wheel.bmp" has an extension length of 4 and stays.
// "wheel.v2" stays too, because a dot followed by at least one character counts as an extension.
QString LibIconEntryName(const QString& Name) {
  const qsizetype dot = Name.lastIndexOf(u'.');
  const qsizetype extLength = dot < 0 ? 0 : Name.size() - dot;
  return extLength < 2 ? Name + QStringLiteral(".PNG") : Name;
}

std::unique_ptr<TBitmapEx> LoadLibIcon(const QString& Name, int W, int H, TColor BgColor, bool Transparent) {
  const std::unique_ptr<QBuffer> data = ExtractIcon(Name);
  if (!data) return nullptr;
  auto picture = std::make_unique<TBitmapEx>();
  picture->LoadFromStreamEx(*data, ExtensionOf(LibIconEntryName(Name)));
  // A picture decoded without pixels gives a blank of fixed size; W and H are not applied to it.
  if (picture->Empty()) return std::make_unique<TBitmapEx>(kEmptyIconSize, kEmptyIconSize, pf24bit);
  if (Transparent) {
    MakeIconTransparent(*picture, W, H, BgColor);
  } else {
    picture->Resample(W, H, TBitmapEx::kBellFilter);
  }
  GetLogger()->Log(llDebug, QStringLiteral("extract icon end "), picture->Width(), picture->Height());
  return picture;
}

std::unique_ptr<TBitmapEx> GetLibIcon(const QString& Name, int W, int H, TColor BgColor, bool Transparent) {
  return LoadLibIcon(Name, W, H, BgColor, Transparent);
}

// Unlike LoadLibIcon, this never returns null and turns an Exception into a log entry, so callers
// can use the result without a test.
std::unique_ptr<TBitmap32Ex> GetLibIcon32(const QString& Name) {
  std::unique_ptr<TBitmap32Ex> res;
  try {
    const std::unique_ptr<QBuffer> data = ExtractIcon(Name);
    if (data) {
      const QString ext = ExtensionOf(LibIconEntryName(Name));
      if (ext == u"PNG") {
        QImageReader reader(data.get(), "png");
        res = std::make_unique<TBitmap32Ex>(ReadPicture(reader, Name, true));
      } else {
        TBitmapEx picture;
        picture.LoadFromStreamEx(*data, ext);
        res = std::make_unique<TBitmap32Ex>(picture.Image());
      }
      LimitBitmap32Pixels(res);
    }
  } catch (const Exception& e) {
    GetLogger()->Log(llWarning, e, QStringLiteral("GetLibIcon32 ") + Name);
    res.reset();
  }
  // Reached by a missing entry, a failed decode and a picture without area alike.
  if (!res || res->width() <= 0 || res->height() <= 0)
    return std::make_unique<TBitmap32Ex>(kEmptyIconSize, kEmptyIconSize);
  GetLogger()->Log(llDebug, QStringLiteral("extract icon end "), res->width(), res->height());
  return res;
}

std::unique_ptr<QStringList> GetLibStrings(const QString& Name) {
  const std::unique_ptr<QBuffer> data = ExtractEntry(Name);
  if (!data) return nullptr;
  QString text = QString::fromUtf8(data->data());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  // A final line break leaves an empty last element: "a\r\nb\r\n" splits into "a", "b" and "", and
  // the last is dropped. An empty entry therefore gives an empty list, not null.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return std::make_unique<QStringList>(std::move(lines));
}

QString GetLibText(const QString& Name) {
  const std::unique_ptr<QBuffer> data = ExtractEntry(Name);
  return data ? QString::fromUtf8(data->data()) : QString();
}

void MakeIconTransparent(TBitmapEx& B, int W, int H, TColor BgColor) {
  TColor key = BgColor;
  TColor face = BgColor;
  if (BgColor == -1) {
    // The key must be read before flattening and resampling change the corner pixel.
    key = B.Empty() ? 0 : PixelToColor(B.Image().pixel(0, B.Height() - 1));
    face = ButtonFaceColor();
  }
  B.Transparent = true;
  // Pictures with their own alpha keep it. Others get alpha derived from the key colour, but not
  // when the caller names a background.
  if (B.PixelFormat() != pf32bit && BgColor == -1)
    B.CalcAlphaChannel(key, kKeyTolerance, 255, false, true, 0);
  B.FlattenAlpha(face, true, kAllTranspMin);
  B.SetTransparentColor(face);
  // Scaling follows flattening, so the filter blends the icon's edges with the face colour and not
  // with the old key colour.
  if (W != 0 || H != 0) B.Resample(W, H, TBitmapEx::kBellFilter);
  // Resampling blurs the background at the edges; those pixels become the face colour again.
  const QRgb facePixel = ColorToPixel(face);
  for (int y = 0; y < B.Height(); ++y) {
    // The scans run inwards from both ends and stop at the first foreground pixel, so face-like
    // pixels inside the drawing keep their colour. In a row of face, face, ink, face, x stops at 2
    // and the second scan sets pixel 3. In a row of background alone, x reaches the width and the
    // second scan does nothing.
    int x = 0;
    for (; x < B.Width() && NearFace(B.GetPixel(x, y), face); ++x) B.SetPixel(x, y, facePixel);
    for (int r = B.Width() - 1; r > x && NearFace(B.GetPixel(r, y), face); --r) B.SetPixel(r, y, facePixel);
  }
}

// A button 30 high with Size 0 starts at 30 * 4 / 6 = 20. A captioned speed button reduces that to
// 16; with the caption above or below and a font height of 11, the larger of 8 and 5 is taken, and
// the minimum then raises 8 to 10.
int ButtonGlyphSize(const TButtonGlyphLayout& Layout, int Size) {
  if (Size == 0) Size = Layout.ButtonHeight * 4 / 6;
  if (Layout.SpeedButton && Layout.HasCaption) {
    Size = Size * 4 / 5;
    if (Layout.GlyphAboveOrBelowCaption) Size = std::max(Size / 2, Size - std::abs(Layout.FontHeight));
  }
  Size = std::max(Size, kMinGlyphSize);
  // This reduction follows the minimum, so a captioned push button can end below it: 10 becomes 8,
  // or 4 with the glyph above or below the caption.
  if (!Layout.SpeedButton && Layout.HasCaption) {
    Size = Size * 4 / 5;
    if (Layout.GlyphAboveOrBelowCaption) Size = Size / 2;
  }
  return Size;
}

// Bitmap itself is scaled and recoloured; a caller that still needs the original must pass a copy.
TButtonGlyph MakeButtonGlyph(TBitmapEx& Bitmap, int Size, bool TwoGlyphs, TColor BgColor, bool Transparent) {
  GetLogger()->Log(llInfo, QStringLiteral("_SetButtonGlyph "), Size, Bitmap.Height());
  if (Transparent) {
    MakeIconTransparent(Bitmap, 0, Size, BgColor);
  } else {
    Bitmap.Resample(0, Size, TBitmapEx::kBellFilter);
    // GlyphImage clears the corner's colour, so a marker there sacrifices one pixel instead of the
    // whole background. It is set after scaling, which would otherwise blend it with its
    // neighbours.
    if (!Bitmap.Empty()) Bitmap.SetPixel(0, Bitmap.Height() - 1, ColorToPixel(kOpaqueGlyphCorner));
  }
  TButtonGlyph glyph;
  glyph.Normal = GlyphImage(Bitmap.Image());
  if (TwoGlyphs) {
    // Greying works on a copy, and GlyphImage then takes its key from the greyed corner, since the
    // colours may no longer match those of the normal glyph.
    TBitmapEx grey(Bitmap);
    grey.AdjustHSV(0, -1, 0);
    glyph.Disabled = GlyphImage(grey.Image());
  }
  return glyph;
}
