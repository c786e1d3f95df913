/*
 * Runs the splash window through its shared state: a provider supplies the picture, a command line
 * decides whether it may show, and the tests read back the current splash, the override cursor and
 * the drawn pixels. Provider and command line are set before each test body, as ShowSplash takes
 * no arguments and depends on both. Tear-down closes the splash first and then removes the
 * provider, so neither is carried into the next test.
 */
#include "appframe/splash.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTextBrowser>

#include "appframe/message_dialogs.h"
#include "appframe/picture_provider.h"
#include "testsupport/modal_driver.h"

namespace {

// The yellow corner on blue makes position testable: (10, 10) lies in the corner and (300, 150)
// outside it, so a shifted or missing picture changes a probe.
QImage DrawnSplash() {
  QImage picture(496, 200, QImage::Format_RGB32);
  picture.fill(QColor(20, 120, 200));
  QPainter p(&picture);
  p.fillRect(QRect(0, 0, 100, 50), QColor(250, 200, 0));
  return picture;
}

struct SplashTest : ::testing::Test {
  void SetUp() override {
    SetPictureProvider([](const QString& name) {
      return name == QLatin1String("splash2013.png") ? DrawnSplash() : QImage();
    });
    InitSplash({QStringLiteral("quivert")});
  }
  void TearDown() override {
    CloseSplash();
    SetPictureProvider(nullptr);
  }
};

TEST_F(SplashTest, ShowsThePictureOfTheProvider) {
  ShowSplash();
  TSplash* splash = CurrentSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  // The window is 50 pixels taller than the 200 of the picture.
  EXPECT_EQ(splash->size(), QSize(496, 250));
  EXPECT_EQ(splash->Picture().pixelColor(10, 10), QColor(250, 200, 0));
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

  const QImage shot = splash->grab().toImage();
  shot.save(QDir::current().filePath(QStringLiteral("splash_window.png")));
  EXPECT_EQ(shot.pixelColor(10, 10), QColor(250, 200, 0));
  EXPECT_EQ(shot.pixelColor(300, 150), QColor(20, 120, 200));

  CloseSplash();
  EXPECT_EQ(CurrentSplash(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  CloseSplash();  // only the cursor again
}

TEST_F(SplashTest, NoSplashSwitchIsCaseSensitiveAnywhereInTheCommandLine) {
  const struct {
    QStringList args;
    bool off;
  } cases[] = {
      {{"quivert", "/NOSPLASH"}, true},
      {{"quivert", "C:/bikes/x/NOSPLASH.byb"}, true},
      {{"quivert", "/nosplash"}, false},
      {{"quivert"}, false},
  };
  for (const auto& c : cases) {
    InitSplash(c.args);
    EXPECT_EQ(SplashSwitchedOff(), c.off) << c.args.join(' ').toStdString();
  }
  // The last case left the splash allowed, so the switch is set again before showing.
  InitSplash({QStringLiteral("quivert"), QStringLiteral("/NOSPLASH")});
  ShowSplash();
  EXPECT_EQ(CurrentSplash(), nullptr);
}

TEST_F(SplashTest, MessageDialogClosesTheSplashFirst) {
  ShowSplash();
  bool splashGone = false;
  // The driver must exist before ShowInfoDlg, which blocks until Button1 is clicked; the check
  // therefore runs while the dialog is up.
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    splashGone = CurrentSplash() == nullptr;
    testsupport::ClickChild(modal, QStringLiteral("Button1"));
  }});
  ShowInfoDlg(QStringLiteral("Welcome"));
  EXPECT_TRUE(splashGone);
}

}  // namespace
