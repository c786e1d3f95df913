/*
 * Sets and reads bike template parameters by name and checks the outcome against the plain fields
 * of the record, so a name wired to the wrong field shows up. Text goes in through SetProperty, is
 * turned into the type of its parameter, and comes back as text through GetProperty. The format of
 * lengths depends on the metric type, which is set outside the record, so the fixture has to
 * restore it. The last two tests compare Empty with Reset: Reset clears more than Empty looks at.
 */
#include "foundation/template_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/length_text.h"
#include "testsupport/qt_printers.h"

namespace {

class TemplateParamsTest : public ::testing::Test {
 protected:
  // Runs even when an assertion has ended the test early, so centimetres set by one test cannot
  // change the texts the next one reads.
  void TearDown() override { SetMetricType(mtMM); }
};

TEST_F(TemplateParamsTest, NamesAreTheKeysWithoutTypeLetters) {
  const QStringList& names = TTemplateParams::GetPropertyNames();
  // Asserted before the rest, because the indexed reads below would run past the end of a shorter
  // list.
  ASSERT_EQ(names.size(), 29);
  EXPECT_EQ(names.first(), "RearTravel");
  EXPECT_EQ(names[11], "HeadTubeType");
  EXPECT_EQ(names[24], "Drivetrain.FrontCogsDef");
  EXPECT_EQ(names.last(), "SeatTubeThickness");
  // BBDrop is a field of the record without a name in this list, so text cannot reach it, although
  // Empty still looks at it.
  EXPECT_FALSE(names.contains("BBDrop"));
}

TEST_F(TemplateParamsTest, TypesByName) {
  // A name that is not in the list gives the null character instead of a type letter. The letter
  // belongs to the key alone, so "Reach:L" is unknown while "Reach" gives 'L'.
  const struct {
    const char* name;
    QChar type;
  } cases[] = {
      {"Reach", 'L'},        {"RearTravel", 'I'},  {"HeadAngle", 'A'}, {"Drivetrain.RearCogsDef", 'S'},
      {"HeadTubeType", 'I'}, {"BBDrop", QChar(0)},  // a field without a key
      {"Rea", QChar(0)},                            // a prefix of a name is no name
      {"reach", QChar(0)},                          // names compare exactly
      {"Reach:L", QChar(0)}, {"", QChar(0)},
  };
  for (const auto& c : cases) EXPECT_EQ(TTemplateParams::GetPropertyType(c.name), c.type) << c.name;
}

TEST_F(TemplateParamsTest, EveryNameReachesItsOwnField) {
  // Set each parameter to a distinct value, then check the fields one by one.
  TTemplateParams p;
  const QStringList& names = TTemplateParams::GetPropertyNames();
  // The value is the position plus one: names[11], HeadTubeType, gets "12". Starting at 1 keeps a
  // field that was never written, still 0, apart from the first one.
  for (qsizetype i = 0; i < names.size(); ++i) p.SetProperty(names[i], QString::number(i + 1));
  EXPECT_EQ(p.RTravel, 1);
  EXPECT_EQ(p.FTravel, 2);
  EXPECT_EQ(p.HeadAngle, 3);
  EXPECT_EQ(p.SeatTubeAngle, 4);
  EXPECT_EQ(p.SeatTubeLength, 5);
  EXPECT_EQ(p.SeatTubeOffset, 6);
  EXPECT_EQ(p.ChainstayLength, 7);
  EXPECT_EQ(p.ShockLength, 8);
  EXPECT_EQ(p.ShockStroke, 9);
  EXPECT_EQ(p.WheelBase, 10);
  EXPECT_EQ(p.HeadTubeLength, 11);
  EXPECT_EQ(p.FrameShape.Headtubetype, 12);
  EXPECT_EQ(p.TopTubeLength, 13);
  EXPECT_EQ(p.BBHeight, 14);
  EXPECT_EQ(p.Stack, 15);
  EXPECT_EQ(p.Reach, 16);
  EXPECT_EQ(p.ForkA2C, 17);
  EXPECT_EQ(p.ForkOffsetAtAxle, 18);
  EXPECT_EQ(p.RWSize1, 19);
  EXPECT_EQ(p.FWSize1, 20);
  EXPECT_EQ(p.RWSize2, 21);
  EXPECT_EQ(p.FWSize2, 22);
  EXPECT_EQ(p.Drivetrain.FCogs, 23);
  EXPECT_EQ(p.Drivetrain.RCogs, 24);
  // The two cog definitions are text, so the digits arrive unconverted.
  EXPECT_EQ(p.Drivetrain.FCogsDef, "25");
  EXPECT_EQ(p.Drivetrain.RCogsDef, "26");
  EXPECT_EQ(p.FrameShape.TopTubeThick, 27);
  EXPECT_EQ(p.FrameShape.DownTubeThick, 28);
  EXPECT_EQ(p.FrameShape.SeatTubeThick, 29);
  // No name leads to this field, so the loop must have left its initial 0.
  EXPECT_EQ(p.BBDrop, 0);
}

TEST_F(TemplateParamsTest, SetAndGetByName) {
  SetMetricType(mtMM);
  // Input that does not parse reads back as zero in the format of its type: "150.7" gives "0" as
  // an integer, "x" gives "0.0" as a length. Angles accept a degree sign or a decimal comma and
  // show two decimals. Lengths in millimetres show one, so 430.04 becomes "430.0". Text keeps its
  // blanks.
  const struct {
    const char* name;
    const char* value;
    const char* readBack;
  } cases[] = {
      {"RearTravel", "150", "150"},    {"RearTravel", "150.7", "0"},  // not an integer
      {"RearTravel", "abc", "0"},      {"HeadAngle", "65.5\u00b0", "65.50"},
      {"HeadAngle", "65,25", "65.25"}, {"Reach", "430.04", "430.0"},
      {"Reach", "x", "0.0"},           {"Drivetrain.FrontCogsDef", " 32,34 ", " 32,34 "},
  };
  for (const auto& c : cases) {
    // A new record per row, so a value left by an earlier row cannot pass for this one's result.
    TTemplateParams p;
    p.SetProperty(c.name, c.value);
    EXPECT_EQ(p.GetProperty(c.name), c.readBack) << c.name << " = " << c.value;
  }
}

TEST_F(TemplateParamsTest, LengthsAreShownInTheUsersUnit) {
  TTemplateParams p;
  // The field holds millimetres whatever unit is shown: 254 mm is 25.4 cm, written with two
  // decimals in centimetres.
  p.Reach = 254;
  SetMetricType(mtCM);
  EXPECT_EQ(p.GetProperty("Reach"), "25.40");
}

TEST_F(TemplateParamsTest, UnknownNamesChangeAndGiveNothing) {
  TTemplateParams p;
  // Both start values are non-zero, so a stray write of 55 and a stray reset to 0 would each be
  // noticed.
  p.Reach = 400;
  p.BBDrop = 30;
  const TTemplateParams before = p;
  p.SetProperty("BBDrop", "55");
  p.SetProperty("Rea", "55");
  EXPECT_EQ(p.BBDrop, before.BBDrop);
  EXPECT_EQ(p.Reach, before.Reach);
  EXPECT_EQ(p.GetProperty("BBDrop"), "");
  EXPECT_EQ(p.GetProperty("Rea"), "");
}

TEST_F(TemplateParamsTest, EmptyLooksAtEveryFieldButHeadTubeTypeAndEdit) {
  TTemplateParams p;
  EXPECT_TRUE(p.Empty());
  p.Edit.CreateNewFramePolygons = true;
  p.Edit.DistortExistingPolygons = true;
  p.FrameShape.Headtubetype = 3;
  EXPECT_TRUE(p.Empty());

  // Each of these alone makes the record non-empty.
  const std::function<void(TTemplateParams&)> setters[] = {
      [](TTemplateParams& q) { q.FTravel = 1; },
      [](TTemplateParams& q) { q.RTravel = -1; },
      [](TTemplateParams& q) { q.HeadAngle = 0.001; },
      [](TTemplateParams& q) { q.BBDrop = 5; },
      [](TTemplateParams& q) { q.BBDrop = std::nan(""); },
      [](TTemplateParams& q) { q.FWSize2 = 2.3; },
      [](TTemplateParams& q) { q.Drivetrain.FCogsDef = "32"; },
      [](TTemplateParams& q) { q.Drivetrain.RCogsDef = "11-50"; },
      [](TTemplateParams& q) { q.Drivetrain.RCogs = 4; },
      [](TTemplateParams& q) { q.FrameShape.SeatTubeThick = 30; },
  };
  // A new record per setter, so each field has to count by itself. The values -1, 0.001 and NaN
  // demand a comparison with zero: a test for "greater than zero" would miss -1 and NaN, and a
  // tolerance could swallow 0.001.
  for (std::size_t i = 0; i < std::size(setters); ++i) {
    TTemplateParams q;
    setters[i](q);
    EXPECT_FALSE(q.Empty()) << "setter " << i;
  }
}

TEST_F(TemplateParamsTest, ResetClearsEverything) {
  TTemplateParams p;
  p.RTravel = 150;
  p.Reach = 450;
  p.Drivetrain.FCogsDef = "32";
  p.FrameShape.Headtubetype = 2;
  p.Edit.CreateNewFramePolygons = true;
  p.Reset();
  EXPECT_TRUE(p.Empty());
  // Empty ignores the head tube type and the Edit flags, so its result above says nothing about
  // them and they are checked directly.
  EXPECT_EQ(p.FrameShape.Headtubetype, 0);
  EXPECT_FALSE(p.Edit.CreateNewFramePolygons);
  EXPECT_TRUE(p.Drivetrain.FCogsDef.isEmpty());
}

}  // namespace
