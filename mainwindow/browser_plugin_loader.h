#pragma once
// The embedded browser (Qt WebEngine) is a plugin beside the program, "libquivert_browser.so", loaded
// when the web library is first opened: a start that never opens it loads none of Qt WebEngine.

#include <QString>

class QWidget;

using TShowWebLibraryFunc = void (*)(QWidget* Parent);

// Loads the plugin from Folder once and returns its window function; null with the reason in Error
// when it cannot be loaded (missing, damaged, a symbol the program lacks).
TShowWebLibraryFunc LoadBrowserPlugin(const QString& Folder, QString& Error);
// Shows the web library window of the plugin in Folder; a plugin that cannot be loaded is told in
// words.
void ShowWebLibraryFromPlugin(QWidget* Parent, const QString& Folder);
// Makes the web library window load the plugin beside the program on first use.
void UseBrowserPlugin();
