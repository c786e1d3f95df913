// The rider-strength and brake-strength lists of the force graphs: reading a typed value, storing
// it through one undo step, refusing a text that is no number, and showing the bike's values.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <tuple>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "projectwindow/graph_content_kinds.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/strength_lists.h"
#include "projectwindow/tests/project_fakes.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::Settle;
using testsupport::LabelTexts;
using testsupport::TModalDriver;

// Checks the strength lists at two levels: first the functions that read, format and offer values,
// then the lists inside a shown project window. The window tests open a private copy of one sample
// bike, bring up a force graph with ShowGraph, and type or pick a value. They then compare the
// stored value, the undo level count, the calculated force and the text the list shows. Settle has
// to run between an action and these checks, since the window does part of its work from the event
// loop. The constant is the sample's index in SampleBikeFiles.
constexpr int kStrengthSample = 3;

TEST(StrengthLists, ReadsNumbersHeldToTheFileLimitsAndRefusesWords) {
  struct TCase {
    const char* Text;
    std::optional<double> Value;
  };
  // A comma works as the decimal point, a percent sign divides by 100, and text after the number
  // is ignored, while text before it refuses the whole entry. Numbers are held to 0.01 to 4, so 9
  // gives 4 and -3 gives 0.01. 1e999 is too large for a double and is refused, not cut to 4.
  const TCase cases[] = {
      {"1.25", 1.25},        {"0,5", 0.5},       {" 2 ", 2.0},          {"150%", 1.5},
      {"0.8 g", 0.8},        {"9", 4.0},         {"0", 0.01},           {"-3", 0.01},
      {"abc", std::nullopt}, {"", std::nullopt}, {"g 1", std::nullopt}, {"1e999", std::nullopt},
  };
  for (const TCase& c : cases) {
    const std::optional<double> v = ReadStrength(QString::fromUtf8(c.Text));
    ASSERT_EQ(v.has_value(), c.Value.has_value()) << c.Text;
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.Value) << c.Text;
    }
  }
}

TEST(StrengthLists, OfferedValuesReadBackAndEachListGoesWithItsForceGraph) {
  for (TStrengthKind k : {TStrengthKind::Rider, TStrengthKind::Brake}) {
    const QStringList items = StrengthItems(k);
    ASSERT_FALSE(items.isEmpty());
    // Text to number and back must give the same text; otherwise the list would show a picked item
    // differently from how it was offered.
    for (const QString& i : items) EXPECT_EQ(StrengthText(ReadStrength(i).value()), i);
  }
  EXPECT_TRUE(StrengthItems(TStrengthKind::Rider).contains(StrengthText(1)));     // the file's default
  EXPECT_TRUE(StrengthItems(TStrengthKind::Brake).contains(StrengthText(0.15)));  // likewise
  EXPECT_EQ(StrengthListFor(gsAntiSquat2), TStrengthKind::Rider);
  EXPECT_EQ(StrengthListFor(gsAntiRise1), TStrengthKind::Brake);
  for (TGraphSlot s : {gsForces0, gsAntiSquat0, gsAntiRise0, gsLevRatio0}) EXPECT_FALSE(StrengthListFor(s));
}

class StrengthListsWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    // A failed assertion here skips the test body, so the tests may use w without checking it;
    // TearDown still runs.
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("four-bar.qvk"));
    ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(kStrengthSample), file));
    // QFile::copy carries the permissions over, so a copy of a read-only sample would be read-only
    // too.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    w = projectwindowtests::OpenShownWindow(file);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Bike()->CanCalcAntiSquat(true)) << "the sample has anti-squat forces";
  }
  void TearDown() override {
    // Counts down so that the indexes still to come stay valid as windows go. This runs before dir
    // is destroyed, so the windows are gone when the folder is removed.
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  std::string Text() const { return projectwindowtests::ProjectText(*w->Bike()); }
  QComboBox* List(TStrengthKind Kind) const { return w->StrengthList(Kind); }
  // Shows the graph of a tab kind and variant, as the tab and its selector do.
  void ShowGraph(int Kind, int Variant) {
    // Kind -3 is the anti-squat tab and -5 the anti-rise tab, each with its own variant number;
    // for other kinds Variant has no effect. It is set before the tab changes, so the graph update
    // finds it in place.
    if (Kind == -3) w->GraphVariants.ASDiagNo = Variant;
    if (Kind == -5) w->GraphVariants.ARDiagNo = Variant;
    auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < int(GraphTabs().size()); ++i)
      if (GraphTabs()[size_t(i)].Kind == Kind) tabs->setCurrentIndex(i);
    // Needed when the tab is already the current one: setCurrentIndex then sends no signal, and
    // only the variant has changed.
    w->UpdateGraphs(false);
  }
  // Types Text into the list's line and presses Return there.
  void Type(TStrengthKind Kind, const QString& Text) {
    QComboBox* list = List(Kind);
    list->setFocus();
    // With the old text selected, the first key replaces it instead of adding to it.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), Text);
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    Settle(w);
  }
  double Value(TStrengthKind Kind) const { return StrengthValue(*w->Bike(), Kind); }
  QTemporaryDir dir;
  TProjectWindow* w = nullptr;
};

TEST_F(StrengthListsWindowTest, EachListShowsWithItsForceGraphOnly) {
  const struct {
    int Kind, Variant;
    bool Rider, Brake;
  } cases[] = {{-3, 2, true, false}, {-5, 1, false, true}, {-3, 0, false, false}, {0, 0, false, false}};
  // isVisibleTo asks whether the list would show if w did, so the result does not depend on the
  // window being on screen.
  for (const auto& c : cases) {
    ShowGraph(c.Kind, c.Variant);
    EXPECT_EQ(List(TStrengthKind::Rider)->isVisibleTo(w), c.Rider) << c.Kind << "/" << c.Variant;
    EXPECT_EQ(List(TStrengthKind::Brake)->isVisibleTo(w), c.Brake) << c.Kind << "/" << c.Variant;
  }
}

// The anti-squat and anti-rise tabs step to their force graphs with the graph selector's arrows.
TEST_F(StrengthListsWindowTest, TheSelectorOfTheAntiSquatAndAntiRiseTabsReachesTheLists) {
  auto* tabs = w->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  auto* up = w->findChild<QToolButton*>(QStringLiteral("sbGraphSelectUp"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_NE(up, nullptr);
  for (const auto& [kind, steps, list] :
       {std::tuple{-3, 2, TStrengthKind::Rider}, {-5, 1, TStrengthKind::Brake}}) {
    SCOPED_TRACE(kind);
    for (int i = 0; i < int(GraphTabs().size()); ++i)
      if (GraphTabs()[size_t(i)].Kind == kind) tabs->setCurrentIndex(i);
    w->UpdateGraphs(false);
    ASSERT_TRUE(projectwindowtests::WaitUntil([&] { return up->isVisibleTo(w); }));
    EXPECT_FALSE(List(list)->isVisibleTo(w));
    // For the anti-squat tab this is three clicks that must end at position 2, for the anti-rise
    // tab two clicks that end at 1.
    for (int i = 0; i < steps + 1; ++i) up->click();  // the last step stays on the last graph
    Settle(w);
    EXPECT_EQ(w->GraphSelectPosition(), steps);
    EXPECT_TRUE(List(list)->isVisibleTo(w));
    QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
    w->grab().save(QStringLiteral(QUIVERT_PICTURE_DIR "/strength_list_%1.png").arg(-kind));
    EXPECT_TRUE(w->SaveWndSettings().contains(QStringLiteral("/%1").arg(steps)))
        << w->SaveWndSettings().toStdString();
  }
}

TEST_F(StrengthListsWindowTest, TypedRiderStrengthScalesTheAxleForceAndUndoRedoFollow) {
  ShowGraph(-3, 2);
  w->DoUpdateControls();
  const double before = Value(TStrengthKind::Rider);
  EXPECT_EQ(List(TStrengthKind::Rider)->currentText(), StrengthText(before));
  const std::string text = Text();
  const int levels = w->UndoLevelCount();
  const auto force = [this] {
    const TRealCollection* f = w->Bike()->Res[AS_AXF].get();
    // A missing or short result gives 0, which the assertion on forceBefore then reports, so
    // nothing is read past the end.
    return f && f->Count() > 10 ? f->At(10) : 0.0;
  };
  const double forceBefore = force();
  ASSERT_GT(std::abs(forceBefore), 1.0) << "the sample has an anti-squat force to scale";
  // Doubles the strength unless that would pass the limit of 4, where the stored value would be
  // cut: 1 becomes 2, but 3 becomes 1.5.
  const double wanted = before * 2 <= 4 ? before * 2 : before / 2;

  Type(TStrengthKind::Rider, StrengthText(wanted));
  EXPECT_DOUBLE_EQ(Value(TStrengthKind::Rider), wanted);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  // The force is proportional to the strength, so it must change by the factor wanted / before.
  EXPECT_NEAR(force(), forceBefore * wanted / before, 1e-6 * std::abs(forceBefore));
  EXPECT_TRUE(w->Modified());

  w->DoUpdateControls();
  w->Undo();
  Settle(w);
  w->DoUpdateControls();
  EXPECT_DOUBLE_EQ(Value(TStrengthKind::Rider), before);
  // Comparing the whole project text shows that undo brings back everything saved, not just the
  // strength.
  EXPECT_EQ(Text(), text) << projectwindowtests::FirstDifference(Text(), text);
  EXPECT_EQ(List(TStrengthKind::Rider)->currentText(), StrengthText(before));
  EXPECT_NEAR(force(), forceBefore, 1e-9 * std::abs(forceBefore));

  w->Redo();
  Settle(w);
  w->DoUpdateControls();
  EXPECT_DOUBLE_EQ(Value(TStrengthKind::Rider), wanted);
  EXPECT_EQ(List(TStrengthKind::Rider)->currentText(), StrengthText(wanted));
}

TEST_F(StrengthListsWindowTest, PickedBrakingItemChangesTheAntiRiseForceInOneStep) {
  ShowGraph(-5, 1);
  const double before = Value(TStrengthKind::Brake);
  const auto force = [this] {
    const TRealCollection* f = w->Bike()->Res[AR_AXF].get();
    return f && f->Count() > 10 ? f->At(10) : 0.0;
  };
  const double forceBefore = force();
  ASSERT_GT(std::abs(forceBefore), 1e-3) << "the sample has an anti-rise force to scale";
  QComboBox* list = List(TStrengthKind::Brake);
  const int item = list->findText(StrengthText(1.0));
  ASSERT_GE(item, 0);
  // If the sample already had this strength, the pick would change nothing and the undo count
  // below could not rise.
  ASSERT_NE(StrengthText(before), StrengthText(1.0));
  const int levels = w->UndoLevelCount();
  // A pick in the open list: the current item changes and the list reports it activated.
  list->setCurrentIndex(item);
  // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test sends
  // it itself.
  emit list->activated(item);
  Settle(w);
  EXPECT_DOUBLE_EQ(Value(TStrengthKind::Brake), 1.0);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  EXPECT_NEAR(force(), forceBefore * 1.0 / before, 1e-6 * std::abs(forceBefore));
  // The same pick again is no change and no undo step.
  emit list->activated(item);
  Settle(w);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
}

TEST_F(StrengthListsWindowTest, TextThatIsNoNumberIsRefusedAndChangesNothing) {
  for (TStrengthKind kind : {TStrengthKind::Rider, TStrengthKind::Brake}) {
    ShowGraph(kind == TStrengthKind::Rider ? -3 : -5, kind == TStrengthKind::Rider ? 2 : 1);
    // Taken after ShowGraph, so that work done for switching the graph is not counted against the
    // refused entry.
    const std::string text = Text();
    const int levels = w->UndoLevelCount();
    const int calcs = w->CalcCount();
    QString shown;
    {
      // The driver must exist before Return is pressed, because the message box opens during that
      // key press and has to be closed for Type to go on. It keeps the box's text, which must
      // quote the refused entry.
      TModalDriver driver({[&shown](QWidget* box) {
        shown = LabelTexts(box);
        qobject_cast<QDialog*>(box)->reject();
      }});
      Type(kind, QStringLiteral("strong"));
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("strong"))) << shown.toStdString();
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(w->UndoLevelCount(), levels);
    EXPECT_EQ(w->CalcCount(), calcs);
    EXPECT_EQ(List(kind)->currentText(), StrengthText(Value(kind)));
  }
}

// A value out of the file's limits is taken at the nearest limit, as the file reader takes it.
TEST_F(StrengthListsWindowTest, ValueBeyondTheLimitIsStoredAtTheLimit) {
  // Unlike a word, 12 is accepted: no message box is expected, and the list must show the stored 4
  // in place of what was typed.
  ShowGraph(-5, 1);
  Type(TStrengthKind::Brake, QStringLiteral("12"));
  EXPECT_DOUBLE_EQ(Value(TStrengthKind::Brake), 4.0);
  EXPECT_EQ(List(TStrengthKind::Brake)->currentText(), StrengthText(4.0));
}

}  // namespace
