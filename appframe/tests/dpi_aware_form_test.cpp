#include "appframe/dpi_aware_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "appframe/base_form.h"
#include "appframe/cmd_line_options.h"
#include "appframe/control_utils.h"
#include "appframe/emulated_form.h"
#include "appframe/no_scroll_check_list_box.h"
#include "appframe/task_dialog.h"
#include "appframe/tests/wait_for.h"
#include "foundation/tests/section_recorder.h"
#include "testsupport/log_capture.h"
#include "testsupport/qt_wait.h"

namespace {

struct DpiTest : ::testing::Test {
  // The forced DPI and the DPI the last form was shown at are the program's: back to the start.
  void TearDown() override {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::SetLastUsedMonitorDPI(0);
  }
};

// A form of design font size 8 (9 here, the default size) with one freely placed label, shown
// with the DPI forced from the command line.
TEST_F(DpiTest, ShownFormScalesToTheForcedDPI) {
  const struct {
    int dpi;
    int fontSize;
    int labelLeft;
    int formWidth;
  } cases[] = {
      {96, 9, 20, 200},   {120, 11, 25, 250},  // 11.25
      {144, 14, 30, 300},                      // 13.5, halves to even
      {72, 8, 15, 150},                        // 6.75, raised to the minimum size
      {168, 16, 35, 350},                      // 15.75
      {192, 18, 40, 400},
  };
  for (const auto& c : cases) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(c.dpi)});
    ASSERT_EQ(TDPIAwareForm::ForcedDPI(), c.dpi);
    TBaseForm form;
    QFont design = form.font();
    design.setPointSize(8);
    form.setFont(design);
    form.resize(200, 100);
    auto* label = new QLabel(QStringLiteral("x"), &form);
    label->setGeometry(20, 10, 60, 16);
    form.show();
    EXPECT_EQ(form.LoadedFontSize(), 9) << c.dpi;
    EXPECT_EQ(form.font().pointSize(), c.fontSize) << c.dpi;
    EXPECT_EQ(form.CurrentPixelsPerInch(), c.dpi);
    EXPECT_EQ(label->x(), c.labelLeft) << c.dpi;
    EXPECT_EQ(form.width(), c.formWidth) << c.dpi;
    EXPECT_EQ(TDPIAwareForm::LastUsedMonitorDPI(), c.dpi);
    form.hide();
  }
}

// At the largest forced DPI a form and its freely placed panels are scaled up to the screen's size
// and no further: beyond it every backing store and drawing buffer would take gigabytes.
TEST_F(DpiTest, AForcedDPINeverSizesPastTheScreen) {
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=100000")});
  ASSERT_EQ(TDPIAwareForm::ForcedDPI(), 480);
  TBaseForm form;
  form.resize(400, 300);
  auto* panel = new QWidget(&form);
  panel->setGeometry(10, 4, 380, 280);
  auto* small = new QWidget(&form);
  small->setGeometry(2, 2, 20, 10);
  form.show();
  const QSize screen = form.screen()->availableGeometry().size();
  ASSERT_LT(screen.width(), 400 * 5);
  EXPECT_EQ(form.CurrentPixelsPerInch(), 480);
  // The window manager's frame included.
  const QMargins frame(form.geometry().left() - form.frameGeometry().left(),
                       form.geometry().top() - form.frameGeometry().top(),
                       form.frameGeometry().right() - form.geometry().right(),
                       form.frameGeometry().bottom() - form.geometry().bottom());
  EXPECT_EQ(form.size(), QSize(400 * 5, 300 * 5).boundedTo(screen.shrunkBy(frame)));
  EXPECT_LE(form.frameGeometry().width(), screen.width());
  EXPECT_LE(form.frameGeometry().height(), screen.height());
  EXPECT_EQ(panel->geometry(), QRect(QPoint(50, 20), QSize(380 * 5, 280 * 5).boundedTo(screen)));
  EXPECT_EQ(small->geometry(), QRect(10, 10, 100, 50));  // what fits is scaled as it is
}

// The paint lock hides the re-layout of a DPI change only: a form shown at the DPI it was made for
// paints at once, one shown at another DPI waits until the lock ends.
TEST_F(DpiTest, ShowingLocksPaintingOnlyWhenTheDPIChanges) {
  const struct {
    int dpi;
    bool locked;
  } cases[] = {{96, false}, {144, true}};
  for (const auto& c : cases) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(c.dpi)});
    TBaseForm form;
    form.resize(200, 100);
    form.show();
    EXPECT_EQ(form.CurrentPixelsPerInch(), c.dpi);
    EXPECT_EQ(form.updatesEnabled(), !c.locked) << c.dpi;
    form.SetDPI(c.dpi, true);  // the same DPI again, forced: nothing to hide
    EXPECT_EQ(form.updatesEnabled(), !c.locked) << c.dpi;
    WAIT_TRUE(form.updatesEnabled(), 5000);
    form.hide();
  }
}

// A form shown at another DPI is drawn once its lock ends, with nothing else asking it to: a
// dialog that only waits for the user must not stay an empty frame.
TEST_F(DpiTest, AFormShownAtAnotherDPIIsDrawnWhenTheLockEnds) {
  struct TCountingForm : TBaseForm {
    int Painted = 0;
    void paintEvent(QPaintEvent* e) override {
      ++Painted;
      TBaseForm::paintEvent(e);
    }
  };
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=144")});
  TCountingForm form;
  form.resize(200, 100);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  WAIT_TRUE(form.updatesEnabled(), 5000);
  // Painted in the same pass that lifts the lock, before any later event could ask for it.
  EXPECT_GT(form.Painted, 0);
  form.hide();
}

// What the screen shows of a form at a forced DPI once its lock ended: its controls, drawn, not
// what was there before (a window first exposed under the lock gets no later expose of its own).
TEST_F(DpiTest, AFormShownAtAnotherDPIShowsItsControlsOnTheScreen) {
  const QColor fill(18, 171, 52);
  for (const int dpi : {96, 120, 144, 192}) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TBaseForm form;
    auto* panel = new QLabel(&form);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, fill);
    panel->setPalette(p);
    panel->setGeometry(10, 10, 120, 60);
    form.resize(200, 100);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    WAIT_TRUE(form.updatesEnabled(), 5000);
    const QPoint middle = panel->geometry().center();
    QImage shown;
    const bool drawn = QTest::qWaitFor(
        [&] {
          shown = form.screen()->grabWindow(form.winId()).toImage();
          return shown.size() == form.size() && shown.pixelColor(middle) == fill;
        },
        5000);
    EXPECT_TRUE(drawn) << dpi << ": " << qPrintable(shown.pixelColor(middle).name());
    form.hide();
  }
}

// Every rescaling of a form is a timed section.
TEST_F(DpiTest, RescalingIsATimedSection) {
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=96")});
  TBaseForm form;
  form.resize(200, 100);
  form.show();
  const TSectionRecorder sections;
  form.SetDPI(144, true);
  form.SetDPI(96, true);
  EXPECT_EQ(sections.Pairs(tSetDPI), 2);
  WAIT_TRUE(form.updatesEnabled(), 5000);
  form.hide();
}

TEST_F(DpiTest, ScalingFunctionsRoundAsDefined) {
  const struct {
    int dpi;
    int n;
    int toMonitor;    // truncated
    int fromMonitor;  // truncated
    int fontOf11;
  } cases[] = {
      {96, 10, 10, 10, 11}, {120, 10, 12, 8, 13},  // 12.5 -> 12; 8
      {144, 7, 10, 4, 16},  {72, 10, 7, 13, 10},   // font: at least 10 up to 96 DPI
      {192, 11, 22, 5, 16},                        // 22 x 0.75 = 16.5 -> 16
  };
  for (const auto& c : cases) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/SETDPI:%1").arg(c.dpi)});
    TDPIAwareForm form;
    EXPECT_EQ(form.CurrentMonitorDPI(), c.dpi);
    EXPECT_EQ(form.ScaleToCurrentMonitorDPI(c.n), c.toMonitor) << c.dpi;
    EXPECT_EQ(form.ScaleFromCurrentMonitorDPI(c.n), c.fromMonitor) << c.dpi;
    EXPECT_EQ(form.ScaleFontSizeToCurrentMonitorDPI(11), c.fontOf11) << c.dpi;
  }
  TDPIAwareForm::SetLastUsedMonitorDPI(120);
  EXPECT_EQ(TDPIAwareForm::ScaleToLastUsedMonitorDPI(10), 12);  // 12.5 halves to even
  EXPECT_EQ(TDPIAwareForm::ScaleToLastUsedMonitorDPI(14), 18);  // 17.5
}

TEST_F(DpiTest, NoDpiAwareLeavesFormsAsDesigned) {
  TDPIAwareForm::InitProcessDPIAware(
      {QStringLiteral("quivert"), QStringLiteral("/NODPIAWARE"), QStringLiteral("/setdpi=144")});
  EXPECT_FALSE(TDPIAwareForm::DPIHandlingOn());
  EXPECT_EQ(TDPIAwareForm::DefaultFontSize(), 8);
  TBaseForm form;
  form.resize(200, 100);
  form.show();
  EXPECT_EQ(form.CurrentMonitorDPI(), 96);
  EXPECT_EQ(form.width(), 200);
}

// A form whose painting the DPI handling must never lock, as the splash window.
struct TUnlockableForm : TBaseForm {
  bool PaintLockAllowed() override { return false; }
};

TEST_F(DpiTest, PaintLockCountsItsDepthAndAForcedEndClearsIt) {
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=96")});
  TBaseForm form;
  form.resize(200, 100);
  form.show();
  ASSERT_TRUE(form.updatesEnabled());
  form.DisableFormPaint();
  form.DisableFormPaint();
  EXPECT_FALSE(form.updatesEnabled());
  form.EnableFormPaint(false, 0);  // one level left
  EXPECT_TRUE(form.PaintLocked());
  EXPECT_FALSE(form.updatesEnabled());
  form.EnableFormPaint(false, 0);
  EXPECT_FALSE(form.PaintLocked());
  WAIT_TRUE(form.updatesEnabled(), 5000);
  form.EnableFormPaint(false, 0);  // never below 0
  form.DisableFormPaint();
  EXPECT_FALSE(form.updatesEnabled());
  form.DisableFormPaint();
  form.DisableFormPaint();
  form.EnableFormPaint(true, 0);  // forced: every level at once
  EXPECT_FALSE(form.PaintLocked());
  WAIT_TRUE(form.updatesEnabled(), 5000);
  form.hide();

  TUnlockableForm splash;
  splash.resize(200, 100);
  splash.show();
  splash.DisableFormPaint();
  EXPECT_FALSE(splash.PaintLocked());
  EXPECT_TRUE(splash.updatesEnabled());
  splash.hide();
}

// Windows that are no DPI-aware forms (the library's own dialogs) are scaled by the idle event to
// the DPI last used, once each time they are shown.
TEST_F(DpiTest, ForeignFormsAreScaledOncePerShowing) {
  bool done = true;
  QDialog dialog;
  dialog.resize(200, 100);
  dialog.show();
  TDPIAwareForm::SetLastUsedMonitorDPI(0);
  TDPIAwareForm::ScaleForeignForms(nullptr, done);  // no DPI used yet: nothing
  EXPECT_EQ(dialog.width(), 200);

  TDPIAwareForm::SetLastUsedMonitorDPI(120);
  TDPIAwareForm::ScaleForeignForms(nullptr, done);
  EXPECT_EQ(TDPIAwareForm::GetFormPPI(&dialog), 120);
  EXPECT_EQ(dialog.width(), 250);
  TDPIAwareForm::SetLastUsedMonitorDPI(144);
  TDPIAwareForm::ScaleForeignForms(nullptr, done);  // still showing: scaled already
  EXPECT_EQ(TDPIAwareForm::GetFormPPI(&dialog), 120);

  dialog.hide();
  TDPIAwareForm::ScaleForeignForms(nullptr, done);
  dialog.show();
  TDPIAwareForm::ScaleForeignForms(nullptr, done);
  EXPECT_EQ(TDPIAwareForm::GetFormPPI(&dialog), 144);
  EXPECT_EQ(dialog.width(), 300);
  dialog.hide();
  TDPIAwareForm::ScaleForeignForms(nullptr, done);  // forgets the hidden dialog
  WAIT_TRUE(dialog.updatesEnabled(), 5000);
}

// A shown message box grown for a new DPI, to which the window system reports the size it had
// before, grows back to the room its texts take in the new font.
TEST_F(DpiTest, AMessageBoxToldItsOldSizeAfterANewDPIStillFitsItsTexts) {
  const QFont hintFont = QToolTip::font();
  const auto restore = qScopeGuard([&] { QToolTip::setFont(hintFont); });
  const auto fits = [](QWidget* F) {
    QLayout* l = F->layout();
    l->activate();
    const QSize least = l->totalMinimumSize();
    return F->width() >= least.width() &&
           F->height() >= std::max(least.height(), l->totalHeightForWidth(F->width()));
  };
  const struct {
    const char* Text;
    TMsgDlgButtons2 Buttons;
  } cases[] = {{"Please enter valid numbers.", MsgDlgButtons({mbOK})},
               {"Delete every outline of the frame and of its links?", MsgDlgButtons({mbYes, mbNo})}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TTaskDialog td;
    td.Icon = tdiWarning;
    td.Instruction = QString::fromLatin1(c.Text);
    td.CommonButtons = c.Buttons;
    ASSERT_EQ(td.Execute(true), 0);
    TEmulatedForm* form = td.EmulatedFormObject();
    ASSERT_NE(form, nullptr);
    WAIT_TRUE(form->windowHandle() && form->windowHandle()->isExposed(), 10000);
    const QSize before = form->size();
    // The sizes the window system tells, as the toolkit takes them. (The window's size is the one
    // last asked for; the window system's word comes later, and of several still queued the
    // toolkit takes only the last.)
    struct TTold : QObject {
      QList<QSize> Sizes;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize && e->spontaneous()) Sizes << static_cast<QResizeEvent*>(e)->size();
        return false;
      }
    } told;
    const QPointer<QWindow> window(form->windowHandle());
    window->installEventFilter(&told);
    const auto unwatch = qScopeGuard([&] {
      if (window) window->removeEventFilter(&told);
    });
    // The idle time's scaling of a box of the toolkit's.
    TDPIAwareForm::SetDPI(form, 144, false);
    ASSERT_TRUE(fits(form));
    const QSize grown = form->size();
    ASSERT_NE(grown, before);
    // The window system has the grown size, and then tells the size before.
    WAIT_TRUE(!told.Sizes.isEmpty() && told.Sizes.last() == grown, 10000);
    told.Sizes.clear();
    window->resize(before);
    // (The toolkit keeps the window no smaller than the least size of its layout.)
    WAIT_TRUE(!told.Sizes.isEmpty(), 10000);
    WAIT_TRUE(fits(form), 10000);
    const QPointer<TEmulatedForm> shown(form);
    td.ClickButton(c.Buttons == MsgDlgButtons({mbOK}) ? mrOk : mrNo);
    WAIT_TRUE(!shown || !shown->isVisible(), 10000);
  }
}

// A new display scale in the settings rescales every shown window, each behind a paint lock that ends
// once all are done; hidden windows follow when next shown.
TEST_F(DpiTest, ANewDisplayScaleRescalesEveryShownWindow) {
  const float scaleBefore = TMultiMonForm::GetDPIScale();
  TBaseForm shown, hidden;
  shown.resize(200, 100);
  hidden.resize(200, 100);
  shown.show();
  const int before = shown.CurrentPixelsPerInch();
  ASSERT_EQ(before, shown.CurrentMonitorDPI());
  TMultiMonForm::SetDPIScale(1.5f);
  const int after = shown.CurrentMonitorDPI();
  ASSERT_NE(after, before);
  TDPIAwareForm::RefreshDPIForAllForms();
  EXPECT_EQ(shown.CurrentPixelsPerInch(), after);
  EXPECT_NE(hidden.CurrentPixelsPerInch(), after);
  EXPECT_FALSE(shown.updatesEnabled());  // locked until the new layout is done
  WAIT_TRUE(shown.updatesEnabled(), 5000);
  hidden.show();
  EXPECT_EQ(hidden.CurrentPixelsPerInch(), after);
  TMultiMonForm::SetDPIScale(scaleBefore);
  shown.hide();
  hidden.hide();
}

// A maximised window stays maximised over a display scale that goes up and back: it fills the work
// area all the time, rather than shrinking by the ratio of the way back.
TEST_F(DpiTest, AMaximisedWindowKeepsFillingTheWorkAreaOverAScaleChange) {
  const float scaleBefore = TMultiMonForm::GetDPIScale();
  const auto back = qScopeGuard([scaleBefore] {
    TMultiMonForm::SetDPIScale(scaleBefore);
    TDPIAwareForm::RefreshDPIForAllForms();
  });
  TBaseForm form;
  form.resize(300, 200);
  form.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Without a window manager nothing resizes the maximised window: it keeps the size it has.
  WAIT_TRUE(form.isMaximized(), 10000);
  const QSize filled = form.size();
  for (const float scale : {1.05f, 1.0f}) {
    SCOPED_TRACE(scale);
    TMultiMonForm::SetDPIScale(scale);
    TDPIAwareForm::RefreshDPIForAllForms();
    WAIT_TRUE(form.updatesEnabled(), 5000);
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.size(), filled);
  }
  form.hide();
}

// A form that is told of its DPI changes and asks for another one while it is told.
struct TDpiWatchingForm : TBaseForm {
  QList<std::tuple<int, int, float>> Told;
  void DPIChanged(int NewDPI, int OldPPI, float Ratio) override {
    Told << std::make_tuple(NewDPI, OldPPI, Ratio);
    SetDPI(200, true);  // nested: changes nothing
  }
};

TEST_F(DpiTest, AChangeTellsTheFormOnceAndANestedChangeDoesNothing) {
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=96")});
  TDpiWatchingForm form;
  form.resize(200, 100);
  form.show();
  ASSERT_EQ(form.CurrentPixelsPerInch(), 96);
  form.Told.clear();  // the first showing at the forced DPI
  form.SetDPI(144, false);
  ASSERT_EQ(form.Told.size(), 1);
  EXPECT_EQ(std::get<0>(form.Told[0]), 144);
  EXPECT_EQ(std::get<1>(form.Told[0]), 96);
  EXPECT_FLOAT_EQ(std::get<2>(form.Told[0]), 96.0f / 144.0f);
  EXPECT_EQ(form.CurrentPixelsPerInch(), 144);
  EXPECT_EQ(form.width(), 300);
  form.SetDPI(144, false);  // the same DPI, not forced: nothing to tell
  EXPECT_EQ(form.Told.size(), 1);
  WAIT_TRUE(form.updatesEnabled(), 5000);
  form.hide();
}

// A form that counts the DPI changes it is told of and can apply restored bounds.
struct TMonitorTestForm : TBaseForm {
  int Told = 0;
  void DPIChanged(int, int, float) override { ++Told; }
  void SetLoadingBounds(bool b) { FLoadingBounds = b; }
};

// A window brought to a monitor of another DPI follows it, and every other shown window with it;
// a hidden one follows at its next showing. While restored bounds are applied nothing moves.
TEST_F(DpiTest, AMonitorChangeRescalesTheWindowAndEveryOtherShownOne) {
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=96")});
  TMonitorTestForm moved, other, hidden;
  for (TMonitorTestForm* f : {&moved, &other, &hidden}) f->resize(200, 100);
  moved.show();
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&moved));
  ASSERT_EQ(moved.CurrentPixelsPerInch(), 96);
  // The monitor the window is on now has 144 DPI.
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=144")});
  moved.Told = other.Told = 0;
  moved.SetLoadingBounds(true);
  emit moved.windowHandle()->screenChanged(moved.screen());
  EXPECT_EQ(moved.CurrentPixelsPerInch(), 96) << "restored bounds are being applied";
  moved.SetLoadingBounds(false);
  emit moved.windowHandle()->screenChanged(moved.screen());
  EXPECT_EQ(moved.CurrentPixelsPerInch(), 144);
  EXPECT_EQ(moved.width(), 300);
  EXPECT_EQ(moved.Told, 1);
  EXPECT_EQ(other.CurrentPixelsPerInch(), 144);
  EXPECT_EQ(other.width(), 300);
  EXPECT_EQ(other.Told, 1);
  EXPECT_EQ(hidden.CurrentPixelsPerInch(), 96);
  EXPECT_EQ(hidden.Told, 0);
  // Once more on the same monitor: nothing left to change.
  emit moved.windowHandle()->screenChanged(moved.screen());
  EXPECT_EQ(moved.Told, 1);
  EXPECT_EQ(other.width(), 300);
  hidden.show();
  EXPECT_EQ(hidden.CurrentPixelsPerInch(), 144);
  WAIT_TRUE(moved.updatesEnabled() && other.updatesEnabled() && hidden.updatesEnabled(), 5000);
  for (TMonitorTestForm* f : {&moved, &other, &hidden}) f->hide();
}

TEST_F(DpiTest, FormAndDefaultScalingFunctions) {
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=120")});
  TDPIAwareForm::SetLastUsedMonitorDPI(120);
  // No window shown: the DPI used last.
  EXPECT_EQ(TDPIAwareForm::ScaleFontSizeToCurrentMonitorDPIDefault(11), 14);  // 13.75
  EXPECT_EQ(TDPIAwareForm::ScaleToLastUsedMonitorDPI(2.5f), 3);               // 3.125
  EXPECT_EQ(TDPIAwareForm::ScaleToLastUsedMonitorDPI(6.0f), 8);               // 7.5 halves to even
  TBaseForm form;
  form.resize(200, 100);
  form.show();
  ASSERT_EQ(form.CurrentPixelsPerInch(), 120);
  EXPECT_FLOAT_EQ(form.CurrentMonitorDPIScaling(), 1.25f);
  EXPECT_EQ(form.ScaleToCurrentFormDPI(10), 12);  // 12.5 halves to even
  EXPECT_EQ(form.ScaleToCurrentFormDPI(14), 18);  // 17.5
  // A shown window: its own font rule (truncated).
  EXPECT_EQ(TDPIAwareForm::ScaleFontSizeToCurrentMonitorDPIDefault(11), 13);
  form.hide();
}

// The program's menus follow the scale: every menu takes the menu font of the monitor's DPI; a
// form's own menus take the main window's font with items as high as that font's text x 8 / 7 and
// separators 8 pixels at 96 DPI; the item height reaches the log; check list items have room for
// their text x 8 / 7 and for their check box.
TEST_F(DpiTest, MenusAndCheckListsFollowTheScale) {
  const QFont appMenuFont = QApplication::font("QMenu");
  const QFont appMenuBarFont = QApplication::font("QMenuBar");
  testsupport::TLogCapture log;
  int menuSizeBefore = 0;
  int itemBefore = 0;
  int listItemBefore = 0;
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TBaseForm form;
    SetApplicationMainForm(&form);
    form.resize(200, 100);
    auto* popup = new QMenu(&form);
    QAction* open = popup->addAction(QStringLiteral("Open"));
    QAction* line = popup->addSeparator();
    popup->addAction(QStringLiteral("Close"));
    auto* list = new TNoScrollCheckListBox(&form);
    list->AddCheckItem(QStringLiteral("Pivots"), true);
    form.show();
    ASSERT_EQ(form.CurrentPixelsPerInch(), dpi);

    QMenu any;  // a menu no form sizes
    any.ensurePolished();
    const int menuSize = form.ScaleFontSizeToCurrentMonitorDPI(TDPIAwareForm::MenuBaseFontSize());
    EXPECT_EQ(any.font().pointSize(), menuSize);
    EXPECT_EQ(TDPIAwareForm::MenuFont().pointSize(), menuSize);
    EXPECT_GT(menuSize, menuSizeBefore);

    EXPECT_EQ(popup->font(), form.font());
    const int item = QFontMetrics(form.font()).height() * 8 / 7;
    EXPECT_EQ(popup->actionGeometry(open).height(), item);
    EXPECT_EQ(popup->actionGeometry(line).height(), TDPIAwareForm::ScaleToLastUsedMonitorDPI(8));
    EXPECT_EQ(TDPIAwareForm::LastMenuItemHeight(), item);
    EXPECT_GT(item, itemBefore);
    for (const QString& logged : {QStringLiteral("DPI: Menu item height %1").arg(item),
                                  QStringLiteral("DPI: Menu font size %1").arg(menuSize)})
      EXPECT_TRUE(testsupport::WaitFor([&] { return log.Text().contains(logged); }, 5000))
          << logged.toStdString();

    const int listItem = list->visualItemRect(list->item(0)).height();
    EXPECT_GE(listItem, std::max(13, QFontMetrics(list->font()).height() * 8 / 7));
    EXPECT_GE(listItem, list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list) + 2);
    EXPECT_GT(listItem, listItemBefore);
    menuSizeBefore = menuSize;
    itemBefore = item;
    listItemBefore = listItem;
    SetApplicationMainForm(nullptr);
    form.hide();
  }
  QApplication::setFont(appMenuFont, "QMenu");
  QApplication::setFont(appMenuBarFont, "QMenuBar");
}

TEST(CmdLineOptionsTest, OptionsAndValues) {
  const QStringList args = {QStringLiteral("quivert"), QStringLiteral("/NoDpiAware"),
                            QStringLiteral("/SETDPI:144 ")};
  EXPECT_TRUE(HasCmdLineOption(args, QStringLiteral("nodpiaware"), false));
  EXPECT_TRUE(HasCmdLineOption(args, QStringLiteral("/nodpiaware"), false));
  EXPECT_FALSE(HasCmdLineOption(args, QStringLiteral("/nodpiaware"), true));
  const struct {
    const char* arg;
    int forced;
  } cases[] = {{"/setdpi=144", 144}, {"/SETDPI:144", 144}, {"/setdpi144", 144},
               {"/setdpi", 0},       {"/setdpi=0", 0},     {"/setdpi=abc", 0}};
  for (const auto& c : cases) {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QString::fromLatin1(c.arg)});
    EXPECT_EQ(TDPIAwareForm::ForcedDPI(), c.forced) << c.arg;
  }
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
}

}  // namespace

namespace {

// A window centred on the work area before it shows, as dialogs are placed, grows to the forced DPI
// as it shows: it stays centred, within the area, before anything else could move it.
TEST_F(DpiTest, AWindowPlacedBeforeItGrowsKeepsItsCentreWithinTheWorkArea) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  for (int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TBaseForm form;
    form.resize(area.width() / 2, area.height() / 2);
    // Low on the screen, as a dialog centred on a low owner: growing from its corner would leave
    // the screen.
    form.move(area.left() + area.width() / 4, area.top() + area.height() / 2 - 20);
    const QPoint centre = form.geometry().center();
    form.show();
    EXPECT_GT(form.width(), area.width() / 2);
    const QRect placed = form.geometry();
    EXPECT_TRUE(area.contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    EXPECT_NEAR(placed.center().x(), centre.x(), 2);
  }
}

// A window whose content needs more than the work area, in its least size or in the height of its
// wrapped text, is made to fit the area as it grows to the forced DPI, and its content scrolls: the
// last control can be brought into view.
TEST_F(DpiTest, AWindowWhoseContentDoesNotFitTheWorkAreaFitsItAndScrollsIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* name;
    bool wrapped;  // a wrapped text, else controls of a fixed height
  } cases[] = {{"wrapped text", true}, {"least size", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=192")});
    TBaseForm form;
    auto* layout = new QVBoxLayout(&form);
    if (c.wrapped) {
      auto* text = new QLabel(QStringLiteral("word ").repeated(area.width() * area.height() / 1000), &form);
      text->setWordWrap(true);
      layout->addWidget(text);
    } else {
      for (int i = 0; i < area.height() / 40; ++i) {
        auto* row = new QWidget(&form);
        SetDesignFixedSize(row, QSize(-1, 40));
        layout->addWidget(row);
      }
    }
    auto* last = new QPushButton(QStringLiteral("Close"), &form);
    layout->addWidget(last);
    form.resize(area.width() / 3, area.height() / 3);
    form.show();
    WAIT_TRUE(form.FullyShown(), 5000);
    const QRect frame = form.frameGeometry();
    EXPECT_TRUE(area.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    auto* scroller = form.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(last->isVisible());
    scroller->ensureWidgetVisible(last);
    const QRect seen(last->mapTo(&form, QPoint(0, 0)), last->size());
    EXPECT_TRUE(form.rect().contains(seen));
  }
}

// A form that grows past the work area once shown (to a new DPI, taller by a frame guessed too thin)
// while its least size fits is fitted in, though the window manager placed it; a window that lays out
// its own panes for any size keeps the size its code gave.
class TOwnPanesForm : public TBaseForm {
 public:
  bool ScrollsContentThatDoesNotFit() const override { return false; }
};

TEST_F(DpiTest, AFormThatGrowsPastTheWorkAreaIsFittedIn) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize grown(area.width() / 2, area.height() + 40);
  for (const bool ownPanes : {false, true}) {
    SCOPED_TRACE(ownPanes ? "own panes" : "dialog");
    std::unique_ptr<TBaseForm> form =
        ownPanes ? std::make_unique<TOwnPanesForm>() : std::make_unique<TBaseForm>();
    auto* layout = new QVBoxLayout(form.get());
    layout->addWidget(new QPushButton(QStringLiteral("Close"), form.get()));
    form->resize(200, 100);
    form->show();
    WAIT_TRUE(form->FullyShown(), 5000);
    form->move(area.topLeft() + QPoint(20, 60));
    form->resize(grown);
    // Past the check the resize queued.
    bool checked = false;
    QMetaObject::invokeMethod(
        form.get(), [&checked] { checked = true; }, Qt::QueuedConnection);
    WAIT_TRUE(checked, 5000);
    const QRect frame = form->frameGeometry();
    if (ownPanes) {
      EXPECT_EQ(form->size(), grown);
    } else {
      EXPECT_TRUE(area.contains(frame))
          << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
  }
}

// A window whose size comes back from another scale below what its layout needs (kept while a
// small screen held it smaller at a larger scale) grows to that need at its next scale, where the
// least size its code set is smaller.
TEST_F(DpiTest, AWindowSizedBelowWhatItsLayoutNeedsGrowsToItAtANewScale) {
  TBaseForm form;
  auto* layout = new QVBoxLayout(&form);
  layout->addWidget(new QPushButton(QStringLiteral("A caption that needs the room it asks for"), &form));
  form.setMinimumSize(60, 30);
  form.show();
  WAIT_TRUE(form.FullyShown(), 5000);
  form.resize(80, 40);
  ASSERT_LT(form.width(), layout->totalMinimumSize().width());
  TDPIAwareForm::SetDPI(&form, 120, false);
  layout->activate();
  EXPECT_GE(form.width(), layout->totalMinimumSize().width());
  EXPECT_GE(form.height(), layout->totalMinimumSize().height());
  TDPIAwareForm::SetDPI(&form, 96, false);
  WAIT_TRUE(form.updatesEnabled(), 5000);
}

// A window shown again stays where it was put while hidden (by the window manager at its last
// showing), also as it grows to a new DPI.
TEST_F(DpiTest, AWindowShownAgainStaysWhereItWasPut) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TBaseForm form;
  form.resize(200, 100);
  form.show();
  WAIT_TRUE(form.FullyShown(), 5000);
  form.hide();
  const QPoint put = area.topLeft() + QPoint(20, 20);
  form.move(put);
  TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=144")});
  form.show();
  EXPECT_EQ(form.size(), QSize(300, 150));
  EXPECT_EQ(form.pos(), put);
}

// A dialog of other origin sized in its code (a message box) is scaled as a whole, its fixed sizes
// with it, so that its texts in the larger font have the room they had.
TEST_F(DpiTest, FixedSizesOfAFormOfOtherOriginAreScaledWithIt) {
  QDialog dialog;
  auto* text = new QLabel(QStringLiteral("Please enter your name and e-mail address."), &dialog);
  text->setFixedSize(text->sizeHint() + QSize(24, 0));
  const QSize design = text->size();
  dialog.setFixedSize(design + QSize(60, 40));
  dialog.show();
  TDPIAwareForm::SetDPI(&dialog, 144, false);
  EXPECT_EQ(text->size(), design * 3 / 2);
  EXPECT_EQ(dialog.size(), (design + QSize(60, 40)) * 3 / 2);
  TDPIAwareForm::SetDPI(&dialog, 96, false);
  EXPECT_EQ(text->size(), design);
  WAIT_TRUE(dialog.updatesEnabled(), 5000);
}

}  // namespace
