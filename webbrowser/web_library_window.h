#pragma once
// The "Web library" window: the library page in a modal browser window, with a Refresh and a Close
// button. The main window reaches it through SetWebLibraryWindowFunc.

#include <QString>

class QWidget;
class TWebLibManager;

void ShowWebLibraryWindow(QWidget* Parent);
// The program's page manager, made on first use.
TWebLibManager& WebLibManager();
void InstallWebLibraryWindow();
