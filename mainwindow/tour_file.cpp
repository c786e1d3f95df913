/*
 * Loads a tour script from a data file and keeps it, with the flags of the running tour, in one
 * process-wide state object that the free functions here read and change. LoadTourFile picks the
 * file by language, compares its digest with the one in the registry and fills the records. Each
 * record holds a key and unparsed step text, which ParseTourStep splits separately. A registry
 * flag raised during loading turns tours off on the next load if this one did not finish.
 */
#include "mainwindow/tour_file.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/file_text.h"
#include "foundation/folders.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/md5.h"
#include "foundation/str_util.h"
#include "foundation/unit_init.h"
#include "mainwindow/balloon_form.h"
#include "mainwindow/online_translate.h"
#include "platform/registry.h"

namespace {

struct TTourState {
  std::vector<TBalloonRecord> Records;
  bool Enabled = true;
  bool Running = false;
  bool Closed = false;
  bool NewTour = false;
  QString Lang = QStringLiteral("eng");
  QStringList Shown;
};

// Built on first call and never replaced, only assigned to, so references into it stay valid.
TTourState& State() {
  static TTourState s;
  return s;
}

void Log(const QString& s) {
  GetLogger()->Log(llInfo, s);
}

// Yields an empty list if the file can't be opened, which ParseTourLines then rejects.
QStringList ReadLines(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.read(kMaxTourFileSize);
  QStringList lines = UnifyLineBreaks(TextFromFileBytes(bytes)).split(QLatin1Char('\r'));
  // A final line break makes split return one extra empty entry.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

TTourStep ParseTourStep(const QString& Content) {
  // Separators collapse, so no field is empty; the last field is the rest of the line.
  QStringList f;
  QString rest = Content;
  // Only five fields are cut off, so later bars stay in the sixth: "a|-|t|d|Hi|x|y" gives
  // DescrDefault "x|y". A short line such as "a|-|t" stops early and the missing fields become
  // empty strings.
  while (f.size() < 5) {
    while (rest.startsWith(QLatin1Char('|'))) rest.remove(0, 1);
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar < 0) break;
    f << rest.left(bar).trimmed();
    rest = rest.mid(bar + 1);
  }
  while (rest.startsWith(QLatin1Char('|'))) rest.remove(0, 1);
  f << rest.trimmed();
  while (f.size() < 6) f << QString();
  TTourStep s;
  s.Control = f[0];
  // Since a field can't be left empty between bars, "-" marks a missing alternative control.
  s.AltControl = f[1] == QLatin1String("-") ? QString() : f[1];
  s.TitleKey = f[2];
  s.DescrKey = f[3];
  s.TitleDefault = f[4];
  s.DescrDefault = f[5];
  return s;
}

// Fills a local vector first, so Records is untouched when false is returned. A header without
// further lines is refused too.
bool ParseTourLines(const QStringList& Lines, std::vector<TBalloonRecord>& Records) {
  if (Lines.size() < 2 || Lines[0] != kTourHeader) return false;
  std::vector<TBalloonRecord> r;
  for (qsizetype i = 1; i < Lines.size(); ++i) {
    const QString& l = Lines[i];
    const qsizetype bar = l.indexOf(QLatin1Char('|'));
    // Lines without a bar are skipped; "intro||a|b" becomes key "intro" with content "a|b".
    if (bar < 0) continue;
    QString content = l.mid(bar + 1);
    while (content.startsWith(QLatin1Char('|'))) content.remove(0, 1);
    r.push_back({l.left(bar).trimmed(), content});
  }
  Records = std::move(r);
  return true;
}

void LoadTourFile() {
  TTourState& s = State();
  Log(QStringLiteral("init balloons..."));
  ClearLastTranslateError();
  TRegistry reg;
  reg.CreateKey(kTourRegKey);
  if (reg.ReadBool(kTourRegKey, QStringLiteral("disabled"), false)) {
    s.Enabled = false;
    Log(QStringLiteral("balloon is DISABLED by registry!"));
    Log(QStringLiteral("init balloons failed, going default"));
    s.Records.clear();
    return;
  }
  // Raised and synced before the risky work, so that a load that dies midway leaves it set.
  reg.WriteBool(kTourRegKey, QStringLiteral("disabled"), true);
  reg.Sync();
  try {
    const QString version = reg.ReadString(kTourRegKey, QStringLiteral("version"), QString());
    const QString lang = GetLanguageHandler()->LangID();
    s.Lang = QStringLiteral("eng");
    QString path;
    // For language "deu" the file with suffix ".deu" is tried first; the plain file is the
    // fallback, and Lang then stays "eng".
    bool exists = !lang.isEmpty() &&
                  ResolveDataFile(QStringLiteral("tourdequivert.dat.") + lang, true, false, path, false);
    if (exists)
      s.Lang = lang;
    else
      exists = ResolveDataFile(QStringLiteral("tourdequivert.dat"), true, false, path, false);
    Log(QStringLiteral("balloon file \"%1\" (exists %2)").arg(path).arg(exists ? 1 : 0));
    if (!exists) {
      Log(QStringLiteral("init balloons failed, going default"));
      s.Records.clear();
      // Nothing broke: the guard goes off again.
      reg.WriteBool(kTourRegKey, QStringLiteral("disabled"), false);
      return;
    }
    const QString digest = MD5HexOfFile(path);
    // An empty stored version means a first run, which doesn't count as a new tour.
    s.NewTour = !version.isEmpty() && version != digest;
    reg.WriteString(kTourRegKey, QStringLiteral("version"), digest);
    if (QFileInfo(path).size() < kMaxTourFileSize) ParseTourLines(ReadLines(path), s.Records);
    Log(QStringLiteral("init balloons OK"));
    reg.WriteBool(kTourRegKey, QStringLiteral("disabled"), false);
  } catch (const std::exception& e) {
    // The guard stays raised here, so the next load stops at the registry check.
    GetLogger()->Log(e, QStringLiteral("init balloons"));
    Log(QStringLiteral("init balloons failed, going default"));
    s.Records.clear();
  }
}

const std::vector<TBalloonRecord>& TourRecords() {
  return State().Records;
}

bool HasTourRecords() {
  return !State().Records.empty();
}

bool ToursEnabled() {
  return State().Enabled;
}

QString TourLang() {
  return State().Lang;
}

// Reading clears the flag, so one load announces a new tour at most once.
bool NewTourAvailable() {
  const bool r = State().NewTour;
  State().NewTour = false;
  return r;
}

// Removes the guard and stored digest together; flags in memory keep their values.
void ResetTourState() {
  TRegistry reg;
  reg.DeleteKey(kTourRegKey);
  reg.Sync();
}

bool TourWasClosed() {
  return State().Closed;
}

bool IsTourRunning() {
  return State().Running;
}

void SetTourRunning(bool Running) {
  State().Running = Running;
}

void SetTourClosed(bool Closed) {
  State().Closed = Closed;
}

QStringList& ShownTourKeys() {
  return State().Shown;
}

void RegisterBalloonsUnit() {
  RegisterUnitInit(
      QStringLiteral("Balloons"), [] { State().Shown.clear(); },
      [] {
        DestroyBalloonForm();
        State().Shown.clear();
      },
      QString());
}

void ResetTourProgramState() {
  State() = TTourState();
}
