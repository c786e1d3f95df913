#pragma once
// Opening a link the user clicked with the desktop's default program. Only web and mail links are
// opened: a link in a message or a page must not start a program or open a local file.

#include <QString>
#include <QUrl>
#include <functional>

// True when the link was handed to the desktop.
bool OpenLinkWithShell(const QString& target);
bool IsOpenableLink(const QUrl& url);
// Replaces the desktop hand-over (tests); an empty handler restores it.
void SetShellOpenHandler(std::function<void(const QUrl&)> handler);
