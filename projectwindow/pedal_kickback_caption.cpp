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
    s = C.FormatArg.isEmpty() ? (Tr("PedalKB", "Pedal kickback") + u' ' + C.Suffix).trimmed()
                              : (Tr("PedalKBTitle", "Pedal kickback %s") + u' ' + C.Suffix)
                                    .replace(QLatin1String("%s"), C.FormatArg)
                                    .trimmed();
    s += u'\r';
  } else {
    s = C.ShortTotal ? Tr("PedalKB", "Pedal kickback") : Tr("CurrPedalKB", "Current pedal kickback");
  }
  if (C.NoRWRot) {
    if (!C.Long) s += QStringLiteral(" / ");
    s += Tr("NoRWRot", "No RW rotation");
  }
  if (C.Ground && !C.NoGround) {
    if (!C.Long || C.NoRWRot) s += QStringLiteral(" / ");
    s += Tr("Ground", "Ground");
  }
  return s;
}
