#pragma once
// The guided tour's steps and program-wide state. The tour file ("tourdequivert.dat", or
// "tourdequivert.dat.<language>" when there is one) holds a header line and one step per line:
// tour key | control | alternative control | title key | description key | title default |
// description default. The state lives under "Software\Quivert2013\Tour" with a crash guard:
// "disabled" is set while the file loads, so a load that never ended keeps tours off.

#include <QString>
#include <QStringList>
#include <vector>

inline const QString kTourRegKey = QStringLiteral("Software\\Quivert2013\\Tour");
inline const QString kTourHeader = QStringLiteral("*** Tour de Quivert file ***");
// Larger tour files are not read.
inline constexpr qint64 kMaxTourFileSize = 0x40000;

struct TBalloonRecord {
  QString key;
  QString content;
};

// The fields of a step's content.
struct TTourStep {
  QString Control;
  QString AltControl;  // empty when none ("-")
  QString TitleKey;
  QString DescrKey;
  QString TitleDefault;
  QString DescrDefault;
};
TTourStep ParseTourStep(const QString& Content);

// The records of the lines of a tour file; false (and Records untouched) when the header is wrong
// or no step follows it.
bool ParseTourLines(const QStringList& Lines, std::vector<TBalloonRecord>& Records);

// (Re)loads the steps of the current language's tour file (see the header comment).
void LoadTourFile();
const std::vector<TBalloonRecord>& TourRecords();
bool HasTourRecords();
bool ToursEnabled();
// "eng", or the current language when it has a tour file of its own.
QString TourLang();
// True once after a load found a tour file other than the last one loaded.
bool NewTourAvailable();
// Deletes the whole tour state: every default comes back.
void ResetTourState();

bool TourWasClosed();
bool IsTourRunning();
void SetTourRunning(bool Running);
void SetTourClosed(bool Closed);
// Tour keys started since the program started.
QStringList& ShownTourKeys();
// The start-up step "Balloons".
void RegisterBalloonsUnit();
// Tests: back to the state of a fresh start.
void ResetTourProgramState();
