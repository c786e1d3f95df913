// Two project windows side by side: comparison list, compare curves, ghost bikes, the element
// colour menu, splitter limits, shared travel and the narrower refreshes of the update cycle.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>

#include "appframe/at_scrollbar.h"
#include "appframe/graph_widget.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_drawing.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/graph_item.h"
#include "foundation/globals.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "geometry/display_units.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/compare_list.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/graph_content_kinds.h"
#include "projectwindow/limited_splitter.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/renderer_factory.h"
#include "projectwindow/tests/project_fakes.h"
#include "projectwindow/tests/shown_window.h"
#include "projectwindow/window_links.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;
using testsupport::TModalDriver;

using projectwindowtests::kFourBar;
constexpr int kOther = 0;
// The element code of the shock in the colour menu.
constexpr int kShock = 108;

// Chooses the item of Code in the window's element colour menu.
void ChooseElemColorItem(TProjectWindow* W, int Code) {
  QAction* item =
      W->pmElemColorsPopup()->findChild<QAction*>(QStringLiteral("mnElemColor") + QString::number(Code));
  ASSERT_NE(item, nullptr) << Code;
  item->trigger();
}

// The bike has no colour of its own: every element takes the program's default of the moment.
bool FollowsTheDefaults(const TFrameCalculator& Bike) {
  const TAEColor saved = DefaultElemColors;
  TColor probe = 0x102030;
  for (TColor& c : DefaultElemColors.C1) c = probe++;
  for (TColor& c : DefaultElemColors.C2) c = probe++;
  const TAEColor probes = DefaultElemColors;
  bool res = true;
  for (int t = 0; t <= 113; ++t)
    if ((t <= 6 || t >= 100) && Bike.GetElemColor(t) != TFrameCalculator::GetElemColor(t, probes, false))
      res = false;
  DefaultElemColors = saved;
  return res;
}

// Pixels of Picture that are not white.
int Inked(const QImage& Picture) {
  int n = 0;
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x)
      if ((Picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
  return n;
}

class ProjectWindowCompareTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    SetValuePanelCornerFunc([] { return int(cLeftTop); });
    fSaved = GlobalSettings();
  }
  void TearDown() override {
    SetSyncTravelHook(nullptr);
    SetValuePanelCornerStoreHook(nullptr);
    SetValuePanelCornerFunc(nullptr);
    SetActiveProjectWindowFunc(nullptr);
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    GlobalSettings().SyncRearTravel = fSaved.SyncRearTravel;
    GlobalSettings().SyncFrontTravel = fSaved.SyncFrontTravel;
    DefaultElemColors = StdElemColors;
    SetRendererSaveSettingsFunc(nullptr);
  }

  static TProjectWindow* Open(int sample) {
    TProjectWindow* w =
        projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(sample));
    if (w) Settle(w);
    return w;
  }
  // Two bikes open, each listing the other.
  void OpenTwo() {
    a = Open(kFourBar);
    b = Open(kOther);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->windowTitle(), b->windowTitle());
    a->UpdateOtherFramesList();
    b->UpdateOtherFramesList();
  }
  // Ticks the other bike in a's list as a click beside the ghost glyph would.
  void TickOther() {
    QToolButton* compare = a->findChild<QToolButton*>(QStringLiteral("sbShowOtherCurves"));
    ASSERT_NE(compare, nullptr);
    compare->click();
    ASSERT_TRUE(compare->isChecked());
    ASSERT_EQ(a->CompareList()->count(), 1);
    EXPECT_EQ(a->CompareList()->ClickItem(0, 200), TCompareList::ckTicked);
    a->clFramesClick();
    Settle(a);
  }

  TGlobals fSaved;
  TProjectWindow* a = nullptr;
  TProjectWindow* b = nullptr;
};

TEST(CompareListTest, OneProjectIsComparedAtATimeAndEntriesKeepTheirTicks) {
  TCompareList list(nullptr);
  list.Sync({"A", "B", "C"});
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.ClickItem(0, 200), TCompareList::ckTicked);
  EXPECT_EQ(list.ClickItem(1, 200), TCompareList::ckTicked);
  EXPECT_EQ(list.Ticked(), QStringList{"B"});
  list.Sync({"D", "C", "B"});  // A closed, D opened
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(0)->text(), "B");
  EXPECT_EQ(list.Ticked(), QStringList{"B"});
  EXPECT_EQ(list.item(2)->text(), "D");
  // The ghost glyph only answers while ghosts are shown, and keeps the tick.
  EXPECT_EQ(list.ClickItem(0, 3), TCompareList::ckUnticked);
  list.ClickItem(0, 200);
  list.ShowGhosts = true;
  EXPECT_EQ(list.ClickItem(0, 3), TCompareList::ckGhostToggled);
  EXPECT_FALSE(list.GhostOn(0));
  EXPECT_TRUE(list.IsTicked(0));
  EXPECT_EQ(list.ClickItem(0, 3), TCompareList::ckGhostToggled);
  EXPECT_TRUE(list.GhostOn(0));
  EXPECT_EQ(list.GhostColor(0), GhostColorEntry(0));
  // A mouse click on the check box ticks once.
  list.resize(300, 200);
  list.ShowGhosts = false;
  const QRect r = list.visualItemRect(list.item(2));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
  EXPECT_EQ(list.Ticked(), QStringList{"D"});
  // A tick from the keyboard follows the same rule and is reported like a click.
  int reported = 0;
  list.OnClick = [&reported](TCompareList::TClick c) { reported += c == TCompareList::ckTicked; };
  list.item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(list.Ticked(), QStringList{"C"});
  EXPECT_EQ(reported, 1);
}

TEST_F(ProjectWindowCompareTest, TheTickedBikesCurvesJoinEveryGraphAndLeaveWithTheCompareButton) {
  OpenTwo();
  TGraphDraw* plot = a->CurrentGraph();
  ASSERT_NE(plot, nullptr);
  const int own = plot->ValuesCount();
  TickOther();
  a->UpdateGraphs(false);
  plot = a->CurrentGraph();
  ASSERT_NE(plot, nullptr);
  EXPECT_GT(plot->ValuesCount(), own);
  bool guest = false;
  for (int i = 0; i < plot->ValuesCount(); ++i) guest = guest || plot->Item(i).Owner != plot;
  EXPECT_TRUE(guest);
  // Another tab shows the other bike's curve of that graph too.
  QTabBar* tabs = a->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  tabs->setCurrentIndex(1);
  a->UpdateGraphs(false);
  ASSERT_NE(a->CurrentGraph(), nullptr);
  EXPECT_GE(a->CurrentGraph()->ValuesCount(), 2);
  // Releasing the compare button unticks and takes the guests away.
  a->findChild<QToolButton*>(QStringLiteral("sbShowOtherCurves"))->click();
  EXPECT_TRUE(a->CompareList()->Ticked().isEmpty());
  a->UpdateGraphs(false);
  for (int i = 0; i < a->CurrentGraph()->ValuesCount(); ++i)
    EXPECT_EQ(a->CurrentGraph()->Item(i).Owner, a->CurrentGraph());
}

int TabOfKind(int Kind) {
  const std::vector<TGraphTab>& tabs = GraphTabs();
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].Kind == Kind) return int(i);
  return -1;
}

// A compared curve is only like this bike's when both are measured the same way: the compared
// window takes the anti-squat switch for the forces and the horizontal mode for kickback,
// anti-squat and anti-rise; other graphs leave it as it is.
TEST_F(ProjectWindowCompareTest, TheComparedWindowTakesTheModeTheGraphIsMeasuredIn) {
  OpenTwo();
  TickOther();
  QTabBar* tabs = a->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_NE(tabs, nullptr);
  const struct {
    int Kind;
    TDisplayOption Option;
    bool HandedOver;
  } cases[] = {{0, cbAntiSquat, true},   {5, cbHorizontal, true},  {-3, cbHorizontal, true},
               {-5, cbHorizontal, true}, {1, cbHorizontal, false}, {0, cbHorizontal, false},
               {-3, cbAntiSquat, false}};
  for (const auto& c : cases) {
    for (const bool on : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " option " << int(c.Option) << " on " << on);
      ASSERT_GE(TabOfKind(c.Kind), 0);
      tabs->setCurrentIndex(TabOfKind(c.Kind));
      // Alike in everything else.
      for (TProjectWindow* x : {a, b})
        for (TDisplayOption o : {cbAntiSquat, cbHorizontal}) x->SetOption(o, false);
      a->SetOption(c.Option, on);
      b->SetOption(c.Option, !on);
      const int calcs = b->CalcCount();
      a->UpdateGraphs(false);
      EXPECT_EQ(b->GetOption(c.Option), c.HandedOver ? on : !on);
      // The horizontal mode changes what the other bike's curves are measured along.
      EXPECT_EQ(b->CalcCount() > calcs, c.HandedOver && c.Option == cbHorizontal);
      Settle(b);
      Settle(a);
    }
  }
}

// While the active window shows the graph selector, the compared window shows the same tab and
// the same entry of its own selector.
TEST_F(ProjectWindowCompareTest, TheActiveWindowsGraphSelectorLeadsTheComparedOne) {
  OpenTwo();
  TickOther();
  QTabBar* tabsA = a->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  QTabBar* tabsB = b->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  ASSERT_NE(tabsB, nullptr);
  tabsA->setCurrentIndex(TabOfKind(1));
  tabsB->setCurrentIndex(TabOfKind(2));
  Settle(a);
  Settle(b);
  TGraphDraw* plot = a->CurrentGraph();
  ASSERT_NE(plot, nullptr);
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active);
    SetActiveProjectWindowFunc([this, active] { return active ? a : b; });
    a->ShowGraphSelect(1, {QStringLiteral("one"), QStringLiteral("two")});
    a->AddCompareCurves(*plot, 1, {QStringLiteral("LEVRATIO")});
    EXPECT_EQ(tabsB->currentIndex(), active ? TabOfKind(1) : TabOfKind(2));
    EXPECT_EQ(b->GraphSelectPosition(), active ? 1 : 0);
  }
  SetActiveProjectWindowFunc(nullptr);
  Settle(a);
  Settle(b);
  // The led window keeps the step when it draws its own graphs next.
  b->UpdateGraphs(false);
  Settle(b);
  EXPECT_EQ(b->GraphVariants.LevRDiagNo, 1);
  EXPECT_EQ(b->GraphSelectPosition(), 1);
}

// The compared bike's curves come with their gradient curves when gradients are shown, alone
// otherwise.
TEST_F(ProjectWindowCompareTest, GuestCurvesBringTheirGradientsOnlyWhenGradientsAreShown) {
  const bool saved = GlobalSettings().GraphShowGradients;
  GlobalSettings().GraphShowGradients = true;
  OpenTwo();
  TickOther();
  b->UpdateGraphs(false);  // the other bike's plots hold their gradient curves
  QTabBar* tabsA = a->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  tabsA->setCurrentIndex(TabOfKind(-1));
  Settle(a);
  TGraphDraw* plot = a->CurrentGraph();
  ASSERT_NE(plot, nullptr);
  for (const bool gradients : {true, false}) {
    SCOPED_TRACE(gradients);
    GlobalSettings().GraphShowGradients = gradients;
    plot->RemoveGuests();
    a->AddCompareCurves(*plot, -1, {QStringLiteral("GEO"), QStringLiteral("GEO_GRAD")});
    int guests = 0, gradientGuests = 0;
    for (int i = 0; i < plot->ValuesCount(); ++i) {
      const TGraphItem& item = plot->Item(i);
      if (item.Owner == plot) continue;
      ++guests;
      if (item.Group == ggTwo) ++gradientGuests;
    }
    EXPECT_GT(guests, 0);
    EXPECT_EQ(gradientGuests > 0, gradients);
  }
  GlobalSettings().GraphShowGradients = saved;
}

TEST_F(ProjectWindowCompareTest, ARecalculatedComparedBikeTakesItsOldCurvesAwayAndBringsTheNewOnes) {
  OpenTwo();
  TickOther();
  a->UpdateGraphs(false);
  TGraphDraw* plot = a->CurrentGraph();
  const int compared = plot->ValuesCount();
  // The other bike changes: its old tables go, and nothing of them may stay in this window's plot.
  b->UpdateWithUndo(
      0, [this] { b->Bike()->MaxRTravel -= 10; }, false);
  EXPECT_LT(plot->ValuesCount(), compared);
  for (int i = 0; i < plot->ValuesCount(); ++i) EXPECT_EQ(plot->Item(i).Owner, plot);
  // Once the other window has its graphs again, this one shows them again.
  Settle(b);
  Settle(a);
  ASSERT_NE(a->CurrentGraph(), nullptr);
  EXPECT_EQ(a->CurrentGraph()->ValuesCount(), compared);
}

TEST_F(ProjectWindowCompareTest, AClosedComparedBikeLeavesTheGraphsAndTheList) {
  OpenTwo();
  TickOther();
  a->UpdateGraphs(false);
  const int compared = a->CurrentGraph()->ValuesCount();
  delete b;
  b = nullptr;
  EXPECT_LT(a->CurrentGraph()->ValuesCount(), compared);  // the guests went with their plot
  a->UpdateGraphs(false);
  a->UpdateOtherFramesList();
  EXPECT_EQ(a->CompareList()->count(), 0);
  for (int i = 0; i < a->CurrentGraph()->ValuesCount(); ++i)
    EXPECT_EQ(a->CurrentGraph()->Item(i).Owner, a->CurrentGraph());
}

TEST_F(ProjectWindowCompareTest, GhostsOfTheTickedBikeAreDrawnBehindUntilSwitchedOff) {
  OpenTwo();
  TickOther();
  a->DrawQuivertNow(false);
  const int plain = Inked(a->BikePicture());
  EXPECT_TRUE(a->GhostBikes().empty());  // ghosts are off until their button
  QToolButton* ghosts = a->findChild<QToolButton*>(QStringLiteral("sbGhostBikes"));
  ASSERT_NE(ghosts, nullptr);
  ghosts->click();
  ASSERT_EQ(a->GhostBikes().size(), 1u);
  EXPECT_EQ(a->GhostBikes().front().Bike, b->Bike());
  a->DrawQuivertNow(false);
  const int withGhost = Inked(a->BikePicture());
  EXPECT_GT(withGhost, plain + 500);
  a->BikePicture().save(QCoreApplication::applicationDirPath() + QStringLiteral("/compare_ghost.png"));
  // Black and white: still a picture, in greys.
  a->findChild<QToolButton*>(QStringLiteral("sbBWGhost"))->click();
  a->DrawQuivertNow(false);
  EXPECT_GT(Inked(a->BikePicture()), 500);
  a->findChild<QToolButton*>(QStringLiteral("sbBWGhost"))->click();
  // A click on the entry's ghost glyph switches that ghost off, the tick stays.
  EXPECT_EQ(a->CompareList()->ClickItem(0, 3), TCompareList::ckGhostToggled);
  EXPECT_TRUE(a->GhostBikes().empty());
  EXPECT_EQ(a->CompareList()->Ticked().size(), 1);
  a->DrawQuivertNow(false);
  EXPECT_LT(Inked(a->BikePicture()), withGhost);
}

TEST_F(ProjectWindowCompareTest, CompareWithNoOtherBikeSaysSoOnce) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  QString shown;
  bool canHide = false;
  {
    TModalDriver driver({[&shown, &canHide](QWidget* box) {
      shown = testsupport::LabelTexts(box);
      auto* hide = box->findChild<QCheckBox*>(QStringLiteral("VerifyCheckBox"));
      canHide = hide && hide->isVisible();
      const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
      if (!buttons.isEmpty())
        QMetaObject::invokeMethod(buttons.first(), &QAbstractButton::click, Qt::QueuedConnection);
    }});
    a->findChild<QToolButton*>(QStringLiteral("sbShowOtherCurves"))->click();
    WaitUntil([&driver] { return driver.Done(); });
  }
  EXPECT_TRUE(shown.contains(QStringLiteral("Open another bike"))) << shown.toStdString();
  EXPECT_TRUE(canHide);  // the user may stop it for good
  EXPECT_TRUE(a->CompareList()->isVisible());
}

TEST_F(ProjectWindowCompareTest, TheColourMenuStoresNearWhiteDarkerAndColoursBothShockParts) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  QMenu* menu = a->pmElemColorsPopup();
  QList<QAction*> items;
  for (QAction* i : menu->actions())
    if (!i->isSeparator()) items << i;
  ASSERT_EQ(items.size(), a->Bike()->ElemCount() + 7 + 4);
  EXPECT_EQ(items.first()->icon().availableSizes().value(0), QSize(16, 16) * a->CurrentMonitorDPI() / 96);
  const int undo0 = a->UndoLevelCount();
  // Cancelled: nothing changes.
  a->ChooseElemColor = [](const QColor&) { return QColor(); };
  a->pmElemColorsClick(0);
  EXPECT_EQ(a->UndoLevelCount(), undo0);
  a->ChooseElemColor = [](const QColor&) { return QColor(Qt::white); };
  a->pmElemColorsClick(0);
  EXPECT_EQ(a->Bike()->GetElemColor(0), 0xE5E5E5);
  EXPECT_EQ(a->UndoLevelCount(), undo0 + 1);
  a->ChooseElemColor = [](const QColor&) { return QColor(0, 0, 255); };
  a->pmElemColorsClick(108);
  for (int part : {108, 109, 110}) EXPECT_EQ(a->Bike()->GetElemColor(part), 0xFF0000) << part;
  // Grey scale, and the defaults saved, applied and reset.
  a->pmElemColorsClick(TProjectWindow::kColorGrayscale);
  EXPECT_TRUE(a->Bike()->GetElemColorGrayScale());
  EXPECT_TRUE(a->pmElemColorsPopup()->findChild<QAction*>(QStringLiteral("mnElemColor-10"))->isChecked());
  a->pmElemColorsClick(TProjectWindow::kColorGrayscale);
  a->pmElemColorsClick(TProjectWindow::kColorSaveDefault);
  EXPECT_EQ(DefaultElemColors.C2[8], 0xFF0000);
  a->pmElemColorsClick(TProjectWindow::kColorReset);
  EXPECT_EQ(DefaultElemColors, StdElemColors);
  EXPECT_EQ(a->Bike()->GetElemColor(0), TFrameCalculator::GetDefaultElemColor(0));
  a->Undo();
  EXPECT_EQ(a->Bike()->GetElemColor(0), 0xE5E5E5);
}

// The program's default colours: "Save Default" takes the bike's and writes the program settings,
// "Apply Default" gives them to the bike as one undo step, "Reset" goes back to the built-in ones
// and writes the settings too. Colouring one element writes nothing.
TEST_F(ProjectWindowCompareTest, DefaultColoursAreSavedWithTheSettingsAndAppliedAsOneStep) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  int writes = 0;
  SetRendererSaveSettingsFunc([&writes] { ++writes; });
  const auto choose = [this](int Code) { ChooseElemColorItem(a, Code); };
  a->ChooseElemColor = [](const QColor&) { return QColor(0, 0, 255); };
  choose(0);
  ASSERT_EQ(a->Bike()->GetElemColor(0), 0xFF0000);
  EXPECT_EQ(writes, 0);
  choose(TProjectWindow::kColorSaveDefault);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(DefaultElemColors.C1[0], 0xFF0000);

  a->ChooseElemColor = [](const QColor&) { return QColor(0, 128, 0); };
  choose(0);
  ASSERT_EQ(a->Bike()->GetElemColor(0), 0x008000);
  const int levels = a->UndoLevelCount();
  choose(TProjectWindow::kColorApplyDefault);
  EXPECT_EQ(a->Bike()->GetElemColor(0), 0xFF0000);
  EXPECT_TRUE(FollowsTheDefaults(*a->Bike()));
  EXPECT_EQ(a->UndoLevelCount(), levels + 1);
  EXPECT_EQ(writes, 1);
  a->Undo();
  EXPECT_EQ(a->Bike()->GetElemColor(0), 0x008000);

  choose(TProjectWindow::kColorReset);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(DefaultElemColors, StdElemColors);
  EXPECT_EQ(a->Bike()->GetElemColor(0), TFrameCalculator::GetDefaultElemColor(0));
  a->ChooseElemColor = [](const QColor&) { return QColor(0, 0, 255); };
  choose(0);
  choose(TProjectWindow::kColorApplyDefault);
  EXPECT_EQ(a->Bike()->GetElemColor(0), TFrameCalculator::GetDefaultElemColor(0));
}

// "Apply Default" takes the bike's own colours away rather than copying the defaults into it: an air
// shock is drawn in the air spring's colour, a later "Save Default" reaches the bike, and its file
// keeps no colour.
TEST_F(ProjectWindowCompareTest, AppliedDefaultsAreFollowedNotCopied) {
  OpenTwo();
  TFrameCalculator& air = *a->Bike();
  // The user makes the shock an air shock in the grid.
  TFieldValue airSpring;
  airSpring.Value = stDualAir;
  FindEditField(fldShockType)->Set(air, airSpring);
  ASSERT_EQ(air.Shock.ShockType, stDualAir);
  const TColor airColor = air.GetElemColor(kShock);
  ASSERT_NE(airColor, TFrameCalculator::GetDefaultElemColor(kShock));
  const auto choose = ChooseElemColorItem;
  // Colours of its own for the frame and the shock, then the defaults.
  a->ChooseElemColor = [](const QColor&) { return QColor(0, 0, 255); };
  choose(a, 0);
  choose(a, kShock);
  ASSERT_EQ(air.GetElemColor(kShock), 0xFF0000);
  choose(a, TProjectWindow::kColorApplyDefault);
  EXPECT_EQ(air.GetElemColor(kShock), airColor);
  EXPECT_EQ(air.GetElemColor(0), TFrameCalculator::GetDefaultElemColor(0));
  EXPECT_TRUE(FollowsTheDefaults(air));

  // Another bike's colours saved as the defaults reach this one.
  b->ChooseElemColor = [](const QColor&) { return QColor(0, 128, 0); };
  choose(b, 0);
  choose(b, TProjectWindow::kColorSaveDefault);
  EXPECT_EQ(air.GetElemColor(0), 0x008000);
  EXPECT_EQ(air.GetElemColor(kShock), airColor);

  // Its file keeps no colour of its own.
  const QString text = QString::fromStdString(projectwindowtests::ProjectText(air));
  const QRegularExpression colours(QStringLiteral("^.*;colors\\s*$"), QRegularExpression::MultilineOption);
  const QString line = colours.match(text).captured(0);
  ASSERT_FALSE(line.isEmpty()) << text.toStdString();
  EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("=(?!-1\\))")))) << line.toStdString();
}

TEST_F(ProjectWindowCompareTest, TheGraphSelectorPicksTheVariantOfTheSelectedGraph) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  a->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"))->setCurrentIndex(1);
  // The tab's graphs are drawn when the window is idle, and that drawing puts away a selector the
  // leverage ratio has not got: done before the test shows one.
  ASSERT_TRUE(Settle(a));
  a->ShowGraphSelect(0, {"Travel", "Axle path", "Both"});
  QLabel* label = a->findChild<QLabel*>(QStringLiteral("lbGraphSelect"));
  QToolButton* up = a->findChild<QToolButton*>(QStringLiteral("sbGraphSelectUp"));
  ASSERT_TRUE(WaitUntil([&] { return label->isVisible() && label->text() == "Travel"; }));
  // Against the right edge of the plot's area as painted, low on the graph, the label left of the
  // arrows.
  TGraphWidget* view = a->GraphControl();
  ASSERT_TRUE(WaitUntil([&] { return !view->PlotArea().isEmpty(); }));
  EXPECT_LT(view->PlotArea().right(), view->width() - 1);
  EXPECT_TRUE(WaitUntil([&] { return up->geometry().right() == view->PlotArea().right(); }))
      << up->geometry().right() << " " << view->PlotArea().right();
  EXPECT_EQ(up->geometry().top(), view->height() - 2 * up->height() - 4);
  EXPECT_LT(label->geometry().right(), up->geometry().left());
  a->findChild<QToolButton*>(QStringLiteral("sbGraphSelectDown"))->click();
  EXPECT_EQ(a->GraphSelectPosition(), 0);
  a->ShowGraphSelect(1, {"Travel", "Axle path", "Both"});
  up->click();
  EXPECT_EQ(a->GraphSelectPosition(), 2);
  EXPECT_EQ(a->GraphVariants.LevRDiagNo, 2);
  EXPECT_EQ(a->SelectedGraph().Slot, gsLevRatio2);
  a->ShowGraphSelect(2, {"Travel", "Axle path", "Both"});
  a->sbGraphSelectUpClick(1);
  EXPECT_EQ(a->GraphSelectPosition(), 2);
}

TEST_F(ProjectWindowCompareTest, TheLayoutLineNamesTheComparedProjectsAndTheGraphVariant) {
  OpenTwo();
  TickOther();
  a->findChild<QToolButton*>(QStringLiteral("sbGhostBikes"))->click();
  const QString other = b->Bike()->FileName;
  ASSERT_FALSE(other.isEmpty());
  const auto compared = [this] {
    const QString line = a->SaveWndSettings();
    return line.section(QStringLiteral(" C:["), 1).section(QStringLiteral("] G:"), 0, 0);
  };
  EXPECT_EQ(compared(), QLatin1Char('"') + other + QStringLiteral("\"\"<GHOST>\""));
  // The entry's ghost switched off.
  EXPECT_EQ(a->CompareList()->ClickItem(0, 3), TCompareList::ckGhostToggled);
  EXPECT_EQ(compared(), QLatin1Char('"') + other + QStringLiteral(" /X\"\"<GHOST>\""));

  a->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"))->setCurrentIndex(1);
  // The tab's graphs are drawn when the window is idle, and that drawing puts away a selector the
  // leverage ratio has not got: done before the test shows one.
  ASSERT_TRUE(Settle(a));
  a->ShowGraphSelect(1, {"Travel", "Axle path", "Both"});
  ASSERT_TRUE(WaitUntil([this] { return a->GraphSelectVisible(); }));
  EXPECT_TRUE(a->SaveWndSettings().contains(QStringLiteral(" G:LEVRAT/1 ")))
      << a->SaveWndSettings().toStdString();
}

TEST_F(ProjectWindowCompareTest, SplittersRefuseTooNarrowPanes) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  TLimitedSplitter* s = a->MainSplitter();
  const QList<int> before = s->sizes();
  s->DragHandle(1, a->width() / 10);
  EXPECT_EQ(s->sizes(), before);
  s->DragHandle(1, a->width() / 2);
  EXPECT_NEAR(s->sizes().value(0), a->width() / 2, s->handleWidth() + 2);
  EXPECT_TRUE(a->SplitterCanResize(1, a->width() / 2));
  EXPECT_FALSE(a->SplitterCanResize(2, a->width() * 9 / 10));
}

TEST_F(ProjectWindowCompareTest, SharedRearTravelMovesTheOtherWindowToTheSameFraction) {
  OpenTwo();
  // What the main window does for every window.
  SetSyncTravelHook([] {
    for (int i = 0; i < ProjectWindowCount(); ++i) {
      TProjectWindow* w = GetProjectWindow(i);
      w->SetRearPos(int(std::nearbyint(w->Bike()->MaxRTravel * GlobalSettings().SyncRearPct)), false);
      w->SetFrontPos(int(std::nearbyint(w->Bike()->MaxFTravel * GlobalSettings().SyncFrontPct)), false);
    }
  });
  a->findChild<QToolButton*>(QStringLiteral("sbSyncRear"))->click();
  EXPECT_TRUE(GlobalSettings().SyncRearTravel);
  const int half = int(a->Bike()->MaxRTravel) / 2;
  a->RearBar()->SetPosition(a->RearBar()->Max() - 10 * half);
  Settle(a);
  EXPECT_EQ(a->View().RearPos(), half);
  EXPECT_NEAR(GlobalSettings().SyncRearPct, double(half) / a->Bike()->MaxRTravel, 1e-9);
  EXPECT_EQ(b->View().RearPos(), int(std::nearbyint(b->Bike()->MaxRTravel * GlobalSettings().SyncRearPct)));
  EXPECT_GT(b->View().RearPos(), 0);
  // The hint of the bar gives the share of the travel.
  const int pct = int(std::lround(100.0 * half / a->Bike()->MaxRTravel));
  EXPECT_TRUE(a->RearBar()->toolTip().contains(QString::number(pct) + '%'))
      << a->RearBar()->toolTip().toStdString();
  // Without sharing the other window stays.
  a->findChild<QToolButton*>(QStringLiteral("sbSyncRear"))->click();
  const int other = b->View().RearPos();
  a->RearBar()->SetPosition(a->RearBar()->Max());
  Settle(a);
  EXPECT_EQ(a->View().RearPos(), 0);
  EXPECT_EQ(b->View().RearPos(), other);
}

TEST_F(ProjectWindowCompareTest, PanelsOpenAndCloseAndThePanelCornerIsRemembered) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  // The values panel.
  a->DrawQuivertNow(false);
  EXPECT_FALSE(a->CurrValuesRect().isEmpty());
  a->ToggleCurrentValues();
  a->DrawQuivertNow(false);
  EXPECT_TRUE(a->CurrValuesRect().isEmpty());
  a->ToggleCurrentValues();
  a->DrawQuivertNow(false);
  EXPECT_FALSE(a->CurrValuesRect().isEmpty());
  // The edit panel closes and opens at its width again.
  const int edit = a->MainSplitter()->sizes().value(2);
  ASSERT_GT(edit, 0);
  a->findChild<QToolButton*>(QStringLiteral("bEdit"))->click();
  EXPECT_EQ(a->MainSplitter()->sizes().value(2), 0);
  EXPECT_FALSE(a->Command(pcEdit)->isChecked());
  a->ToggleEdit();
  EXPECT_NEAR(a->MainSplitter()->sizes().value(2), edit, 2);
  EXPECT_TRUE(a->Command(pcEdit)->isChecked());
  // Multi-line tabs keep whole captions; on one line they are shortened. Never wider than the column.
  QTabBar* tabs = a->findChild<QTabBar*>(QStringLiteral("TabControlGraphs"));
  GlobalSettings().MultiLineTabs = false;
  a->DoUpdateControls();
  EXPECT_EQ(tabs->elideMode(), Qt::ElideRight);
  GlobalSettings().MultiLineTabs = true;
  a->DoUpdateControls();
  EXPECT_EQ(tabs->elideMode(), Qt::ElideNone);
  EXPECT_TRUE(tabs->usesScrollButtons());
  // The corner the panel is dragged to is handed on for the next window.
  int stored = -1;
  SetValuePanelCornerStoreHook([&stored](int c) { stored = c; });
  TBikeViewHost* view = a->findChild<TBikeViewHost*>();
  const QRect panel = a->CurrValuesRect();
  const QPoint to(view->width() - 20, view->height() - 20);
  QTest::mousePress(view, Qt::LeftButton, {}, panel.center());
  for (QPoint p : {panel.center() + QPoint(10, 10), to}) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), view->mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
  }
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  Settle(a);
  EXPECT_EQ(stored, int(cRightBottom));
}

TEST_F(ProjectWindowCompareTest, TheEditPanelOpensAgainAtTheWidthItWasLeftWith) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  TLimitedSplitter* s = a->MainSplitter();
  QToolButton* edit = a->findChild<QToolButton*>(QStringLiteral("bEdit"));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(a->EditVisible());
  // A width of the user's own, well away from the third of the window an unknown width opens at.
  s->DragHandle(2, s->width() - a->width() / 4);
  const int chosen = s->sizes().value(2);
  ASSERT_GT(std::abs(chosen - a->width() / 3), 30);
  struct TCase {
    const char* Name;
    std::function<void()> WhileClosed;
  };
  for (const TCase& c : {TCase{"nothing moved", [] {}}, TCase{"the graph splitter moved", [&] {
                                                                s->DragHandle(1, s->sizes().value(0) + 30);
                                                              }}}) {
    SCOPED_TRACE(c.Name);
    edit->click();
    ASSERT_FALSE(a->EditVisible());
    c.WhileClosed();
    edit->click();
    ASSERT_TRUE(a->EditVisible());
    EXPECT_NEAR(s->sizes().value(2), chosen, 2);
  }
}

TEST_F(ProjectWindowCompareTest, TickedPointsDrawTheirPaths) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  QListWidget* paths = a->PathsList();
  ASSERT_GT(paths->count(), 3);
  // Start from no paths at all (a new window shows the rear wheel's).
  for (int i = 0; i < paths->count(); ++i)
    if (paths->item(i)->checkState() == Qt::Checked) a->clPathsClick(i);
  EXPECT_FALSE(a->View().Settings().PathsVisible);
  a->DrawQuivertNow(false);
  const int before = Inked(a->BikePicture());
  a->clPathsClick(0);
  EXPECT_TRUE(a->View().Settings().PathsVisible);
  ASSERT_EQ(a->View().Settings().Paths.size(), 1u);
  a->DoUpdateControls();  // the list is kept with its tick
  EXPECT_EQ(paths->item(0)->checkState(), Qt::Checked);
  a->DrawQuivertNow(false);
  EXPECT_GT(Inked(a->BikePicture()), before);
  a->clPathsClick(0);
  EXPECT_FALSE(a->View().Settings().PathsVisible);
}

TEST_F(ProjectWindowCompareTest, TheNarrowRefreshesKeepTheGraphsAndTheStoredValueHasOneUndoStep) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  const int calcs = a->CalcCount();
  a->UpdateForces();
  a->UpdateChainResults();
  a->PolyEdited = true;
  a->UpdatePolys();
  EXPECT_FALSE(a->PolyEdited);
  EXPECT_EQ(a->CalcCount(), calcs);  // none of them runs the whole calculation
  EXPECT_TRUE(a->Bike()->AbsVertical);
  Settle(a);
  a->UpdateGraphs(false);
  ASSERT_NE(a->CurrentGraph(), nullptr);
  EXPECT_GT(a->CurrentGraph()->ValuesCount(), 0);
  // A value stored into the field being edited.
  TEditGrid* grid = a->EditGrid();
  grid->Grid()->EditIDNow(fldRearTravel);
  ASSERT_EQ(grid->Grid()->CurrentID(), int(fldRearTravel));
  const int undo0 = a->UndoLevelCount();
  const int travel0 = a->Bike()->MaxRTravel;
  a->StoreCurrentWithUndo(QStringLiteral("123"), 123);
  EXPECT_EQ(a->UndoLevelCount(), undo0 + 1);
  EXPECT_NE(a->Bike()->MaxRTravel, travel0);
  a->Undo();
  EXPECT_EQ(a->Bike()->MaxRTravel, travel0);
}

// What the forces of one layer add up to on one link.
struct TLinkSums {
  double X = 0, Y = 0;
  int Forces = 0;
  bool Finite = true;
};

TLinkSums SumsOn(TPointsCollection& P, int Element, TForceMode Mode) {
  TLinkSums s;
  for (int i = 0; i < P.Limit(); ++i) {
    if (!P.HasPoint(i)) continue;
    for (const TQvPointForce& f : P.Get2(i)->ForceData[Mode]) {
      if (!f.NotNIL || f.Element != Element) continue;
      s.Finite = s.Finite && std::isfinite(f.FX) && std::isfinite(f.FY);
      s.X += f.FX;
      s.Y += f.FY;
      ++s.Forces;
    }
  }
  return s;
}

// The force display solves the bike in the position shown: the wheel force along the direction of
// the force mode (the set angle, or the axle path's tangent there), pushing into the travel against
// the spring, every link in balance, and the wheel force's value on the current force curve.
TEST_F(ProjectWindowCompareTest, TheForceDisplaySolvesTheShownPositionInBothModes) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  TFrameCalculator* bike = a->Bike();
  a->View().Settings().SetOption(cbHorizontal, false);
  const struct {
    const char* What;
    int Mode;
    int Rear;
  } cases[] = {{"set angle", 0, 20}, {"axle path", 1, 20}, {"axle path deeper", 1, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    a->View().SetForceMode(c.Mode);
    a->SetRearPos(c.Rear, false);
    TPointsStackGuard shown = bike->UseResultScoped(c.Rear, 0, false);
    TPointsCollection& set = *bike->Points();
    for (int i = 0; i < set.Limit(); ++i)
      if (set.HasPoint(i)) set.Get2(i)->ClearForces(fmCurrent);
    TRealCollection* curve = bike->ResForce.F[fmCurrent].get();
    ASSERT_NE(curve, nullptr);
    curve->FreeAll();

    a->CalculateCurrentForces();

    const TQvPointForce& wheel = set.Get2(piRW)->ForceData[fmCurrent][0];
    ASSERT_TRUE(wheel.NotNIL);
    QPointF dir;
    if (c.Mode == 0) {
      dir = QPointF(std::cos(bike->ForceDeg * M_PI / 180), std::sin(bike->ForceDeg * M_PI / 180));
    } else {
      const TQvPoint from = bike->GetResultPoints(c.Rear - 1)->Get3(piRW);
      const TQvPoint to = bike->GetResultPoints(c.Rear)->Get3(piRW);
      dir = QPointF(to.X - from.X, to.Y - from.Y) / std::hypot(to.X - from.X, to.Y - from.Y);
    }
    const double size = std::hypot(wheel.FX, wheel.FY);
    ASSERT_TRUE(std::isfinite(size));
    EXPECT_GT(size, 1.0);
    EXPECT_NEAR(wheel.FX * dir.y() - wheel.FY * dir.x(), 0.0, 1e-6 * size)
        << "the wheel force leaves the direction";
    const double along = wheel.FX * dir.x() + wheel.FY * dir.y();
    EXPECT_GT(along, 0.0) << "a spring that pushes is held by a wheel pushed into the travel";
    for (int e = 1; e < bike->ElemCount(); ++e) {
      const TLinkSums sum = SumsOn(set, e, fmCurrent);
      EXPECT_TRUE(sum.Finite) << "link " << e;
      EXPECT_NEAR(sum.X, 0.0, 1e-6 * size) << "link " << e;
      EXPECT_NEAR(sum.Y, 0.0, 1e-6 * size) << "link " << e;
    }
    ASSERT_EQ(curve->Count(), 1);
    EXPECT_EQ(curve->Items()[0].x, c.Rear);
    EXPECT_NEAR(curve->Items()[0].y, along * ForceDisplayFactor(), 1e-6 * size);
  }
}

}  // namespace

namespace {

// The force display's solve at the current travel: the wheel force runs along the angle of the
// force (turned with the ground in the horizontal mode) or along the axle path there; the other
// choices solve nothing.
TEST_F(ProjectWindowCompareTest, TheCurrentForcesRunAlongTheChosenDirection) {
  a = Open(kFourBar);
  ASSERT_NE(a, nullptr);
  TFrameCalculator& bike = *a->Bike();
  const double deg0 = bike.ForceDeg;
  struct TCase {
    const char* What;
    int Mode;  // 0 angled, 1 along the axle path, 2 squat, -1 none
    int Rear;
    double ForceDeg;
    bool Horizontal;
    bool Solved;
  };
  const bool beforeTopOut = bike.ResultPoints()->MinusCount() >= 1;
  const TCase cases[] = {
      {"angled", 0, 20, 90, false, true},
      {"angled at 70 degrees", 0, 20, 70, false, true},
      {"angled in the horizontal mode", 0, 20, 80, true, true},
      {"along the axle path", 1, 20, 90, false, true},
      {"along the axle path at top-out", 1, 0, 90, false, beforeTopOut},
      {"squat", 2, 20, 90, false, false},
      {"none", -1, 20, 90, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    bike.ForceDeg = c.ForceDeg;
    a->SetOption(cbHorizontal, c.Horizontal);
    a->View().SetForceMode(c.Mode);
    a->SetRearPos(c.Rear, false);
    TPointsStackGuard points = bike.UseResultScoped(c.Rear, 0, false);
    bike.Points()->ClearForceData(fmCurrent);
    a->CalculateCurrentForces();
    const TQvPointForce f = bike.Points()->Get3(piRW).ForceData[fmCurrent][0];
    ASSERT_EQ(f.NotNIL, c.Solved);
    // At top-out the shock pushes with its preload alone, which may be none.
    if (!c.Solved || c.Rear == 0) continue;
    double dx = 0, dy = 0;
    if (c.Mode == 0) {
      const double rad = (c.ForceDeg + (c.Horizontal ? bike.GetFlatGroundAngleDeg() : 0.0)) * M_PI / 180;
      dx = std::cos(rad);
      dy = std::sin(rad);
    } else {
      const TQvPoint p0 = bike.GetResultPoints(c.Rear - 1)->Get3(piRW),
                     p1 = bike.GetResultPoints(c.Rear)->Get3(piRW);
      dx = p1.X - p0.X;
      dy = p1.Y - p0.Y;
    }
    const double force = std::hypot(f.FX, f.FY), along = std::hypot(dx, dy);
    ASSERT_GT(force, 1e-6);
    // Parallel: the cross product vanishes.
    EXPECT_NEAR((f.FX * dy - f.FY * dx) / (force * along), 0, 1e-6);
  }
  bike.ForceDeg = deg0;
  a->SetOption(cbHorizontal, false);
}

}  // namespace
