#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QTest>
#include <QTimer>

#include "appframe/animated_image.h"
#include "appframe/exec_wait.h"
#include "appframe/system_colors.h"
#include "appframe/webp_image.h"
#include "foundation/exceptions.h"
#include "testsupport/modal_watch.h"

namespace {

TEST(AnimatedImageTest, StillPictureStartsNoTimerAndFramesLoop) {
  TAnimatedImage image;
  QImage still(4, 4, QImage::Format_ARGB32);
  still.fill(QColor(255, 0, 0, 128));
  image.SetImage(TAnimatedPicture::Still(still), kClNone);
  EXPECT_FALSE(image.Playing());
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1).alpha(), 128);  // no background: alpha kept

  TAnimatedPicture frames;
  for (const QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
    QImage f(4, 4, QImage::Format_RGB32);
    f.fill(c);
    frames.Frames << f;
    frames.FrameDurations << 20;
  }
  image.SetImage(frames, kClBtnFace);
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
  TAnimatedPicture half;
  for (const QColor c : {QColor(255, 0, 0, 128), QColor(0, 0, 255, 128)}) {
    QImage f(4, 4, QImage::Format_ARGB32);
    f.fill(c);
    half.Frames << f;
    half.FrameDurations << 10;
  }
  TAnimatedImage image;
  image.SetImage(half, QColorToTColor(Qt::white));
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1).alpha(), 255);
  EXPECT_NEAR(image.CurrentPicture().pixelColor(1, 1).green(), 127, 1);  // half white, half red
  QTRY_COMPARE(image.CurrentFrame(), 1);
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1).alpha(), 255);
  EXPECT_NEAR(image.CurrentPicture().pixelColor(1, 1).red(), 127, 1);  // the second frame blended too

  TAnimatedPicture other;
  for (const QColor c : {QColor(Qt::green), QColor(Qt::yellow), QColor(Qt::cyan)}) {
    QImage f(4, 4, QImage::Format_RGB32);
    f.fill(c);
    other.Frames << f;
    other.FrameDurations << 500;
  }
  image.SetImage(other, kClNone);
  EXPECT_EQ(image.CurrentFrame(), 0);
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1), QColor(Qt::green));
  EXPECT_TRUE(image.Playing());
  image.SetImage(TAnimatedPicture::Still(other.Frames.at(2)), kClNone);
  EXPECT_FALSE(image.Playing());  // a still picture stops the animation
  EXPECT_EQ(image.CurrentPicture().pixelColor(1, 1), QColor(Qt::cyan));
}

TEST(ExecWaitTest, ExitCodesAndPrograms) {
  EXPECT_EQ(ExecAndWait(QStringLiteral("quivert-no-such-program"), {}, nullptr, 0, false, QString()), -1);
  EXPECT_EQ(ExecAndWait(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, nullptr, 0,
                        false, QString()),
            3);
  // The argument reaches the program as it is: no shell reads it.
  EXPECT_EQ(
      ExecAndWait(QStringLiteral("test"), {QStringLiteral("a;b"), QStringLiteral("="), QStringLiteral("a;b")},
                  nullptr, 0, false, QString()),
      0);
}

TEST(ExecWaitTest, WaitWindowStaysUntilTheProgramEndsAndCallsBack) {
  testsupport::TModalsAnswered answered;  // the wait window goes when the program ends
  int calls = 0;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(ExecAndWait(
                QStringLiteral("sleep"), {QStringLiteral("0.5")}, [&](std::uint32_t) { ++calls; }, 100, true,
                QStringLiteral("Please wait...")),
            0);
  EXPECT_GE(clock.elapsed(), 450);
  EXPECT_GE(calls, 2);
  EXPECT_LE(calls, 6);  // about every 100 ms, not every 20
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
    EXPECT_EQ(ExecAndWait(QStringLiteral("sleep"), {QStringLiteral("0.3")}, c.callBack ? callBack : nullptr,
                          c.interval, false, QString()),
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
