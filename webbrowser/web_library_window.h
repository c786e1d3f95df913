#pragma once
// The "Web library" window: the library page in a modal browser window, with a Refresh and a Close
// button. The program reaches it through the browser plugin (mainwindow/browser_plugin_loader.h).

#include <QString>

class QWidget;

void ShowWebLibraryWindow(QWidget* Parent);
