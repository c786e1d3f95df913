// Under a virtual X server with OpenGL: a project window draws every sample bike with the OpenGL
// back-end (its panel's frame) and with the Skia back-end (its paint box), and the first start's
// render mode is OpenGL with a multisampled context; the focus frame shows over either.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "appframe/gl_panel.h"
#include "appframe/sk_paint_box.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "drawing/drawing_gle.h"
#include "foundation/globals.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/bike_view_focus.h"
#include "projectwindow/tests/shown_window.h"
#include "projectwindow/tests/tab_walk.h"

namespace {

using projectwindowtests::WaitUntil;

// Pixels of a picture clearly darker than the white background, on a sparse grid.
int InkedSamples(const QImage& p) {
  int n = 0;
  for (int y = 0; y < p.height(); y += 3)
    for (int x = 0; x < p.width(); x += 3) n += qGray(p.pixel(x, y)) < 160;
  return n;
}

QImage Frame(TProjectWindow* w) {
  if (auto* panel = w->findChild<TGLPanel*>(QStringLiteral("GLPanel"))) return panel->GLGrab();
  if (auto* box = w->findChild<TSkPaintBox*>(QStringLiteral("SKIAPaintBox"))) return box->grab().toImage();
  return QImage();
}

class EveryBike : public ::testing::TestWithParam<TRenderMode> {
 protected:
  static void SetUpTestSuite() {
    projectwindowtests::InitBikeModel();
    // The fill shader's texts come from the icon archive.
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  }
  static void TearDownTestSuite() { CloseBitmapLib(); }
  void SetUp() override {
    saved = GlobalSettings();
    GlobalSettings().RenderMode = GetParam();
    GlobalSettings().RenderModeSetting = GetParam();
    GlobalSettings().GLFailedLastTime = false;
    GlobalSettings().GLShaderDisabled = false;
  }
  void TearDown() override { GlobalSettings() = saved; }
  TGlobals saved;
};

TEST_P(EveryBike, WindowDrawsEverySampleBike) {
  const QString dir = QStringLiteral(QUIVERT_PICTURE_DIR);
  QDir().mkpath(dir);
  const QStringList files = projectwindowtests::SampleBikeFiles();
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    TProjectWindow* w = projectwindowtests::OpenShownWindow(file);
    ASSERT_NE(w, nullptr);
    QImage shot;
    EXPECT_TRUE(WaitUntil([&] {
      shot = Frame(w);
      return !shot.isNull() && InkedSamples(shot) > 200;
    }));
    shot.save(dir + QLatin1Char('/') +
              (GetParam() == rmOGL ? QStringLiteral("gl-") : QStringLiteral("skia-")) +
              QFileInfo(file).completeBaseName() + QStringLiteral(".png"));
    EXPECT_EQ(GlobalSettings().GLFailedLastTime, false);
    delete w;
  }
}

TEST_P(EveryBike, ThreeDFillModeShadesTheBike) {
  TProjectWindow* w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(3));
  ASSERT_NE(w, nullptr);
  w->View().Settings().PolyFillMode = fmSimple3D;
  const int before = w->DrawCounter();
  w->DrawQuivert(false);
  QImage shot;
  EXPECT_TRUE(WaitUntil([&] {
    shot = Frame(w);
    return w->DrawCounter() > before && InkedSamples(shot) > 200;
  }));
  QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
  shot.save(QStringLiteral(QUIVERT_PICTURE_DIR "/3d-") +
            (GetParam() == rmOGL ? QStringLiteral("gl") : QStringLiteral("skia")) + QStringLiteral(".png"));
  if (GetParam() == rmOGL) {
    auto* panel = w->findChild<TGLPanel*>();
    ASSERT_NE(panel, nullptr);
    const auto* gl = dynamic_cast<const TDrawingGLE*>(panel->Canvas);
    ASSERT_NE(gl, nullptr);
    EXPECT_TRUE(gl->HasFillShader);
  }
  delete w;
}

// The frame that shows the keyboard's focus is drawn over the panel that covers the bike view.
TEST_P(EveryBike, TheFocusFrameShowsOverThePanel) {
  TProjectWindow* w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(GetParam() == rmOGL ? w->findChild<TGLPanel*>() != nullptr
                                  : w->findChild<TSkPaintBox*>() != nullptr);
  QWidget* view = projectwindowtests::TabIntoBikeView(w);
  ASSERT_NE(view, nullptr);
  for (int step = 0; step < 4 && projectwindowtests::FocusIn(view); ++step) {
    SCOPED_TRACE(QApplication::focusWidget()->objectName().toStdString());
    EXPECT_TRUE(WaitUntil([view] { return projectwindowtests::ShowsFocusFrame(view); }));
    QWidget* was = QApplication::focusWidget();
    QTest::keyClick(was, Qt::Key_Tab);
    ASSERT_TRUE(WaitUntil([was] { return QApplication::focusWidget() != was; }));
  }
  ASSERT_FALSE(projectwindowtests::FocusIn(view));
  EXPECT_TRUE(WaitUntil([view] { return !projectwindowtests::ShowsFocusFrame(view); }));
  delete w;
}

// The bike view is one Tab stop in the order of the layout, its panel taking the focus: Tab leaves
// it for the edit panel and Shift+Tab for the list before it, and the grid's editor hands on to
// the window's first stop.
TEST_P(EveryBike, TabWalksTheWindowAsItsLayoutReads) {
  TProjectWindow* w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  EXPECT_EQ(projectwindowtests::TabWalk(w, "sbPan"), projectwindowtests::LayoutTabStops().join(' '));

  QWidget* now = projectwindowtests::TabIntoBikeView(w);
  ASSERT_NE(now, nullptr);
  now = QApplication::focusWidget();
  now = projectwindowtests::TabOn(now);
  EXPECT_EQ(projectwindowtests::FocusStopName(w), QStringLiteral("bApply"));
  now = projectwindowtests::TabOn(now, true);
  EXPECT_EQ(projectwindowtests::FocusStopName(w), QStringLiteral("BikeImage32"));
  projectwindowtests::TabOn(now, true);
  EXPECT_EQ(projectwindowtests::FocusStopName(w), QStringLiteral("clPaths"));
  delete w;
}

INSTANTIATE_TEST_SUITE_P(RenderModes, EveryBike, ::testing::Values(rmOGL, rmSKIA),
                         [](const ::testing::TestParamInfo<TRenderMode>& p) {
                           return p.param == rmOGL ? "OpenGL" : "Skia";
                         });

}  // namespace
