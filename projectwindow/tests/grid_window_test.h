#pragma once
// A test fixture with the third sample bike open in a shown window wide enough for the edit
// grid's editors and their buttons, and every project window gone after each test.

#include <gtest/gtest.h>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"

namespace projectwindowtests {

class GridWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitBikeModel(); }
  void SetUp() override {
    w = OpenShownWindow(SampleBikeFiles().value(2));
    ASSERT_NE(w, nullptr);
    w->resize(1200, 700);
    Settle(w);
  }
  // The window as a user at the keyboard meets it: its keys registered as the program does at
  // start-up, and the edit grid shown.
  void SetUpForKeys() {
    if (ProjectShortcuts().Entries().empty()) RegisterProjectShortcuts(ProjectShortcuts());
    ASSERT_NO_FATAL_FAILURE(GridWindowTest::SetUp());
    if (!w->EditVisible()) w->ToggleEdit();
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  TFrameCalculator& B() { return *w->Bike(); }
  TAdvGridEdit* Grid() { return w->EditGrid()->Grid(); }

  TProjectWindow* w = nullptr;
};

}  // namespace projectwindowtests
