#include "projectwindow/control_state.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
  TProtectionLevel Protection;
  bool Animating;
  bool MoveEnabled;
  bool RulerEnabled;
  bool RulerVisible;
  bool CoordsVisible;
};

class ControlStateTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ControlStateTest, ProtectionAndAnimationDecideTheEditingTools) {
  const TCase c = GetParam();
  TControlSnapshot s;
  s.Loaded = true;
  s.Protection = c.Protection;
  s.Animating = c.Animating;
  const TControlState r = ComputeControlState(s);
  EXPECT_EQ(r.Get("sbMove").Enabled, c.MoveEnabled);
  EXPECT_EQ(r.Get("sbRuler").Enabled, c.RulerEnabled);
  EXPECT_EQ(r.Get("sbRuler").Visible, c.RulerVisible);
  EXPECT_EQ(r.Get("lbCoords").Visible, c.CoordsVisible);
  EXPECT_TRUE(r.Get("sbPan").Enabled);
  EXPECT_EQ(r.Get("bMotion").Checked, c.Animating);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlStateTest,
                         ::testing::Values(TCase{plNone, false, true, true, true, true},
                                           TCase{plReadOnly, false, false, true, true, true},
                                           TCase{plHideValues, false, false, false, false, false},
                                           TCase{plNone, true, false, true, true, true}));

TEST(ControlState, UndoRedoAndTheToolDown) {
  TControlSnapshot s;
  s.Loaded = true;
  s.CanUndo = true;
  s.ModeButton = bRuler;
  const TControlState r = ComputeControlState(s);
  EXPECT_TRUE(r.Get("bUndo").Enabled);
  EXPECT_FALSE(r.Get("bRedo").Enabled);
  EXPECT_TRUE(r.Get("sbRuler").Checked);
  EXPECT_FALSE(r.Get("sbPan").Checked);
  // Without a bike nothing can be edited or saved.
  s.Loaded = false;
  EXPECT_FALSE(ComputeControlState(s).Get("sbMove").Enabled);
  EXPECT_FALSE(ComputeControlState(s).Get("bSave").Enabled);
}

}  // namespace
