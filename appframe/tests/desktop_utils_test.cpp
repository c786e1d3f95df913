#include "appframe/desktop_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include "appframe/dpi_aware_form.h"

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

// The keys and mouse buttons held at this moment, whatever widget has the focus.
TEST(DesktopUtilsTest, ShiftStateNowFollowsKeysAndButtons) {
  QWidget w;
  w.resize(50, 50);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QWindow* window = w.windowHandle();
  EXPECT_EQ(GetShiftStateNow(), TShiftState());
  QTest::mousePress(window, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(10, 10));
  EXPECT_EQ(GetShiftStateNow(), TShiftState(ssShift) | ssCtrl | ssLeft);
  QTest::mouseRelease(window, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(10, 10));
  QTest::mousePress(window, Qt::RightButton, Qt::AltModifier, QPoint(10, 10));
  EXPECT_EQ(GetShiftStateNow(), TShiftState(ssAlt) | ssRight);
  QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(GetShiftStateNow(), TShiftState());
}

}  // namespace
