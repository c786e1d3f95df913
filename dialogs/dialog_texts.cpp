/*
 * Looks up translations through the language handler and joins them with a blank or a carriage
 * return.
 */
#include "dialogs/dialog_texts.h"

#include "foundation/language_handler.h"

QString DlgText(const QString& Key) {
  return GetLanguageHandler()->GetString(Key);
}

QString DlgText2(const QString& Key, const QString& Second) {
  return DlgText(Key) + ' ' + DlgText(Second);
}

QString DlgErrorText(const QString& Text) {
  return DlgText(QStringLiteral("Error")) + '\r' + Text;
}
