/*
 * Composes the message about files left unopened and supplies the sentences used as reasons.
 * Reasons are compared as whole strings, so files share a group only if their sentences are
 * identical.
 */
#include "appframe/files_not_opened.h"

#include <QStringList>

#include "appframe/message_dialogs.h"

QString FilesNotOpenedText(const QList<TFileNotOpened>& Files) {
  if (Files.isEmpty()) return {};
  QStringList reasons;
  for (const TFileNotOpened& f : Files)
    if (!reasons.contains(f.Reason)) reasons << f.Reason;
  QString text =
      MsgDlgLangStr(QStringLiteral("FilesNotOpened"), QStringLiteral("These files were not opened:"));
  // An empty line opens each group: a and c with reason R, b with reason S give the heading, then
  // a, c, R, then b, S. Groups follow the first appearance of their reason.
  for (const QString& reason : reasons) {
    text += QStringLiteral("\r");
    for (const TFileNotOpened& f : Files)
      if (f.Reason == reason) text += QStringLiteral("\r") + f.File;
    text += QStringLiteral("\r") + reason;
  }
  return text;
}

QString TooManyBikesReason(int MaxBikes) {
  // The number is put in after the text has been looked up, so %d may stand anywhere in the
  // sentence.
  return MsgDlgLangStr(
             QStringLiteral("TooManyOpenWindows"),
             QStringLiteral(
                 "At most %d bikes can be open at a time.\rPlease close one before opening another."))
      .replace(QStringLiteral("%d"), QString::number(MaxBikes));
}

QString FileKindNotOpenedReason() {
  return MsgDlgLangStr(QStringLiteral("FileKindNotOpened"),
                       QStringLiteral("Quivert does not open files of this kind."));
}

QString OnlyFirstFileOpenedReason() {
  return MsgDlgLangStr(QStringLiteral("OnlyFirstFileOpened"),
                       QStringLiteral("Only the first file given at once is opened."));
}

QString ProgramClosingReason() {
  return MsgDlgLangStr(QStringLiteral("ProgramClosing"), QStringLiteral("Quivert was closing."));
}

QString ProgramDidNotAnswerReason() {
  return MsgDlgLangStr(QStringLiteral("ProgramDidNotAnswer"), QStringLiteral("Quivert did not answer."));
}

QString OpensAtNextStartReason() {
  return MsgDlgLangStr(QStringLiteral("OpensAtNextStart"),
                       QStringLiteral("It opens at the next start of Quivert."));
}
