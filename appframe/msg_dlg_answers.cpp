/*
 * Keeps message answers as registry integers; reading and writing split the caller's name in the
 * same way, so an answer is looked for where it was put, and an empty name makes both do nothing.
 */
#include "appframe/msg_dlg_answers.h"

#include "foundation/logger.h"
#include "platform/registry.h"

void SplitHideAgainKey(const QString& RegKeyHideAgain, QString& key, QString& valueName) {
  // The last backslash counts: "A\B\Ask" gives the key "A\B" and the value name "Ask".
  const qsizetype slash = RegKeyHideAgain.lastIndexOf(QLatin1Char('\\'));
  if (slash < 0) {
    key = kMsgBoxesKey;
    valueName = RegKeyHideAgain;
  } else {
    key = RegKeyHideAgain.left(slash);
    valueName = RegKeyHideAgain.mid(slash + 1);
  }
}

int ReadMsgDlgAutoResult(const QString& RegKeyHideAgain) {
  if (RegKeyHideAgain.isEmpty()) return 0;
  QString key, name;
  SplitHideAgainKey(RegKeyHideAgain, key, name);
  const TRegistry registry;
  // A missing value returns before the log line, so only values found are logged.
  if (!registry.ValueExists(key, name)) return 0;
  const int answer = registry.ReadInteger(key, name, 0);
  GetLogger()->Log(llInfo, QStringLiteral("Taskdialog auto result: "), answer);
  return answer;
}

void WriteMsgDlgAutoResult(const QString& RegKeyHideAgain, int answer) {
  if (RegKeyHideAgain.isEmpty()) return;
  QString key, name;
  SplitHideAgainKey(RegKeyHideAgain, key, name);
  TRegistry registry;
  registry.WriteInteger(key, name, answer);
  registry.Sync();
}

void ClearMsgDlgAnswers() {
  TRegistry registry;
  // Answers kept under a full path outside this key stay.
  registry.DeleteKey(kMsgBoxesKey);
  registry.Sync();
}
