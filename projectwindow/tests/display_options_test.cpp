// The rules of the display options: the values each option lists and what a click switches
// besides it.

#include <gtest/gtest.h>

#include "projectwindow/display_options.h"

namespace {

// Runs the option rules on a bare TOptionState, with no window behind it. State makes the starting
// point: it replaces the default checks with the given ones and empties Values, so a value found
// later was put there by a rule call. SetOptionRule switches one option to a stated setting, while
// OptionClickRule acts on an option number, and both change the state passed in. Several tests
// click repeatedly on one state, so their later expectations depend on the earlier clicks.
TOptionState State(TDisplayOptions Checked, TDisplayOptions Disabled = {}) {
  TOptionState s;
  s.Checked = Checked;
  s.Disabled = Disabled;
  s.Values = TBikeValues{};
  return s;
}

TEST(DisplayOptionsTest, TheDefaultsAreFrameGeometryContactPointsAndInstantCentre) {
  // Built directly, since State would overwrite the default checks this test is about.
  const TOptionState s;
  for (int n = 0; n < kDisplayOptionCount; ++n) {
    const auto o = TDisplayOption(n);
    EXPECT_EQ(s.Checked.Contains(o), o == cbFrameGeometry || o == cbCPs || o == cbIC) << n;
  }
}

TEST(DisplayOptionsTest, OptionsBringTheirValues) {
  const struct {
    TDisplayOption Option;
    std::vector<TBikeValue> Values;
  } cases[] = {
      {cbIC, {bvCCICPos}},
      {cbTrail, {bvTrail}},
      {cbPdKb, {bvPedalKickback, bvRWRotation, bvChainGrowth}},
  };
  // Each case gets a fresh state, so values left by one option cannot satisfy the checks of the
  // next.
  for (const auto& c : cases) {
    TOptionState s = State({});
    SetOptionRule(s, c.Option, true);
    for (TBikeValue v : c.Values) EXPECT_TRUE(s.Values.Contains(v)) << int(c.Option) << " " << int(v);
    SetOptionRule(s, c.Option, false);
    EXPECT_FALSE(s.Checked.Contains(c.Option));
    for (TBikeValue v : c.Values) EXPECT_FALSE(s.Values.Contains(v)) << int(c.Option) << " " << int(v);
  }
}

TEST(DisplayOptionsTest, AntiSquatSwitchesTheInstantCentreOnOnlyWhenItIsEnabled) {
  TOptionState s = State({});
  SetOptionRule(s, cbAntiSquat, true);
  EXPECT_TRUE(s.Values.Contains(bvAntiSquat));
  EXPECT_TRUE(s.Checked.Contains(cbIC));
  EXPECT_TRUE(s.Values.Contains(bvCCICPos));

  // With cbIC disabled the coupling stops short: neither its check nor its value appears.
  TOptionState d = State({}, {cbIC});
  SetOptionRule(d, cbAntiSquat, true);
  EXPECT_FALSE(d.Checked.Contains(cbIC));
  EXPECT_FALSE(d.Values.Contains(bvCCICPos));
}

TEST(DisplayOptionsTest, ClicksKeepWheelsAndContactPointsApart) {
  // Hiding the wheels drops the contact points and sends the front travel home.
  TOptionState s = State({cbCPs});
  TOptionClick r = OptionClickRule(s, cbHideWheel);
  EXPECT_TRUE(r.Handled);
  EXPECT_TRUE(r.FrontToZero);
  EXPECT_TRUE(s.Checked.Contains(cbHideWheel));
  EXPECT_FALSE(s.Checked.Contains(cbCPs));
  // Contact points back on show the wheels again.
  r = OptionClickRule(s, cbCPs);
  EXPECT_FALSE(r.FrontToZero);
  EXPECT_TRUE(s.Checked.Contains(cbCPs));
  EXPECT_FALSE(s.Checked.Contains(cbHideWheel));
}

TEST(DisplayOptionsTest, ClicksKeepTheDrivetrainAndItsConstructionsApart) {
  TOptionState s = State({cbPdKb, cbAntiSquat});
  OptionClickRule(s, cbHideDriveTrain);
  EXPECT_TRUE(s.Checked.Contains(cbHideDriveTrain));
  EXPECT_FALSE(s.Checked.Contains(cbPdKb));
  EXPECT_FALSE(s.Checked.Contains(cbAntiSquat));
  EXPECT_FALSE(s.Values.Contains(bvPedalKickback));
  // The same exclusion from the other side: checking a construction takes the hiding off again and
  // brings its value back.
  OptionClickRule(s, cbPdKb);
  EXPECT_TRUE(s.Checked.Contains(cbPdKb));
  EXPECT_FALSE(s.Checked.Contains(cbHideDriveTrain));
  EXPECT_TRUE(s.Values.Contains(bvPedalKickback));
}

TEST(DisplayOptionsTest, ADisabledItemIgnoresTheClick) {
  TOptionState s = State({}, {cbTrail});
  EXPECT_FALSE(OptionClickRule(s, cbTrail).Handled);
  EXPECT_FALSE(s.Checked.Contains(cbTrail));
  // Option numbers run from 0 to kDisplayOptionCount - 1, so the count itself is the first number
  // past the end and must go unhandled.
  EXPECT_FALSE(OptionClickRule(s, kDisplayOptionCount).Handled);
}

TEST(DisplayOptionsTest, FrameGeometryAndTheRefreshFromCodeMakeTheValuesFollow) {
  TOptionState s = State({cbFrameGeometry});
  // The number -1 names no option. The state starts with cbFrameGeometry checked but no values, so
  // the refresh has to derive them from the checks.
  OptionClickRule(s, -1);
  EXPECT_TRUE(s.Values.Contains(bvWheelBase));
  EXPECT_TRUE(s.Values.Contains(bvReachStack));
  EXPECT_FALSE(s.Values.Contains(bvCCICPos));
  OptionClickRule(s, cbFrameGeometry);
  EXPECT_FALSE(s.Checked.Contains(cbFrameGeometry));
  EXPECT_FALSE(s.Values.Contains(bvWheelBase));
  OptionClickRule(s, cbIC);
  EXPECT_TRUE(s.Values.Contains(bvCCICPos));
}

}  // namespace
