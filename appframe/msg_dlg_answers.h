#pragma once
// Remembered answers of messages the user asked not to see again, in the current user's registry.
// A key without "\" names a value below "Software\Quivert2013\MsgBoxes"; a key with "\" is a full
// path: its registry key before the last "\" and the value name after it. The value is the answer
// (a modal result); 0 counts as no answer.

#include <QString>

inline const QString kMsgBoxesKey = QStringLiteral("Software\\Quivert2013\\MsgBoxes");

void SplitHideAgainKey(const QString& RegKeyHideAgain, QString& key, QString& valueName);
// The remembered answer, 0 when none.
int ReadMsgDlgAutoResult(const QString& RegKeyHideAgain);
void WriteMsgDlgAutoResult(const QString& RegKeyHideAgain, int answer);
// Forgets every answer below "Software\Quivert2013\MsgBoxes".
void ClearMsgDlgAnswers();
