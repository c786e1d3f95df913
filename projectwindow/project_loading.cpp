#include "projectwindow/project_loading.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/project_encoding.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"

namespace {

// The version a project text names on its second line ("Version N"); 0 when it names none.
int HeaderVersion(const QStringList& Lines) {
  if (Lines.size() < 2) return 0;
  QString header;
  int version = 0;
  ReadProjectHeader(Lines, header, version);
  return version;
}

// The first lines of a file, as far as its header goes.
QStringList FileHead(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.read(4096)).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

bool NewerThanThisProgram(const QStringList& Lines) {
  return HeaderVersion(Lines) > TFrameCalculator::GetSaveFileVersion();
}

}  // namespace

QString LoadErrorText(const QString& FileName, bool NewerVersion) {
  // A translation without a directive shows the name after it.
  const QString fmt =
      GetLanguageHandler()->GetString(QStringLiteral("LoadError"), QStringLiteral("Error loading %s"));
  const QString text =
      fmt.contains(QLatin1String("%s")) ? Format(fmt, FileName) : fmt + QLatin1Char(' ') + FileName;
  if (NewerVersion)
    return text + QStringLiteral("\r\r") +
           GetLanguageHandler()->GetString(QStringLiteral("LoadErrorVersion"),
                                           QStringLiteral("(file version too new?)"));
  // A file whose header names no newer version was one the reader could not follow: no version is
  // guessed.
  return text + QStringLiteral("\r\r") +
         GetLanguageHandler()->GetString(
             QStringLiteral("LoadErrorDamaged"),
             QStringLiteral("The file is damaged or cut short, or it is not a bike file."));
}

QString MissingFileText(const QString& FileName) {
  return Format(GetLanguageHandler()->GetString(QStringLiteral("FileNotFoundParam"),
                                                QStringLiteral("File not found: %s")),
                FileName);
}

QString UnicodeLoadWarningText(const QString& FileName) {
  const QString text = GetLanguageHandler()->GetString(
      QStringLiteral("UnicodeLoadWarning"),
      QStringLiteral(
          "There was some problem loading unicode characters, please check bike name and other titles."));
  return FileName.isEmpty() ? text : QFileInfo(FileName).fileName() + QStringLiteral("\r\r") + text;
}

TProjectLoadResult LoadProjectFile(const QString& FileName) {
  TProjectLoadResult r;
  if (!QFileInfo(FileName).isFile()) {
    r.Missing = true;
    return r;
  }
  SetUnicodeLoadProblem(false);
  auto bike = std::make_unique<TFrameCalculator>();
  bike->FileName = FileName;
  if (bike->LoadFromFile(FileName, true, true))
    r.Bike = std::move(bike);
  else
    r.Error = LoadErrorText(FileName, NewerThanThisProgram(FileHead(FileName)));
  // Names cut in the middle of a character are a symptom of a damaged file, not its reason: only
  // a bike that was read warns of them.
  r.UnicodeProblem = r.Bike && UnicodeLoadProblem();
  return r;
}

TProjectLoadResult LoadProjectText(const QStringList& Text, const QString& NewFileName) {
  TProjectLoadResult r;
  SetUnicodeLoadProblem(false);
  auto bike = std::make_unique<TFrameCalculator>();
  bike->FileName = NewFileName;
  if (bike->LoadFromStringList(Text, true, true, true))
    r.Bike = std::move(bike);
  else
    r.Error = LoadErrorText(NewFileName, NewerThanThisProgram(Text));
  r.UnicodeProblem = r.Bike && UnicodeLoadProblem();
  return r;
}
