// Under a virtual X server with OpenGL: after a project window's first OpenGL frame, the About box
// names the OpenGL version the context reported, also when it was shown once before that frame.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <utility>

#include "appframe/gl_panel.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "drawing/gl_engine.h"
#include "foundation/globals.h"
#include "mainwindow/about_box.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_watch.h"

namespace {

TEST(AboutGLVersionTest, TheAboutBoxShowsTheVersionOfTheFirstOpenGLFrame) {
  projectwindowtests::InitBikeModel();
  OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  const TGlobals saved = GlobalSettings();
  GlobalSettings().RenderMode = GlobalSettings().RenderModeSetting = rmOGL;
  GlobalSettings().GLFailedLastTime = false;
  // The version is kept for the rest of the program from its first frame on: a repeat of this test
  // finds it already.
  static bool drawnBefore = false;
  TAboutBox box;
  const testsupport::TShownByTest own(&box);
  if (!std::exchange(drawnBefore, true)) {
    EXPECT_TRUE(TGLEngine::GetGLVersion().isEmpty()) << "no OpenGL frame yet";
    // Shown before any frame: no renderer line, rather than an empty version.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_FALSE(box.findChild<QLabel*>("SpecVersion")->text().contains("OpenGL"));
    box.hide();
  }
  TProjectWindow* w = projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(0));
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->findChild<TGLPanel*>(), nullptr);
  ASSERT_TRUE(projectwindowtests::WaitUntil([] { return !TGLEngine::GetGLVersion().isEmpty(); }));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QString spec = box.findChild<QLabel*>("SpecVersion")->text();
  EXPECT_TRUE(spec.endsWith("OpenGL " + TGLEngine::GetGLVersion().section('\n', 0, 0) + ")"))
      << spec.toStdString();
  EXPECT_FALSE(spec.endsWith("OpenGL )"));
  delete w;
  GlobalSettings() = saved;
  CloseBitmapLib();
}

}  // namespace
