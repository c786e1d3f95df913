#pragma once
// Start-up of the fuzz programs: a private home for settings and logs, a Qt application object,
// the point names and link-mode tables as the program's start-up makes them, and no log output.
// An input becomes the lines of a project file as LoadFromFile reads them.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "bikemodel/bikemodel_units.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/file_text.h"
#include "foundation/logger.h"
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
  GetLogger()->SetLevel(llNothing);
}

// The bytes as a file's text (byte-order mark, UTF-8 or the 8-bit code page), split into lines at
// CR LF, LF or CR.
inline QStringList ProjectFileLines(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  return TextFromFileBytes(bytes).split(QLatin1Char('\r'));
}
