// The project window walked by the keyboard alone: Tab goes through it as its layout reads, every
// stop shows that it has the focus (the bike view on every back-end), and Space ticks a display
// option as a click does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTest>

#include "appframe/sk_paint_box.h"
#include "foundation/globals.h"
#include "foundation/qv_const.h"
#include "projectwindow/tests/bike_view_focus.h"
#include "projectwindow/tests/sample_window_test.h"
#include "projectwindow/tests/tab_walk.h"

namespace {

class WindowFocusTest : public projectwindowtests::SampleWindowTest {
 protected:
  void SetUp() override {
    SampleWindowTest::SetUp();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  static QWidget* Tab(QWidget* From) { return projectwindowtests::TabOn(From); }
  QWidget* Focus(const char* Name) {
    auto* first = w->findChild<QWidget*>(QLatin1String(Name));
    EXPECT_NE(first, nullptr) << Name;
    if (!first) return nullptr;
    first->setFocus(Qt::TabFocusReason);
    projectwindowtests::WaitUntil([first] { return first->hasFocus(); });
    return first;
  }
};

// Each stop draws that it has the focus: it looks otherwise once Tab has left it.
TEST_F(WindowFocusTest, EveryTabStopShowsTheFocus) {
  QWidget* now = Focus("sbSyncCogs");
  ASSERT_NE(now, nullptr);
  now = Tab(now);  // the focus frames show once Tab has moved the focus
  QWidget* first = now;
  QStringList unmarked;
  do {
    ASSERT_NE(now, nullptr);
    QCoreApplication::processEvents();
    const QImage focused = now->grab().toImage();
    QWidget* next = Tab(now);
    QCoreApplication::processEvents();
    // The edit grid is not judged here: it marks its current cell, which is the grid's own business.
    if (now->objectName() != "EditGrid" && now->grab().toImage() == focused) unmarked << now->objectName();
    now = next;
  } while (now != first && unmarked.size() < 100);
  EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(", ").toStdString();
}

// Space on the option list ticks the current option as a click does, and leaves a disabled one.
TEST_F(WindowFocusTest, SpaceTicksTheCurrentDisplayOption) {
  auto* list = w->findChild<QListWidget*>(QStringLiteral("clOptions"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(w->IsOptionEnabled(cbTrail));
  const struct {
    TDisplayOption Option;
    bool Enabled;
  } cases[] = {{cbFrameGeometry, true}, {cbTrail, true}, {cbTrail, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Option) << (c.Enabled ? " enabled" : " disabled"));
    w->SetOptionEnabled(c.Option, c.Enabled);
    ASSERT_NE(Focus("clOptions"), nullptr);
    list->setCurrentRow(int(c.Option));
    const bool before = w->GetOption(c.Option);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(w->GetOption(c.Option), c.Enabled ? !before : before);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(w->GetOption(c.Option), before);
  }
  w->SetOptionEnabled(cbTrail, true);
}

// The bike view with each back-end the offscreen display offers.
class BikeViewFocusTest : public projectwindowtests::SampleWindowTest {
 protected:
  void SetUp() override { saved = GlobalSettings(); }
  void TearDown() override {
    SampleWindowTest::TearDown();
    GlobalSettings() = saved;
  }
  // The first sample bike in a window drawn by Mode's back-end; nil when it did not open so.
  static TProjectWindow* OpenDrawnBy(TRenderMode Mode) {
    GlobalSettings().RenderMode = Mode;
    GlobalSettings().RenderModeSetting = Mode;
    TProjectWindow* win = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
    if (win && (win->findChild<TSkPaintBox*>() != nullptr) != (Mode == rmSKIA)) return nullptr;
    return win;
  }
  TGlobals saved;
};

// The bike view shows the keyboard's focus: the frame is drawn over the Skia paint box that covers
// the view as over the raster picture.
TEST_F(BikeViewFocusTest, TheFrameShowsWhileTheViewHasTheFocus) {
  for (TRenderMode mode : {rmGR32, rmSKIA}) {
    SCOPED_TRACE(int(mode));
    TProjectWindow* win = OpenDrawnBy(mode);
    ASSERT_NE(win, nullptr);
    QWidget* view = projectwindowtests::TabIntoBikeView(win);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(projectwindowtests::WaitUntil([view] { return projectwindowtests::ShowsFocusFrame(view); }));
    // On to the edit panel: the frame goes with the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(projectwindowtests::WaitUntil([view] { return !projectwindowtests::FocusIn(view); }));
    EXPECT_TRUE(projectwindowtests::WaitUntil([view] { return !projectwindowtests::ShowsFocusFrame(view); }));
    delete win;
  }
}

// Tab goes through the window as its layout reads, and the bike view is one stop whatever draws it.
TEST_F(BikeViewFocusTest, TabWalksTheWindowAsItsLayoutReads) {
  for (TRenderMode mode : {rmGR32, rmSKIA}) {
    SCOPED_TRACE(int(mode));
    TProjectWindow* win = OpenDrawnBy(mode);
    ASSERT_NE(win, nullptr);
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    EXPECT_EQ(projectwindowtests::TabWalk(win, "sbPan"), projectwindowtests::LayoutTabStops().join(' '));
    delete win;
  }
}

}  // namespace
