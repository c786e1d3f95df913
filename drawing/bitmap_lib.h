#pragma once
// The icon library: button pictures, logos, the splash picture and text resources (page templates,
// shader sources, outline data) from the program's password-protected archive "icons.dat". The
// archive is opened once at start-up (the start-up step "bitmaplib") and entries are extracted by
// name on demand. User-interface thread only.

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "drawing/bitmap32_ex.h"
#include "drawing/bitmap_ex.h"

inline constexpr char kBitmapLibName[] = "icons.dat";
// The archive password is the setting of this name in section "Settings"; its default is the
// password of the archive that ships with the program.
inline constexpr char kBitmapLibPasswordSetting[] = "IconArchivePassword";
inline constexpr char kDefaultBitmapLibPassword[] = "plumvest";
QByteArray BitmapLibPassword();

// Registers the start-up step "bitmaplib": resolves "icons.dat" (the user's copy, refreshed from
// the program folder) and opens it. A missing or damaged archive makes the step raise, which stops
// the start-up with its error message. Never read from the current folder. The bike model's texts
// (lib_text.h) are read from the archive from then on. Also the step "glengine", whose release
// forgets the OpenGL version text.
void RegisterDrawingUnits();
// Registers the step "Torvex" (the brand's logos, torvex_logos.h); its unit loads after the idle
// manager's, so the main block registers it on its own.
void RegisterTorvexUnit();
void InitBitmapLib();
// Opens UserCopy; when it does not read, ProgramCopy, which then replaces the user's copy (a
// damaged copy newer than the program's would otherwise stop every start). Raises EZipError
// naming the archive when neither reads.
void OpenBitmapLibCopies(const QString& UserCopy, const QString& ProgramCopy, const QByteArray& Password);

// The archive ships small pictures and texts: an entry that claims more is damaged or hostile and
// is refused before anything is unpacked.
inline constexpr qint64 kMaxBitmapLibEntryBytes = 4 * 1024 * 1024;

// Closes an open archive, then opens FileName for reading. Raises EZipError when the archive is
// missing or cannot be read.
void OpenBitmapLib(const QString& FileName, const QByteArray& Password);
void CloseBitmapLib();
bool BitmapLibOpen();

// The archive entry of a picture name: ".PNG" is added when the name's extension (with its dot)
// is shorter than two characters.
QString LibIconEntryName(const QString& Name);

// A new picture of the archive scaled to W x H (both 0: its own size; one 0: it follows the
// aspect ratio); with Transparent its background is flattened onto BgColor (-1: the picture's
// bottom-left pixel is the key and the button face the background, see MakeIconTransparent).
// Null when the entry is missing; a picture that cannot be decoded raises EReadError.
std::unique_ptr<TBitmapEx> LoadLibIcon(const QString& Name, int W, int H, TColor BgColor, bool Transparent);
std::unique_ptr<TBitmapEx> GetLibIcon(const QString& Name, int W, int H, TColor BgColor, bool Transparent);
// The picture as a 32-bit picture with its alpha (logos, watermarks); an empty 16 x 16 picture when
// the entry is missing or unreadable.
std::unique_ptr<TBitmap32Ex> GetLibIcon32(const QString& Name);

// The lines of a text entry; null when there is no such entry.
std::unique_ptr<QStringList> GetLibStrings(const QString& Name);
// A text entry as one string; empty when the archive or the entry is missing.
QString GetLibText(const QString& Name);

// Flattens B onto the button face (BgColor -1: the face colour of the application's palette, the
// key colour B's bottom-left pixel) or onto BgColor, scales it to W x H when either is not 0 and
// snaps near-face pixels at the left and right ends of each row to the face colour exactly.
void MakeIconTransparent(TBitmapEx& B, int W, int H, TColor BgColor);

// What decides the size of a button's glyph.
struct TButtonGlyphLayout {
  int ButtonHeight = 0;
  bool SpeedButton = true;  // a flat tool button; else a push button
  bool HasCaption = false;
  bool GlyphAboveOrBelowCaption = false;
  int FontHeight = 0;  // pixels
};
// The glyph height for a button: Size 0 is 4/6 of the button height, made smaller beside a caption,
// at least 10.
int ButtonGlyphSize(const TButtonGlyphLayout& Layout, int Size);

// The glyph and its greyed disabled form (null when TwoGlyphs is off), Size pixels high. Pixels of
// a glyph's bottom-left colour are transparent, as buttons draw glyphs.
struct TButtonGlyph {
  QImage Normal;
  QImage Disabled;
};
TButtonGlyph MakeButtonGlyph(TBitmapEx& Bitmap, int Size, bool TwoGlyphs, TColor BgColor, bool Transparent);
