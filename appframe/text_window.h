#pragma once
// A plain window that shows lines of text, for reports and diagnostics.

#include <QString>
#include <QStringList>

// Centred on the screen, half the desktop wide and 60 % high, the lines in a fixed-pitch editor
// with both scroll bars above an "OK" button that closes it. Modal: returns when it is closed;
// otherwise it stays on top, is left open and frees itself when closed.
void ShowTextWindow(const QStringList& lines, bool modal, const QString& caption);
