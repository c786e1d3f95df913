// Builds "Bikes.zip", the sample bikes that the program unpacks into the user's bike folder on its
// first run: one project per link mode, calculated and checked before it is stored (figures of
// every bike on stderr). A bike that fails its check stops the run with exit code 1 and no archive
// written. Member times and the save time
// inside the projects are fixed, so an unchanged bike model gives the same bytes.
//
//   quivert_sample_bikes_maker <output file>

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>

#include "foundation/logger.h"
#include "tools/sample_bikes_maker/sample_bikes.h"

namespace {

QTextStream& Err() {
  static QTextStream s(stderr);
  return s;
}

// Settings, data and caches of the run go to a scratch folder: nothing of the user's settings
// (author name, language) may end up in the samples.
void UseScratchHome(const QString& path) {
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const QString dir = path + QLatin1Char('/') + QString::fromLatin1(var).toLower();
    QDir().mkpath(dir);
    qputenv(var, QFile::encodeName(dir));
  }
  qputenv("HOME", QFile::encodeName(path));
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) {
    QTextStream(stderr) << "cannot create a scratch folder\n";
    return 1;
  }
  UseScratchHome(scratch.path());
  // No log file of the generator's own.
  LogFileName().clear();
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    Err() << "usage: quivert_sample_bikes_maker <output file>\n";
    return 2;
  }
  const QString output = args[1];

  InitSamplePointNames();
  QStringList failures, report;
  QByteArray archive;
  try {
    const auto members = samplebikes::MakeSampleBikes(failures, &report);
    for (const QString& line : report) Err() << line << "\n";
    if (!failures.isEmpty()) {
      for (const QString& f : failures) Err() << f << "\n";
      return 1;
    }
    archive = samplebikes::SampleBikesArchive(members);
    Err() << "wrote " << members.size() << " sample bikes to " << output << "\n";
  } catch (const std::exception& e) {
    Err() << "cannot build the sample bikes: " << e.what() << "\n";
    return 1;
  }
  QSaveFile file(output);
  if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size() || !file.commit()) {
    Err() << "cannot write " << output << ": " << file.errorString() << "\n";
    return 1;
  }
  return 0;
}
