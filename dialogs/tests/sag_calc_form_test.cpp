/*
 * Drives the sag calculator dialog through its named child widgets and checks what reaches the
 * form, the bike and the project window. The first tests put a form straight onto an in-memory
 * bike: FormShow does the opening calculation, then edits, clicks or CalcSag change it. The window
 * tests save that bike to a temporary file and work on the copy a project window loads from it.
 * Modal calls block, so a driver is set up before each one to read and close whatever dialog
 * appears.
 */
#include "dialogs/sag_calc_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

#include "appframe/inch_edit.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/value_ranges.h"
#include "bikepicture/tests/draw_test_bikes.h"
#include "dialogs/app_dialogs.h"
#include "dialogs/tests/dialog_test_support.h"
#include "dialogs/up_down.h"
#include "geometry/display_units.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"

namespace {

using dialogtests::CoilBike;
using dialogtests::FirstDifference;
using dialogtests::ProjectText;

// Finds a widget by object name and type, so both must match the form's. A mismatch records a
// failure that prints the name, and the caller gets null.
template <class T>
T* Child(QWidget& W, const char* Name) {
  T* c = W.findChild<T*>(QString::fromLatin1(Name));
  EXPECT_NE(c, nullptr) << Name;
  return c;
}

TEST(SagCalcFormTest, OpensWithQuarterSagsAndSplitsTheWeightByTheTrackBar) {
  auto bike = CoilBike();
  // With both stored sags at zero the form has nothing to take over from the bike, so the quarter
  // sags checked below are its own defaults.
  bike->RZeroPosRate = 0;
  bike->FZeroPosRate = 0;
  TSagCalcForm form;
  form.Bike = bike.get();
  ASSERT_TRUE(form.FormShow());
  EXPECT_DOUBLE_EQ(form.SagR, 0.25);
  EXPECT_DOUBLE_EQ(form.SagF, 0.25);
  EXPECT_EQ(Child<QLabel>(form, "Label14")->text(), "65% : 35%");
  EXPECT_DOUBLE_EQ(form.GetRearWeightShare(), 0.65);
  EXPECT_GT(form.Result1, 0.0);
  EXPECT_TRUE(Child<QPushButton>(form, "bSaveResults")->isEnabled());
  EXPECT_FALSE(Child<QLabel>(form, "lbSR")->text().isEmpty());

  // One click of the rear sag's arrow adds one percentage point and calculates again.
  const int rearPos = form.LastResult().RearPos;
  Child<TUpDown>(form, "udSagR")->UpButton()->click();
  EXPECT_DOUBLE_EQ(form.SagR, 0.26);
  // Positions are whole numbers, so one more percentage point of sag may land on the same
  // position; hence "not less" rather than "greater".
  EXPECT_GE(form.LastResult().RearPos, rearPos);
}

TEST(SagCalcFormTest, AutoDistributionDisablesTheTrackBarAndFollowsTheCentreOfGravity) {
  auto bike = CoilBike();
  TSagCalcForm form;
  form.Bike = bike.get();
  ASSERT_TRUE(form.FormShow());
  auto* slider = Child<QSlider>(form, "tbWD");
  Child<QCheckBox>(form, "cbAutoWD")->click();
  EXPECT_FALSE(slider->isEnabled());
  // The expected share is worked out from the positions the form itself arrived at. The slider
  // counts the front's percentage, so a rear share of 0.65 puts it at 100 - 65 = 35.
  const double share = *AutoRearShare(*bike, form.LastResult().RearPos, form.LastResult().FrontPos);
  EXPECT_EQ(slider->value(), static_cast<int>(std::lround(100 - share * 100)));
  Child<QCheckBox>(form, "cbAutoWD")->click();
  EXPECT_TRUE(slider->isEnabled());
}

// A rider of -80 kg, a shock sag of 95 % (the bike keeps 90 % at most) and a letter in a weight:
// nothing is calculated from them, Save is off, the form says why, and Save itself refuses.
TEST(SagCalcFormTest, AValueOutsideItsRangeIsNeitherCalculatedNorSavedAndTheFormSaysWhy) {
  const struct {
    const char* edit;
    const char* text;
    // A fragment of the message with the limits as displayed, so the two weight rows depend on the
    // weight unit in force.
    const char* told;
  } cases[] = {{"eRiderWeight", "-80", "between 5.00 and 1000.00"},
               {"eSagR", "95", "between 1% and 90%"},
               {"eSprungWeight", "x14", "between 10.00 and 400.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto bike = CoilBike();
    // Taken before the form opens, so a change made by FormShow would be noticed as well.
    const QStringList before = ProjectText(*bike);
    TSagCalcForm form;
    form.Bike = bike.get();
    ASSERT_TRUE(form.FormShow());
    Child<TInchEdit>(form, c.edit)->setText(QString::fromLatin1(c.text));
    form.CalcSag();
    auto* problem = Child<QLabel>(form, "lbProblem");
    EXPECT_TRUE(problem->text().contains(QString::fromLatin1(c.told))) << problem->text().toStdString();
    EXPECT_FALSE(problem->isHidden());
    EXPECT_FALSE(Child<QPushButton>(form, "bSaveResults")->isEnabled());
    EXPECT_EQ(Child<QLabel>(form, "lbSR")->text(), QStringLiteral("?"));
    // FormShow has already calculated from good values, so zero here means the earlier result was
    // cleared and not left standing beside the problem text.
    EXPECT_EQ(form.Result1, 0.0);
    QString told;
    {
      // SaveResults blocks on its message until the driver answers it; the message's text ends up
      // in told.
      testsupport::TModalDriver driver(testsupport::MessageStepIf(true, &told));
      form.SaveResults();
    }
    EXPECT_TRUE(told.contains(problem->text())) << told.toStdString();
    EXPECT_EQ(FirstDifference(ProjectText(*bike), before), QString());
  }
}

// The rider's and the bike's weight are held to the edit grid's ranges, in kg and in lbs: a little
// inside an end is taken by both, a little outside refused by both; the arrows stop at the ends.
TEST(SagCalcFormTest, WeightsAreHeldToTheEditGridsRangesInTheUnitShown) {
  // The unit the other tests find.
  struct TKeepWeightUnit {
    // Read on construction and put back by the destructor, so the unit is restored even when an
    // ASSERT leaves the test early.
    std::uint8_t Kept = GetWeightUnit();
    ~TKeepWeightUnit() { SetWeightUnit(Kept); }
  } keep;
  const struct {
    const char* Edit;
    const char* UpDown;
    int Field;
    TValueRange Kg;
  } rows[] = {{"eRiderWeight", "udRiderWeight", fldRiderWeight, ValueRanges::kRiderMass},
              {"eSprungWeight", "udSprungWeight", fldSprungWeight, ValueRanges::kSprungMass}};
  for (const std::uint8_t unit : {std::uint8_t(0), std::uint8_t(1)}) {
    SetWeightUnit(unit);
    for (const auto& row : rows) {
      // Two probes around each end: a range of 5 to 1000 gives 4.9, 5.1, 980 and 1020. The 2%
      // margin is wide enough that rounding to three decimals below cannot carry a value across
      // the limit.
      for (const double kg : {row.Kg.Lo * 0.98, row.Kg.Lo * 1.02, row.Kg.Hi * 0.98, row.Kg.Hi * 1.02}) {
        const QString typed = QString::number(WeightToDisplay(kg), 'f', 3);
        SCOPED_TRACE(testing::Message() << row.Edit << " \"" << typed.toStdString() << "\" "
                                        << GetWeightUnitText().toStdString());
        auto bike = CoilBike();
        TSagCalcForm form;
        form.Bike = bike.get();
        ASSERT_TRUE(form.FormShow());
        Child<TInchEdit>(form, row.Edit)->setText(typed);
        form.CalcSag();
        // The expectation comes from the kilogram value before conversion, so the answer must be
        // the same whichever unit the text was typed in.
        EXPECT_EQ(form.InputProblem().isEmpty(), row.Kg.Contains(kg)) << form.InputProblem().toStdString();

        // Declared before the grid because locals are destroyed in reverse order, so the parent
        // outlives it.
        QWidget parent;
        TEditGrid grid([&] { return bike.get(); }, &parent);
        QStringList errors;
        grid.OnError = [&](const QString& m) { errors << m; };
        grid.UpdateEditGrid();
        EXPECT_EQ(grid.Model().CommitText(grid.Model().RowOfID(row.Field), typed), row.Kg.Contains(kg))
            << errors.join(u' ').toStdString();
      }
      // From the whole number nearest each end inside the range, one more step of the arrows.
      const TValueRange shown = ValueRanges::ShownWeight(row.Kg);
      for (const bool up : {false, true}) {
        auto bike = CoilBike();
        TSagCalcForm form;
        form.Bike = bike.get();
        ASSERT_TRUE(form.FormShow());
        // Rounds towards the inside of the range: a low end of 11.02 starts from 12, where a full
        // step of 1 down would give 11 and fall outside. The click must therefore stop at the end
        // instead of causing an input problem.
        Child<TInchEdit>(form, row.Edit)
            ->setText(QString::number(up ? std::floor(shown.Hi) : std::ceil(shown.Lo)));
        form.CalcSag();
        auto* arrows = Child<TUpDown>(form, row.UpDown);
        (up ? arrows->UpButton() : arrows->DownButton())->click();
        EXPECT_EQ(form.InputProblem(), QString()) << row.UpDown << (up ? " up" : " down");
      }
    }
  }
}

TEST(SagCalcFormTest, ABikeWithoutTravelIsRefusedWithAMessage) {
  auto bike = CoilBike();
  bike->MaxFTravel = 1;
  TSagCalcForm form;
  form.Bike = bike.get();
  QString text;
  // The labels are read before the dialog is closed. Done() further down then proves that a dialog
  // really appeared.
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    for (QLabel* l : modal->findChildren<QLabel*>()) text += l->text();
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  }});
  EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(text.contains("Error")) << text.toStdString();
}

// Gives each test its own file and window. TearDown also runs when SetUp fails, which is why w
// starts as null: deleting null does nothing. The directory is a member, so it outlives the window
// deleted in TearDown.
struct SagWindowTest : ::testing::Test {
  void SetUp() override {
    auto bike = CoilBike();
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath("coil.qvk");
    bike->SaveToFile(file, false);
    w = projectwindowtests::OpenShownWindow(file);
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override { delete w; }
  QTemporaryDir dir;
  QString file;
  TProjectWindow* w = nullptr;
};

TEST_F(SagWindowTest, CloseLeavesTheProjectAsItWasButKeepsTheTravelPositions) {
  const QStringList before = ProjectText(*w->Bike());
  TSagCalcForm form;
  form.Bike = w->Bike();
  form.Wnd = w;
  ASSERT_TRUE(form.FormShow());
  Child<TUpDown>(form, "udRiderWeight")->UpButton()->click();
  Child<TUpDown>(form, "udRate1")->DownButton()->click();
  // The window's view follows each recalculation while the form is still open; cancelling restores
  // the project's text but leaves this position alone.
  EXPECT_EQ(w->View().RearPos(), form.LastResult().RearPos);
  EXPECT_GT(w->View().RearPos(), 0);
  Child<QPushButton>(form, "bCancel")->click();
  EXPECT_EQ(FirstDifference(ProjectText(*w->Bike()), before), QString());
  EXPECT_EQ(w->View().RearPos(), form.LastResult().RearPos);
}

TEST_F(SagWindowTest, SaveIsOneUndoStepAndStoresTheRequiredRate) {
  TSagCalcForm form;
  form.Bike = w->Bike();
  form.Wnd = w;
  ASSERT_TRUE(form.FormShow());
  // Remembered before the click, so the stored rate is compared with what the form showed
  // beforehand.
  const double required = form.Result1;
  ASSERT_GT(required, 0.0);
  const int levels = w->UndoLevelCount();
  const int calcs = w->CalcCount();
  Child<QPushButton>(form, "bSaveResults")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Saving writes several values, the spring rate and the rear sag among them, yet must add one
  // undo level and one calculation in total.
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  EXPECT_EQ(w->CalcCount(), calcs + 1);
  EXPECT_DOUBLE_EQ(w->Bike()->Shock.SpringData.Rate, required);
  EXPECT_DOUBLE_EQ(w->Bike()->RZeroPosRate, form.SagR);
}

// The first time in a run the calculator opens with its top-right corner beside the window's graph
// tabs; after that where the user left it.
TEST_F(SagWindowTest, TheCalculatorFirstOpensBesideTheGraphTabsThenWhereItWasLeft) {
  // One object serves both openings, so the second can find the place where the first was left.
  TAppDialogs dialogs;
  // Room for the calculator on the left of the graph tabs.
  const QRect area = w->screen()->availableGeometry();
  w->move(area.left() + 500, area.top());
  ASSERT_TRUE(
      projectwindowtests::WaitUntil([&] { return w->SagCalculatorCorner().x() - 500 >= area.left(); }));
  // Read only after the wait: the window system may carry out a move later, and the corner travels
  // with the window.
  const QPoint corner = w->SagCalculatorCorner();
  QRect first, second;
  int border = 0;
  const QPoint userPlace = area.topLeft() + QPoint(40, 120);
  {
    testsupport::TModalDriver driver({[&](QWidget* form) {
      first = form->frameGeometry();
      // The frame's width less the form's own: a 416 wide frame around a 400 wide form gives 16.
      border = first.width() - form->width();
      // move() places the frame's top-left corner, so the second opening can be compared with this
      // point through frameGeometry().
      form->move(userPlace);
      qobject_cast<QDialog*>(form)->reject();
    }});
    EXPECT_FALSE(dialogs.ShowSagCalculator(*w));
    EXPECT_TRUE(driver.Done());
  }
  {
    testsupport::TModalDriver driver({[&](QWidget* form) {
      second = form->frameGeometry();
      qobject_cast<QDialog*>(form)->reject();
    }});
    EXPECT_FALSE(dialogs.ShowSagCalculator(*w));
    EXPECT_TRUE(driver.Done());
  }
  // The frame's border is only known once the form shows.
  EXPECT_NEAR(first.x() + first.width(), corner.x(), border);
  // The height must match exactly, as the border's width only affects the horizontal placing.
  EXPECT_EQ(first.y(), corner.y());
  EXPECT_EQ(second.topLeft(), userPlace);
}

// Where the graph tabs leave too little room on their left, the calculator stays within the work
// area.
TEST_F(SagWindowTest, TheCalculatorStaysWithinTheWorkAreaWhenTheTabsLeaveNoRoom) {
  TAppDialogs dialogs;
  const QRect area = w->screen()->availableGeometry();
  w->move(area.topLeft());
  ASSERT_TRUE(
      projectwindowtests::WaitUntil([&] { return w->mapToGlobal(QPoint(0, 0)).x() < area.left() + 100; }));
  QRect first;
  testsupport::TModalDriver driver({[&](QWidget* form) {
    first = form->frameGeometry();
    qobject_cast<QDialog*>(form)->reject();
  }});
  EXPECT_FALSE(dialogs.ShowSagCalculator(*w));
  EXPECT_TRUE(driver.Done());
  // Makes sure the case is the intended one: with the corner at 300 and a width of 400, the left
  // edge would lie at -100, outside an area starting at 0. Had there been room, the checks below
  // would prove nothing about the clamping.
  ASSERT_LT(w->SagCalculatorCorner().x() - first.width(), area.left());
  EXPECT_TRUE(area.contains(first.topLeft()));
  EXPECT_EQ(first.x(), area.left());
}

}  // namespace
