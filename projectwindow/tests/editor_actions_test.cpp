// The small rules of the edit grid's editor actions and the page of gear ratios they offer.

#include "projectwindow/editor_actions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "foundation/globals.h"
#include "gears_page_maker/gears_page.h"
#include "projectwindow/edit_field_table.h"

namespace {

TEST(EditorActions, EveryActionRowIsAFieldThatTakesAButton) {
  for (const TEditorActionRow& r : EditorActionTable()) {
    const TEditFieldRow* f = FindEditField(r.Id);
    ASSERT_NE(f, nullptr) << r.Id;
    EXPECT_TRUE(f->Editor == feNumber || f->Editor == feText || f->Editor == feGearBox) << r.Id;
  }
  EXPECT_EQ(EditorActionOf(fldBrand), eaCommit);
  EXPECT_EQ(EditorActionOf(fldStroke), eaStroke);
}

TEST(EditorActions, StepsWrapAndStrokesAndLengthsAreTakenWithinTheirLimits) {
  EXPECT_EQ(StepPiggyBackMirror(3, ewbUpDownUP), 0);
  EXPECT_EQ(StepPiggyBackMirror(0, ewbUpDownDOWN), 3);
  EXPECT_EQ(StepPiggyBackMirror(1, ewbUpDownUP), 2);
  EXPECT_EQ(StepPiggyBackMirror(2, ewbOK), 2);
  EXPECT_EQ(StepYokeEnd(2, ewbUpDownUP), 1);
  EXPECT_EQ(StepYokeEnd(1, ewbUpDownDOWN), 2);
  EXPECT_EQ(StepYokeEnd(1, ewbOK), 1);

  // The standard metric strokes end in half millimetres: a tenth of a millimetre is kept.
  const struct {
    double Typed;
    std::optional<double> Stored;
  } strokes[] = {
      {4.99, std::nullopt},
      {200.01, std::nullopt},
      {std::nan(""), std::nullopt},
      {5, 5},
      {200, 200},
      {62.5, 62.5},
      {52.5, 52.5},
      {57.54, 57.5},
      {72.56, 72.6},
      {62.25, 62.2},  // halves go to the even neighbour
  };
  for (const auto& c : strokes) {
    SCOPED_TRACE(c.Typed);
    const std::optional<double> s = StrokeToStore(c.Typed);
    ASSERT_EQ(s.has_value(), c.Stored.has_value());
    if (s) {
      EXPECT_NEAR(*s, *c.Stored, 1e-9);
    }
  }

  EXPECT_FALSE(ShockLengthTaken(0.5, 200));
  EXPECT_FALSE(ShockLengthTaken(200.0005, 200));
  EXPECT_TRUE(ShockLengthTaken(210, 200));
}

// The stroke's note says why the row shows another stroke than typed: the travel ends at a whole
// millimetre, and a stroke finer than a tenth of a millimetre was taken at the tenth.
TEST(EditorActions, TheStrokeNoteSaysWhyTheRowShowsAnotherStroke) {
  EXPECT_EQ(StrokeNote(62.5, 62.5, 166, QStringLiteral("62.5")), QString());
  const QString whole = StrokeNote(62.5, 62.5, 166, QStringLiteral("62.7"));
  EXPECT_TRUE(whole.contains(QStringLiteral("whole millimetre"))) << whole.toStdString();
  EXPECT_TRUE(whole.contains(QStringLiteral("166"))) << whole.toStdString();
  EXPECT_TRUE(whole.contains(QStringLiteral("62.7"))) << whole.toStdString();
  EXPECT_FALSE(whole.contains(QStringLiteral("was taken as"))) << whole.toStdString();
  const QString rounded = StrokeNote(57.54, 57.5, 150, QStringLiteral("57.8"));
  EXPECT_TRUE(rounded.contains(QStringLiteral("57.54 mm was taken as 57.5 mm"))) << rounded.toStdString();
  EXPECT_TRUE(rounded.contains(QStringLiteral("a tenth of a millimetre"))) << rounded.toStdString();
  EXPECT_TRUE(rounded.contains(QStringLiteral("150"))) << rounded.toStdString();
}

TEST(EditorActions, AShockEyeMovesOntoTheTypedLineKeepingItsLength) {
  const TQvPoint f = TQvPoint::Create(0, 0);
  const TQvPoint e = TQvPoint::Create(200, 50);
  TGridFrame frame;
  frame.X0 = 100;  // the reference point
  frame.Y0 = -20;
  const double d = std::hypot(e.X - f.X, e.Y - f.Y);
  // Y typed: the eye lies on y = -20 + 40 = 20, nearer its old place (right of F).
  const auto onY = ShockEyeOnLine(f, e, frame, true, 40);
  ASSERT_TRUE(onY);
  EXPECT_NEAR(onY->Y, 20, 1e-9);
  EXPECT_GT(onY->X, 0);
  EXPECT_NEAR(std::hypot(onY->X, onY->Y), d, 1e-9);
  // X typed: x = 100 + 90 = 190.
  const auto onX = ShockEyeOnLine(f, e, frame, false, 90);
  ASSERT_TRUE(onX);
  EXPECT_NEAR(onX->X, 190, 1e-9);
  EXPECT_GT(onX->Y, 0);
  EXPECT_NEAR(std::hypot(onX->X, onX->Y), d, 1e-9);
  // A line the circle does not reach, coinciding eyes and no number: nothing.
  EXPECT_FALSE(ShockEyeOnLine(f, e, frame, true, 1000));
  EXPECT_FALSE(ShockEyeOnLine(f, f, frame, true, 10));
  EXPECT_FALSE(ShockEyeOnLine(f, e, frame, true, std::nan("")));
  // Along turned ground axes the line is the turned one.
  TGridFrame turned;
  turned.XV = {0, 1, 0};
  turned.YV = {-1, 0, 0};
  const auto t = ShockEyeOnLine(f, e, turned, true, 100);  // v = 100: x = -100
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->X, -100, 1e-9);
}

TEST(EditorActions, AClickedRatioIsTakenOnlyWhenItIsANumber) {
  EXPECT_EQ(GearRatioFromLink(QStringLiteral("http://ratio/2.750")), QStringLiteral("2.750"));
  EXPECT_EQ(GearRatioFromLink(QString()), QString());
  EXPECT_EQ(GearRatioFromLink(QStringLiteral("http://ratio/rm -rf")), QString());
  EXPECT_EQ(GearRatioFromLink(QStringLiteral("http://ratio/-1")), QString());
  EXPECT_EQ(GearRatioFromLink(QStringLiteral("http://ratio/inf")), QString());
}

TEST(EditorActions, TheShippedGearPageIsTheGeneratorsAndEachLinkGivesItsText) {
  QFile f(QStringLiteral(QUIVERT_DATA_DIR "/gears.htm"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(f.readAll());
  EXPECT_EQ(page, GearsPageHtml(StandardGearTeeth())) << "rebuild with the target quivert_gears_htm";
  const QRegularExpression link(QStringLiteral("<a href=\"([^\"]*)\">([^<]*)</a>"));
  int links = 0;
  for (auto it = link.globalMatch(page); it.hasNext(); ++links) {
    const auto m = it.next();
    EXPECT_EQ(GearRatioFromLink(m.captured(1)), m.captured(2));
  }
  EXPECT_EQ(links, int(StandardGearTeeth().Driving.size() * StandardGearTeeth().Driven.size()));
  EXPECT_EQ(GearRatioText(36, 24), QStringLiteral("1.500"));
}

TEST(EditorActions, TheWheelSizeListFollowsTheNotationAndEndsWithCustom) {
  const QStringList sizes = {QStringLiteral("26x2.3"), QStringLiteral("29x2.5")};
  const TWheelFormat keep = GlobalSettings().WheelFormat;
  GlobalSettings().WheelFormat = wfInch;
  EXPECT_EQ(WheelSizeItems(sizes),
            (QStringList{QStringLiteral("26x2.3"), QStringLiteral("29x2.5"), QStringLiteral("Custom")}));
  GlobalSettings().WheelFormat = wfMetricDiam;
  const QStringList metric = WheelSizeItems(sizes);
  GlobalSettings().WheelFormat = keep;
  ASSERT_EQ(metric.size(), 3);
  EXPECT_TRUE(metric.first().endsWith(QStringLiteral(" (26x2.3)"))) << metric.first().toStdString();
  EXPECT_FALSE(metric.first().startsWith(QStringLiteral("26x")));
}

}  // namespace
