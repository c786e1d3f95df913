// Under a virtual X server with OpenGL: the panel's frames are the pictures a multisampled
// offscreen framebuffer of the same size gives, the widget shows its last frame, and a hidden panel
// gives its framebuffer back, keeps its picture and draws again once shown.

#include <gtest/gtest.h>

#include <QTest>

#include "appframe/gl_panel.h"
#include "drawing/drawing_gle.h"
#include "drawing/gltests/offscreen_gl_host.h"
#include "drawing/tests/primitive_script.h"

namespace {

using primitive_script::kHeight;
using primitive_script::kWidth;

QImage Argb(const QImage& p) {
  return p.convertToFormat(QImage::Format_ARGB32);
}

class GLPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.resize(kWidth, kHeight);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(panel.CreateContext());
    // The picture is compared in device pixels.
    ASSERT_EQ(panel.GLDevicePixelSize(), QSize(kWidth, kHeight));
  }
  TGLPanel panel;
};

TEST_F(GLPanelTest, FrameIsThePictureOfAnOffscreenFramebuffer) {
  TDrawingGLE canvas(&panel);
  primitive_script::Draw(canvas);
  const QImage frame = Argb(panel.GLGrab());
  ASSERT_EQ(frame.size(), QSize(kWidth, kHeight));
  primitive_script::Check(frame, 1.5, "opengl panel");

  TOffscreenGLHost host(kWidth, kHeight, panel.GLSamples());
  ASSERT_TRUE(host.Valid());
  TDrawingGLE reference(&host);
  primitive_script::Draw(reference);
  EXPECT_EQ(panel.GLSamples(), host.GLSamples());
  EXPECT_TRUE(frame == Argb(host.GLGrab())) << "the panel's frame differs from the framebuffer's";
}

TEST_F(GLPanelTest, WidgetShowsTheLastFrame) {
  TDrawingGLE canvas(&panel);
  primitive_script::Draw(canvas);
  EXPECT_TRUE(Argb(panel.grab().toImage()) == Argb(panel.GLGrab()));
}

// The panel reads every frame into the last frame's buffer: a picture taken before stays as it was.
TEST_F(GLPanelTest, AGrabbedFrameKeepsItsPictureWhenTheNextFrameIsDrawn) {
  TDrawingGLE canvas(&panel);
  primitive_script::Draw(canvas);
  const QImage first = panel.GLGrab();
  const QImage copy = first.copy();
  canvas.BGColor = 0x00FF00;  // a plain green frame
  canvas.BeginDrawing(true, nullptr);
  canvas.EndDrawing();
  EXPECT_TRUE(first == copy) << "the grabbed frame changed with the next one";
  const QImage second = Argb(panel.GLGrab());
  EXPECT_EQ(second.pixel(kWidth / 2, kHeight / 2), 0xFF00FF00u);
  // A frame of another size is read whole.
  panel.resize(kWidth / 2, kHeight + 10);
  canvas.Resize(kWidth / 2, kHeight + 10);
  canvas.BeginDrawing(true, nullptr);
  canvas.EndDrawing();
  const QImage resized = Argb(panel.GLGrab());
  EXPECT_EQ(resized.size(), QSize(kWidth / 2, kHeight + 10));
  EXPECT_EQ(resized.pixel(0, kHeight + 9), 0xFF00FF00u);
}

TEST_F(GLPanelTest, HiddenPanelGivesBackItsFramebufferAndKeepsItsPicture) {
  TDrawingGLE canvas(&panel);
  primitive_script::Draw(canvas);
  ASSERT_TRUE(panel.HoldsFramebuffer());
  const QImage before = Argb(panel.GLGrab());
  panel.hide();
  EXPECT_FALSE(panel.HoldsFramebuffer());
  EXPECT_TRUE(Argb(panel.GLGrab()) == before);

  // Shown again and larger: the next frame has a framebuffer of the new size.
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  panel.resize(kWidth + 40, kHeight + 20);
  canvas.Resize(kWidth + 40, kHeight + 20);
  canvas.BGColor = -1;
  canvas.BeginDrawing(true, nullptr);
  canvas.SetColor(primitive_script::kBlack);
  canvas.FillRect(0, 0, 10, 10);
  canvas.EndDrawing();
  EXPECT_TRUE(panel.HoldsFramebuffer());
  const QImage after = Argb(panel.GLGrab());
  ASSERT_EQ(after.size(), QSize(kWidth + 40, kHeight + 20));
  EXPECT_LT(qGray(after.pixel(4, 4)), 40);
  EXPECT_GT(qGray(after.pixel(kWidth + 30, kHeight + 10)), 240);
}

TEST_F(GLPanelTest, CanvasMadeAfterTheContextDrawsItsFirstFrame) {
  // The project window makes the canvas after the panel has its context: no frame is missed.
  TDrawingGLE canvas(&panel);
  ASSERT_TRUE(canvas.GLEngine().HasContext());
  primitive_script::Draw(canvas);
  EXPECT_FALSE(panel.GLGrab().isNull());
}

}  // namespace
