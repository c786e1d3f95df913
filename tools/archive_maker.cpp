/*
 * Groundwork for small command-line programs that each write one encrypted archive. The
 * environment is first pointed at scratch folders, then the arguments are read into a TMakerArgs,
 * which carries password and target path to the final write. The parsing and writing steps report
 * failure on one shared stderr stream and return false.
 */
#include "tools/archive_maker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <memory>

#include "foundation/logger.h"
#include "foundation/zipper.h"

QTextStream& MakerErr() {
  static QTextStream s(stderr);
  return s;
}

void PrepareMakerRun(const QTemporaryDir& scratch) {
  LogFileName().clear();
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const QString dir = scratch.filePath(QString::fromLatin1(var).toLower());
    QDir().mkpath(dir);
    // The runtime folder has to be open to its owner alone, and mkpath alone would follow the
    // umask.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv(var, QFile::encodeName(dir));
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool ParseMakerArgs(const QStringList& args, const char* program, const QByteArray& defaultPassword,
                    TMakerArgs& out) {
  out.Password = defaultPassword;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--password") && i + 1 < args.size())
      out.Password = args[++i].toUtf8();
    else
      out.Output = args[i];
  }
  if (!out.Output.isEmpty() && !out.Password.isEmpty()) return true;
  MakerErr() << "usage: " << program << " <output file> [--password <password>]\n";
  return false;
}

bool WriteMakerArchive(const TMakerArgs& args, const QList<std::pair<QString, QByteArray>>& entries) {
  const std::unique_ptr<QBuffer> archive = TZipper(args.Password).CompressEntries(entries);
  QSaveFile file(args.Output);
  // QSaveFile writes a temporary file and renames it in commit, so a failure leaves an earlier
  // output as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(archive->data()) != archive->size() || !file.commit()) {
    MakerErr() << "cannot write " << args.Output << ": " << file.errorString() << "\n";
    return false;
  }
  return true;
}
