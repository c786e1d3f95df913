// Input of a shown project window that the key table does not hold: the curvature-centre developer
// keys (Ctrl+F7 switches the axle-path method and tells its state, Shift+Ctrl+F7 asks for the
// calculation density within its bounds) and wheel devices that report single steps.

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QWheelEvent>

#include "appframe/input_query.h"
#include "appframe/message_dialogs.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/qv_const.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/key_modifiers.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::kCtrl;
using projectwindowtests::kShift;
using testsupport::LabelTexts;
using testsupport::TModalDriver;

// Opens the four-bar sample in a shown window for each test and afterwards puts back the two
// global settings that the developer keys change.
class WindowInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    // Stored before the window opens, so that this question has its answer ready and does not hold
    // up the test.
    WriteMsgDlgAutoResult(QStringLiteral("AnimShowHorizontal"), mrNo);
    w = projectwindowtests::OpenShownWindow(
        projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar));
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override {
    CCUseAxlePath = fUseAxlePath;
    CCCalcDensity = fDensity;
    // Counting down keeps the remaining indices valid as windows leave the list. This also deletes
    // w.
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  // The key goes straight to the bike view, wherever the focus is. A test that expects a dialog
  // must set up its TModalDriver before calling this.
  void Press(Qt::Key Key, Qt::KeyboardModifiers Mods) {
    QTest::keyClick(w->findChild<TBikeViewHost*>(), Key, Mods);
    projectwindowtests::Settle(w);
  }
  // Types Text into the number query and confirms it.
  static TModalDriver::TStep Answer(const QString& Text) {
    // Text is captured by value because the step runs later, when the argument may be gone.
    return [Text](QWidget* query) {
      auto* form = qobject_cast<TFormInputQuery*>(query);
      ASSERT_NE(form, nullptr) << testsupport::DescribeWindow(query);
      form->Edit1->setText(Text);
      testsupport::ClickLater(form, QStringLiteral("bOk"));
    };
  }

  TProjectWindow* w = nullptr;

 private:
  // Read when the fixture object is built, which gtest does anew for each test, so these hold the
  // values from before SetUp and the test body.
  bool fUseAxlePath = CCUseAxlePath;
  double fDensity = CCCalcDensity;
};

TEST_F(WindowInputTest, CtrlF7SwitchesTheAxlePathMethodAndTellsItsState) {
  CCUseAxlePath = true;
  CCCalcDensity = 1;
  QStringList told;
  const auto tell = [&](QWidget* box) {
    told << LabelTexts(box);
    qobject_cast<QDialog*>(box)->done(0);
  };
  {
    // One step for each key press, since each press brings up its own message box.
    TModalDriver driver({tell, tell});
    Press(Qt::Key_F7, kCtrl);
    EXPECT_FALSE(CCUseAxlePath);
    Press(Qt::Key_F7, kCtrl);
    EXPECT_TRUE(CCUseAxlePath);
    EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); }, 5000));
  }
  // Stops here if a box is missing, because told[0] and told[1] are read next.
  ASSERT_EQ(told.size(), 2);
  // Off: the state alone; on: also the density as a length.
  EXPECT_TRUE(told[0].contains(QStringLiteral("CC USEAXLEPATH 0"))) << told[0].toStdString();
  // The trailing blank tells the two messages apart: with the method off the text does not go on
  // after the 0, with it on the density follows the 1.
  EXPECT_FALSE(told[0].contains(QStringLiteral("CC USEAXLEPATH 0 "))) << told[0].toStdString();
  EXPECT_TRUE(told[1].contains(QStringLiteral("CC USEAXLEPATH 1 "))) << told[1].toStdString();
}

TEST_F(WindowInputTest, ShiftCtrlF7AsksForTheDensityWithinItsBounds) {
  struct TCase {
    // All answers but the last lie outside the bounds, and the loop below relies on that.
    std::vector<QString> Answers;  // typed in turn; an empty one cancels
    double Density;
  };
  // 20 lies beyond the largest density: the user is told and asked again.
  for (const TCase& c :
       {TCase{{"2.5"}, 2.5}, TCase{{"20", "0.5"}, 0.5}, TCase{{"0.001", ""}, 1}, TCase{{""}, 1}}) {
    SCOPED_TRACE(c.Answers.front().toStdString());
    CCUseAxlePath = false;
    CCCalcDensity = 1;
    std::deque<TModalDriver::TStep> steps;
    for (const QString& answer : c.Answers) {
      if (answer.isEmpty()) {
        steps.push_back([](QWidget* query) { testsupport::ClickLater(query, QStringLiteral("bCancel")); });
        continue;
      }
      steps.push_back(Answer(answer));
      // Compares addresses and not texts, to find the last answer whatever it says. After every
      // other one a message box has to be closed: 20 and 0.5 make three steps, namely type 20,
      // close the box, type 0.5.
      if (&answer != &c.Answers.back())
        steps.push_back([](QWidget* box) { qobject_cast<QDialog*>(box)->done(0); });
    }
    TModalDriver driver(steps);
    Press(Qt::Key_F7, kCtrl | kShift);
    EXPECT_TRUE(projectwindowtests::WaitUntil([&] { return driver.Done(); }, 5000));
    // Holds for the cancelled queries too: the key turns the method on whatever the answer, while
    // a cancel leaves the density at 1.
    EXPECT_TRUE(CCUseAxlePath);
    EXPECT_DOUBLE_EQ(CCCalcDensity, c.Density);
  }
}

TEST_F(WindowInputTest, AWheelStepOfOneZoomsLikeAFullNotch) {
  TBikeViewHost* view = w->findChild<TBikeViewHost*>();
  // Away from the middle, so that zooming about the mouse also shifts the view.
  const QPoint at(view->width() / 3, view->height() / 2);
  const auto wheel = [&](int Delta) {
    QWheelEvent e(QPointF(at), view->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &e);
    projectwindowtests::Settle(w);
    return w->View().Viewport().Zoom;
  };
  for (const int step : {1, -1}) {
    SCOPED_TRACE(step);
    // The whole viewport is kept, not just the zoom, because a wheel step moves the centre as
    // well. Both steps must start from the same view to be comparable.
    const TViewport2D before = w->View().Viewport();
    const double single = wheel(step);
    EXPECT_NE(single, before.Zoom);
    w->View().SetViewport(before);
    // An ordinary notch reports 120, so steps of 1 and 120 have to end at the same zoom, and
    // likewise -1 and -120.
    EXPECT_NEAR(wheel(120 * step), single, 1e-9);
    w->View().SetViewport(before);
  }
}

}  // namespace
