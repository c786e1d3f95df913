#include "projectwindow/control_state.h"

#include <gtest/gtest.h>

namespace {

struct TControlCase {
  TProtectionLevel Protection;
  bool Animating;
  bool MoveEnabled;
  bool RulerEnabled;
  bool RulerVisible;
  bool CoordsVisible;
};

class ControlStateTest : public ::testing::TestWithParam<TControlCase> {};

TEST_P(ControlStateTest, ProtectionAndAnimationDecideTheEditingTools) {
  const TControlCase c = GetParam();
  TControlSnapshot s;
  s.Loaded = true;
  s.Protection = c.Protection;
  s.Animating = c.Animating;
  const TControlState r = ComputeControlState(s);
  EXPECT_EQ(r.Get(pcMove).Enabled, c.MoveEnabled);
  // The shape tools change the design as dragging points does.
  for (const TProjectCommandId shape : {pcElements, pcPolygons, pcImages})
    EXPECT_EQ(r.Get(shape).Enabled, c.MoveEnabled) << int(shape);
  // A protected file is as it was read: nothing to reload, scale or redesign.
  for (const TProjectCommandId command : {pcRestore, pcGeometry, pcScale, pcElemColors})
    EXPECT_EQ(r.Get(command).Enabled, c.Protection == plNone) << int(command);
  EXPECT_EQ(r.Get(pcRuler).Enabled, c.RulerEnabled);
  EXPECT_EQ(r.Get(pcRuler).Visible, c.RulerVisible);
  EXPECT_EQ(r.CoordsVisible, c.CoordsVisible);
  EXPECT_TRUE(r.Get(pcPan).Enabled);
  EXPECT_EQ(r.Get(pcMotion).Checked, c.Animating);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlStateTest,
                         ::testing::Values(TControlCase{plNone, false, true, true, true, true},
                                           TControlCase{plReadOnly, false, false, true, true, true},
                                           TControlCase{plHideValues, false, false, false, false, false},
                                           TControlCase{plNone, true, false, true, true, true}));

// The outline, element and picture tools take the cog strip's place in the tool bar.
TEST(ControlState, TheCogStripGivesWayToTheShapeTools) {
  const std::pair<TToolbarButton1, bool> cases[] = {{bPan, true},    {bTravel, true},    {bMove, true},
                                                    {bRuler, true},  {bElements, false}, {bPolygons, false},
                                                    {bImages, false}};
  for (const auto& [tool, visible] : cases) {
    TControlSnapshot s;
    s.Loaded = true;
    s.ModeButton = tool;
    EXPECT_EQ(ComputeControlState(s).CogsVisible, visible) << int(tool);
  }
}

TEST(ControlState, UndoRedoAndTheToolDown) {
  TControlSnapshot s;
  s.Loaded = true;
  s.CanUndo = true;
  s.ModeButton = bRuler;
  const TControlState r = ComputeControlState(s);
  EXPECT_TRUE(r.Get(pcUndo).Enabled);
  EXPECT_FALSE(r.Get(pcRedo).Enabled);
  EXPECT_TRUE(r.Get(pcRuler).Checked);
  EXPECT_FALSE(r.Get(pcPan).Checked);
  // Without a bike nothing can be edited or saved.
  s.Loaded = false;
  EXPECT_FALSE(ComputeControlState(s).Get(pcMove).Enabled);
  EXPECT_FALSE(ComputeControlState(s).Get(pcSave).Enabled);
}

// Every command has a state under every snapshot, and its name is the one its row gives.
TEST(ControlState, EveryCommandHasAState) {
  for (TProtectionLevel p : {plNone, plReadOnly, plHideValues})
    for (bool animating : {false, true})
      for (bool loaded : {false, true}) {
        TControlSnapshot s;
        s.Protection = p;
        s.Animating = animating;
        s.Loaded = loaded;
        const TControlState r = ComputeControlState(s);
        for (const TProjectCommand& c : ProjectCommands()) {
          SCOPED_TRACE(c.Name);
          EXPECT_NO_THROW(r.Get(c.Id));
        }
      }
  for (size_t i = 0; i < ProjectCommands().size(); ++i) EXPECT_EQ(ProjectCommands()[i].Id, i);
  EXPECT_THROW(TControlState().Get(pcPan), std::logic_error);
}

}  // namespace
