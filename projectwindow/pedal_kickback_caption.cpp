/*
 * Builds the caption from translated pieces: first the title or the short name, then the no-roll
 * and ground parts as the flags ask.
 */
#include "projectwindow/pedal_kickback_caption.h"

#include "foundation/language_handler.h"

namespace {

QString Tr(const char* Key, const char* English) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromLatin1(English));
}

}  // namespace

QString PedalKickbackCaption(const TPedalKickbackCaption& C) {
  QString s;
  if (C.Long) {
    if (C.FormatArg.isEmpty()) {
      s = (Tr("PedalKB", "Pedal kickback") + u' ' + C.Suffix).trimmed();
    } else {
      s = Tr("PedalKBTitle", "Pedal kickback %s") + u' ' + C.Suffix;
      // Only the first %s is filled; a translation without one is kept as it is and FormatArg does
      // not appear.
      if (const qsizetype at = s.indexOf(QLatin1String("%s")); at >= 0) s.replace(at, 2, C.FormatArg);
      s = s.trimmed();
    }
    s += u'\r';
  } else {
    s = C.ShortTotal ? Tr("PedalKB", "Pedal kickback") : Tr("CurrPedalKB", "Current pedal kickback");
  }
  if (C.NoRWRot) {
    if (!C.Long) s += QStringLiteral(" / ");
    s += Tr("NoRWRot", "No RW rotation");
  }
  if (C.Ground && !C.NoGround) {
    // Right after the title's line break no separator is wanted, so the long form with both parts
    // reads "No RW rotation / Ground" on its second line.
    if (!C.Long || C.NoRWRot) s += QStringLiteral(" / ");
    s += Tr("Ground", "Ground");
  }
  return s;
}
