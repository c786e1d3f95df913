#pragma once
// An OpenGL engine on an offscreen host of 200 x 150 pixels for tests that draw with the engine
// itself: a white frame, the drawing, and the picture of the finished frame.

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "../tests/primitive_script.h"
#include "drawing/gl_engine.h"
#include "offscreen_gl_host.h"

class EngineFrame : public ::testing::Test {
 protected:
  static constexpr int kW = 200;
  static constexpr int kH = 150;
  void SetUp() override {
    host = std::make_unique<TOffscreenGLHost>(kW, kH);
    ASSERT_TRUE(host->Valid());
    engine = std::make_unique<TGLEngine>();
    engine->VisualInit(host.get(), kW, kH, 4);
  }
  void TearDown() override {
    engine.reset();
    host.reset();
  }
  // Draws one frame on white in opaque black unless the drawing says otherwise.
  QImage Frame(const std::function<void(TGLEngine&)>& draw, const char* saveAs = nullptr) {
    engine->SetBKColor(1, 1, 1);
    engine->BeginRender(true);
    engine->SetColor(0, 0, 0, 1);
    draw(*engine);
    engine->FinishRender();
    QImage picture = host->GLGrab();
    if (saveAs != nullptr) {
      QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
      picture.save(QStringLiteral(QUIVERT_PICTURE_DIR "/") + QLatin1String(saveAs));
    }
    return picture;
  }
  // Runs code with the engine's context current outside a frame.
  void WithContext(const std::function<void()>& code) {
    host->GLMakeCurrent();
    code();
    host->GLDoneCurrent();
  }
  static bool Ink(const QImage& p, int x, int y) { return qGray(p.pixel(x, y)) < 128; }
  static bool Near(QRgb c, QRgb want, int tol = 40) { return primitive_script::Near(c, want, tol); }

  std::unique_ptr<TOffscreenGLHost> host;
  std::unique_ptr<TGLEngine> engine;
};
