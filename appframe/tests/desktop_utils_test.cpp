#include "appframe/desktop_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include "appframe/dpi_aware_form.h"

#include "appframe/tests/wait_for.h"

namespace {

TEST(DesktopUtilsTest, ScalingToResolutions) {
  TDPIAwareForm::SetLastUsedMonitorDPI(0);  // as before any window was scaled
  const int screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
  EXPECT_EQ(ScaleToScreenDPI(96), screenDpi);
  EXPECT_EQ(TDPIAwareForm::LastUsedMonitorDPI(), screenDpi);

  const struct {
    int dpi, n, expected;
  } cases[] = {
      {96, 11, 11},  {144, 10, 15}, {192, 9, 18}, {120, 3, 4}, {120, 2, 2} /* 2.5: ties to even */,
      {120, -3, -4},
  };
  for (const auto& c : cases) {
    TDPIAwareForm::SetLastUsedMonitorDPI(c.dpi);
    EXPECT_EQ(TDPIAwareForm::ScaleToLastUsedMonitorDPI(c.n), c.expected) << c.dpi << " " << c.n;
  }
  TDPIAwareForm::SetLastUsedMonitorDPI(0);
}

TEST(DesktopUtilsTest, ClipboardPicture) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::red);
  clipboard->setImage(picture);
  QImage got;
  ASSERT_TRUE(GetClipboardPicture(got));
  EXPECT_EQ(got.size(), QSize(7, 5));
  EXPECT_EQ(got.pixelColor(3, 2), QColor(Qt::red));

  clipboard->setText(QStringLiteral("no picture"));
  EXPECT_FALSE(GetClipboardPicture(got));
  EXPECT_TRUE(got.isNull());
}

TEST(DesktopUtilsTest, ScrollBarWidthFollowsTheOwnersStyle) {
  QWidget owner;
  EXPECT_GT(GetScrollBarWidth(&owner), 0);
  EXPECT_EQ(GetScrollBarWidth(&owner), GetSysVScrollWidth());
  EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty());  // the probe is gone again
  EXPECT_EQ(GetScrollBarWidth(nullptr), GetSysVScrollWidth());
}

// Keys held down where the program reads them. Offscreen that is the modifiers of the last input
// event; a real X display answers with the server's own keyboard, so there the keys are pressed on
// the server (xdotool) and let go again at the end of the scope.
class THeldKeys {
 public:
  explicit THeldKeys(QStringList Keys) : fKeys(std::move(Keys)) {
    if (OnX()) fHeld = QProcess::execute(QStringLiteral("xdotool"), QStringList{"keydown"} + fKeys) == 0;
  }
  ~THeldKeys() {
    if (fHeld) QProcess::execute(QStringLiteral("xdotool"), QStringList{"keyup"} + fKeys);
  }
  THeldKeys(const THeldKeys&) = delete;
  THeldKeys& operator=(const THeldKeys&) = delete;
  bool Held() const { return fHeld || !OnX(); }
  static bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

 private:
  QStringList fKeys;
  bool fHeld = false;
};

// Waits until the state read now is Want; the last one read goes into Got.
bool ShiftStateBecomes(TShiftState Want, TShiftState& Got) {
  return testsupport::WaitFor([&] { return (Got = GetShiftStateNow()) == Want; });
}

// The keys and mouse buttons held at this moment, whatever widget has the focus.
TEST(DesktopUtilsTest, ShiftStateNowFollowsKeysAndButtons) {
  if (THeldKeys::OnX() && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "on an X display the keys are read from the server, and xdotool, which holds them "
                    "there, is not installed";
  QWidget w;
  w.resize(50, 50);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QWindow* window = w.windowHandle();
  TShiftState got;
  EXPECT_TRUE(ShiftStateBecomes(TShiftState(), got)) << got.toInt();
  {
    THeldKeys keys({"shift", "ctrl"});
    ASSERT_TRUE(keys.Held());
    QTest::mousePress(window, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(10, 10));
    EXPECT_TRUE(ShiftStateBecomes(TShiftState(ssShift) | ssCtrl | ssLeft, got)) << got.toInt();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(10, 10));
  }
  {
    THeldKeys keys({"alt"});
    ASSERT_TRUE(keys.Held());
    QTest::mousePress(window, Qt::RightButton, Qt::AltModifier, QPoint(10, 10));
    EXPECT_TRUE(ShiftStateBecomes(TShiftState(ssAlt) | ssRight, got)) << got.toInt();
  }
  QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(ShiftStateBecomes(TShiftState(), got)) << got.toInt();
}

}  // namespace
