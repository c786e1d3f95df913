#pragma once
// The program-wide settings: drawing sizes, folders, synchronisation of the open projects, the
// drawing font, the drawing back end, backups and graph options. The main window loads most of
// them from the store's section "Settings" (and clamps them there) and writes them back.

#include <QFont>
#include <QMap>
#include <QString>
#include <array>

#include "foundation/qv_const.h"

struct TGlobals {
  bool DistortPolysOnMove = true;
  bool UseSimpleOpenForm = false;
  std::array<float, 3> TubeSizes = {35, 50, 32};  // top, down and seat tube thickness, mm
  double PerpStep = 20.0;
  double PerpLen = 500.0;
  double CrossSize = 100.0;
  double MouseRotateBy = 0.1;
  bool ReloadOpenedFiles = true;
  bool CommonMouseTravel = false;
  bool CheckForNewVersion = true;
  bool MultiLineTabs = true;
  QString LangExt = QStringLiteral("eng");
  QString OpenDir;
  QString OpenDirTelemetry;
  QString ExportDir;
  QString ImageDir;
  QString AppDataLocalDir;
  bool SyncCogs = true;
  bool SyncFrontTravel = false;
  bool SyncRearTravel = false;
  int FCogs = 0;
  int RCogs = 0;
  QFont DrawingFont;
  float FontScaleGraph = 1.0f;
  float FontScaleBike = 1.0f;
  bool LiveDiagrams = false;
  bool TmpDisableSmoothGraph = false;
  double SyncFrontPct = 0.0;
  double SyncRearPct = 0.0;
  QString HTTPProxySettings;
  bool GraphsXOrigoAtSag = false;
  QMap<QString, QString> GraphOptions;  // a plot's content id -> its flag list
  bool GraphShowGradients = true;
  bool ShockEditorAllowRegressive = false;
  TRenderMode RenderMode = rmOGL;         // the back end in use
  TRenderMode RenderModeSetting = rmOGL;  // the back end chosen for the next start
  int RenderQuality = 2;
  bool GLFailedLastTime = false;
  bool GLShaderDisabled = false;
  bool ScrollBarExactJump = true;
  float AnimRate = 0.0f;
  QString BackupDir;  // the temporary folder + "Backup/" after InitGlobals()
  int NumBackupPerFile = 20;
  bool GraphCrosshairEnabled = false;
  TWheelFormat WheelFormat = wfInch;
  QString BikeReportStyle;

  // Replaces the graph options by the pairs of s ("[key:value][key:value]..."). A key that occurs
  // twice raises ECollectionError and leaves the options as they were.
  void LoadGraphOptions(const QString& s);
  QString SaveGraphOptions() const;
};

// The one record of the program.
TGlobals& GlobalSettings();
// The "Globals" start-up step: the defaults, the desktop's font as drawing font, and the backup
// folder, which is created. Raises EInOutError when it cannot be created.
void InitGlobals();
