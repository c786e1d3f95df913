/*
 * Exercises the rules behind the dialogs' parameter fields, gear lists, combo fillers and template
 * previews by calling their functions directly, with no dialog built. The range tests hand
 * CheckParamFields a TPage, a callable that answers for one field at a time from two maps. A case
 * starts from ValidPage and alters a copy, so an expected error comes from that alteration alone.
 * The combo test refills one QComboBox several times, so its steps depend on their order.
 */
#include "dialogs/param_fields.h"

#include <gtest/gtest.h>

#include <map>

#include "dialogs/drivetrain_lists.h"
#include "dialogs/template_previews.h"
#include "projectwindow/combo_fillers.h"
#include "testsupport/qt_printers.h"

#include <QComboBox>

namespace {

using enum TParamGroup;

// A page of open fields with these texts; an absent field is empty.
struct TPage {
  std::map<TParamField, double> Values;
  std::map<TParamField, bool> Closed;
  // An absent field reports 0.0 as well, so Empty is what tells it from a typed 0. Closed is
  // tested by key: the bool stored with the key is not read.
  TParamFieldState operator()(TParamField F) const {
    TParamFieldState s;
    s.Open = !Closed.count(F);
    const auto v = Values.find(F);
    s.Empty = v == Values.end();
    s.Value = s.Empty ? 0.0 : v->second;
    return s;
  }
};

// Fields not listed, such as pfShockStroke, start out empty. The wheelbase of 1200 lies well above
// its lower limit, which the chainstay sets: 430 + 100 = 530.
TPage ValidPage() {
  TPage p;
  p.Values = {{pfRTravel, 150},   {pfFTravel, 160},     {pfHeadAngle, 66}, {pfSTAngle, 74},
              {pfChainstay, 430}, {pfShockLength, 210}, {pfTTL, 600},      {pfWB, 1200},
              {pfSTLength, 420},  {pfSTOffset, 0},      {pfForkA2C, 560}};
  return p;
}

TEST(ParamFieldsTest, RangesAndEmptyFields) {
  struct TCase {
    const char* Name;
    std::map<TParamField, double> Set;
    std::vector<TParamField> Cleared;
    QString Error;
  };
  // The messages are compared whole, including the leading space and the closing \r. Limits can
  // depend on other fields: with a chainstay of 430 the wheelbase must reach 530, so 520 fails,
  // and an empty travel passes once a stroke is given.
  const std::vector<TCase> cases = {
      {"valid page", {}, {}, ""},
      {"travel 1000.000005 within the tolerance", {{pfRTravel, 1000.000005}}, {}, ""},
      {"travel 1000.1", {{pfRTravel, 1000.1}}, {}, " RearTravel - 10.0 ... 1000.0\r"},
      {"empty travel with a stroke of 55", {{pfShockStroke, 55}}, {pfRTravel}, ""},
      {"travel and stroke empty", {}, {pfRTravel}, " RearTravel - 10.0 ... 1000.0\r"},
      {"wheelbase below chainstay + 100", {{pfWB, 520}}, {}, " WheelBase - 530.0 ... 10000.0\r"},
      {"empty wheelbase", {}, {pfWB}, ""},
      {"top tube typed 0", {{pfTTL, 0}}, {}, ""},
      {"seat tube offset -500", {{pfSTOffset, -500}}, {}, ""},
      {"empty head angle", {}, {pfHeadAngle}, " HeadAngle - 30.0 ... 90.0\r"},
      {"fork named by its short key", {{pfForkA2C, 40}}, {}, " A2C - 50.0 ... 2000.0\r"},
      {"the first failure is reported",
       {{pfFTravel, 5}, {pfForkA2C, 40}},
       {},
       " FrontTravel - 10.0 ... 1000.0\r"},
      {"shock length 0 while open", {{pfShockLength, 0}}, {}, " ShockLen - 50.0 ... 500.0\r"},
  };
  for (const TCase& c : cases) {
    TPage page = ValidPage();
    for (auto [f, v] : c.Set) page.Values[f] = v;
    // Clearing comes after setting, so a field named in both lists would end up empty.
    for (TParamField f : c.Cleared) page.Values.erase(f);
    EXPECT_EQ(CheckParamFields(page), c.Error) << c.Name;
  }
  // The field the message names is handed back, so that the page can put the cursor there.
  TPage two = ValidPage();
  two.Values[pfFTravel] = 5;
  two.Values[pfForkA2C] = 40;
  // Preset to a field that is in range, so the check below passes only if the call really writes
  // the failing one.
  TParamField failed = pfRTravel;
  CheckParamFields(two, &failed);
  EXPECT_EQ(failed, pfFTravel);
  TPage closed = ValidPage();
  // The same 0 is an error in the table above while the field is open; a closed field is not
  // checked.
  closed.Values[pfShockLength] = 0;
  closed.Closed[pfShockLength] = true;
  EXPECT_EQ(CheckParamFields(closed), QString());
}

TEST(ParamFieldsTest, GroupsOpenTheirFields) {
  // pgTravel and pgShock are left out, which is why both travel fields are expected to be closed.
  // The thickness field also depends on the last argument.
  const TParamGroups dialog = {pgGeo, pgTyres, pgTubes, pgDistortPolyCheckBox};
  EXPECT_FALSE(ParamFieldOpen(pfRTravel, dialog, true));
  EXPECT_FALSE(ParamFieldOpen(pfFTravel, dialog, true));
  EXPECT_TRUE(ParamFieldOpen(pfHeadAngle, dialog, true));
  EXPECT_TRUE(ParamFieldOpen(pfTTThick, dialog, true));
  EXPECT_FALSE(ParamFieldOpen(pfTTThick, dialog, false));
  TParamGroups picture = dialog;
  // This group takes fields away instead of adding them: the head angle, open with the same set a
  // moment ago, is now closed although pgGeo is still included.
  picture.Include(pgFromPicture);
  for (TParamField f : {pfHeadAngle, pfChainstay, pfTTL, pfWB, pfBBHeight, pfBBDrop, pfForkA2C, pfReach})
    EXPECT_FALSE(ParamFieldOpen(f, picture, true)) << ParamFieldInfo(f).Control;
  for (TParamField f : {pfSTAngle, pfSTLength, pfSTOffset, pfHTLength})
    EXPECT_TRUE(ParamFieldOpen(f, picture, true)) << ParamFieldInfo(f).Control;
  EXPECT_FALSE(ParamFieldOpen(pfStack, {pgGeo, pgTravel, pgShock}, true));
}

TEST(ParamFieldsTest, LinkedFields) {
  struct TCase {
    TParamField Changed;
    std::vector<TParamField> Emptied;
    bool Note;
  };
  // Emptied is compared position by position, so the order in a case matters. Travel and stroke
  // empty each other without a note, while the head angle has a link that empties nothing and
  // carries just the note.
  for (const TCase& c :
       {TCase{pfTTL, {pfWB, pfReach}, true}, TCase{pfChainstay, {pfWB}, true},
        TCase{pfBBHeight, {pfStack, pfBBDrop}, true}, TCase{pfBBDrop, {pfStack, pfBBHeight}, true},
        TCase{pfRWSize, {pfBBHeight}, true}, TCase{pfRTravel, {pfShockStroke}, false},
        TCase{pfShockStroke, {pfRTravel}, false}, TCase{pfHeadAngle, {}, true}}) {
    const TParamLink* link = ParamLinkOf(c.Changed);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Count, static_cast<int>(c.Emptied.size()));
    for (size_t i = 0; i < c.Emptied.size(); ++i) EXPECT_EQ(link->Emptied[i], c.Emptied[i]);
    EXPECT_EQ(link->Note, c.Note);
  }
  // A field without a link gives a null pointer, unlike the head angle, whose link exists with a
  // count of 0.
  EXPECT_EQ(ParamLinkOf(pfSTLength), nullptr);
  EXPECT_TRUE(EmptiedWhenZero(pfTTL));
  EXPECT_FALSE(EmptiedWhenZero(pfSTOffset));
  EXPECT_FALSE(EmptiedWhenZero(pfBBDrop));
}

TEST(DrivetrainListsTest, ChainringsAndCassettesBySetUp) {
  const TCogChoice single = CrankChoice(1);
  EXPECT_EQ(single.Items.size(), 13);
  // QStringList::value gives an empty string for an index out of range, so a bad Selected fails
  // the comparison instead of asserting inside Qt.
  EXPECT_EQ(single.Items.value(single.Selected), "34");
  const TCogChoice cogs = CassetteChoice(1);
  EXPECT_EQ(cogs.Items.size(), 16);
  EXPECT_EQ(cogs.Items.value(cogs.Selected), "21");
  const TCogChoice two = CrankChoice(2);
  EXPECT_EQ(two.Items, QStringList({"44 30", "42 28", "39 26", "36 24", "38 24", "36 22", "34 22"}));
  EXPECT_EQ(two.Selected, 0);
  for (const QString& c : CassetteChoice(10).Items) EXPECT_EQ(c.split(' ').size(), 10);
  int f = 0;
  int r = 0;
  EXPECT_TRUE(ParseDriveSetup(" 2 x 10", f, r));
  EXPECT_EQ(f, 2);
  EXPECT_EQ(r, 10);
  // A definition is either a count after an x or a list whose entries are counted: three
  // chainrings and eleven cogs give 3 x 11.
  EXPECT_EQ(DriveSetupForDefs("x2", "x10"), "2 x 10");
  EXPECT_EQ(DriveSetupForDefs("44 32 22", "11 13 15 17 19 21 24 28 32 36 42"), "3 x 11");
}

TEST(ComboFillersTest, YearsFrom1997ToTwoYearsAheadKeepingTheSelection) {
  QComboBox years;
  FillYearCombo(&years, " ", QDate(2026, 5, 1));
  // 1997 to 2028 is 32 years, and the leading blank entry makes 33. It shifts each year by one, so
  // index 5 is 2001.
  ASSERT_EQ(years.count(), 33);
  EXPECT_EQ(years.itemText(1), "1997");
  EXPECT_EQ(years.itemText(32), "2028");
  EXPECT_EQ(years.itemData(0).toInt(), 0);
  EXPECT_EQ(years.itemData(5).toInt(), 2001);
  years.setCurrentIndex(5);
  // The selection is kept by position: without the blank entry the list has 32 items and index 5
  // stays current.
  FillYearCombo(&years, QString(), QDate(2026, 5, 1));
  EXPECT_EQ(years.count(), 32);
  EXPECT_EQ(years.currentIndex(), 5);
  // Two years after 1994 is 1996, before the first year of the list, so nothing is filled in.
  FillYearCombo(&years, QString(), QDate(1994, 1, 1));
  EXPECT_EQ(years.count(), 0);
  QComboBox precision;
  FillPrecisionCombo(&precision, "All");
  EXPECT_EQ(precision.count(), 8);
  QComboBox country;
  FillCountryCombo(&country, QString());
  EXPECT_EQ(country.count(), 10);
}

TEST(TemplatePreviewsTest, NamesOfTemplateEntries) {
  // The number and its dash go, then one more separator. When nothing would remain, or there is no
  // dash, the name comes back whole.
  EXPECT_EQ(TemplateDisplayName("17-_Short travel"), "Short travel");
  EXPECT_EQ(TemplateDisplayName("17-"), "17-");
  EXPECT_EQ(TemplateDisplayName("17--Enduro"), "Enduro");
  EXPECT_EQ(TemplateDisplayName("17"), "17");
}

TEST(TemplatePreviewsTest, ThumbnailsShrinkUntilAllFitAndWrapIntoRows) {
  // Four 200 x 100 pictures in 300 x 200: fitted to 298 x 149, halved to 149 x 74 (4 x 149 x 74
  // is below 300 x 200), two to a row.
  const std::vector<QRect> r = ThumbnailRects({300, 200}, std::vector<QSize>(4, QSize(200, 100)), 4);
  ASSERT_EQ(r.size(), 4u);
  // Tiles start one pixel in and touch: the second begins at 1 + 149 = 150. A third would begin at
  // 299 and overrun the width of 300, so it wraps to y = 1 + 74 = 75.
  EXPECT_EQ(r[0], QRect(1, 1, 149, 74));
  EXPECT_EQ(r[1].topLeft(), QPoint(150, 1));
  EXPECT_EQ(r[2].topLeft(), QPoint(1, 75));
  EXPECT_EQ(r[3].topLeft(), QPoint(150, 75));
  const QImage img =
      FrameTypePreview({300, 200}, std::vector<QImage>(4, QImage(200, 100, QImage::Format_RGB32)), 4);
  // The source pictures are never filled, so their own pixels are undefined. The tiles end at x =
  // 298 and y = 148, which leaves this corner as background.
  EXPECT_EQ(img.pixelColor(299, 199), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(1, 1), QColor(0xC0, 0xC0, 0xC0));
}

}  // namespace
