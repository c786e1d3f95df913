#pragma once
// The drivetrain choices of the new-bike wizard, without widgets: the set-ups offered, and the
// chainring and cassette lists for a set-up with the item selected at first.

#include <QString>
#include <QStringList>

// "1 x 1" .. "3 x 11".
const QStringList& DriveSetupItems();
inline constexpr int kDefaultDriveSetup = 3;  // "1 x 11"

struct TCogChoice {
  QStringList Items;
  int Selected = -1;
};

// Chainrings (Front) or cassettes for F chainrings or R cogs.
TCogChoice CrankChoice(int F);
TCogChoice CassetteChoice(int R);

// "2 x 10" gives 2 and 10 (blanks removed, cut at "x"); false for a text of another form.
bool ParseDriveSetup(const QString& Setup, int& F, int& R);
// The set-up text for two cog definitions: "x2" and "x10" ask for 2 and 10, other definitions
// count their cogs.
QString DriveSetupForDefs(const QString& FCogsDef, const QString& RCogsDef);
