#include "appframe/base_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableWidget>

#include "appframe/idle_manager.h"
#include "appframe/msg_dlg_state.h"
#include "appframe/skin.h"
#include "appframe/system_colors.h"
#include "appframe/task_dialog.h"

namespace {

void WaitUntil(const std::function<bool()>& condition, int ms = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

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
        form.RepeatCurrentDelayedAction = ++repeats < 2;
      },
      0);
  form.AddDelayedAction(
      QStringLiteral("c"), [&] { ran << "C"; }, 0);
  EXPECT_EQ(form.DelayedInfo().size(), 4);
  EXPECT_TRUE(form.DelayedInfo().at(0).endsWith(QLatin1String(" A")));
  WaitUntil([&] { return ran.size() == 5; });
  EXPECT_EQ(ran, QStringList({"A", "B", "R", "C", "R"}));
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
  idle->Suspend();
  int draws = 0;
  one.AddIdleTask(
      QStringLiteral("QvDraw"), [&] { ++draws; }, false, 10);
  one.AddIdleTask(
      QStringLiteral("QvDraw"), [&] { ++draws; }, false, 10);
  two.AddIdleTask(
      QStringLiteral("QvDraw"), [&] { ++draws; }, false, 10);
  const QStringList names = idle->SingleTaskNames();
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
  WaitUntil([&] { return clock.elapsed() > 100; });
  EXPECT_FALSE(touched);
}

TEST(BaseFormTest, WheelOnAGridScrollsOneLinePerStartedStep) {
  TBaseForm form;
  auto* grid = new QTableWidget(200, 2, &form);
  grid->resize(200, 150);
  form.show();
  QScrollBar* bar = grid->verticalScrollBar();
  const struct {
    int delta;
    int lines;
  } cases[] = {{120, -1}, {-240, 2}, {60, -1}, {-1, 1}};
  for (const auto& c : cases) {
    bar->setValue(50);
    form.ScrollByWheel(grid, c.delta, 0, 0);
    EXPECT_EQ(bar->value(), 50 + c.lines * bar->singleStep()) << c.delta;
  }
}

TEST(BaseFormTest, MonitorPlacementKeepsTheFormInTheWorkArea) {
  TBaseForm form;
  const QRect area = TMultiMonForm::MonitorRect(0);
  form.setGeometry(area.left() + 10, area.top() + 10, area.width() + 100, area.height() + 100);
  form.SetMonitorIndex(5);  // past the last monitor
  EXPECT_EQ(form.geometry(), area);
  form.resize(100, 80);
  form.CenterOnScreen();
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
  EXPECT_FALSE(IsSkinActive());
  EXPECT_EQ(GetSkinGlobalFontColor(kClWindowText), kClWindowText);
  SetSkin(true, QStringLiteral("Dark"));
  EXPECT_EQ(GetActiveSkinName(), QStringLiteral("Dark (internal)"));
  EXPECT_EQ(GetSkinGlobalFontColor(kClWindowText), QColorToTColor(Qt::white));
  SetSkin(true, QStringLiteral("Dark (internal)"));
  EXPECT_EQ(GetActiveSkinName(), QStringLiteral("Dark (internal)"));
  SetSkin(false, QString());
  EXPECT_TRUE(GetActiveSkinName().isEmpty());
  SetSkinManager(nullptr);
}

}  // namespace
