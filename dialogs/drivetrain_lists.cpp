/*
 * Offers the drivetrain set-ups and, for a chosen one, the matching chainring and cassette lists.
 * A text such as "2 x 10" is parsed into two counts, which then pick the entries of two fixed
 * tables by how many sizes each entry has; a count of 1 takes a list of single sizes instead.
 */
#include "dialogs/drivetrain_lists.h"

#include "bikemodel/frame_calculator.h"

namespace {

const char kCranks[] =
    "44 32 22|44 33 22|42 32 22|46 36 26|44 30|42 28|39 26|36 24|38 24|36 22|34 22|40|38|36|34|32";
const char kCassettes[] =
    "11 13 15 17 20 23 26 30 34|11 12 14 16 18 21 24 28 32|11 12 13 14 16 18 21 24 28|"
    "11 12 13 15 17 19 21 23 25|11 12 13 14 15 16 17 19 21|11 13 15 17 19 21 24 28 32 36|"
    "11 13 15 17 19 21 23 26 30 34|11 12 14 16 18 20 22 25 28 32|11 12 13 14 15 17 19 21 24 28|"
    "11 12 13 14 15 17 19 21 23 25|11 12 13 14 15 16 17 18 19 21|11 13 15 17 19 21 24 27 31 35 40|"
    "10 12 14 16 18 21 24 28 32 36 42|11 13 15 17 19 21 24 28 32 37 42|11 13 15 17 19 21 24 28 32 37 46|"
    "10 12 14 16 18 21 24 28 32 36 40 45|10 12 14 16 18 21 24 28 32 36 42 50|"
    "11 13 15 17 19 21 24 28 32 36 42 50|10 12 14 16 18 21 24 28 33 39 45 51";

// The lists of Table with Count sizes, the first selected.
TCogChoice WithCount(const char* Table, int Count) {
  TCogChoice c;
  // Entries are separated by a bar and sizes by a blank, so a count of 2 keeps "44 30" and the
  // other pairs; a count that no entry has leaves the list empty and Selected at -1.
  for (const QString& item : QString::fromLatin1(Table).split('|'))
    if (item.split(' ', Qt::SkipEmptyParts).size() == Count) c.Items << item;
  c.Selected = c.Items.isEmpty() ? -1 : 0;
  return c;
}

// Single sizes, the middle one selected.
TCogChoice Singles(std::initializer_list<int> Sizes) {
  TCogChoice c;
  for (int s : Sizes) c.Items << QString::number(s);
  // Thirteen chainrings give index 6, which is 34; sixteen cogs give index 8, which is 21.
  c.Selected = static_cast<int>(c.Items.size()) / 2;
  return c;
}

}  // namespace

const QStringList& DriveSetupItems() {
  static const QStringList items = {"1 x 1",  "1 x 9",  "1 x 10", "1 x 11", "1 x 12", "2 x 9",
                                    "2 x 10", "2 x 11", "3 x 9",  "3 x 10", "3 x 11"};
  return items;
}

TCogChoice CrankChoice(int F) {
  if (F == 1) return Singles({22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46});
  return WithCount(kCranks, F);
}

TCogChoice CassetteChoice(int R) {
  if (R == 1) return Singles({10, 11, 12, 13, 14, 15, 18, 20, 21, 24, 26, 28, 30, 32, 34, 36});
  return WithCount(kCassettes, R);
}

bool ParseDriveSetup(const QString& Setup, int& F, int& R) {
  QString s = Setup;
  s.remove(' ');
  const QStringList parts = s.split('x');
  bool okF = false;
  bool okR = false;
  // F and R keep their old values unless there are exactly two parts, and a part that is no number
  // sets its count to 0.
  if (parts.size() == 2) {
    F = parts[0].toInt(&okF);
    R = parts[1].toInt(&okR);
  }
  return okF && okR;
}

QString DriveSetupForDefs(const QString& FCogsDef, const QString& RCogsDef) {
  if (FCogsDef.startsWith('x') && RCogsDef.startsWith('x'))
    return QStringLiteral("%1 x %2").arg(FCogsDef.mid(1).toInt()).arg(RCogsDef.mid(1).toInt());
  return TFrameCalculator::GetGearingString(FCogsDef, RCogsDef);
}
