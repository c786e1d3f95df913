/*
 * Tests for a form base class and its global skin support, run against real Qt widgets and a live
 * event loop. Work the form defers is queued first and then observed by pumping events through
 * WaitUntil, so those tests depend on elapsed time. Message dialog state, the skin manager, the
 * active skin and the display scale live outside the form under test, so the tests that change
 * them put them back before they end. Behaviour with several variants is checked through small
 * tables of input and expected result.
 */
#include "appframe/base_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <stdexcept>

#include "appframe/idle_manager.h"
#include "appframe/msg_dlg_state.h"
#include "appframe/skin.h"
#include "appframe/system_colors.h"
#include "appframe/task_dialog.h"
#include "platform/registry_ini_file.h"

namespace {

// Pumps the event loop in slices of up to 5 ms until the condition holds or the time limit passes.
// A timeout is not reported, so callers assert the outcome themselves afterwards.
void WaitUntil(const std::function<bool()>& condition, int ms = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The queue is strictly first in, first out: "a" is due only after 100 ms, yet the actions behind
// it with no delay wait for it. A repeated action goes to the back of the queue, which is why the
// second R comes after D.
TEST(BaseFormTest, DelayedActionsRunInTheOrderAddedEachWhenDue) {
  TBaseForm form;
  QStringList ran;
  int repeats = 0;
  form.AddDelayedAction(
      QStringLiteral("a"), [&] { ran << "A"; }, 100);
  form.AddDelayedAction(
      QStringLiteral("b"), [&] { ran << "B"; }, 0);
  form.AddDelayedAction(
      QStringLiteral("again"),
      [&] {
        ran << "R";
        // The first run makes repeats 1 and asks for another turn; the second makes it 2 and lets
        // the action go. That gives six entries in ran, although the failing action adds none.
        form.RepeatCurrentDelayedAction = ++repeats < 2;
      },
      0);
  form.AddDelayedAction(
      QStringLiteral("c"), [&] { ran << "C"; }, 0);
  // A failing action is dropped; the ones behind it still run.
  form.AddDelayedAction(
      QStringLiteral("fails"), [] { throw std::runtime_error("no bike"); }, 0);
  form.AddDelayedAction(
      QStringLiteral("d"), [&] { ran << "D"; }, 0);
  EXPECT_EQ(form.DelayedInfo().size(), 6);
  EXPECT_TRUE(form.DelayedInfo().at(0).endsWith(QLatin1String(" A")));
  WaitUntil([&] { return ran.size() == 6; });
  EXPECT_EQ(ran, QStringList({"A", "B", "R", "C", "D", "R"}));
  EXPECT_TRUE(form.DelayedInfo().isEmpty());
}

TEST(BaseFormTest, DelayedActionsWaitWhileAModalMessageIsUp) {
  TBaseForm form;
  TTaskDialog dialog;
  SetCurrentTaskDialog(&dialog);
  SetMsgDlgShowing(true);
  SetMsgDlgModal(true);
  bool ran = false;
  form.AddDelayedAction(
      QStringLiteral("x"), [&] { ran = true; }, 0);
  // The action is due at once, so 300 ms of pumping without a run shows that the dialog state is
  // what holds it.
  WaitUntil([&] { return ran; }, 300);
  EXPECT_FALSE(ran);
  SetCurrentTaskDialog(nullptr);
  SetMsgDlgShowing(false);
  SetMsgDlgModal(false);
  WaitUntil([&] { return ran; });
  EXPECT_TRUE(ran);  // held back, not lost
}

TEST(BaseFormTest, IdleTasksCoalescePerWindowAndName) {
  TBaseForm one, two;
  TApplicationIdleManager* idle = GetIdleManager();
  // Suspended, the manager keeps the tasks queued, so their names can be inspected before anything
  // runs.
  idle->Suspend();
  int draws = 0;
  one.AddIdleTask(
      QStringLiteral("QvDraw"), [&] { ++draws; }, false, 10);
  one.AddIdleTask(
      QStringLiteral("QvDraw"), [&] { ++draws; }, false, 10);
  two.AddIdleTask(
      QStringLiteral("QvDraw"), [&] { ++draws; }, false, 10);
  const QStringList names = idle->SingleTaskNames();
  // Three additions leave two entries: the second from the same form merges with the first, while
  // the other form's task has a name of its own. Hence two draws after Resume.
  EXPECT_EQ(names.count(one.IdleTaskName(QStringLiteral("QvDraw"))), 1);
  EXPECT_EQ(names.count(two.IdleTaskName(QStringLiteral("QvDraw"))), 1);
  EXPECT_TRUE(one.IdleTaskName(QStringLiteral("QvDraw")).startsWith(QLatin1Char('F')));
  idle->Resume();
  WaitUntil([&] { return draws == 2; });
  EXPECT_EQ(draws, 2);

  // A window closed before its task ran is not touched.
  auto* gone = new TBaseForm();
  bool touched = false;
  gone->AddIdleTask(
      QStringLiteral("late"), [&] { touched = true; }, false, 20);
  delete gone;
  QElapsedTimer clock;
  clock.start();
  // Waits well beyond the task's 20 ms, so a task that had outlived its form would have had time
  // to run.
  WaitUntil([&] { return clock.elapsed() > 100; });
  EXPECT_FALSE(touched);
}

TEST(BaseFormTest, WheelOnAGridScrollsOneLinePerStartedStep) {
  TBaseForm form;
  auto* grid = new QTableWidget(200, 2, &form);
  grid->resize(200, 150);
  form.show();
  QScrollBar* bar = grid->verticalScrollBar();
  // A positive delta scrolls up and lowers the bar's value. A part of a 120 step counts as a whole
  // one, so 60 moves one line up and -1 one line down.
  const struct {
    int delta;
    int lines;
  } cases[] = {{120, -1}, {-240, 2}, {60, -1}, {-1, 1}};
  for (const auto& c : cases) {
    // Starts each case away from both ends of the range, so no movement is cut short and earlier
    // cases don't add up.
    bar->setValue(50);
    form.ScrollByWheel(grid, c.delta, 0, 0);
    EXPECT_EQ(bar->value(), 50 + c.lines * bar->singleStep()) << c.delta;
  }
}

TEST(BaseFormTest, MonitorPlacementKeepsTheFormInTheWorkArea) {
  TBaseForm form;
  const QRect area = TMultiMonForm::MonitorRect(0);
  // The form is made 100 pixels larger than the area in both directions, so it has to be shrunk as
  // well as moved to fit.
  form.setGeometry(area.left() + 10, area.top() + 10, area.width() + 100, area.height() + 100);
  form.SetMonitorIndex(5);  // past the last monitor
  EXPECT_EQ(form.geometry(), area);
  form.resize(100, 80);
  form.CenterOnScreen();
  // Halving puts neighbouring pixels such as 398 and 399 in the same bucket, which absorbs
  // rounding in the centring.
  EXPECT_EQ(form.geometry().center().x() / 2, area.center().x() / 2);
}

TEST(SkinTest, SkinNamesAreTheInternalOnes) {
  TSkinManager manager;
  TSkin dark;
  dark.Palette.setColor(QPalette::Window, Qt::black);
  dark.GlobalFontColor = Qt::white;
  dark.GlobalColor = Qt::darkGray;
  manager.AddSkin(QStringLiteral("Dark (internal)"), dark);
  SetSkinManager(&manager);
  // Registering a skin doesn't activate it; until SetSkin is called, colours pass through
  // unchanged.
  EXPECT_FALSE(IsSkinActive());
  EXPECT_EQ(GetSkinGlobalFontColor(kClWindowText), kClWindowText);
  // The short name resolves to the registered one with its " (internal)" suffix, and the full name
  // is accepted too.
  SetSkin(true, QStringLiteral("Dark"));
  EXPECT_EQ(GetActiveSkinName(), QStringLiteral("Dark (internal)"));
  EXPECT_EQ(GetSkinGlobalFontColor(kClWindowText), QColorToTColor(Qt::white));
  SetSkin(true, QStringLiteral("Dark (internal)"));
  EXPECT_EQ(GetActiveSkinName(), QStringLiteral("Dark (internal)"));
  SetSkin(false, QString());
  EXPECT_TRUE(GetActiveSkinName().isEmpty());
  // The manager is a local object, so the global pointer to it must be cleared before it goes out
  // of scope.
  SetSkinManager(nullptr);
}

// A form that notes what skin it was told about.
struct TSkinWatchingForm : TBaseForm {
  QStringList Told;
  void SkinChanged(const QString& SkinName, bool Active) override {
    Told << SkinName + (Active ? QStringLiteral(" on") : QStringLiteral(" off"));
  }
};

TEST(SkinTest, SkinColoursReachTheControlsAndTheFormsHearOfTheSkin) {
  TSkinManager manager;
  TSkin dark;
  dark.GlobalFontColor = QColor(250, 240, 230);
  dark.GlobalColor = QColor(40, 50, 60);
  manager.AddSkin(QStringLiteral("Dark (internal)"), dark);
  SetSkinManager(&manager);
  TSkinWatchingForm form;
  auto* label = new QLabel(QStringLiteral("Travel"), &form);
  auto* check = new QCheckBox(QStringLiteral("Sag"), &form);
  auto* combo = new QComboBox(&form);
  auto* edit = new QLineEdit(&form);
  // A copy taken before the skin is set, to compare with afterwards.
  const QPalette editBefore = edit->palette();

  SetSkin(true, QStringLiteral("Dark"));
  EXPECT_EQ(form.Told, QStringList{QStringLiteral("Dark (internal) on")});
  EXPECT_EQ(label->palette().color(QPalette::WindowText), dark.GlobalFontColor);
  EXPECT_EQ(check->palette().color(QPalette::WindowText), dark.GlobalFontColor);
  EXPECT_EQ(combo->palette().color(QPalette::Text), dark.GlobalFontColor);
  EXPECT_EQ(combo->palette().color(QPalette::Base), dark.GlobalColor);
  EXPECT_EQ(edit->palette().color(QPalette::Text),
            editBefore.color(QPalette::Text));  // not a kind the skin recolours

  // Showing applies the colours once more, the form's own text colour with them.
  form.show();
  EXPECT_EQ(form.Told.size(), 2);
  EXPECT_EQ(form.palette().color(QPalette::WindowText), dark.GlobalFontColor);
  form.hide();

  SetSkin(false, QString());
  // When a skin is switched off, forms are told the name of the one being left, not an empty name.
  EXPECT_EQ(form.Told.last(), QStringLiteral("Dark (internal) off"));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), TColorToQColor(kClWindowText));
  EXPECT_EQ(combo->palette().color(QPalette::Base), TColorToQColor(kClWindow));
  SetSkinManager(nullptr);
}

TEST(BaseFormTest, BoundsStoreKeepsTheMonitorAndThePlace) {
  const QRect area = TMultiMonForm::MonitorRect(0);
  const QPoint origin = area.topLeft();
  struct TCase {
    const char* what;
    bool named;       // the event names a store
    bool withBounds;  // and the bounds with the monitor
    // The format is monitor;left;top;width;height, so "0;60;70;320;210" is a 320 by 210 form at
    // (60, 70) on monitor 0.
    QString stored;   // value before the form is shown ("" for none)
    QRect shownAt;    // relative to the monitor
    QString after;    // value after the form was hidden
  };
  const TCase cases[] = {
      {"restored and saved", true, true, QStringLiteral("0;60;70;320;210"), QRect(60, 70, 320, 210),
       QStringLiteral("0;60;70;320;210")},
      {"nothing stored yet", true, true, QString(), QRect(40, 50, 300, 200),
       QStringLiteral("0;40;50;300;200")},
      {"monitor only", true, false, QStringLiteral("0;60;70;320;210"), QRect(40, 50, 300, 200),
       QStringLiteral("0")},
      {"no store named", false, true, QStringLiteral("0;60;70;320;210"), QRect(40, 50, 300, 200),
       QStringLiteral("0;60;70;320;210")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory per case keeps one case's stored value from reaching the next. The store
    // is declared before the form, so it outlives the form whose handler points to it.
    QTemporaryDir dir;
    TRegistryIniFile ini(QStringLiteral("Software\\QuivertTest"), dir.filePath(QStringLiteral("r.ini")));
    if (!c.stored.isEmpty()) ini.WriteString(QStringLiteral("Forms"), QStringLiteral("Bike"), c.stored);
    TBaseForm form;
    form.SetOnLoadAndSaveInitialBounds([&](TRegistryIniFile*& Ini, QString& sect, QString& key, bool& with) {
      Ini = &ini;
      sect = QStringLiteral("Forms");
      // An empty key means no store: the value on file is neither applied on show nor overwritten
      // on hide.
      key = c.named ? QStringLiteral("Bike") : QString();
      with = c.withBounds;
      return true;
    });
    // These are the bounds the form keeps when nothing is restored, so they differ from the stored
    // ones on purpose.
    form.setGeometry(QRect(40, 50, 300, 200).translated(origin));
    form.show();
    EXPECT_EQ(form.geometry(), c.shownAt.translated(origin));
    form.hide();
    EXPECT_EQ(ini.ReadString(QStringLiteral("Forms"), QStringLiteral("Bike"), QString()),
              c.after.isEmpty() ? c.stored : c.after);
  }
}

TEST(BaseFormTest, DisplayScaleFactorStaysWithinItsRange) {
  const float before = TMultiMonForm::GetDPIScale();
  const struct {
    float set, got;
  } cases[] = {{1.5f, 1.5f}, {0.1f, 0.25f}, {9.0f, 4.0f}, {0.25f, 0.25f}, {4.0f, 4.0f}};
  // Values outside 0.25 to 4 are pulled to the nearer limit, so 0.1 gives 0.25 and 9 gives 4; the
  // limits themselves are accepted.
  for (const auto& c : cases) {
    TMultiMonForm::SetDPIScale(c.set);
    EXPECT_FLOAT_EQ(TMultiMonForm::GetDPIScale(), c.got) << c.set;
  }
  TMultiMonForm::SetDPIScale(before);
}

TEST(BaseFormTest, MoveSplitterSizesThePartBeforeItAsADragWould) {
  TBaseForm form;
  auto* layout = new QVBoxLayout(&form);
  auto* splitter = new QSplitter(Qt::Horizontal, &form);
  layout->addWidget(splitter);
  splitter->addWidget(new QWidget);
  splitter->addWidget(new QWidget);
  form.resize(400, 200);
  // QSplitter emits this signal for a moved handle but not for setSizes, so the spy tells a
  // drag-like move from a plain resize.
  QSignalSpy moved(splitter, &QSplitter::splitterMoved);
  form.MoveSplitter(splitter, 120);  // hidden: nothing
  EXPECT_EQ(moved.count(), 0);
  form.show();
  // The sum of both parts leaves out the handle's width, so the second part must end up with
  // exactly total - 120.
  const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
  form.MoveSplitter(splitter, 120);
  EXPECT_EQ(splitter->sizes(), QList<int>({120, total - 120}));
  // Stops the test here if no signal came, since the next line reads the first recorded one.
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved.at(0).at(0).toInt(), 120);
  form.hide();
}

}  // namespace
