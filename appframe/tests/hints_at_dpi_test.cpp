// Hints of a form shown at a forced DPI, reached the way a user reaches them: the mouse comes to
// rest on a control of the active window.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <cstdlib>

#include "appframe/base_form.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/hint_hold_back.h"
#include "appframe/hint_timing_style.h"
#include "appframe/hint_window2.h"
#include "appframe/no_scroll_check_list_box.h"
#include "testsupport/qt_wait.h"

namespace {

// Generous: a wait ends as soon as its event comes, and a busy machine delays the hint timers.
constexpr int kWaitMs = 30000;

// Whether the window system gives the keyboard focus to Wnd's window; on an X display the server
// itself is asked.
bool WindowSystemFocusOn(QWidget* Wnd) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return QGuiApplication::focusWindow() == Wnd->windowHandle();
  xcb_connection_t* c = x11->connection();
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool on = reply && reply->focus == static_cast<xcb_window_t>(Wnd->winId());
  std::free(reply);
  return on;
}

// Whether the pointer has reached a spot of a control, as the control's mouse events tell.
class TArrival : public QObject {
 public:
  TArrival(QWidget* W, QPoint P) : fW(W), fP(P) { qApp->installEventFilter(this); }
  // Moves the pointer beside the spot and onto it; true once the control has seen it there.
  bool Come() {
    QCursor::setPos(fW->mapToGlobal(fP + QPoint(1, 1)));
    QCursor::setPos(fW->mapToGlobal(fP));
    return QTest::qWaitFor([this] { return fArrived; }, 500);
  }

 protected:
  // The application's filters see the moves of controls that do not track the mouse.
  bool eventFilter(QObject* Watched, QEvent* E) override {
    if (Watched == fW && E->type() == QEvent::MouseMove &&
        static_cast<QMouseEvent*>(E)->position().toPoint() == fP)
      fArrived = true;
    return false;
  }

 private:
  QWidget* fW;
  QPoint fP;
  bool fArrived = false;
};

class HintsAtDpiTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    TDPIAwareForm::InitProcessDPIAware(
        {QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(GetParam())});
    // What the main window installs.
    THintWindow2::Install();
    holdBack = std::make_unique<THintHoldBack>();
    InstallHintTiming();
    auto* layout = new QHBoxLayout(&form);
    push = new QPushButton(QStringLiteral("Push"), &form);
    push->setToolTip(QStringLiteral("push hint"));
    tool = new QToolButton(&form);
    tool->setText(QStringLiteral("Open"));
    tool->setToolTip(QStringLiteral("open hint"));
    list = new TNoScrollCheckListBox(&form);
    list->AddCheckItem(QStringLiteral("Trail"), false)->setToolTip(QStringLiteral("trail hint"));
    list->AddCheckItem(QStringLiteral("Sag"), true);
    layout->addWidget(push);
    layout->addWidget(tool);
    layout->addWidget(list);
    form.resize(360, 120);
  }
  void TearDown() override {
    QTest::mouseMove(&form, QPoint(1, 1));
    THintWindow2::HideText();
    form.hide();
    holdBack.reset();
    THintWindow2::Uninstall();
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::SetLastUsedMonitorDPI(0);
  }
  void ShowActive() {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    WAIT_TRUE(form.updatesEnabled(), kWaitMs);
  }
  // The mouse comes from elsewhere in the form and stays on w at p (its middle by default).
  void RestOn(QWidget* w, QPoint p = {-1, -1}) {
    if (p.x() < 0) p = w->rect().center();
    // The pointer is real on a display: nothing of an earlier test may lie over the form there.
    form.raise();
    QTest::mouseMove(&form, QPoint(1, 1));
    THintWindow2::HideText();
    // The toolkit passes over a move to where it last saw the pointer, which may be the same spot
    // of the same control in a test before whose form went away before the pointer left it: the
    // pointer comes from right beside the spot until w has seen it arrive.
    TArrival arrival(w, p);
    WAIT_TRUE(arrival.Come(), kWaitMs);
    WAIT_EQ(QApplication::widgetAt(w->mapToGlobal(p)), w, kWaitMs);
  }
  QPoint ItemCentre(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }

  TBaseForm form;
  QPushButton* push = nullptr;
  QToolButton* tool = nullptr;
  TNoScrollCheckListBox* list = nullptr;
  std::unique_ptr<THintHoldBack> holdBack;
};

TEST_P(HintsAtDpiTest, RestingOnAControlShowsItsHint) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  ASSERT_EQ(TDPIAwareForm::GetFormPPI(&form), GetParam());
  for (QWidget* w : {static_cast<QWidget*>(push), static_cast<QWidget*>(tool)}) {
    RestOn(w);
    WAIT_TRUE(THintWindow2::IsShown(), kWaitMs);
    EXPECT_EQ(THintWindow2::ShownText(), w->toolTip());
  }
}

// A new border (the main window's when it is maximised) gives the form a new native window that
// the window system hands the focus on to: the form is still the active window and shows hints.
TEST_P(HintsAtDpiTest, AFormShownAgainWithANewBorderStaysActive) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  form.setWindowFlag(Qt::FramelessWindowHint, true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  WAIT_TRUE(form.isActiveWindow(), kWaitMs);
  // The window system's focus is there too, or the toolkit takes the activation away soon.
  WAIT_TRUE(WindowSystemFocusOn(&form), kWaitMs);
  RestOn(tool);
  WAIT_TRUE(THintWindow2::IsShown(), kWaitMs);
  EXPECT_EQ(THintWindow2::ShownText(), tool->toolTip());
}

// The items of a check list (the display options of a bike) have hints of their own; they show in
// the program's hint window like every other hint, and go with an item that has none.
TEST_P(HintsAtDpiTest, AListItemsHintShowsInTheHintWindow) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  RestOn(list->viewport(), ItemCentre(0));
  WAIT_TRUE(THintWindow2::IsShown(), kWaitMs);
  EXPECT_EQ(THintWindow2::ShownText(), "trail hint");
  EXPECT_FALSE(QToolTip::isVisible()) << "no second hint window of the toolkit's";
  QTest::mouseMove(list->viewport(), ItemCentre(1));
  QCursor::setPos(list->viewport()->mapToGlobal(ItemCentre(1)));
  WAIT_TRUE(!THintWindow2::IsShown(), kWaitMs);
}

// The toolkit's own tool-tip closing (one a control showed itself) leaves the hint in place.
TEST_P(HintsAtDpiTest, AnotherHintWindowClosingLeavesTheHint) {
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  RestOn(tool);
  WAIT_TRUE(THintWindow2::IsShown(), kWaitMs);
  QToolTip::showText(push->mapToGlobal(QPoint(2, 2)), QStringLiteral("other"), push);
  WAIT_TRUE(QToolTip::isVisible(), kWaitMs);
  QToolTip::hideText();
  WAIT_TRUE(!QToolTip::isVisible(), kWaitMs);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(THintWindow2::IsShown());
  EXPECT_EQ(THintWindow2::ShownText(), tool->toolTip());
}

INSTANTIATE_TEST_SUITE_P(Dpi, HintsAtDpiTest, ::testing::Values(96, 120, 144, 192));

}  // namespace
