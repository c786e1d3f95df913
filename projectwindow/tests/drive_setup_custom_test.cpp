// "Custom" in the drivetrain row of the edit grid: the chainrings and then the cogs are typed into
// two questions that start from the bike's lists; both answered, the bike takes them in one undo
// step with the counts nearest its gear; a cancelled question leaves the bike as it was.

#include <gtest/gtest.h>

#include <QComboBox>
#include <memory>

#include "appframe/input_query.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/tests/bike_text.h"
#include "projectwindow/tests/grid_window_test.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::BikeText;
using projectwindowtests::Difference;
using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;
using testsupport::TModalDriver;

// What one question showed.
struct TAsked {
  QString Prompt, Start;
};

// Answers the cog list question with Text (null: cancels it) and notes what it showed.
TModalDriver::TStep Answer(const QString& Text, std::vector<TAsked>& Asked) {
  return [Text, &Asked](QWidget* q) {
    auto* f = qobject_cast<TFormInputQuery*>(q);
    ASSERT_NE(f, nullptr) << testsupport::DescribeWindow(q);
    Asked.push_back({f->Label1->text(), f->Edit1->text()});
    if (Text.isNull()) {
      testsupport::ClickLater(f, QStringLiteral("bCancel"));
      return;
    }
    f->Edit1->setText(Text);
    testsupport::ClickLater(f, QStringLiteral("bOk"));
  };
}

// Closes an error message, noting its text.
TModalDriver::TStep Refusal(QString& Shown) {
  return [&Shown](QWidget* box) {
    Shown += testsupport::LabelTexts(box);
    qobject_cast<QDialog*>(box)->done(0);
  };
}

class DriveSetupCustomTest : public projectwindowtests::GridWindowTest {};

TEST_F(DriveSetupCustomTest, TypedChainringsAndCogsBecomeTheDrivetrainInOneStep) {
  const QString front = GetLanguageHandler()->GetString(QStringLiteral("FrontCogs"));
  const QString rear = GetLanguageHandler()->GetString(QStringLiteral("RearCogs"));
  struct TCase {
    const char* What;
    QString Front, Rear;  // the answers; null: cancelled, absent: not asked
    bool FrontRefused;    // the first front answer is no gear and is asked again
    bool Taken;
    const char* FDef;
    const char* RDef;
    int FCogs, RCogs;
  };
  const TCase cases[] = {
      {"both typed", "30  40", "11 13 15 17 19 21 24", false, true, "30 40", "11 13 15 17 19 21 24", 30, 17},
      {"a single ring and the cogs nearest the gear", "38", "12 14 16 18", false, true, "38", "12 14 16 18",
       38, 16},
      {"no gear, then a ring", "34", "11 13 15", true, true, "34", "11 13 15", 34, 15},
      {"chainrings cancelled", QString(), QString(), false, false, nullptr, nullptr, 0, 0},
      {"cogs cancelled", "30 40", QString(), false, false, nullptr, nullptr, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    B().SetupDriveTrain(QStringLiteral("32"), QStringLiteral("11 13 15 17 19 21"), 32, 17);
    w->UpdateAll(false);
    Settle(w);
    const QStringList before = BikeText(B());
    const int levels = w->UndoLevelCount();
    std::vector<TAsked> asked;
    QString refusal;
    std::deque<TModalDriver::TStep> steps;
    if (c.FrontRefused) {
      steps.push_back(Answer(QStringLiteral("3"), asked));
      steps.push_back(Refusal(refusal));
    }
    steps.push_back(Answer(c.Front, asked));
    if (!c.Front.isNull()) steps.push_back(Answer(c.Rear, asked));
    {
      TModalDriver driver(std::move(steps));
      Grid()->EditIDNow(fldDriveSetup);
      Settle(w);
      auto* list = qobject_cast<QComboBox*>(Grid()->Editor());
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->itemText(0), GetLanguageHandler()->GetString(QStringLiteral("Custom")));
      list->setCurrentIndex(0);
      emit list->activated(0);
      EXPECT_TRUE(WaitUntil([&] { return driver.Done(); }));
    }
    Settle(w);
    // The chainrings are asked first, each question starting from the bike's own list.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().Prompt, front);
    EXPECT_EQ(asked.front().Start, QStringLiteral("32"));
    if (!c.Front.isNull()) {
      EXPECT_EQ(asked.back().Prompt, rear);
      EXPECT_EQ(asked.back().Start, QStringLiteral("11 13 15 17 19 21"));
    }
    if (c.FrontRefused) {
      EXPECT_TRUE(refusal.contains(front + QStringLiteral(" : 4 .. 99"))) << refusal.toStdString();
    }
    if (!c.Taken) {
      EXPECT_EQ(w->UndoLevelCount(), levels);
      EXPECT_EQ(Difference(BikeText(B()), before), "");
      continue;
    }
    EXPECT_EQ(B().FCogDef, QString::fromLatin1(c.FDef));
    EXPECT_EQ(B().RCogDef, QString::fromLatin1(c.RDef));
    EXPECT_EQ(B().FCogs, c.FCogs);
    EXPECT_EQ(B().RCogs, c.RCogs);
    EXPECT_EQ(w->UndoLevelCount(), levels + 1);
    if (Grid()->Editor()) Grid()->EditNow(-1, -1);
    Settle(w);
    w->Undo();
    Settle(w);
    EXPECT_EQ(Difference(BikeText(B()), before), "");
  }
}

}  // namespace
