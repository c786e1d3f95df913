// A window's layout line read back: the display options it names drive the current values as a
// click on the option does.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <vector>

#include "appframe/dpi_aware_form.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/language_handler.h"
#include "projectwindow/limited_splitter.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "projectwindow/tests/shown_window.h"
#include "projectwindow/window_settings_line.h"

namespace {

using projectwindowtests::Settle;

// The suite's set-up and clean-up of the sample-window tests; each test opens its own windows.
class ProjectWindowSettingsTest : public projectwindowtests::SampleWindowTest {
 protected:
  void SetUp() override {}
  // Opens the sample bike as the session reopens it, with its layout line; shown and drawn.
  static TProjectWindow* Open(const QString& Line = QString()) {
    return projectwindowtests::ShowAndDraw(TProjectWindow::OpenFile(File(), Line));
  }
  static QString File() { return projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar); }
};

QString Tr(const char* Key) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key));
}

// Ticks or unticks an option as a user does: a click on its item in the option list.
void ClickOption(TProjectWindow& W, TDisplayOption O) {
  auto* list = W.findChild<QListWidget*>(QStringLiteral("clOptions"));
  ASSERT_NE(list, nullptr);
  QListWidgetItem* item = list->item(O);
  ASSERT_NE(item, nullptr);
  list->scrollToItem(item);
  const Qt::CheckState before = item->checkState();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  ASSERT_NE(item->checkState(), before) << "the click did not reach the option";
  ASSERT_TRUE(Settle(&W));
}

// Tick Trail, anti-squat or pedal kickback, or untick the instant centre; close; reopen with the
// line the window left: the option is as it was left, and so are its rows in the values panel.
TEST_F(ProjectWindowSettingsTest, OptionsReadBackFromTheLineBringTheirValueRows) {
  const struct {
    TDisplayOption Option;
    bool On;  // the state the click leaves
    std::function<QString(const TProjectWindow&)> Row;
  } cases[] = {
      {cbTrail, true, [](const TProjectWindow&) { return Tr("Trail"); }},
      {cbAntiSquat, true, [](const TProjectWindow&) { return Tr("AntiRise") + QStringLiteral(" (ar)"); }},
      {cbPdKb, true, [](const TProjectWindow&) { return Tr("CurrRWRot"); }},
      {cbIC, false,
       [](const TProjectWindow& W) {
         return GetLanguageHandler()->GetPointName(QStringLiteral("IC"), W.Bike()->LinkMode());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DisplayOptionName(c.Option).toStdString());
    TProjectWindow* first = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetOption(c.Option), c.On) << "the sample starts otherwise";
    ClickOption(*first, c.Option);
    ASSERT_EQ(first->GetOption(c.Option), c.On);
    const QString row = c.Row(*first);
    ASSERT_EQ(first->CurrValueNames().contains(row), c.On) << first->CurrValueNames().join('|').toStdString();
    const QString line = first->SaveWndSettings();
    delete first;

    TProjectWindow* again = Open(line);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetOption(c.Option), c.On) << line.toStdString();
    EXPECT_EQ(again->CurrValueNames().contains(row), c.On) << line.toStdString() << "\n"
                                                           << again->CurrValueNames().join('|').toStdString();
    delete again;
  }
}

// Anti-squat ticked (which ticks the instant centre), then the instant centre unticked: the line
// the window leaves brings back exactly those ticks, the rows that go with them, and the same line.
TEST_F(ProjectWindowSettingsTest, ATickAnotherOptionBroughtAlongStaysAsTheUserLeftIt) {
  TProjectWindow* first = Open();
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(first->GetOption(cbAntiSquat)) << "the sample starts otherwise";
  ClickOption(*first, cbAntiSquat);
  ASSERT_TRUE(first->GetOption(cbIC)) << "anti-squat brings the instant centre along";
  ClickOption(*first, cbIC);
  ASSERT_FALSE(first->GetOption(cbIC));
  ASSERT_TRUE(first->GetOption(cbAntiSquat));
  std::vector<bool> ticks;
  for (int n = 0; n < kDisplayOptionCount; ++n) ticks.push_back(first->GetOption(TDisplayOption(n)));
  const QString ic = GetLanguageHandler()->GetPointName(QStringLiteral("IC"), first->Bike()->LinkMode());
  const QString antiRise = Tr("AntiRise") + QStringLiteral(" (ar)");
  const QString line = first->SaveWndSettings();
  delete first;

  // The window's controls may be updated before its line is read (the update runs on a timer, the
  // line in an idle task): the instant centre is then enabled as the line is read.
  TProjectWindow* again = TProjectWindow::OpenFile(File(), line);
  ASSERT_NE(again, nullptr);
  again->DoUpdateControls();
  ASSERT_TRUE(again->IsOptionEnabled(cbIC));
  ASSERT_EQ(projectwindowtests::ShowAndDraw(again), again);
  for (int n = 0; n < kDisplayOptionCount; ++n)
    EXPECT_EQ(again->GetOption(TDisplayOption(n)), ticks[size_t(n)])
        << DisplayOptionName(TDisplayOption(n)).toStdString() << "\n"
        << line.toStdString();
  const QStringList rows = again->CurrValueNames();
  EXPECT_TRUE(rows.contains(antiRise)) << rows.join('|').toStdString();
  EXPECT_FALSE(rows.contains(ic)) << rows.join('|').toStdString();
  // The next save holds the same ticks.
  TWndSettingsValue saved, next;
  ASSERT_TRUE(ReadWndSettingsLine(line, saved, 0));
  ASSERT_TRUE(ReadWndSettingsLine(again->SaveWndSettings(), next, 0));
  EXPECT_TRUE(next.Options == saved.Options) << again->SaveWndSettings().toStdString();
  delete again;
}

// The line is read into a window that is open, as the duplicate of a project reads it: options the
// line leaves off take their rows away, and an option the line leaves off stays off.
TEST_F(ProjectWindowSettingsTest, ALineReadIntoAnOpenWindowSetsTheRowsOfEveryOption) {
  w = Open();
  ASSERT_NE(w, nullptr);
  const QString ic = GetLanguageHandler()->GetPointName(QStringLiteral("IC"), w->Bike()->LinkMode());
  const QString trail = Tr("Trail");
  const QString antiRise = Tr("AntiRise") + QStringLiteral(" (ar)");
  const struct {
    const char* Options;
    bool Trail, AntiSquat, IC;
  } cases[] = {
      {"cbTrail", true, false, false},     {"cbFrameGeometry|cbCPs", false, false, false},
      {"cbAntiSquat", false, true, false}, {"cbAntiSquat|cbIC", false, true, true},
      {"cbIC|cbTrail", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options);
    w->ProcessWndSettings(QStringLiteral("0 0 0 0 0 -1 0 0 0 0 1 0 0 0 1 0 P:BB D:[] X:[%1];Window settings")
                              .arg(QString::fromLatin1(c.Options)));
    w->UpdateCurrentValues();
    const QStringList rows = w->CurrValueNames();
    EXPECT_EQ(w->GetOption(cbTrail), c.Trail);
    EXPECT_EQ(w->GetOption(cbIC), c.IC);
    EXPECT_EQ(rows.contains(trail), c.Trail) << rows.join('|').toStdString();
    EXPECT_EQ(rows.contains(antiRise), c.AntiSquat) << rows.join('|').toStdString();
    EXPECT_EQ(rows.contains(ic), c.IC) << rows.join('|').toStdString();
  }
}

// Panes dragged to widths of the user's own, the bike left with less than half the window: the
// line brings the same widths back, at the usual resolution and at a larger one.
TEST_F(ProjectWindowSettingsTest, DraggedPaneWidthsComeBackFromTheLine) {
  const auto resetDpi = qScopeGuard([] { TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")}); });
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TProjectWindow* first = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->CurrentPixelsPerInch(), dpi);
    TLimitedSplitter* s = first->MainSplitter();
    ASSERT_TRUE(first->EditVisible());
    const int total = s->sizes().value(0) + s->sizes().value(1) + s->sizes().value(2);
    s->DragHandle(1, total * 35 / 100);
    ASSERT_TRUE(Settle(first));
    const QList<int> dragged = s->sizes();
    ASSERT_NEAR(dragged.value(0), total * 35 / 100, s->handleWidth() + 1) << "the drag was refused";
    ASSERT_LT(dragged.value(1), total / 2) << "the bike keeps half: nothing to test";
    const QString line = first->SaveWndSettings();
    delete first;

    TProjectWindow* again = Open(line);
    ASSERT_NE(again, nullptr);
    const QList<int> back = again->MainSplitter()->sizes();
    // The line keeps three decimals of the window's width.
    EXPECT_NEAR(back.value(0), dragged.value(0), 2) << line.toStdString();
    EXPECT_NEAR(back.value(2), dragged.value(2), 2) << line.toStdString();
    delete again;
  }
}

}  // namespace
