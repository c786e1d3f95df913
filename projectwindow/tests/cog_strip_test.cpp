// The gear strip of an open window: steps, quick lists, whole sets with one undo step, and the
// gear kept the same in every open window.

#include "projectwindow/cog_strip.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "projectwindow/cog_selection.h"
#include "projectwindow/cog_sync.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/bike_text.h"
#include "projectwindow/tests/shown_window.h"

namespace {

using projectwindowtests::BikeText;
using projectwindowtests::Difference;
using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;

class CogStripTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    GlobalSettings().SyncCogs = false;
    w = Open(2);
    ASSERT_NE(w, nullptr);
    w->CogStrip()->ShowError = [this](const QString& m) { errors << m; };
  }
  void TearDown() override {
    SetSyncCogsHook(nullptr);
    SetActiveProjectWindowFunc(nullptr);
    GlobalSettings().SyncCogs = false;
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  static TProjectWindow* Open(int sample) {
    TProjectWindow* p =
        projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(sample));
    if (!p) return nullptr;
    p->Bike()->SetupDriveTrain(QStringLiteral("32"), QStringLiteral("11 13 15 17 19 21"), 32, 17);
    p->UpdateAll(false);
    Settle(p);
    return p;
  }
  TCogStrip& Strip() { return *w->CogStrip(); }
  TFrameCalculator& B() { return *w->Bike(); }

  TProjectWindow* w = nullptr;
  QStringList errors;
};

TEST_F(CogStripTest, TheStepButtonsSnapAnUnlistedCogAndMarkTheProjectModified) {
  B().RCogs = 18;
  ASSERT_FALSE(w->Modified());
  Strip().StepButton(true, true)->click();
  EXPECT_EQ(B().RCogs, 19);
  EXPECT_TRUE(w->ParamsModified);
  EXPECT_TRUE(w->Modified());
  B().RCogs = 18;
  Strip().StepButton(true, false)->click();
  EXPECT_EQ(B().RCogs, 17);
  Strip().StepButton(true, false)->click();
  EXPECT_EQ(B().RCogs, 15);
  EXPECT_EQ(Strip().QuickList(true)->currentText(), QStringLiteral("15"));
  Settle(w);
}

TEST_F(CogStripTest, QuickListsOfferTheListOrFreeCountsForSingleCogsAndGearboxes) {
  Strip().UpdateFromBike();
  EXPECT_EQ(Strip().QuickList(true)->count(), 6);
  // A single chainring: 80 down to 10.
  EXPECT_EQ(Strip().QuickList(false)->count(), 71);
  EXPECT_EQ(Strip().QuickList(false)->itemText(0), QStringLiteral("80"));
  EXPECT_EQ(Strip().QuickList(false)->currentText(), QStringLiteral("32"));
  // A count off the list comes first.
  B().RCogs = 12;
  Strip().UpdateFromBike();
  EXPECT_EQ(Strip().QuickList(true)->itemText(0), QStringLiteral("12"));
  EXPECT_EQ(Strip().QuickList(true)->currentText(), QStringLiteral("12"));
  // A single cog: 4 to 50, and the step moves one tooth.
  B().SetupDriveTrain(QStringLiteral("32"), QStringLiteral("16"), 32, 16);
  Strip().UpdateFromBike();
  EXPECT_EQ(Strip().QuickList(true)->count(), 47);
  Strip().StepButton(true, true)->click();
  EXPECT_EQ(B().RCogs, 17);
  // A gearbox front steps freely.
  B().SetChainGuideType(ctGearBox);
  B().SetupDriveTrain(QStringLiteral("32 36"), QStringLiteral("16"), 32, 16);
  Strip().StepButton(false, false)->click();
  EXPECT_EQ(B().FCogs, 31);
  // A choice in a plain list sets both counts; a single cog's definition follows it.
  Strip().UpdateFromBike();
  auto* rear = Strip().QuickList(true);
  rear->setCurrentIndex(rear->findText(QStringLiteral("20")));
  emit rear->activated(rear->currentIndex());
  EXPECT_EQ(B().RCogs, 20);
  EXPECT_EQ(B().RCogDef, QStringLiteral("20"));
  Settle(w);
}

// The chainring sets fit a plain drivetrain, with or without a chain guide; behind a jackshaft or a
// gearbox the crank takes any count, so the sets are not offered.
TEST_F(CogStripTest, TheChainringSetsAreOfferedOnlyWithoutAJackshaftOrGearbox) {
  auto* crank = w->findChild<QToolButton*>(QStringLiteral("sbCrankCogSel"));
  ASSERT_NE(crank, nullptr);
  const std::pair<TChainGuideType, bool> cases[] = {
      {ctNone, true}, {ctJackShaft, false}, {ctSimple, true}, {ctGearBox, false}, {ctNone, true}};
  for (const auto& [guide, offered] : cases) {
    B().SetChainGuideType(guide);
    Strip().UpdateFromBike();
    EXPECT_EQ(crank->isEnabled(), offered) << int(guide);
  }
  // The window's control refresh keeps it so.
  B().SetChainGuideType(ctGearBox);
  w->DoUpdateControls();
  EXPECT_FALSE(crank->isEnabled());
  B().SetChainGuideType(ctNone);
  w->DoUpdateControls();
  EXPECT_TRUE(crank->isEnabled());
}

TEST_F(CogStripTest, AWholeCassetteOrATypedListIsOneUndoStep) {
  w->ParamsModified = false;
  const QStringList before = BikeText(B());
  const int levels = w->UndoLevelCount();
  Strip().EnterPresetMode(true, false);
  EXPECT_TRUE(Strip().CogGroupSelect());
  EXPECT_EQ(Strip().QuickList(true)->count(), RearCogPresets().size() + 1);
  Strip().ApplyPreset(true, RearCogPresets().at(5));
  EXPECT_EQ(B().RCogDef, QStringLiteral("11 13 15 17 19 21 24 28 32 36"));
  EXPECT_EQ(B().RCogs, 17);
  EXPECT_EQ(w->UndoLevelCount(), levels + 1);
  Settle(w);
  w->Undo();
  Settle(w);
  EXPECT_EQ(Difference(before, BikeText(B())), "");

  // "Custom": the typed list; refused lists and a cancel change nothing.
  Strip().AskList = [](bool Rear, int& Selected, QString& Text, int) {
    EXPECT_TRUE(Rear);
    Text = QStringLiteral("28 32 36");
    Selected = 28;
    return true;
  };
  Strip().ApplyPreset(true, QStringLiteral("Custom"));
  EXPECT_EQ(B().RCogDef, QStringLiteral("28 32 36"));
  EXPECT_EQ(B().RCogs, 28);
  const int afterCustom = w->UndoLevelCount();
  Strip().AskList = [](bool, int&, QString&, int) { return false; };
  Strip().ApplyPreset(true, QStringLiteral("Custom"));
  EXPECT_EQ(w->UndoLevelCount(), afterCustom);
  Strip().AskList = [](bool, int& s, QString& t, int) {
    t = QStringLiteral(
        "11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26");  // more cogs than a drivetrain takes
    s = 11;
    return true;
  };
  Strip().ApplyPreset(true, QStringLiteral("Custom"));
  EXPECT_EQ(w->UndoLevelCount(), afterCustom);
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(B().RCogDef, QStringLiteral("28 32 36"));
  Settle(w);
}

TEST_F(CogStripTest, TwoWindowsFollowASynchronisedGear) {
  TProjectWindow* other = Open(3);
  ASSERT_NE(other, nullptr);
  other->Bike()->SetupDriveTrain(QStringLiteral("34"), QStringLiteral("11 13 15 17 20 23 26"), 34, 26);
  SetActiveProjectWindowFunc([this] { return w; });
  SetSyncCogsHook([](int RC, int FC) { ApplySyncedCogs(RC, FC); });
  // Switching synchronisation on hands the gear over at once.
  Strip().SyncButton()->click();
  EXPECT_TRUE(GlobalSettings().SyncCogs);
  EXPECT_EQ(other->Bike()->RCogs, 17);
  EXPECT_EQ(other->Bike()->FCogs, 32);  // a single chainring becomes the handed count
  // A step in the active window moves the other along; it takes its nearest listed cog.
  Strip().StepButton(true, true)->click();
  EXPECT_EQ(B().RCogs, 19);
  EXPECT_EQ(other->Bike()->RCogs, 20);
  // A window in the background hands nothing on.
  other->CogStrip()->StepButton(true, true)->click();
  EXPECT_EQ(other->Bike()->RCogs, 23);
  EXPECT_EQ(B().RCogs, 19);
  Settle(w);
  Settle(other);
}

}  // namespace
