#pragma once
// The program-wide settings the main window owns in the settings store: section "Settings" (read
// once at start, clamped to their ranges, written back in a fixed order), the recent files of
// "Files", the project windows of the last session in "OpenFiles", and the hand-over value "LoadNow"
// of "Run". Values of the wrong kind or out of range give their defaults or limits silently.

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/channel/file_hand_over.h"

class TRegistryIniFile;

// What the main window keeps itself of section "Settings"; the rest lives in TGlobals and the
// unit settings.
struct TMainSettings {
  int Monitor = 0;
  int ToolbarPos = 2;  // always on top
  int LastValuePanelPos = 1;
  QString Skin;
  QString ActiveWnd;
  bool OpenDirWasEmpty = true;  // first run: the default folders are still to be set
  // Defaults of new bikes' rear derailleur (angle in degrees, horizontal offset in mm); read only.
  double RDAngle = 15.0;
  double RDXOffs0 = 25.0;
  int MaxCurves = 4;  // curves per graph
};

// "GL_VERSION_FORCE_TRY": a first start (or one after an older program) tries OpenGL once and marks
// the try at once, so that a start that dies in the driver does not try again. "RenderSKIAVersion":
// a stored software renderer is moved to Skia once, and the move is marked at once.
void ApplyRenderStartupTry(TRegistryIniFile& ini);

// Reads section "Settings" into TGlobals, the unit settings and the result.
TMainSettings ReadProgramSettings(const TRegistryIniFile& ini);
// Writes section "Settings" from TGlobals, the unit settings and s (ActiveWnd is not written here).
void WriteProgramSettings(TRegistryIniFile& ini, const TMainSettings& s);

// Section "Files": the entries "1".."10" up to the first missing or empty one.
QStringList ReadRecentFiles(const TRegistryIniFile& ini);
void WriteRecentFiles(TRegistryIniFile& ini, const QStringList& files);

// One project window of the session, as "OpenFiles" keeps it.
struct TOpenFileEntry {
  QRect Bounds;
  QString FileName;
  QString WindowSettings;
};
// Erases "OpenFiles" and writes one entry per window with a file name: "[l t w h]file" under its
// number and, unless a file is loading, its window-settings line under "ws_" and the number.
// ActiveWnd: the file of the active window (empty for none), written to "Settings"/"ActiveWnd".
void WriteOpenFiles(TRegistryIniFile& ini, const std::vector<TOpenFileEntry>& windows, bool LoadingProject,
                    const QString& ActiveWnd);
// The files to reopen: the texts of the numbered values in number order, each with the
// window-settings line of its "ws_" value (empty when missing); at most MaxFiles.
struct TReloadItem {
  QString Text;
  QString WindowSettings;
};
std::vector<TReloadItem> ReadFilesToReload(const TRegistryIniFile& ini, int MaxFiles);
