#pragma once
// Texts of the bike dialogs by translation key.

#include <QString>

// The translation of Key.
QString DlgText(const QString& Key);
// Key's translation, a blank and Second's: two keys shown as one caption.
QString DlgText2(const QString& Key, const QString& Second);
// "Error", a line break and Text: the information message of a failed check.
QString DlgErrorText(const QString& Text);
