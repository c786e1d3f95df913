// A stand-in for the main program in the launcher's tests: it makes its channel receivers as the
// real program does, records how it was started, reports the launch statuses it is told to and
// answers pings. Told by the environment:
//   QUIVERT_STANDIN_STATUSES  codes to report, comma-separated (default "2,3,9,20,43,100")
//   QUIVERT_STANDIN_INTERVAL  ms between two codes (default 20)
//   QUIVERT_STANDIN_AFTER     after the last code: "stay" (default, answering pings), "exit", or
//                             "hang" (answers nothing more and ignores SIGTERM)
//   QUIVERT_STANDIN_RECORD    file that receives one line per start: pid, then the arguments
//   QUIVERT_STANDIN_RAISES    file that receives one line (the pid) per request to come to the front
//   QUIVERT_STANDIN_LIFE      ms after which it ends in any case (default 60000)
//   QUIVERT_STANDIN_TAKEN     file that receives one line per file handed over to it (through the
//                             channel or in "Run"/"LoadNow"), which it takes as the program does
//   QUIVERT_STANDIN_FILES     how it answers files handed over through the channel: "take" (default),
//                             "closing" (refuses them as a program that ends), "deaf" (never answers,
//                             as a program of an older build), "exit" (ends as they come)

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include "foundation/settings_store.h"
#include "platform/channel/file_hand_over.h"
#include "platform/channel/launcher_comm.h"

namespace {

int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariable(name).toInt(&ok);
  return ok ? v : fallback;
}

void Append(const char* variable, const QByteArray& line) {
  const QString path = qEnvironmentVariable(variable);
  if (path.isEmpty()) return;
  QFile f(path);
  if (f.open(QIODevice::Append)) f.write(line + '\n');
}

void Record(const QStringList& args) {
  const QJsonObject line{{"pid", static_cast<qint64>(getpid())}, {"args", QJsonArray::fromStringList(args)}};
  Append("QUIVERT_STANDIN_RECORD", QJsonDocument(line).toJson(QJsonDocument::Compact));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int life = EnvInt("QUIVERT_STANDIN_LIFE", 60000);
  QTimer::singleShot(life, &app, &QCoreApplication::quit);

  TLauncherComm comm;
  comm.OnRaiseRequested = [] { Append("QUIVERT_STANDIN_RAISES", QByteArray::number(getpid())); };
  const QString files = qEnvironmentVariable("QUIVERT_STANDIN_FILES", "take");
  if (files != "deaf") {
    comm.TakesFiles = [files] {
      if (files == "exit") _exit(0);
      return files != "closing";
    };
    comm.OnFilesHandedOver = [](const QStringList& handed) {
      for (const QString& f : handed) Append("QUIVERT_STANDIN_TAKEN", QFile::encodeName(f));
    };
  }
  // Recorded before it can be found in the channel, where the tests look for it.
  Record(QCoreApplication::arguments().mid(1));
  comm.InitLauncherComm();
  comm.InitPing();

  QList<int> codes;
  const QString list = qEnvironmentVariable("QUIVERT_STANDIN_STATUSES", "2,3,9,20,43,100");
  for (const QString& c : list.split(',', Qt::SkipEmptyParts)) codes << c.toInt();
  const QString after = qEnvironmentVariable("QUIVERT_STANDIN_AFTER", "stay");

  // Deaf from the start: not even a ping that comes before the first code is answered.
  const auto hang = [&] {
    signal(SIGTERM, SIG_IGN);
    QThread::msleep(static_cast<unsigned long>(life));
  };
  if (codes.isEmpty() && after == "hang") {
    hang();
    return 0;
  }

  // The program looks for a handed-over file when the settings file changes and now and then.
  QTimer take;
  take.setInterval(50);
  TRegistryIniFile settings(kSettingsKey);
  QObject::connect(&take, &QTimer::timeout, [&] {
    if (const QString file = TakeLoadNow(settings); !file.isEmpty())
      Append("QUIVERT_STANDIN_TAKEN", QFile::encodeName(file));
  });
  if (!qEnvironmentVariableIsEmpty("QUIVERT_STANDIN_TAKEN")) take.start();

  QTimer step;
  step.setInterval(EnvInt("QUIVERT_STANDIN_INTERVAL", 20));
  QObject::connect(&step, &QTimer::timeout, [&] {
    if (!codes.isEmpty()) {
      const int code = codes.takeFirst();
      if (code == 100)
        comm.ReportStartupDone();
      else
        comm.SendLaunchStatus(code);
      return;
    }
    step.stop();
    if (after == "exit") {
      app.quit();
    } else if (after == "hang") {
      hang();
      app.quit();
    }
  });
  step.start();
  return app.exec();
}
