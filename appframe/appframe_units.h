#pragma once
// Start-up steps of the application frame: "idlemgr" (the idle manager's release at the end),
// "dpiawareform" (the scaling of forms that are not DPI-aware), "picprovider" (named pictures from
// the icon archive), "widecombo" (the room of the wide combo boxes' lists), "qvxyedit" (the point
// editor's button glyphs) and "msgdlg" (the engine's messages shown through the message service). The main
// program calls this once, before it runs the steps, and InitAppFrame with its arguments before the first
// window.

#include <QStringList>

void RegisterAppFrameUnits();
// The DPI handling and the splash switch from the program's arguments.
void InitAppFrame(const QStringList& args);
