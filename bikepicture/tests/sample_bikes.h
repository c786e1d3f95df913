#pragma once
// The shipped sample bikes (data/Bikes.zip), unpacked once per test program, and the start-up the
// bike model needs to read them.

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "bikemodel/bikemodel_units.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/zipper.h"

namespace projectwindowtests {

// The place of the four-bar sample in SampleBikeFiles().
inline constexpr int kFourBar = 3;

// Point names and link-mode tables as the program's start-up makes them.
inline void InitBikeModel() {
  if (TPointsCollection::RegPointIndexCount() == 0) {
    InitPointNameRegistry();
    RegisterStandardPointNames();
  }
  InitLinkModeTables(RegisteredPointNameLookup());
}

// The folder with every sample bike; made on first use.
inline const QDir& SampleBikeDir() {
  static std::unique_ptr<QTemporaryDir> dir;
  if (!dir) {
    dir = std::make_unique<QTemporaryDir>();
    TZipper::CreateFromFile(QStringLiteral(QUIVERT_SOURCE_DIR "/data/Bikes.zip"), {})
        .ExtractToFolder(QStringLiteral("*.*"), dir->path());
  }
  static QDir d;
  d = QDir(dir->path());
  return d;
}

inline QStringList SampleBikeFiles() {
  QStringList files;
  for (const QString& f : SampleBikeDir().entryList({QStringLiteral("*.qvk")}, QDir::Files, QDir::Name))
    files << SampleBikeDir().filePath(f);
  return files;
}

// A sample bike read and calculated.
inline std::unique_ptr<TFrameCalculator> CalculatedSample(int index) {
  InitBikeModel();
  auto fc = std::make_unique<TFrameCalculator>();
  if (!fc->LoadFromFile(SampleBikeFiles().value(index), false, true)) return nullptr;
  fc->CalcAll(0);
  return fc;
}

}  // namespace projectwindowtests
