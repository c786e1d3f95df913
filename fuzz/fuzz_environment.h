#pragma once
// Start-up of the fuzz programs: a private home for settings and logs, a Qt application object,
// and the point names and link-mode tables as the program's start-up makes them.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "bikemodel/bikemodel_units.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

inline void InitFuzzEnvironment(int& argc, char** argv) {
  static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quivert-fuzz-XXXXXX"));
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
    qputenv(var, home.path().toLocal8Bit());
  static QCoreApplication app(argc, argv);
  InitPointNameRegistry();
  RegisterStandardPointNames();
  InitLinkModeTables(RegisteredPointNameLookup());
}
