// The "Motion..." controls window with a stand-in for the project window.

#include "projectwindow/animation_controls.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <vector>

#include "bikepicture/tests/test_pictures.h"
#include "drawing/bitmap_lib.h"

namespace {

// Stands in for the served window: a test sets the pause state and times through the public
// fields, while stops and seek positions are recorded for checking.
class TFakeHost : public TAnimationControlsHost {
 public:
  TFakeHost() { View.setGeometry(100, 80, 400, 300); }
  bool AnimPaused() const override { return Paused; }
  void SetAnimPaused(bool P) override { Paused = P; }
  double AnimPlayTimeSec() const override { return PlayTime; }
  double AnimMaxTimeSec() const override { return MaxTime; }
  // View is const inside this const method, but the interface wants a plain QWidget pointer, hence
  // the cast.
  QWidget* BikeImageControl() const override { return const_cast<QWidget*>(&View); }
  void StopAnimation() override { ++Stops; }
  void AnimSeek(double Position) override { Seeks.push_back(Position); }

  QWidget View;
  bool Paused = false;
  double PlayTime = 0.0;
  double MaxTime = 10.0;
  int Stops = 0;
  std::vector<double> Seeks;
};

class AnimationControlsTest : public ::testing::Test {
 protected:
  // The controls window is shared by the whole program, so it is freed after each test; the first
  // test relies on finding none.
  void TearDown() override { FreeAnimationControls(); }
  static QWidget* Bar() { return AnimationControls()->findChild<QWidget*>("pbProgress"); }
  // The bar as painted, saved for a person to look at.
  static QImage Painted(const char* name) {
    // grab() paints the bar on the spot, so the picture shows the host's times as they are at this
    // call.
    const QImage image = Bar()->grab().toImage();
    SavePicture(image, QString::fromLatin1(name));
    return image;
  }
  // Presses at the first x, moves through the others and releases at the last. The height of 4 is
  // the middle of the 8-pixel bar.
  static void Drag(QWidget* w, const std::vector<int>& xs) {
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(xs.front(), 4));
    for (size_t i = 1; i < xs.size(); ++i) {
      // The event is built by hand so that it reports the left button as held, and sendEvent
      // delivers it straight to the widget even when x lies outside it.
      QMouseEvent move(QEvent::MouseMove, QPointF(xs[i], 4), w->mapToGlobal(QPointF(xs[i], 4)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(xs.back(), 4));
  }
};

TEST_F(AnimationControlsTest, MadeOnFirstUseOverTheBikeViewAndKeptWhereItIs) {
  EXPECT_EQ(AnimationControls(), nullptr);
  HideAnimationControls();  // nothing to hide yet
  TFakeHost first;
  first.View.show();
  ShowAnimationControls(&first);
  TAnimationControlsForm* c = AnimationControls();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(c->windowTitle(), "Motion...");
  EXPECT_TRUE(c->windowFlags() & Qt::WindowStaysOnTopHint);
  // The view is 400 pixels wide, so 200 puts the controls' left edge at its middle, 20 pixels
  // below its top.
  EXPECT_EQ(c->pos(), first.View.mapToGlobal(QPoint(200, 20)));
  EXPECT_EQ(c->findChild<QLabel*>("lbStatus")->text(), "-");
  // The user moves it; a second window is served from then on at the same place.
  c->move(c->pos() + QPoint(37, 11));
  // Read back instead of computed, so the later comparison uses the position the window really
  // has.
  const QPoint moved = c->pos();
  HideAnimationControls();
  EXPECT_FALSE(c->isVisible());
  TFakeHost second;
  second.View.move(600, 500);
  ShowAnimationControls(&second);
  EXPECT_EQ(AnimationControls(), c);
  EXPECT_EQ(c->pos(), moved);
  EXPECT_EQ(c->Served(), &second);
  c->findChild<QToolButton*>("sbStop")->click();
  EXPECT_EQ(second.Stops, 1);
  EXPECT_EQ(first.Stops, 0);
  // A served window that goes away leaves the controls hidden and serving nobody.
  ReleaseAnimationControls(&first);
  // The first host is no longer the one served, so releasing it must not hide the controls from
  // the second.
  EXPECT_TRUE(c->isVisible());
  ReleaseAnimationControls(&second);
  EXPECT_FALSE(c->isVisible());
  EXPECT_EQ(c->Served(), nullptr);
}

// The icon shows what the next click will do: "pause" while playing, "play1" while paused.
TEST_F(AnimationControlsTest, PauseButtonTogglesThePlaybackAndItsIcon) {
  TFakeHost host;
  ShowAnimationControls(&host);
  TAnimationControlsForm* c = AnimationControls();
  EXPECT_EQ(c->PauseIconName(), "pause");
  auto* pause = c->findChild<QToolButton*>("sbPause");
  QTest::mouseClick(pause, Qt::LeftButton);
  EXPECT_TRUE(host.Paused);
  EXPECT_EQ(c->PauseIconName(), "play1");
  QTest::mouseClick(pause, Qt::LeftButton);
  EXPECT_FALSE(host.Paused);
  EXPECT_EQ(c->PauseIconName(), "pause");
  // A window that is paused already shows "play" at once.
  TFakeHost paused;
  // Set before the controls are shown, so the icon has to come from the host's state and not from
  // a click.
  paused.Paused = true;
  ShowAnimationControls(&paused);
  EXPECT_EQ(c->PauseIconName(), "play1");
}

TEST_F(AnimationControlsTest, TheButtonsShowTheArchiveIcons) {
  OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  TFakeHost host;
  // 4 of 10 seconds turns the left part of the bar green, which the pixel check near the lower
  // left corner needs.
  host.PlayTime = 4.0;
  ShowAnimationControls(&host);
  TAnimationControlsForm* c = AnimationControls();
  auto* pause = c->findChild<QToolButton*>("sbPause");
  auto* stop = c->findChild<QToolButton*>("sbStop");
  EXPECT_FALSE(pause->icon().isNull());
  EXPECT_FALSE(stop->icon().isNull());
  const qint64 pauseIcon = pause->icon().cacheKey();
  pause->click();
  EXPECT_FALSE(pause->icon().isNull());
  // A different cache key shows that the click put another icon on the button, not merely that it
  // still has one.
  EXPECT_NE(pause->icon().cacheKey(), pauseIcon);
  // The form paints once its first DPI set-up lets it.
  EXPECT_TRUE(QTest::qWaitFor([c] { return c->updatesEnabled(); }, 5000));
  const QImage shot = c->grab().toImage();
  SavePicture(shot, QStringLiteral("animation_controls"));
  EXPECT_EQ(shot.pixelColor(1, shot.height() - 2), QColor(0, 128, 0));
  CloseBitmapLib();
}

TEST_F(AnimationControlsTest, TheBarIsGreenUpToThePlayedShareAtLeastOnePixel) {
  TFakeHost host;
  ShowAnimationControls(&host);
  QWidget* bar = Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->height(), 8);
  EXPECT_EQ(bar->cursor().shape(), Qt::PointingHandCursor);
  const QColor green(0, 128, 0), grey(128, 128, 128);
  struct TCase {
    double Play, Max;
    const char* Name;
    int Len;  // green pixels
  };
  // The green part is a share of the width less two, so two grey pixels remain at the right even
  // at the end of the playback. On a bar 202 wide, half is 100: pixels 0 to 99 are green and 100
  // is grey.
  const int w = bar->width() - 2;
  // The last case has a maximum time of zero, where no share can be computed and the bar falls
  // back to one pixel.
  const TCase cases[] = {
      {0.0, 10.0, "progress_start", 1},
      {5.0, 10.0, "progress_half", int(std::lround(w * 0.5))},
      {10.0, 10.0, "progress_end", w},
      {3.0, 0.0, "progress_no_time", 1},
  };
  for (const TCase& k : cases) {
    // Only the host changes between the cases; the bar is not told, so it must ask for the times
    // whenever it paints.
    host.PlayTime = k.Play;
    host.MaxTime = k.Max;
    const QImage image = Painted(k.Name);
    EXPECT_EQ(image.pixelColor(0, 4), green) << k.Name;
    EXPECT_EQ(image.pixelColor(k.Len - 1, 4), green) << k.Name;
    EXPECT_EQ(image.pixelColor(k.Len, 4), grey) << k.Name;
    EXPECT_EQ(image.pixelColor(image.width() - 1, 7), grey) << k.Name;
  }
}

TEST_F(AnimationControlsTest, TheBarSeeksWhileTheLeftButtonIsDownInsideIt) {
  TFakeHost host;
  ShowAnimationControls(&host);
  QWidget* bar = Bar();
  const int w = bar->width();
  // Five positions give three seeks: x equal to the width still counts and means 1.0, while 30
  // pixels beyond it and 5 before the start are ignored.
  Drag(bar, {w / 4, w / 2, w, w + 30, -5});
  ASSERT_EQ(host.Seeks.size(), 3u);
  // The expected value repeats the integer division of the press position: on a bar 202 wide it is
  // 50/202, not 0.25.
  EXPECT_DOUBLE_EQ(host.Seeks[0], double(w / 4) / w);
  EXPECT_DOUBLE_EQ(host.Seeks[1], double(w / 2) / w);
  EXPECT_DOUBLE_EQ(host.Seeks[2], 1.0);
  // Moving without a button seeks nothing.
  QMouseEvent hover(QEvent::MouseMove, QPointF(10, 4), bar->mapToGlobal(QPointF(10, 4)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &hover);
  QTest::mousePress(bar, Qt::RightButton, {}, QPoint(10, 4));
  EXPECT_EQ(host.Seeks.size(), 3u);
  QTest::mouseRelease(bar, Qt::RightButton, {}, QPoint(10, 4));  // no button stays down afterwards
}

}  // namespace
