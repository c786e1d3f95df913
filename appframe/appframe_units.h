#pragma once
// Start-up steps of the application frame. The main program registers them once, before it runs
// the steps, and calls InitAppFrame with its arguments before the first window.

#include <QStringList>

// "idlemgr" (the idle manager's release at the end) and "dpiawareform" (the scaling of forms that
// are not DPI-aware, an idle task): their units load early, before the brand's logos; the launcher
// has them too.
void RegisterIdleUnits();
// "picprovider" (named pictures from the icon archive), "widecombo" (the room of the wide combo
// boxes' lists), "qvxyedit" (the point editor's button glyphs) and "msgdlg" (the engine's messages
// shown through the message service).
void RegisterAppFrameUnits();
// The DPI handling and the splash switch from the program's arguments.
void InitAppFrame(const QStringList& args);
