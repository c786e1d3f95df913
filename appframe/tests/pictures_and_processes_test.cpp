#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

#include "appframe/animated_image.h"
#include "appframe/exec_wait.h"
#include "appframe/message_form.h"
#include "appframe/system_colors.h"
#include "appframe/tests/wait_for.h"
#include "appframe/webp_image.h"
#include "drawing/bitmap_ex.h"
#include "foundation/exceptions.h"
#include "testsupport/modal_driver.h"
#include "testsupport/modal_watch.h"
#include "testsupport/qt_wait.h"

namespace {

// A picture of solid frames of the given colours, each shown for Ms milliseconds.
TBitmapEx Frames(QImage::Format Format, std::initializer_list<QColor> Colours, int Ms) {
  TBitmapEx picture;
  for (const QColor& c : Colours) {
    QImage f(4, 4, Format);
    f.fill(c);
    if (picture.Empty())
      picture = TBitmapEx(f);
    else
      picture.AddFrame(TBitmapEx(f), Ms);
  }
  picture.SetAvgFrameDuration(Ms);
  return picture;
}

TEST(AnimatedImageTest, StillPictureStartsNoTimerAndFramesLoop) {
  TAnimatedImage image;
  image.SetImage(Frames(QImage::Format_ARGB32, {QColor(255, 0, 0, 128)}, 100), kClNone);
  EXPECT_FALSE(image.Playing());
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1).alpha(), 128);  // no background: alpha kept

  image.SetImage(Frames(QImage::Format_RGB32, {Qt::red, Qt::green, Qt::blue}, 20), kClBtnFace);
  EXPECT_TRUE(image.Playing());
  QList<int> seen;
  QElapsedTimer clock;
  clock.start();
  while (seen.size() < 5 && clock.elapsed() < 3000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (seen.isEmpty() || seen.last() != image.CurrentFrame()) seen << image.CurrentFrame();
  }
  EXPECT_EQ(seen, QList<int>({0, 1, 2, 0, 1}));
}

// Every frame is laid over the background; a new picture starts again at its first frame.
TEST(AnimatedImageTest, FramesAreBlendedOverTheBackgroundAndANewPictureStartsAtItsFirstFrame) {
  const TBitmapEx half = Frames(QImage::Format_ARGB32, {QColor(255, 0, 0, 128), QColor(0, 0, 255, 128)}, 10);
  TAnimatedImage image;
  image.SetImage(half, QColorToTColor(Qt::white));
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1).alpha(), 255);
  EXPECT_NEAR(image.CurrentPicture().pixelColor(1, 1).green(), 127, 1);  // half white, half red
  WAIT_EQ(image.CurrentFrame(), 1, 5000);
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1).alpha(), 255);
  EXPECT_NEAR(image.CurrentPicture().pixelColor(1, 1).red(), 127, 1);  // the second frame blended too
  EXPECT_EQ(half.GetFrame(1)->Image().pixelColor(1, 1).alpha(), 128);  // the caller's picture is untouched

  const TBitmapEx other = Frames(QImage::Format_RGB32, {Qt::green, Qt::yellow, Qt::cyan}, 500);
  image.SetImage(other, kClNone);
  EXPECT_EQ(image.CurrentFrame(), 0);
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1), QColor(Qt::green));
  EXPECT_TRUE(image.Playing());
  image.SetImage(*other.GetFrame(2), kClNone);
  EXPECT_FALSE(image.Playing());  // a still picture stops the animation
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1), QColor(Qt::cyan));
  // A picture without alpha on a background shows as it is.
  image.SetImage(*other.GetFrame(1), kClBtnFace);
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1), QColor(Qt::yellow));
}

// A picture of the library, animated or not, goes to the control as it is; the message window
// plays the one it is given as its icon.
TEST(AnimatedImageTest, TheMessageWindowPlaysTheLibraryPictureItIsGiven) {
  const TBitmapEx icon = Frames(QImage::Format_ARGB32, {QColor(0, 160, 0, 255), QColor(160, 0, 0, 0)}, 30);
  EXPECT_EQ(icon.FrameCount(), 2);
  QColor firstFrame, secondFrame;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    auto* image = modal->findChild<TAnimatedImage*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Playing());
    firstFrame = image->CurrentPicture().pixelColor(1, 1);
    EXPECT_TRUE(testsupport::WaitFor([image] { return image->CurrentFrame() == 1; }, 5000));
    secondFrame = image->CurrentPicture().pixelColor(1, 1);
    testsupport::ClickChild(modal, QStringLiteral("btnOK"));
  }});
  MessageDlgXP(QStringLiteral("Animated"), mtInformation, MsgDlgButtons({mbOK}), 0, 0, false, &icon);
  EXPECT_EQ(firstFrame, QColor(0, 160, 0));
  // A transparent frame shows the button face behind it.
  EXPECT_EQ(secondFrame, TColorToQColor(kClBtnFace));
}

TEST(ExecWaitTest, ExitCodesAndPrograms) {
  EXPECT_EQ(ExecAndWait(QStringLiteral("quivert-no-such-program"), {}, SW_SHOWMINIMIZED, nullptr, 0, false,
                        QString(), true),
            -1);
  EXPECT_EQ(ExecAndWait(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")},
                        SW_SHOWMINIMIZED, nullptr, 0, false, QString(), true),
            3);
  // The argument reaches the program as it is: no shell reads it.
  EXPECT_EQ(
      ExecAndWait(QStringLiteral("test"), {QStringLiteral("a;b"), QStringLiteral("="), QStringLiteral("a;b")},
                  SW_SHOWMINIMIZED, nullptr, 0, false, QString(), true),
      0);
}

TEST(ExecWaitTest, WaitWindowStaysUntilTheProgramEndsAndCallsBack) {
  testsupport::TModalsAnswered answered;  // the wait window goes when the program ends
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString stopFile = dir.filePath(QStringLiteral("stop"));
  // The program runs until the third call-back tells it to stop.
  std::vector<std::uint32_t> times;
  std::vector<bool> windowShown;
  const auto callBack = [&](std::uint32_t elapsedMs) {
    times.push_back(elapsedMs);
    const QWidget* window = QApplication::activeModalWidget();
    windowShown.push_back(window && window->objectName() == QStringLiteral("ExecWaitWindow") &&
                          window->isVisible());
    if (times.size() == 3) QFile(stopFile).open(QIODevice::WriteOnly);
  };
  EXPECT_EQ(ExecAndWait(QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("while [ ! -e \"$1\" ]; do sleep 0.01; done"),
                         QStringLiteral("sh"), stopFile},
                        SW_SHOWMINIMIZED, callBack, 100, true, QStringLiteral("Please wait..."), true),
            0);
  ASSERT_GE(times.size(), 3u);
  for (std::size_t i = 0; i < times.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(windowShown[i]);
    // About every 100 ms, never at the window's own 20 ms beat.
    EXPECT_GE(times[i], (i == 0 ? 0u : times[i - 1]) + 100u);
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ExecWaitTest, AWaitWithoutAWindowKeepsTheEventsGoingBetweenItsSlices) {
  struct TCase {
    const char* name;
    bool callBack;
    std::uint32_t interval;
    bool eventsRun;
  };
  const TCase cases[] = {{"sliced", true, 50, true},
                         {"no call-back: one wait", false, 50, false},
                         {"no interval: one wait", true, 0, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    int calls = 0;
    const TProgressCallbackProc callBack = [&](std::uint32_t) { ++calls; };
    EXPECT_EQ(ExecAndWait(QStringLiteral("sleep"), {QStringLiteral("0.3")}, SW_SHOWMINIMIZED,
                          c.callBack ? callBack : nullptr, c.interval, false, QString(), true),
              0);
    EXPECT_EQ(ran, c.eventsRun);
    EXPECT_EQ(calls > 0, c.eventsRun);
    QCoreApplication::processEvents();  // the timer of a case without slices fires here
    EXPECT_TRUE(ran);
  }
}

TEST(WebPImageTest, ReadsWebPThroughTheImagePlugins) {
  ASSERT_TRUE(WebPImageSupported());
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(QColor(200, 40, 40));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "webp");
  writer.setQuality(100);
  ASSERT_TRUE(writer.write(picture));
  const QImage read = LoadWebPImage(buffer.data());
  ASSERT_EQ(read.size(), QSize(8, 8));
  EXPECT_NEAR(read.pixelColor(4, 4).red(), 200, 8);
  EXPECT_THROW(LoadWebPImage(QByteArray("RIFF0000WEBPnonsense")), EInvalidOperation);
}

}  // namespace
