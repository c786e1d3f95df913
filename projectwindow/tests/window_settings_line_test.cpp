/*
 * Checks the line of text that keeps a project window's state, in both directions. A line starts
 * with integers known by their position, goes on with lettered fields in any order, and ends at
 * the first semicolon. A lettered field that is absent leaves its value alone, apart from the
 * reference point, which falls back to BB; integers missing at the end can reset theirs to a
 * default. Many tests therefore read into a state that already differs from the expected one. The
 * last argument of ReadWndSettingsLine is the corner to use when the line gives no valid one.
 */
#include "projectwindow/window_settings_line.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// A complete line: sixteen integers, each lettered field once, and a closing remark after the
// semicolon. The display options appear twice, as integers and by name in X.
const QString kExample = QStringLiteral(
    "0 1 0 1 -3 -1 0 1 1 0 2 0 1 0 1 0 P:BB D:[RW,SHK1] C:[\"<GHOST>\"] G:LEVRAT "
    "S:[0.250 0.412 0.380 0.000 0.180] O:[IMGKA=1] "
    "X:[cbHorizontal|cbIC|cbPdKb|cbAntiSquat|cbHideWheel|cbHideDriveTrain];Window settings");

TDisplayOptions Opts(std::initializer_list<TDisplayOption> L) {
  TDisplayOptions o;
  for (TDisplayOption v : L) o.Include(v);
  return o;
}

// A window state that differs from everything the lines below set.
TWndSettingsValue Busy() {
  TWndSettingsValue v;
  v.Options = Opts({cbFrameGeometry, cbCPs, cbTrail, cbSteeringSaddle});
  v.ForceMode = 2;
  v.CurrValuesCorner = 3;
  v.CompareDown = true;
  v.GridVisible = false;
  v.PolyFillMode = fmSimple3D;
  v.RefPoint = QStringLiteral("RW");
  v.Paths = {QStringLiteral("FW")};
  v.ActiveGraph = QStringLiteral("CHNEXT");
  // Not a valid list of positions, so any S field that is read replaces it visibly.
  v.SplitterPos = QStringLiteral("keep");
  v.ImagesKeepAspect = false;
  return v;
}

TEST(WindowSettingsLineTest, TheExampleLineReadsAndWritesBack) {
  TWndSettingsValue v = Busy();
  ASSERT_TRUE(ReadWndSettingsLine(kExample, v, 0));
  EXPECT_EQ(v.Options, Opts({cbHorizontal, cbIC, cbPdKb, cbAntiSquat, cbHideWheel, cbHideDriveTrain}));
  EXPECT_EQ(v.ForceMode, -1);
  // The integer in the line is one higher than the corner: the eleventh one, 2, means corner 1.
  EXPECT_EQ(v.CurrValuesCorner, 1);
  EXPECT_FALSE(v.CompareDown);
  EXPECT_TRUE(v.GridVisible);
  EXPECT_EQ(v.PolyFillMode, fmFilled);
  EXPECT_EQ(v.RefPoint, "BB");
  EXPECT_EQ(v.Paths, (QStringList{"RW", "SHK1"}));
  // Reading hands over the list as raw text, quotes included, without splitting it into names.
  EXPECT_EQ(v.FramesCmp, "\"<GHOST>\"");
  EXPECT_EQ(v.ActiveGraph, "LEVRAT");
  EXPECT_EQ(v.SplitterPos, "0.250 0.412 0.380 0.000 0.180");
  EXPECT_TRUE(v.ImagesKeepAspect);

  // Written back the same, the options in their declared order.
  v.ShowGhostBikes = true;
  // Reading fills only the texts FramesCmp and SplitterPos, while writing takes the ghost flag and
  // the numbers, so the test sets these itself before writing.
  v.Splitters = {0.25, 0.412, 0.38, 0, 0.18};
  QString expected = kExample;
  expected.replace("cbPdKb|cbAntiSquat", "cbAntiSquat|cbPdKb");
  EXPECT_EQ(WriteWndSettingsLine(v), expected);
}

TEST(WindowSettingsLineTest, NumbersUseAPointWhateverTheLocale) {
  const QLocale old;
  // German writes a decimal comma, which would show up in the S field if the numbers followed the
  // locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TWndSettingsValue v;
  v.Splitters = {0.5, 0.1234, 0, 0, 1.0 / 3};
  const QString line = WriteWndSettingsLine(v);
  // Put back before the check, since the default locale holds for the whole process and would
  // reach later tests.
  QLocale::setDefault(old);
  EXPECT_TRUE(line.contains("S:[0.500 0.123 0.000 0.000 0.333]")) << line.toStdString();
}

TEST(WindowSettingsLineTest, WrittenLinesReadBackToTheSameState) {
  TWndSettingsValue v;
  v.Options = Opts({cbAxlePerp, cbHideFrontSuspension, cbSteeringSaddle, cbTrail});
  v.ForceMode = 1;
  v.CurrValuesCorner = 2;
  v.CompareDown = true;
  v.GridVisible = false;
  v.PolyFillMode = fmNone;
  v.RefPoint = QStringLiteral("SHK2");
  v.Paths = {QStringLiteral("IC")};
  // The flag decides about the /X mark in the line: the first bike, with true, is written as its
  // bare path, the second gets /X inside its quotes. BWGhost adds an entry of its own at the end.
  v.Compared = {{QStringLiteral("/b/one.qvk"), true}, {QStringLiteral("/b/two.qvk"), false}};
  v.BWGhost = true;
  v.ActiveGraph = QStringLiteral("AXLPTH/2");
  v.ImagesKeepAspect = true;
  const QString line = WriteWndSettingsLine(v);
  EXPECT_TRUE(line.contains("C:[\"/b/one.qvk\"\"/b/two.qvk /X\"\"<BW>\"]")) << line.toStdString();
  TWndSettingsValue r;
  ASSERT_TRUE(ReadWndSettingsLine(line, r, 0));
  EXPECT_EQ(r.Options, v.Options);
  EXPECT_EQ(r.ForceMode, 1);
  EXPECT_EQ(r.CurrValuesCorner, 2);
  EXPECT_TRUE(r.CompareDown);
  EXPECT_FALSE(r.GridVisible);
  EXPECT_EQ(r.PolyFillMode, fmNone);
  EXPECT_EQ(r.RefPoint, "SHK2");
  EXPECT_EQ(r.Paths, v.Paths);
  EXPECT_EQ(r.ActiveGraph, "AXLPTH/2");
  EXPECT_TRUE(r.ImagesKeepAspect);
}

TEST(WindowSettingsLineTest, EmptyLinesChangeNothing) {
  // The last two have text only after the semicolon, which does not count, not even when it looks
  // like integers.
  for (const char* line : {"", "   ", " ;Window settings", ";0 1 1"}) {
    TWndSettingsValue v = Busy();
    EXPECT_FALSE(ReadWndSettingsLine(QString::fromLatin1(line), v, 0)) << line;
    EXPECT_EQ(v.RefPoint, "RW") << line;
    EXPECT_EQ(v.Options, Busy().Options) << line;
    EXPECT_EQ(v.PolyFillMode, fmSimple3D) << line;
  }
}

TEST(WindowSettingsLineTest, IntegersOnlySetTheReferencePointToBBAndKeepTheTextFields) {
  TWndSettingsValue v = Busy();
  // All sixteen integers but no lettered field.
  ASSERT_TRUE(ReadWndSettingsLine("0 0 0 0 0 -1 0 0 0 0 1 0 0 0 1 0", v, 0));
  EXPECT_EQ(v.RefPoint, "BB");
  EXPECT_EQ(v.Paths, (QStringList{"FW"}));
  EXPECT_EQ(v.ActiveGraph, "CHNEXT");
  EXPECT_EQ(v.SplitterPos, "keep");
  EXPECT_FALSE(v.ImagesKeepAspect);
  // cbSteeringSaddle has no integer field.
  EXPECT_TRUE(v.Options.Contains(cbSteeringSaddle));
}

TEST(WindowSettingsLineTest, AnOlderLineEndingAfterTheAntiSquatField) {
  TWndSettingsValue v = Busy();
  // Nine integers only. The values further on are not kept from Busy: the trail option goes off,
  // the grid comes back and the fill mode returns to fmFilled.
  ASSERT_TRUE(ReadWndSettingsLine("0 0 0 0 0 -1 1 1 0", v, 3));
  EXPECT_TRUE(v.Options.Contains(cbAntiSquat));  // whatever the field holds
  EXPECT_TRUE(v.Options.Contains(cbCPs));
  EXPECT_TRUE(v.Options.Contains(cbPdKb));
  EXPECT_FALSE(v.Options.Contains(cbTrail));
  EXPECT_EQ(v.CurrValuesCorner, 3);  // the remembered one
  EXPECT_FALSE(v.CompareDown);
  EXPECT_TRUE(v.Options.Contains(cbFrameGeometry));
  EXPECT_TRUE(v.GridVisible);
  EXPECT_EQ(v.PolyFillMode, fmFilled);
}

TEST(WindowSettingsLineTest, ALineEndingAfterTheForceModeKeepsContactPointsAndKickback) {
  TWndSettingsValue v = Busy();
  // The option integers after the force mode are missing, so contact points stay on and kickback
  // stays off as in Busy, but anti-squat is switched on although Busy has it off.
  ASSERT_TRUE(ReadWndSettingsLine("0 0 0 0 0 1", v, 0));
  EXPECT_EQ(v.ForceMode, 1);
  EXPECT_TRUE(v.Options.Contains(cbCPs));
  EXPECT_FALSE(v.Options.Contains(cbPdKb));
  EXPECT_TRUE(v.Options.Contains(cbAntiSquat));
}

struct THideCase {
  const char* Field;
  bool Wheel, DriveTrain, FrontSuspension;
};

class HideMaskTest : public ::testing::TestWithParam<THideCase> {};

TEST_P(HideMaskTest, NegativeMasksPickSwitchesAndOlderPositiveValuesSwitchAll) {
  const THideCase c = GetParam();
  TWndSettingsValue v;
  // The field under test is the fifth integer. There is no X field, whose list would override it.
  ASSERT_TRUE(ReadWndSettingsLine(QStringLiteral("0 0 0 0 %1 -1 0 0 0 0 1 0 0 0 1 0").arg(c.Field), v, 0));
  EXPECT_EQ(v.Options.Contains(cbHideWheel), c.Wheel);
  EXPECT_EQ(v.Options.Contains(cbHideDriveTrain), c.DriveTrain);
  EXPECT_EQ(v.Options.Contains(cbHideFrontSuspension), c.FrontSuspension);
}

// The negative masks fit a negated sum of 1 for the wheel, 2 for the drive train and 4 for the
// front suspension: -5 is 1 + 4 and -3 is 1 + 2. Text that is no number counts as 0.
INSTANTIATE_TEST_SUITE_P(Cases, HideMaskTest,
                         ::testing::Values(THideCase{"1", true, true, true},
                                           THideCase{"-5", true, false, true},
                                           THideCase{"-3", true, true, false},
                                           THideCase{"0", false, false, false},
                                           THideCase{"x", false, false, false}));

TEST(WindowSettingsLineTest, OutOfRangeCornerAndFillModeTakeTheirDefaults) {
  for (const char* corner : {"0", "5", "-2"}) {
    TWndSettingsValue v;
    // 0, 5 and -2 lie outside the valid 1 to 4, so the corner comes from the last argument. The
    // fill mode 7 is unknown in each round and becomes fmFilled.
    ASSERT_TRUE(ReadWndSettingsLine(QStringLiteral("0 0 0 0 0 -1 0 0 0 0 %1 0 0 0 7 0").arg(corner), v, 2));
    EXPECT_EQ(v.CurrValuesCorner, 2) << corner;
    EXPECT_EQ(v.PolyFillMode, fmFilled) << corner;
  }
  TWndSettingsValue v;
  ASSERT_TRUE(ReadWndSettingsLine("0 0 0 0 0 -1 0 0 0 0 4 0 0 0 2 0", v, 2));
  EXPECT_EQ(v.CurrValuesCorner, 3);
  EXPECT_EQ(v.PolyFillMode, fmSimple3D);
}

TEST(WindowSettingsLineTest, UnknownPointNamesStayForTheWindowToRefuse) {
  TWndSettingsValue v;
  // The reader succeeds and passes the name on as it stands, so whoever applies the state has to
  // check it.
  ASSERT_TRUE(ReadWndSettingsLine("0 0 0 0 0 -1 0 0 0 0 1 0 0 0 1 0 P:XX", v, 0));
  EXPECT_EQ(v.RefPoint, "XX");
}

TEST(WindowSettingsLineTest, AnEmptyOptionListSwitchesEveryOptionOff) {
  TWndSettingsValue v;
  // Several integers switch options on here, yet the empty X list wins over them.
  ASSERT_TRUE(ReadWndSettingsLine("0 1 1 1 1 -1 1 1 1 1 1 0 0 0 1 0 X:[]", v, 0));
  EXPECT_TRUE(v.Options.IsEmpty());
  // The old notation with =1 after a name is accepted next to bare names.
  ASSERT_TRUE(ReadWndSettingsLine("0 0 0 0 0 -1 0 0 0 0 1 0 0 0 1 0 X:[cbTrail=1|cbIC]", v, 0));
  EXPECT_EQ(v.Options, Opts({cbTrail, cbIC}));
}

TEST(WindowSettingsLineTest, ASemicolonInsideTheLineEndsIt) {
  TWndSettingsValue v = Busy();
  // The cut falls inside the quoted name. What stands before it is still taken, even without a
  // closing bracket, while G and S are lost and keep the values from Busy.
  ASSERT_TRUE(ReadWndSettingsLine(
      "0 0 0 0 0 -1 0 0 0 0 1 0 0 0 1 0 P:RW C:[\"/a;b.qvk\"] G:LEVRAT S:[0.1 0 0 0 0];Window settings", v,
      0));
  EXPECT_EQ(v.RefPoint, "RW");
  EXPECT_EQ(v.FramesCmp, "\"/a");
  EXPECT_EQ(v.ActiveGraph, "CHNEXT");
  EXPECT_EQ(v.SplitterPos, "keep");
}

TEST(WindowSettingsLineTest, ABracketInAComparedNameEndsTheReading) {
  TWndSettingsValue v = Busy();
  // The first closing bracket ends the C field in the middle of the name. The rest is no field, so
  // reading stops there: P and D before it have been applied, G, S, O and X after it have not, and
  // the call still returns true.
  ASSERT_TRUE(
      ReadWndSettingsLine("0 0 0 0 0 -1 0 0 0 0 1 0 0 0 1 0 P:RW D:[RW] C:[\"/a]b.qvk\"] G:LEVRAT S:[0.1 0 0 "
                          "0 0] O:[IMGKA=1] X:[]",
                          v, 0));
  EXPECT_EQ(v.RefPoint, "RW");
  EXPECT_EQ(v.Paths, (QStringList{"RW"}));
  EXPECT_EQ(v.ActiveGraph, "CHNEXT");
  EXPECT_EQ(v.SplitterPos, "keep");
  EXPECT_FALSE(v.ImagesKeepAspect);
  EXPECT_FALSE(v.Options.IsEmpty());
}

TEST(WindowSettingsLineTest, FieldsInAnyOrderAndRepeatedFieldsApplyAgain) {
  TWndSettingsValue v;
  ASSERT_TRUE(
      ReadWndSettingsLine("0 0 0 0 0 -1 0 0 0 0 1 0 0 0 1 0 G:FRC D:[RW] P:SHK1 D:[FW,IC] G:CHNEXT/3", v, 0));
  EXPECT_EQ(v.RefPoint, "SHK1");
  // A repeated field replaces the earlier one instead of adding to it: RW from the first D is
  // gone.
  EXPECT_EQ(v.Paths, (QStringList{"FW", "IC"}));
  EXPECT_EQ(v.ActiveGraph, "CHNEXT/3");
}

TEST(WindowSettingsLineTest, ImageAspectReadsTolerantly) {
  for (const auto& [text, expected] : std::vector<std::pair<const char*, bool>>{{"IMGKA=1", true},
                                                                                {"IMGKA=yes", true},
                                                                                {"IMGKA=3", true},
                                                                                {"IMGKA=0", false},
                                                                                {"IMGKA", false},
                                                                                {"", false}}) {
    TWndSettingsValue v;
    // Starts from the opposite value, so that a field which is skipped fails the check. Even an
    // empty O field sets the aspect flag, to false.
    v.ImagesKeepAspect = !expected;
    ASSERT_TRUE(
        ReadWndSettingsLine(QStringLiteral("0 0 0 0 0 -1 0 0 0 0 1 0 0 0 1 0 O:[%1]").arg(text), v, 0));
    EXPECT_EQ(v.ImagesKeepAspect, expected) << text;
  }
}

}  // namespace
