/*
 * Holds the built-in text table of the link modes and answers queries from it. BuildModes
 * assembles one TModeText per mode, Modes caches the result on first use, and the local Mode
 * function checks the number before handing out a row. Most accessors return one field of that
 * row. The mode number is the shared key: the identifier list, the rows, the list order and the
 * number ranges in IsICMode, IsStrutMode and IsShockLinkMode must all agree on it.
 */
#include "bikemodel/link_modes.h"

#include <QStringList>

#include "foundation/exceptions.h"
#include "foundation/language_handler.h"

namespace {

// One row of the table. BuildModes fills it by position, so a reordered field needs every row
// reordered too; several neighbours are QStrings and a mix-up among them would still compile.
struct TModeText {
  QString ElementIDs;
  int ElementCount;
  int RearWheelElement;
  QString FramePivots;
  // Entry i describes element i + 1, since the main frame (element 0) has no list here; an empty
  // text means no such element.
  std::array<QString, MaxModeElement> ElementPoints;
  TModePointNames PointNames;
  QString DisplayNames;
  QString NewPivots;
};

// The position in the list is the mode number: field 0 is MonoPivot, field 1 GTIDRIVE. Inserting a
// name in the middle would renumber all modes behind it.
const QString& ModeIDs() {
  static const QString ids = QStringLiteral(
      "MonoPivot,GTIDRIVE,Swingarm4Bar,FourBar,VPPFourBar,4BarShockQuivert,VPPShockQuivert,"
      "Sw4BarShockQuivert,SixBarCH,SixBarSS,SixBarBBL,SixBarCHMB,MacPherson,SixBarCHMB2,MacPhersonShock,"
      "MacPhersonShockQuivert,Slider1,Slider2");
  return ids;
}

using TPoints = std::array<QString, MaxModeElement>;

// Joins shared pieces into full rows, so an edit to one piece changes every mode that uses it;
// fourBarPoints, for instance, feeds modes 4, 5, 6 and 16.
std::array<TModeText, LinkModeCount> BuildModes() {
  // Pieces that several layouts share.
  const TPoints swingarmPoints = {"SWFR,SWL1,RW", "SWL1,L1L2", "L1L2,L2FR", "", ""};
  const TPoints fourBarPoints = {"L1FR,L1RT", "L1RT,L2RT,RW", "L2RT,L2FR", "", ""};
  const TPoints strutPoints = {"L1FR,L1RT", "L1RT,MPS2,RW", "", "", ""};
  // Works on a copy of p, so the shared layout stays unchanged. The argument first is the element
  // number of the first shock link and must be 1..4, as two entries are written: 4 fills elements
  // 4 and 5, 3 fills elements 3 and 4.
  auto withShockLink = [](TPoints p, int first) {
    p[static_cast<size_t>(first - 1)] = "SLP1,SLP2";
    p[static_cast<size_t>(first)] = "SLP2,SLP3";
    return p;
  };
  // The leading comma here, and the leading bar in shockLinkNewPivots, let these pieces be
  // appended directly to a list that is not empty.
  const QString shockLinkNames = ",SLP1,SLP2,SLP3";
  const QString shockLinkLongNames =
      ",Shock link connecting pivot,Shock link inner pivot,Shock link main pivot";
  const QString shockLinkElements = ",Shock link 1,Shock link 2";
  // Each item refers to the pivot before it, so the offsets add up: SLP2 lies 75;0 from SLP1, and
  // SLP3 a further 50;-50, that is 125;-50 from SLP1.
  const QString shockLinkNewPivots = "|SLP1;L1L2;0;-30|SLP2;SLP1;75;0|SLP3;SLP2;50;-50";

  const QString swingarmNames = "SWFR,SWL1,L1L2,L2FR";
  const QString swingarmLongNames = "Main pivot,Swingarm/Link pivot,Link/Rocker pivot,Rocker fix pivot";
  const QString swingarmDisplay = "Main frame,Chainstay/Swingarm,Seatstay/Link,\"Rocker arm\"";
  const QString swingarmNewPivots = "SWFR;BB;-50;50|SWL1;RW;50;+50|L1L2;SWFR;-30;150;|L2FR;SWFR;25;75";
  const QString horstNames = "HOFR,HOL1,L1L2,L2FR";
  const QString horstNewPivots = "HOFR;BB;-50;50|HOL1;RW;50;-50|L1L2;HOFR;-30;150|L2FR;SWFR;25;75";
  const QString fourBarNames = "L1FR,L1RT,L2RT,L2FR";
  const QString fourBarLongNames =
      "First link fix pivot,Rear/First link pivot,Rear/Second link pivot,Second link fix pivot";
  const QString fourBarNewPivots = "L1FR;BB;0;50|L1RT;BB;-50;0|L2RT;L1FR;-30;150|L2FR;L2RT;75;-75";

  const QString sixBarIDs = "Frame,Link1,Chainstay,Link2,Seatstay,Midbar";
  const QString sixBarDisplay = "Main frame,First link,Chainstay,Second link,Seatstay,Mid-bar";
  const TPoints sixBarCHPoints = {"L1FR,L1CH,MBL1", "L1CH,CHSS,RW", "L2FR,L2SS,MBL2", "CHSS,L2SS",
                                  "MBL1,MBL2"};
  // Differs from sixBarCHPoints only in where RW sits: on element 4 instead of element 2. The
  // rear-wheel element of modes 8 and 9 follows that difference.
  const TPoints sixBarSSPoints = {"L1FR,L1CH,MBL1", "L1CH,CHSS", "L2FR,L2SS,MBL2", "CHSS,L2SS,RW",
                                  "MBL1,MBL2"};
  // The two lists are matched by position, so a pivot must be added to or removed from both at the
  // same place; here each has seven entries.
  const TModePointNames sixBarNames = {
      "L1FR,L1CH,L2SS,L2FR,CHSS,MBL1,MBL2",
      "First link fix pivot,Chainstay/First link pivot,Seatstay/Second link pivot,Second link fix pivot,"
      "Chainstay/Seatstay pivot,Mid-bar/First link pivot,Mid-bar/Second link pivot"};
  // Here the mid-bar ends on the chainstay, so CHMB takes the place of MBL1. Modes 11 and 13 spell
  // this point CHMB in element 2 and MBCH in element 5; the two become one pivot only because the
  // point lookup treats swapped halves as equal.
  const TModePointNames sixBarMBNames = {
      "L1FR,L1CH,L2SS,L2FR,CHSS,CHMB,MBL2",
      "First link fix pivot,Chainstay/First link pivot,Seatstay/Second link pivot,Second link fix pivot,"
      "Chainstay/Seatstay pivot,Mid-bar/Chainstay pivot,Mid-bar/Second link pivot"};
  const QString sixBarCHNewPivots =
      "L1CH;L1FR;-75;-50|MBL1;L1FR;-37;-25|CHSS;RW;0;50|L2FR;L1FR;-20;200|L2SS;L2FR;-50;20|MBL2;L2FR;-25;-25";
  const QString sixBarSSNewPivots =
      "L1CH;L1FR;-75;-50|MBL1;L1FR;-37;-25|CHSS;RW;50;-20|L2FR;L1FR;-20;200|L2SS;L2FR;-50;20|MBL2;L2FR;-25;-"
      "25";
  const QString sixBarMBNewPivots =
      "L1CH;L1FR;-75;-50|MBL1;L1FR;-37;-25|CHSS;RW;50;-20|L2FR;L1FR;-20;200|L2SS;L2FR;-50;20|CHMB;L2FR;-25;-"
      "25";

  const QString strutNames = "L1FR,L1RT,MPFR,MPS2";
  const QString strutLongNames = "Link fix pivot,Strut/Link pivot,Strut/Frame pivot,Strut slider other point";
  const QString macPhersonNewPivots = "SWFR;BB;-50;-50|L1RT;RW;50;-50";
  // Every field separated by ";", or the strut pivots cannot be placed on the shock eyes.
  const QString strutNewPivots = macPhersonNewPivots + "|MPFR;SHK2;0;0|MPS2;SHK1;0;0";

  // Rows stand in mode order, the same order as ModeIDs. A missing row would still compile and
  // leave an empty one at the end. In every row the element count equals the number of
  // identifiers, frame included, and the rear-wheel element is the one whose point list contains
  // RW.
  return {{
      {"Frame,Swingarm",
       2,
       1,
       "SWFR",
       {"SWFR,RW", "", "", "", ""},
       {"SWFR", "Main pivot"},
       "Main frame,Swingarm",
       "SWFR;BB;-50;-50"},
      {"Frame,Swingarm,IDriveCenter,IDriveBone",
       4,
       1,
       "SWFR,DBFR",
       {"SWFR,EC,RW", "EC,DBEC", "DBFR,DBEC", "", ""},
       {"SWFR,DBFR,DBEC,EC",
        "Main pivot,Dog bone link fix pivot,Dog bone link moving pivot,Rotating Box Center"},
       "Main frame,Swingarm,BB Link 1,BB Link 2",
       "SWFR;BB;-50;50|EC;BB;10;10|DBFR;BB;+100;+100|DBEC;BB;+50;0"},
      {"Frame,Swingarm,Link,Rocker",
       4,
       1,
       "SWFR,L2FR",
       swingarmPoints,
       {swingarmNames, swingarmLongNames},
       swingarmDisplay,
       swingarmNewPivots},
      {"Frame,Chainstay,RearBar,Rocker",
       4,
       2,
       "HOFR,L2FR",
       {"HOFR,HOL1", "HOL1,L1L2,RW", "L1L2,L2FR", "", ""},
       {horstNames, "Near BB pivot,Horst link pivot,Rear bar/Rocker pivot,Rocker fix pivot"},
       "Main frame,Chainstay/Lower link,Rear bar with the wheel,Second link (Rocker arm)",
       horstNewPivots},
      {"Frame,Link1,RearTriangle,Link2",
       4,
       2,
       "L1FR,L2FR",
       fourBarPoints,
       {fourBarNames, fourBarLongNames},
       "Main frame,First link,Rear triangle,Second link",
       fourBarNewPivots},
      // The pivots of this mode are listed by their Horst-link names and the four-bar wording.
      {"Frame,Link1,RearLink,Link2,ShockLink1,ShockLink2",
       6,
       2,
       "L1FR,L2FR",
       withShockLink(fourBarPoints, 4),
       {horstNames + shockLinkNames, fourBarLongNames + shockLinkLongNames},
       "Main frame,First link,Rear link,Second link" + shockLinkElements,
       horstNewPivots + shockLinkNewPivots},
      {"Frame,Link1,RearTriangle,Link2,ShockLink1,ShockLink2",
       6,
       2,
       "L1FR,L2FR",
       withShockLink(fourBarPoints, 4),
       {fourBarNames + shockLinkNames, fourBarLongNames + shockLinkLongNames},
       "Main frame,First link,Rear triangle,Second link" + shockLinkElements,
       fourBarNewPivots + shockLinkNewPivots},
      {"Frame,Swingarm,Link,Rocker,ShockLink1,ShockLink2",
       6,
       1,
       "SWFR,L2FR",
       withShockLink(swingarmPoints, 4),
       {swingarmNames + shockLinkNames, swingarmLongNames + shockLinkLongNames},
       swingarmDisplay + shockLinkElements,
       swingarmNewPivots + shockLinkNewPivots},
      {sixBarIDs, 6, 2, "L1FR,L2FR", sixBarCHPoints, sixBarNames, sixBarDisplay, sixBarCHNewPivots},
      {sixBarIDs, 6, 4, "L1FR,L2FR", sixBarSSPoints, sixBarNames, sixBarDisplay, sixBarSSNewPivots},
      {"Frame,Link1,Chainstay,Rocker,Seatstay,Link2",
       6,
       4,
       "L1FR,L2FR,L3FR",
       {"L1FR,L1CH", "L1CH,CHSS,L3CH", "L2FR,L2SS", "CHSS,L2SS,RW", "L3FR,L3CH"},
       {"L1FR,L1CH,L2SS,L2FR,CHSS,L3FR,L3CH",
        "First link fix pivot,Chainstay/First link pivot,Seatstay/Rocker pivot,Rocker fix pivot,"
        "Chainstay/Seatstay pivot,Second link fix pivot,Chainstay/Second link pivot"},
       "Main frame,First link,Chainstay,Rocker,Seatstay,Second link",
       "L1CH;L1FR;-75;-50|L3FR;L1FR;0;50|CHSS;RW;50;-20|L2FR;L1FR;-20;200|L2SS;L2FR;-50;20|L3CH;L3FR;-50;0"},
      {sixBarIDs,
       6,
       4,
       "L1FR,L2FR",
       {"L1FR,L1CH", "L1CH,CHSS,CHMB", "L2FR,L2SS,MBL2", "CHSS,L2SS,RW", "MBCH,MBL2"},
       sixBarMBNames,
       sixBarDisplay,
       sixBarMBNewPivots},
      {"Frame,Link,Strut",
       3,
       2,
       "L1FR",
       {"L1FR,L1RT", "L1RT,SHK2,RW", "", "", ""},
       {"L1FR,L1RT", "Link fix pivot,Strut/Link pivot"},
       "Main frame,Link,Strut",
       macPhersonNewPivots},
      {sixBarIDs,
       6,
       2,
       "L1FR,L2FR",
       {"L1FR,L1CH", "L1CH,CHSS,CHMB,RW", "L2FR,L2SS,MBL2", "CHSS,L2SS", "MBCH,MBL2"},
       sixBarMBNames,
       sixBarDisplay,
       sixBarMBNewPivots},
      {"Frame,Link,Strut",
       3,
       2,
       "L1FR,MPFR",
       strutPoints,
       {strutNames, strutLongNames},
       "Main frame,Link,Strut",
       strutNewPivots},
      {"Frame,Link,Strut,ShockLink1,ShockLink2",
       5,
       2,
       "L1FR,MPFR",
       withShockLink(strutPoints, 3),
       {strutNames + shockLinkNames, strutLongNames + shockLinkLongNames},
       "Main frame,Link,Strut" + shockLinkElements,
       strutNewPivots + "|SLP1;SHK1;-100;-100|SLP2;SLP1;75;0|SLP3;SLP2;50;-50"},
      {"Frame,Link1,RearTriangle",
       3,
       2,
       "L1FR,L2FR",
       fourBarPoints,
       {fourBarNames,
        "First link fix pivot,First link/Rear triangle pivot,Rear triangle/Slider pivot,Slider Axle point"},
       "Main frame,First link,Rear triangle",
       "L1FR;BB;0;50|L1RT;BB;-50;0|L2RT;L1FR;-30;150|L2FR;L2RT;100;50"},
      // Two elements, yet the point lists fill elements 1..3: the sliders carry the frame pivots.
      {"Frame,RearTriangle",
       2,
       1,
       "L1FR,L2FR",
       {"L1RT,L2RT,RW", "L1FR,L1RT", "L2RT,L2FR", "", ""},
       {fourBarNames,
        "Slider 1 Axle point,Slider 1/Rear triangle pivot,Rear triangle/Slider 2 pivot,Slider 2 Axle point"},
       "Main frame,Rear triangle",
       "L1FR;BB;0;50|L1RT;L1FR;0;-100|L2RT;L1FR;-30;150|L2FR;L2RT;100;50"},
  }};
}

// The rows are built once and live until the program ends, which is why PointNamesByMode can
// return a reference.
const std::array<TModeText, LinkModeCount>& Modes() {
  static const std::array<TModeText, LinkModeCount> modes = BuildModes();
  return modes;
}

// The range check that the accessors rely on; it must come before the array is indexed.
const TModeText& Mode(int mode) {
  if (!IsValidLinkMode(mode)) throw ERangeError(QStringLiteral("Link mode %1 out of range").arg(mode));
  return Modes()[static_cast<size_t>(mode)];
}

// Index is the list position, value the mode: position 4 shows mode 7. Every mode must occur
// exactly once, or the inverse below breaks.
constexpr std::array<int, LinkModeCount> ListOrder = {0,  2,  3,  4,  7, 5, 6,  1,  12,
                                                      14, 15, 16, 17, 8, 9, 10, 11, 13};

// Swaps index and value: ListOrder[4] is 7, so pos[7] becomes 4. A mode left out of the order
// would silently keep position 0.
constexpr std::array<int, LinkModeCount> InvertOrder(const std::array<int, LinkModeCount>& order) {
  std::array<int, LinkModeCount> pos{};
  for (int i = 0; i < LinkModeCount; ++i) pos[static_cast<size_t>(order[static_cast<size_t>(i)])] = i;
  return pos;
}

// Being constexpr, it is computed during compilation, where an entry outside 0..17 would be
// rejected.
constexpr std::array<int, LinkModeCount> ListPos = InvertOrder(ListOrder);

}  // namespace

bool IsValidLinkMode(int mode) {
  return mode >= 0 && mode < LinkModeCount;
}

QString LinkModeIDs() {
  return ModeIDs();
}

QString GetLinkModeID(int mode) {
  // Needed before section, which counts negative fields from the right: mode -1 would otherwise
  // return Slider2.
  if (!IsValidLinkMode(mode)) return QString();
  return ModeIDs().section(QLatin1Char(','), mode, mode);
}

QString GetLinkModeName(int mode) {
  const QString id = GetLinkModeID(mode);
  return id.isEmpty() ? QString() : GetLanguageHandler()->GetString(id);
}

QString ElementIDsByMode(int mode) {
  return Mode(mode).ElementIDs;
}

int ElementCountByMode(int mode) {
  return Mode(mode).ElementCount;
}

int RearWheelElementByMode(int mode) {
  return Mode(mode).RearWheelElement;
}

QString FramePivotsByMode(int mode) {
  return Mode(mode).FramePivots;
}

// The mode is checked first, so with both arguments bad the error names the mode. Element 0 is
// refused because lists are stored from element 1 and it would index entry -1.
QString ElementPointsByMode(int mode, int element) {
  const TModeText& m = Mode(mode);
  if (element < 1 || element > MaxModeElement)
    throw ERangeError(QStringLiteral("Element %1 of a link mode out of range").arg(element));
  return m.ElementPoints[static_cast<size_t>(element - 1)];
}

// True exactly for the modes whose rear-wheel element carries no frame pivot. In modes 0, 1, 2 and
// 7 that element turns directly on the frame at SWFR. A new mode has to be added here by hand.
bool IsICMode(int mode) {
  return (mode >= 3 && mode <= 6) || (mode >= 8 && mode <= 17);
}

bool IsStrutMode(int mode) {
  return mode == 12 || mode == 14 || mode == 15;
}

// These are the rows built with withShockLink; the numbers must follow if such a row is added or
// moved.
bool IsShockLinkMode(int mode) {
  return (mode >= 5 && mode <= 7) || mode == 15;
}

std::pair<int, int> LinkModeICPair(int mode) {
  // The validity test stands first because RearWheelElementByMode throws for an unknown mode,
  // while this function answers -1, -1. Mode 9 gives 0, 4 and mode 3 gives 0, 2.
  if (!IsValidLinkMode(mode) || IsStrutMode(mode) || mode == 16 || mode == 17) return {-1, -1};
  return {0, RearWheelElementByMode(mode)};
}

const std::array<int, LinkModeCount>& LinkModeListOrder() {
  return ListOrder;
}

int LinkModeListPos(int mode) {
  // Called only for its ERangeError; the returned row is not used.
  Mode(mode);
  return ListPos[static_cast<size_t>(mode)];
}

const TModePointNames& PointNamesByMode(int mode) {
  return Mode(mode).PointNames;
}

QString ElementDisplayNamesByMode(int mode) {
  return Mode(mode).DisplayNames;
}

QString LinkModeNewPivots(int mode) {
  return Mode(mode).NewPivots;
}

QString OldLinkModeNames() {
  return QStringLiteral("Quivert,MonoPivot,FourBar,GTLTS,GTIDRIVE,KHS,VPP");
}

// Matched by position with OldLinkModeNames: Quivert becomes Swingarm4Bar. The third and fourth
// old names both become FourBar and the last two both VPPFourBar, so the mapping cannot be
// reversed.
QString OldLinkModeNewIDs() {
  return QStringLiteral("Swingarm4Bar,MonoPivot,FourBar,FourBar,GTIDRIVE,VPPFourBar,VPPFourBar");
}

QString OldLinkModeDisplayNames() {
  return QStringLiteral(
      "Seatstay 4-Bar Quivert,MonoPivot,Horst-link 4-Bar,GT LTS,GT I-DRIVE,C'Dale Fulcrum/KHS Dopm./Marin "
      "Quad,VPP");
}

QString OldPointNameConversion() {
  // In each bracket the old names stand before the > and their replacement behind it: L1SW becomes
  // L1RT.
  return QStringLiteral(
      "5 [ SHFR,FRSH,SHL1,L1SH > SHK1 ][ SHSW,SWSH,SHL2,L2SH > SHK2 ][ L1SW > L1RT ][ L2SW > L2RT ]");
}

// One list serves all modes, so it also names points that a given mode lacks: L3FR is a frame
// pivot in mode 10 only, DBFR in mode 1 only.
QString FrameFixedPointNames() {
  return QStringLiteral("L1FR,L2FR,L3FR,DBFR,HTTP,HTBT,STBT,STTP");
}

// Types 100, 101 and 109..113 have no entry, so GetElementName falls back to a numbered name for
// them. 103 and 104 share one name, so a name does not identify a type.
const QMap<int, QString>& ElementNames() {
  static const QMap<int, QString> names = {
      {102, QStringLiteral("Crank")},          {103, QStringLiteral("Chain")},
      {104, QStringLiteral("Chain")},          {105, QStringLiteral("Roller")},
      {106, QStringLiteral("FloaterCaliper")}, {107, QStringLiteral("FloaterRod")},
      {108, QStringLiteral("Shock")},
  };
  return names;
}

QString GetElementName(int mode, int n, bool translate) {
  QString name;
  // Negative n also lands in this branch and stays unnamed. The mode is tested before Mode is
  // called, so an unknown mode leads to the fallback rather than an exception.
  if (n < 6) {
    if (IsValidLinkMode(mode) && n >= 0) name = Mode(mode).ElementIDs.section(QLatin1Char(','), n, n);
  } else {
    name = ElementNames().value(n);
  }
  // Also reached when the mode has fewer elements: in mode 0, n = 1 is Swingarm, but n = 3 lies
  // past the end of the list and gives Element#3, or the translated word followed by " #3".
  if (name.isEmpty()) {
    if (translate)
      return GetLanguageHandler()->GetString(QStringLiteral("Element")) + QStringLiteral(" #%1").arg(n);
    return QStringLiteral("Element#%1").arg(n);
  }
  return translate ? GetLanguageHandler()->GetString(name) : name;
}
