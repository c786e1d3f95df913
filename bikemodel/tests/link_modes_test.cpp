/*
 * Compares the per-mode link tables with an independent copy of the values their callers use, then
 * checks the tables against each other. CallerViews builds one row per mode, in mode order, and
 * the first test holds the accessors' results against the fields of that row. The later tests look
 * at list lengths, default pivots that can be parsed, unique identifiers, list order and the
 * answers for modes outside 0 to 17. The translated-name tests write a language file, load it and
 * switch back afterwards, because the loaded language outlives a single test.
 */
#include "bikemodel/link_modes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include "bikemodel/tests/standard_point_lookup.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"

namespace {

// What callers of the bike model rely on, written down independently of the tables: one row per
// link mode, composed the way the callers' summary describes them ("as mode 4 plus ...").
struct TCallerView {
  QString ID;
  // Counts the main frame too: a single pivot bike has 2, the frame and the swingarm.
  int ElementCount;
  // Element number with the frame as 0. The same element's entry in ElementPoints, at this number
  // minus one, is the one that lists RW.
  int RearWheelElement;
  QString FramePivots;
  // Entry 0 belongs to element 1, as the frame has no entry. Unused entries are empty strings. The
  // filled entries can outnumber the moving elements: Slider2 has 2 elements but fills three.
  std::array<QString, 5> ElementPoints;
  QString PivotShortNames;
  QString DisplayNames;
  // Items are separated by "|". "SWFR;BB;-50;-50" places SWFR from BB with the offsets -50 and
  // -50.
  QString NewPivots;
  // Two element numbers. In these rows it is either the frame with the rear wheel element or -1,
  // -1.
  std::pair<int, int> ICPair;
  // Does not follow from ICPair: MonoPivot has the pair 0, 1 and false here, while MacPherson has
  // no pair and true.
  bool HasIC;
  bool Strut;
  bool ShockLink;
};

// A row's position is its mode number, so a new row has to go in at exactly that number. Many
// strings are shared between rows, and changing one changes the expectation for each mode built
// from it.
std::vector<TCallerView> CallerViews() {
  const QString shockLinkPoints4 = "SLP1,SLP2";
  const QString shockLinkPoints5 = "SLP2,SLP3";
  // Starts with "|" so that it can be appended straight to a pivot list. Without it the last pivot
  // of the list and SLP1 would run together into one item.
  const QString shockLinkPivots = "|SLP1;L1L2;0;-30|SLP2;SLP1;75;0|SLP3;SLP2;50;-50";
  const QString sixBarNames = "Main frame,First link,Chainstay,Second link,Seatstay,Mid-bar";
  const QString mode2Names = "Main frame,Chainstay/Swingarm,Seatstay/Link,\"Rocker arm\"";
  // Compared as text, not as numbers, so the "+" in "+50" and the trailing semicolon after 150
  // have to match the table too.
  const QString pivots2 = "SWFR;BB;-50;50|SWL1;RW;50;+50|L1L2;SWFR;-30;150;|L2FR;SWFR;25;75";
  const QString pivots3 = "HOFR;BB;-50;50|HOL1;RW;50;-50|L1L2;HOFR;-30;150|L2FR;SWFR;25;75";
  const QString pivots4 = "L1FR;BB;0;50|L1RT;BB;-50;0|L2RT;L1FR;-30;150|L2FR;L2RT;75;-75";
  const QString pivots8 =
      "L1CH;L1FR;-75;-50|MBL1;L1FR;-37;-25|CHSS;RW;0;50|L2FR;L1FR;-20;200|L2SS;L2FR;-50;20|MBL2;L2FR;-25;-25";
  // Mode 9 differs from mode 8 in one item, the CHSS offsets, which change from 0;50 to 50;-20.
  // QString::replace edits in place, hence a copy that is not const.
  QString pivots9 = pivots8;
  pivots9.replace("CHSS;RW;0;50", "CHSS;RW;50;-20");
  const QString pivots11 =
      "L1CH;L1FR;-75;-50|MBL1;L1FR;-37;-25|CHSS;RW;50;-20|L2FR;L1FR;-20;200|L2SS;L2FR;-50;20|CHMB;L2FR;-25;-"
      "25";
  const QString pivots12 = "SWFR;BB;-50;-50|L1RT;RW;50;-50";
  const QString pivots14 = pivots12 + "|MPFR;SHK2;0;0|MPS2;SHK1;0;0";
  // Does not reuse shockLinkPivots, because here SLP1 is placed from SHK1 with -100;-100 instead
  // of from L1L2. SLP2 and SLP3 are the same in both.
  const QString pivots15 = pivots14 + "|SLP1;SHK1;-100;-100|SLP2;SLP1;75;0|SLP3;SLP2;50;-50";
  const std::array<QString, 5> points2 = {"SWFR,SWL1,RW", "SWL1,L1L2", "L1L2,L2FR", "", ""};
  const std::array<QString, 5> points4 = {"L1FR,L1RT", "L1RT,L2RT,RW", "L2RT,L2FR", "", ""};
  const std::array<QString, 5> points8 = {"L1FR,L1CH,MBL1", "L1CH,CHSS,RW", "L2FR,L2SS,MBL2", "CHSS,L2SS",
                                          "MBL1,MBL2"};
  const std::array<QString, 5> points11 = {"L1FR,L1CH", "L1CH,CHSS,CHMB", "L2FR,L2SS,MBL2", "CHSS,L2SS,RW",
                                           "MBCH,MBL2"};
  // Takes the array by value, so the shared points2 and points4 stay as they are for the modes
  // without shock links. Indexes 3 and 4 are elements 4 and 5, the last two of a six-element mode.
  auto withShockLink = [&](std::array<QString, 5> p) {
    p[3] = shockLinkPoints4;
    p[4] = shockLinkPoints5;
    return p;
  };
  std::array<QString, 5> points9 = points8;
  // Takes RW off element 2 and puts it on element 4, which matches the rear wheel element going
  // from 2 in mode 8 to 4 in mode 9.
  points9[1] = "L1CH,CHSS";
  points9[3] = "CHSS,L2SS,RW";
  // The opposite move from mode 11 to mode 13: RW goes from element 4 back to element 2.
  std::array<QString, 5> points13 = points11;
  points13[1] = "L1CH,CHSS,CHMB,RW";
  points13[3] = "CHSS,L2SS";
  const std::array<QString, 5> points14 = {"L1FR,L1RT", "L1RT,MPS2,RW", "", "", ""};
  // This mode has five elements, so its shock links are elements 3 and 4 and go to indexes 2 and
  // 3, one lower than withShockLink would put them.
  std::array<QString, 5> points15 = points14;
  points15[2] = shockLinkPoints4;
  points15[3] = shockLinkPoints5;
  const QString sixBarPivots = "L1FR,L1CH,L2SS,L2FR,CHSS,MBL1,MBL2";
  const QString sixBarMBPivots = "L1FR,L1CH,L2SS,L2FR,CHSS,CHMB,MBL2";
  // LinkModeICPair gives the same pair for a mode outside the range.
  const std::pair<int, int> none{-1, -1};

  return {
      {"MonoPivot",
       2,
       1,
       "SWFR",
       {"SWFR,RW", "", "", "", ""},
       "SWFR",
       "Main frame,Swingarm",
       "SWFR;BB;-50;-50",
       {0, 1},
       false,
       false,
       false},
      {"GTIDRIVE",
       4,
       1,
       "SWFR,DBFR",
       {"SWFR,EC,RW", "EC,DBEC", "DBFR,DBEC", "", ""},
       "SWFR,DBFR,DBEC,EC",
       "Main frame,Swingarm,BB Link 1,BB Link 2",
       "SWFR;BB;-50;50|EC;BB;10;10|DBFR;BB;+100;+100|DBEC;BB;+50;0",
       {0, 1},
       false,
       false,
       false},
      {"Swingarm4Bar",
       4,
       1,
       "SWFR,L2FR",
       points2,
       "SWFR,SWL1,L1L2,L2FR",
       mode2Names,
       pivots2,
       {0, 1},
       false,
       false,
       false},
      {"FourBar",
       4,
       2,
       "HOFR,L2FR",
       {"HOFR,HOL1", "HOL1,L1L2,RW", "L1L2,L2FR", "", ""},
       "HOFR,HOL1,L1L2,L2FR",
       "Main frame,Chainstay/Lower link,Rear bar with the wheel,Second link (Rocker arm)",
       pivots3,
       {0, 2},
       true,
       false,
       false},
      {"VPPFourBar",
       4,
       2,
       "L1FR,L2FR",
       points4,
       "L1FR,L1RT,L2RT,L2FR",
       "Main frame,First link,Rear triangle,Second link",
       pivots4,
       {0, 2},
       true,
       false,
       false},
      {"4BarShockQuivert",
       6,
       2,
       "L1FR,L2FR",
       withShockLink(points4),
       "HOFR,HOL1,L1L2,L2FR,SLP1,SLP2,SLP3",
       "Main frame,First link,Rear link,Second link,Shock link 1,Shock link 2",
       pivots3 + shockLinkPivots,
       {0, 2},
       true,
       false,
       true},
      {"VPPShockQuivert",
       6,
       2,
       "L1FR,L2FR",
       withShockLink(points4),
       "L1FR,L1RT,L2RT,L2FR,SLP1,SLP2,SLP3",
       "Main frame,First link,Rear triangle,Second link,Shock link 1,Shock link 2",
       pivots4 + shockLinkPivots,
       {0, 2},
       true,
       false,
       true},
      {"Sw4BarShockQuivert",
       6,
       1,
       "SWFR,L2FR",
       withShockLink(points2),
       "SWFR,SWL1,L1L2,L2FR,SLP1,SLP2,SLP3",
       mode2Names + ",Shock link 1,Shock link 2",
       pivots2 + shockLinkPivots,
       {0, 1},
       false,
       false,
       true},
      {"SixBarCH",
       6,
       2,
       "L1FR,L2FR",
       points8,
       sixBarPivots,
       sixBarNames,
       pivots8,
       {0, 2},
       true,
       false,
       false},
      {"SixBarSS",
       6,
       4,
       "L1FR,L2FR",
       points9,
       sixBarPivots,
       sixBarNames,
       pivots9,
       {0, 4},
       true,
       false,
       false},
      {"SixBarBBL",
       6,
       4,
       "L1FR,L2FR,L3FR",
       {"L1FR,L1CH", "L1CH,CHSS,L3CH", "L2FR,L2SS", "CHSS,L2SS,RW", "L3FR,L3CH"},
       "L1FR,L1CH,L2SS,L2FR,CHSS,L3FR,L3CH",
       "Main frame,First link,Chainstay,Rocker,Seatstay,Second link",
       "L1CH;L1FR;-75;-50|L3FR;L1FR;0;50|CHSS;RW;50;-20|L2FR;L1FR;-20;200|L2SS;L2FR;-50;20|L3CH;L3FR;-50;0",
       {0, 4},
       true,
       false,
       false},
      {"SixBarCHMB",
       6,
       4,
       "L1FR,L2FR",
       points11,
       sixBarMBPivots,
       sixBarNames,
       pivots11,
       {0, 4},
       true,
       false,
       false},
      {"MacPherson",
       3,
       2,
       "L1FR",
       {"L1FR,L1RT", "L1RT,SHK2,RW", "", "", ""},
       "L1FR,L1RT",
       "Main frame,Link,Strut",
       pivots12,
       none,
       true,
       true,
       false},
      {"SixBarCHMB2",
       6,
       2,
       "L1FR,L2FR",
       points13,
       sixBarMBPivots,
       sixBarNames,
       pivots11,
       {0, 2},
       true,
       false,
       false},
      {"MacPhersonShock", 3, 2, "L1FR,MPFR", points14, "L1FR,L1RT,MPFR,MPS2", "Main frame,Link,Strut",
       pivots14, none, true, true, false},
      {"MacPhersonShockQuivert", 5, 2, "L1FR,MPFR", points15, "L1FR,L1RT,MPFR,MPS2,SLP1,SLP2,SLP3",
       "Main frame,Link,Strut,Shock link 1,Shock link 2", pivots15, none, true, true, true},
      {"Slider1", 3, 2, "L1FR,L2FR", points4, "L1FR,L1RT,L2RT,L2FR", "Main frame,First link,Rear triangle",
       "L1FR;BB;0;50|L1RT;BB;-50;0|L2RT;L1FR;-30;150|L2FR;L2RT;100;50", none, true, false, false},
      {"Slider2",
       2,
       1,
       "L1FR,L2FR",
       {"L1RT,L2RT,RW", "L1FR,L1RT", "L2RT,L2FR", "", ""},
       "L1FR,L1RT,L2RT,L2FR",
       "Main frame,Rear triangle",
       "L1FR;BB;0;50|L1RT;L1FR;0;-100|L2RT;L1FR;-30;150|L2FR;L2RT;100;50",
       none,
       true,
       false,
       false},
  };
}

TEST(LinkModes, AgreeWithWhatCallersRelyOn) {
  const auto views = CallerViews();
  // Has to be fatal: the loop indexes the rows by mode, and with too few rows it would read past
  // the end of the vector.
  ASSERT_EQ(views.size(), static_cast<size_t>(LinkModeCount));
  for (int m = 0; m < LinkModeCount; ++m) {
    // Adds the mode number to each failure below, since the same checks run for 18 modes.
    SCOPED_TRACE(m);
    const TCallerView& v = views[static_cast<size_t>(m)];
    EXPECT_EQ(GetLinkModeID(m), v.ID);
    EXPECT_EQ(ElementCountByMode(m), v.ElementCount);
    EXPECT_EQ(RearWheelElementByMode(m), v.RearWheelElement);
    EXPECT_EQ(FramePivotsByMode(m), v.FramePivots);
    // Runs over all element numbers, not just those the mode has, so the empty entries are
    // compared as well. The expected array has five entries, which MaxModeElement must not exceed.
    for (int e = 1; e <= MaxModeElement; ++e)
      EXPECT_EQ(ElementPointsByMode(m, e), v.ElementPoints[static_cast<size_t>(e - 1)]) << "element " << e;
    EXPECT_EQ(PointNamesByMode(m).ShortNames, v.PivotShortNames);
    EXPECT_EQ(ElementDisplayNamesByMode(m), v.DisplayNames);
    EXPECT_EQ(LinkModeNewPivots(m), v.NewPivots);
    EXPECT_EQ(LinkModeICPair(m), v.ICPair);
    EXPECT_EQ(IsICMode(m), v.HasIC);
    EXPECT_EQ(IsStrutMode(m), v.Strut);
    EXPECT_EQ(IsShockLinkMode(m), v.ShockLink);
  }
}

TEST(LinkModes, PerModeListsAreConsistent) {
  for (int m = 0; m < LinkModeCount; ++m) {
    SCOPED_TRACE(m);
    // split gives one more item than there are commas, and one item for an empty string. A missing
    // list would therefore count as 1, which is still too few for the smallest mode with its 2
    // elements.
    EXPECT_EQ(ElementIDsByMode(m).split(',').size(), ElementCountByMode(m));
    EXPECT_EQ(ElementDisplayNamesByMode(m).split(',').size(), ElementCountByMode(m));
    const TModePointNames& names = PointNamesByMode(m);
    // Compares the counts only. Whether a long name stands at the same position as its short name
    // is not checked here.
    EXPECT_EQ(names.ShortNames.split(',').size(), names.LongNames.split(',').size());
    // The rear wheel sits on exactly the element the mode names for it.
    for (int e = 1; e <= MaxModeElement; ++e)
      EXPECT_EQ(ElementPointsByMode(m, e).split(',').contains("RW"), e == RearWheelElementByMode(m));
  }
}

// Every default pivot must be placeable: a registered pivot, a registered reference point and two
// offsets (a leading "+" allowed, an empty offset meaning 0).
TEST(LinkModes, NewPivotItemsCanPlaceTheirPivots) {
  for (int m = 0; m < LinkModeCount; ++m) {
    for (const QString& item : LinkModeNewPivots(m).split('|')) {
      SCOPED_TRACE(QString("mode %1 item %2").arg(m).arg(item).toStdString());
      const QStringList f = item.split(';');
      // Fatal because the fields 0 to 3 are read below without a further check of the size.
      ASSERT_GE(f.size(), 4);
      // A trailing semicolon is allowed: "L1L2;SWFR;-30;150;" splits into five fields, the last of
      // them empty. Text in a fifth field fails.
      for (int i = 4; i < f.size(); ++i) EXPECT_TRUE(f[i].isEmpty());
      EXPECT_GE(testpoints::IndexOf(f[0]), 0);
      EXPECT_GE(testpoints::IndexOf(f[1]), 0);
      for (int i = 2; i <= 3; ++i) {
        bool ok = f[i].isEmpty();
        if (!ok) f[i].toDouble(&ok);
        EXPECT_TRUE(ok) << f[i].toStdString();
      }
    }
  }
}

TEST(LinkModes, IdentifiersAreUniqueAndOutsideTheRangeEmpty) {
  QSet<QString> ids;
  // Upper case makes two identifiers that differ only in case count as duplicates, and the set
  // then ends up smaller than LinkModeCount.
  for (int m = 0; m < LinkModeCount; ++m) ids.insert(GetLinkModeID(m).toUpper());
  EXPECT_EQ(ids.size(), LinkModeCount);
  EXPECT_EQ(LinkModeIDs().split(',').size(), LinkModeCount);
  // 18 is the first number past the last mode, 17. The identifier of such a mode is empty and
  // nothing is thrown, unlike with most per-mode accessors.
  for (int m : {-1, 18, 1000}) EXPECT_TRUE(GetLinkModeID(m).isEmpty()) << m;
}

TEST(LinkModes, ListOrderAndPositionAreInverse) {
  // The index is the position in the list and the value is the mode. Position 4 holds mode 7, so
  // LinkModeListPos(7) has to give 4.
  const std::array<int, LinkModeCount> expected = {0,  2,  3,  4,  7, 5, 6,  1,  12,
                                                   14, 15, 16, 17, 8, 9, 10, 11, 13};
  EXPECT_EQ(LinkModeListOrder(), expected);
  for (int i = 0; i < LinkModeCount; ++i)
    EXPECT_EQ(LinkModeListPos(LinkModeListOrder()[static_cast<size_t>(i)]), i);
}

// These names are keys and differ from the display names: element 3 of mode 2 is "Rocker" here but
// "Rocker arm", in quotes, in the display list.
TEST(LinkModes, ElementNames) {
  struct TCase {
    int Mode;
    // Element number: 0 is the frame, 1 to 5 are the mode's own elements, and 102 to 108 are
    // answered without regard to the mode, even for mode 99. Other numbers give "Element#" and the
    // number.
    int N;
    const char* Name;
  };
  const TCase cases[] = {
      {0, 0, "Frame"},
      {0, 1, "Swingarm"},
      {2, 3, "Rocker"},
      {10, 5, "Link2"},
      {17, 1, "RearTriangle"},
      // Past the mode's elements, and numbers without a name.
      {0, 2, "Element#2"},
      {17, 2, "Element#2"},
      {0, 6, "Element#6"},
      {5, 7, "Element#7"},
      {0, -1, "Element#-1"},
      {99, 0, "Element#0"},
      {-1, 1, "Element#1"},
      {0, 109, "Element#109"},
      // Shared element types answer in every mode.
      {0, 102, "Crank"},
      {3, 103, "Chain"},
      {3, 104, "Chain"},
      {8, 105, "Roller"},
      {8, 106, "FloaterCaliper"},
      {8, 107, "FloaterRod"},
      {12, 108, "Shock"},
      {99, 108, "Shock"},
  };
  for (const TCase& c : cases) EXPECT_EQ(GetElementName(c.Mode, c.N), c.Name) << c.Mode << "/" << c.N;
}

// A user language that names some modes and elements and leaves the others to their keys.
class TranslatedLinkModeNames : public ::testing::Test {
 protected:
  // Used both for writing and for cleaning up, so the two cannot drift apart. InitLanguage has to
  // find the file here under its language code.
  static QString LngFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quivert/lng/";
  }
  void SetUp() override {
    QDir().mkpath(LngFolder());
    // The key Element translates the word used for numbers without a name. Frame, Crank and
    // SixBarCH have no line here, and the tests use them to check the fallback to the key.
    const QString text =
        "; translation file\r\n[Modes]\r\nMonoPivot=Eingelenker\r\nSlider2=Doppelschlitten\r\n"
        "[Elements]\r\nSwingarm=Schwinge\r\nShock=Daempfer\r\nElement=Teil\r\n";
    QFile f(LngFolder() + "lang.deu");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // FF FE is the byte-order mark of little-endian UTF-16. utf16() returns the units in the byte
    // order of the machine, so mark and text agree on a little-endian one.
    f.write("\xff\xfe", 2);
    // size() counts 16-bit units while write wants bytes, hence the factor 2.
    f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Closing writes out what is still buffered, so it has to come before InitLanguage reads the
    // file.
    f.close();
    ASSERT_TRUE(InitLanguage("deu"));
  }
  void TearDown() override {
    QDir(LngFolder()).removeRecursively();
    // Without this the German names would stay loaded for the tests that run after this fixture.
    InitLanguage("---");
  }
};

TEST_F(TranslatedLinkModeNames, ModeNamesAreTheTranslationsOfTheIdentifiers) {
  EXPECT_EQ(GetLinkModeName(0), "Eingelenker");
  EXPECT_EQ(GetLinkModeName(17), "Doppelschlitten");
  EXPECT_EQ(GetLinkModeName(8), "SixBarCH");  // untranslated: the identifier
  // A mode outside the range gives an empty name instead of an exception, just as GetLinkModeID
  // does.
  EXPECT_TRUE(GetLinkModeName(-1).isEmpty());
  EXPECT_TRUE(GetLinkModeName(18).isEmpty());
}

TEST_F(TranslatedLinkModeNames, ElementNames) {
  struct TCase {
    int Mode;
    int N;
    const char* Name;
  };
  // The translated fallback has a space before the number sign, "Teil #7", while the untranslated
  // one is "Element#7". Element 3 gets it too, because mode 0 ends at element 1.
  const TCase cases[] = {
      {0, 1, "Schwinge"}, {0, 0, "Frame"},   {4, 108, "Daempfer"},
      {4, 102, "Crank"},  {0, 7, "Teil #7"}, {0, 3, "Teil #3"},
  };
  for (const TCase& c : cases) EXPECT_EQ(GetElementName(c.Mode, c.N, true), c.Name) << c.Mode << "/" << c.N;
  // Untranslated names stay as they are whatever the language.
  EXPECT_EQ(GetElementName(0, 1, false), "Swingarm");
  EXPECT_EQ(GetElementName(0, 7, false), "Element#7");
}

// The three lists belong together by position, so an entry added to one needs its counterpart in
// the other two.
TEST(LinkModes, OldFileNamesPairUp) {
  EXPECT_EQ(OldLinkModeNames().split(',').size(), OldLinkModeNewIDs().split(',').size());
  EXPECT_EQ(OldLinkModeNames().split(',').size(), OldLinkModeDisplayNames().split(',').size());
  // Every old mode maps to a mode that exists today.
  for (const QString& id : OldLinkModeNewIDs().split(','))
    EXPECT_TRUE(LinkModeIDs().split(',').contains(id)) << id.toStdString();
}

// Accessors that return table data throw for a bad mode. IsICMode and LinkModeICPair answer false
// and -1, -1 instead, so callers may ask them without checking the range first.
TEST(LinkModes, ModeOutsideTheRangeRaises) {
  for (int m : {-1, 18}) {
    EXPECT_THROW(ElementIDsByMode(m), ERangeError);
    EXPECT_THROW(ElementCountByMode(m), ERangeError);
    EXPECT_THROW(RearWheelElementByMode(m), ERangeError);
    EXPECT_THROW(ElementPointsByMode(m, 1), ERangeError);
    EXPECT_THROW(PointNamesByMode(m), ERangeError);
    EXPECT_THROW(LinkModeNewPivots(m), ERangeError);
    EXPECT_THROW(LinkModeListPos(m), ERangeError);
    EXPECT_FALSE(IsICMode(m));
    EXPECT_EQ(LinkModeICPair(m), std::make_pair(-1, -1));
  }
  // The element number has its own range, 1 to 5. The frame, 0, is refused as well, because it has
  // no list of points.
  EXPECT_THROW(ElementPointsByMode(0, 0), ERangeError);
  EXPECT_THROW(ElementPointsByMode(0, 6), ERangeError);
}

}  // namespace
