// The whole-set choice of the gear strip as a user makes it: the set button opens its list with
// the cassettes or chainring sets, an entry picked in the open list becomes the bike's drivetrain
// once the list has closed, and the list offers single counts again.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "appframe/input_query.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/globals.h"
#include "projectwindow/cog_strip.h"
#include "projectwindow/tests/grid_window_test.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;
using testsupport::TModalDriver;

class CogPresetModeTest : public projectwindowtests::GridWindowTest {
 protected:
  void SetUp() override {
    GridWindowTest::SetUp();
    keptSync = GlobalSettings().SyncCogs;
    GlobalSettings().SyncCogs = false;
    w->CogStrip()->ShowError = [this](const QString& m) { errors << m; };
  }

  void TearDown() override {
    GridWindowTest::TearDown();
    GlobalSettings().SyncCogs = keptSync;
  }

  QStringList errors;
  bool keptSync = false;
};

TEST_F(CogPresetModeTest, ASetPickedInTheOpenListIsTakenWhenTheListCloses) {
  struct TCase {
    const char* What;
    bool Rear;
    int Row;            // in the open list; -1 closes it with Escape; -2 picks "Custom"
    const char* Typed;  // into the "Custom" question
    const char* Def;    // the drivetrain's list afterwards
    int Count;          // the chosen cog or chainring afterwards
  };
  const TCase cases[] = {
      {"the sixth cassette keeps the cog", true, 5, nullptr, "11 13 15 17 19 21 24 28 32 36", 17},
      {"the thirteenth cassette takes the first of two equally near cogs", true, 12, nullptr,
       "10 12 14 16 18 21 24 28 32 36 42", 16},
      {"a chainring set takes the nearest ring", false, 5, nullptr, "28 42", 28},
      {"a typed cassette", true, -2, "12  14 16", "12 14 16", 16},
      {"closed without a choice", true, -1, nullptr, "11 13 15 17 19 21", 17},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TFrameCalculator& b = *w->Bike();
    // A plain drivetrain, which takes the chainring sets too.
    b.SetChainGuideType(ctNone);
    b.SetupDriveTrain(QStringLiteral("32"), QStringLiteral("11 13 15 17 19 21"), 32, 17);
    w->UpdateAll(false);
    Settle(w);
    TCogStrip& strip = *w->CogStrip();
    TCogQuickList* list = strip.QuickList(c.Rear);
    const int levels = w->UndoLevelCount();

    strip.PresetButton(c.Rear)->click();
    ASSERT_TRUE(strip.CogGroupSelect());
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(WaitUntil([view] { return view->isVisible(); }));
    // Every set of the catalogue and "Custom" at the end.
    EXPECT_EQ(list->count(), (c.Rear ? 19 : 16) + 1);
    EXPECT_EQ(list->itemText(list->count() - 1), QStringLiteral("Custom"));

    std::unique_ptr<TModalDriver> driver;
    if (c.Row == -1) {
      QTest::keyClick(view, Qt::Key_Escape);
    } else {
      const int row = c.Row == -2 ? list->count() - 1 : c.Row;
      if (c.Typed)
        driver = std::make_unique<TModalDriver>(std::deque<TModalDriver::TStep>{[&c](QWidget* q) {
          auto* f = qobject_cast<TFormInputQuery*>(q);
          ASSERT_NE(f, nullptr) << testsupport::DescribeWindow(q);
          f->Edit1->setText(QString::fromLatin1(c.Typed));
          testsupport::ClickLater(f, QStringLiteral("bOk"));
        }});
      for (int keys = 0; view->currentIndex().row() != row && keys <= list->count(); ++keys)
        QTest::keyClick(view, Qt::Key_Down);
      ASSERT_EQ(view->currentIndex().row(), row);
      QTest::keyClick(view, Qt::Key_Return);
    }
    EXPECT_TRUE(WaitUntil([&] { return !strip.CogGroupSelect() && (!driver || driver->Done()); }));
    driver.reset();
    Settle(w);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(c.Rear ? b.RCogDef : b.FCogDef, QString::fromLatin1(c.Def));
    EXPECT_EQ(c.Rear ? b.RCogs : b.FCogs, c.Count);
    EXPECT_EQ(w->UndoLevelCount(), levels + (c.Row == -1 ? 0 : 1));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    // The list offers the bike's own counts again, the chosen one selected.
    const QStringList counts = (c.Rear ? b.GetRearCogs() : b.GetFrontCogs());
    if (counts.size() > 1) {
      EXPECT_EQ(list->count(), counts.size());
    }
    EXPECT_EQ(list->currentText(), QString::number(c.Count));
  }
}

}  // namespace
