/*
 * Turns a bitmap, loaded by name or handed in by the caller, into a button's icon. Named and
 * bitmap setters alike end in ApplyButtonGlyph, which settles the size, has the pictures made and
 * only then changes the button. LibGlyph turns a std::exception from loading into a null bitmap,
 * so callers see such a failure as false.
 */
#include "appframe/button_glyph.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>

#include "drawing/bitmap_lib.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"

namespace {

// Takes ownership of Bitmap, which is freed on return whatever the result.
bool ApplyButtonGlyph(QAbstractButton* Button, std::unique_ptr<TBitmapEx> Bitmap, int Size, bool TwoGlyphs,
                      TColor BgColor, bool Transparent) {
  if (!Button || !Bitmap) return false;
  const TButtonGlyph glyph =
      MakeButtonGlyph(*Bitmap, ButtonGlyphSizeFor(*Button, Size), TwoGlyphs, BgColor, Transparent);
  if (glyph.Normal.isNull()) return false;
  QIcon icon(QPixmap::fromImage(glyph.Normal));
  // Without a disabled picture the icon leaves the greying to Qt's style.
  if (!glyph.Disabled.isNull()) icon.addPixmap(QPixmap::fromImage(glyph.Disabled), QIcon::Disabled);
  Button->setIcon(icon);
  // Left at the default icon size, a larger glyph would be scaled down.
  Button->setIconSize(glyph.Normal.size());
  return true;
}

// The archive's picture; none when it is missing or cannot be decoded (a damaged archive must not
// keep a window from opening).
std::unique_ptr<TBitmapEx> LibGlyph(const QString& Name, int Size, TColor BgColor, bool Transparent) {
  try {
    return LoadLibIcon(Name, 0, Size, BgColor, Transparent);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("button glyph ") + Name);
    return nullptr;
  }
}

}  // namespace

int ButtonGlyphSizeFor(const QAbstractButton& Button, int Size) {
  TButtonGlyphLayout layout;
  // This is the height at the time of the call: with Size 0, a button not yet laid out is measured
  // by its earlier height.
  layout.ButtonHeight = Button.height();
  const auto* tool = qobject_cast<const QToolButton*>(&Button);
  layout.SpeedButton = tool != nullptr;
  // An icon-only tool button may hold a text that is not painted, so that text must not count as a
  // caption.
  layout.HasCaption =
      !Button.text().isEmpty() && (tool == nullptr || tool->toolButtonStyle() != Qt::ToolButtonIconOnly);
  layout.GlyphAboveOrBelowCaption = tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
  // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() would return
  // -1.
  layout.FontHeight = QFontInfo(Button.font()).pixelSize();
  return ButtonGlyphSize(layout, Size);
}

bool SetButtonGlyph(QAbstractButton* Button, const QString& Name, int Size, TColor BgColor,
                    bool Transparent) {
  GetLogger()->Log(llInfo, QStringLiteral("SetButtonGlyph ") + Name);
  return ApplyButtonGlyph(Button, LibGlyph(Name, Size, BgColor, Transparent), Size, true, BgColor,
                          Transparent);
}

bool SetButtonGlyphPlain(QAbstractButton* Button, const QString& Name, int Size, TColor BgColor,
                         bool Transparent) {
  return ApplyButtonGlyph(Button, LibGlyph(Name, Size, BgColor, Transparent), Size, false, BgColor,
                          Transparent);
}

bool SetButtonGlyphBitmap(QAbstractButton* Button, std::unique_ptr<TBitmapEx> Bitmap, int Size,
                          TColor BgColor, bool Transparent) {
  return ApplyButtonGlyph(Button, std::move(Bitmap), Size, true, BgColor, Transparent);
}

bool SetButtonGlyphBitmapPlain(QAbstractButton* Button, std::unique_ptr<TBitmapEx> Bitmap, int Size,
                               TColor BgColor, bool Transparent) {
  return ApplyButtonGlyph(Button, std::move(Bitmap), Size, false, BgColor, Transparent);
}
