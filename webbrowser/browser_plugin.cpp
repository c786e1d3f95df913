// The entry of the browser plugin: the program loads the plugin when the web library is first
// opened and shows the window through this function.

#include <QtGlobal>

#include "webbrowser/web_library_window.h"

extern "C" Q_DECL_EXPORT void QuivertShowWebLibrary(QWidget* Parent) {
  ShowWebLibraryWindow(Parent);
}
