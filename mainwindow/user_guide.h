#pragma once
// Showing the user guide: the desktop's browser opens it when it can; otherwise the program's own
// page viewer shows it, and when neither can, the user is told so in words.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

enum TGuideShown { gsBrowser, gsOwnViewer, gsNotShown };

// Shows the guide page FileName (a local HTML file); Parent places the own viewer and the message.
TGuideShown ShowUserGuide(const QString& FileName, QWidget* Parent);
// Replaces the hand-over to the desktop (tests); answers whether a browser took the page. An empty
// handler restores the desktop's.
void SetGuideBrowserOpener(std::function<bool(const QUrl&)> Opener);
