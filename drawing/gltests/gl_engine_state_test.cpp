// The engine's state calls as OpenGL sees them: the blend-mode table, the stipple patterns (all 32
// bits switch stippling off), the clear colour of a frame, the version logged once per process and
// the cap on logged uniform upload failures.

#include <gtest/gtest.h>

#include "drawing/gl_engine.h"
#include "engine_frame.h"
#include "testsupport/log_capture.h"

namespace {

class EngineState : public EngineFrame {
 protected:
  // Counts occurrences of the text in the captured log, so two on one line count as two.
  int LinesWith(const QString& text) const { return int(fLog.Text().count(text)); }
  // For states with a single value, and with the context current. OpenGL writes as many integers
  // as the state has, so one such as GL_POLYGON_MODE needs an array instead.
  static GLint Get(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
  }
  testsupport::TLogCapture fLog;
};

TEST_F(EngineState, BlendModesSetTheirFactorPairs) {
  struct TCase {
    TGLBlendMode mode;
    GLenum src, dst;
  };
  // OpenGL adds source * src to destination * dst. For bmAddMul, a source and destination of 0.5
  // each give 0.5 * 0.5 + 0.5 = 0.75; for bmMultiply they give 0.25.
  const TCase cases[] = {{bmAdd, GL_SRC_ALPHA, GL_ONE},
                         {bmNormal, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                         {bmMultiply, GL_DST_COLOR, GL_ZERO},
                         {bmSrc2Dst, GL_SRC_COLOR, GL_ONE},
                         {bmAddMul, GL_ONE_MINUS_DST_COLOR, GL_ONE},
                         {bmAdd2, GL_ONE, GL_ONE}};
  WithContext([&] {
    for (const TCase& c : cases) {
      engine->SwichBlendMode(c.mode);
      EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GLint(c.src)) << c.mode;
      EXPECT_EQ(Get(GL_BLEND_DST_RGB), GLint(c.dst)) << c.mode;
    }
    // The overload that takes raw factors. The last table row already left the source at GL_ONE,
    // so it is the destination, going from GL_ONE to GL_ZERO, that shows the call took effect.
    engine->SwichBlendMode(GL_ONE, GL_ZERO);
    EXPECT_EQ(Get(GL_BLEND_SRC_RGB), GLint(GL_ONE));
    EXPECT_EQ(Get(GL_BLEND_DST_RGB), GLint(GL_ZERO));
  });
}

TEST_F(EngineState, AllThirtyTwoStippleBitsSwitchStipplingOff) {
  struct TCase {
    int factor;
    unsigned pattern;
    bool on;
    GLint shownPattern;
  };
  // The all-ones pattern comes first and again last, where it follows an enabled pattern and so
  // must really switch stippling off. OpenGL keeps 16 bits, so 0xFFFF00FF shows as 0x00FF, and a
  // plain 0xFFFF still counts as on.
  const TCase cases[] = {{1, 0xFFFFFFFFu, false, 0},
                         {1, 0xFFFFu, true, 0xFFFF},
                         {2, 0xFFFF00FFu, true, 0x00FF},
                         {3, 0x0003u, true, 0x0003},
                         {1, 0xFFFFFFFFu, false, 0}};
  WithContext([&] {
    for (const TCase& c : cases) {
      engine->SetLineStipple(c.factor, c.pattern);
      EXPECT_EQ(glIsEnabled(GL_LINE_STIPPLE) == GL_TRUE, c.on) << std::hex << c.pattern;
      // With stippling off the stored pattern is not checked, so shownPattern has no meaning in
      // those rows.
      if (c.on) {
        EXPECT_EQ(Get(GL_LINE_STIPPLE_PATTERN), c.shownPattern) << std::hex << c.pattern;
        EXPECT_EQ(Get(GL_LINE_STIPPLE_REPEAT), c.factor);
      }
    }
    // Characters map to bits from the lowest up: two stars set bits 0 and 1, the space leaves bit
    // 2 clear, and 1 + 2 = 3.
    engine->SetLineStipple(2, QStringLiteral("** "));
    EXPECT_EQ(Get(GL_LINE_STIPPLE_PATTERN), 3);
    engine->UnSetLineStipple();
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
  });
}

// The clear colour reaches every pixel of a grabbed frame opaque: a frame is shown, saved and copied
// as a picture of its own, with nothing behind it.
TEST_F(EngineState, AntiAliasingSwitchesAndPointAndFillStatesReachOpenGL) {
  WithContext([&] {
    // Empties an error left from earlier, so that the one raised by the negative width below is
    // what AntiAlias finds waiting.
    glGetError();
    glLineWidth(-1);  // an error pending before the call does not count against it
    EXPECT_TRUE(engine->AntiAlias(false));
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
    EXPECT_TRUE(engine->AntiAlias(true));
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    engine->PointSmooth(true);
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    engine->PointSmooth(false);
    EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
    engine->PointSize(5);
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(size, 5);
    engine->PointSize(1);
    // glFill comes last, which leaves polygons filled again when the loop ends.
    for (const auto& [fill, mode] : {std::pair{glPoint, GL_POINT}, {glLine, GL_LINE}, {glFill, GL_FILL}}) {
      engine->SetFill(fill);
      // The polygon mode is returned as two integers, front and back, and SetFill must change
      // both.
      GLint modes[2] = {0, 0};
      glGetIntegerv(GL_POLYGON_MODE, modes);
      EXPECT_EQ(modes[0], GLint(mode));
      EXPECT_EQ(modes[1], GLint(mode));
    }
  });
}

TEST_F(EngineState, ClearColourFillsTheFrameOpaque) {
  const QImage frame = Frame([](TGLEngine& e) {
    e.SetBKColor(0.2f, 0.4f, 0.6f);
    e.Clear();
  });
  const QRgb p = frame.pixel(kW / 2, kH / 2);
  EXPECT_EQ(qAlpha(p), 255);
  // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; the tolerance of 3 allows for rounding.
  EXPECT_TRUE(Near(p, qRgb(51, 102, 153), 3)) << std::hex << p;
  QImage shot;
  // Only asks for the picture: shot is filled by the frame begun and finished below, so it must
  // stay alive until then. That frame makes no Clear call, yet must show the colour set before it
  // began.
  engine->ScreenShot(shot, kW, kH);
  engine->SetBKColor(0.2f, 0.4f, 0.6f);
  engine->BeginRender(true);
  engine->FinishRender();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(Near(shot.pixel(5, 5), qRgb(51, 102, 153), 3)) << std::hex << shot.pixel(5, 5);
}

TEST_F(EngineState, TheVersionIsLoggedOncePerProcess) {
  // The version is kept for the whole process, so it is forgotten first; otherwise the result
  // would depend on which tests ran before this one.
  TGLEngine::ForgetGLVersion();
  EXPECT_TRUE(TGLEngine::GetGLVersion().isEmpty());
  for (int i = 0; i < 3; ++i) Frame([](TGLEngine&) {});
  // A second engine on the same control shows that the single log line belongs to the process and
  // not to an engine.
  TGLEngine second;
  second.VisualInit(host.get(), kW, kH, 1);
  second.BeginRender(true);
  second.FinishRender();
  second.VisualDone();
  EXPECT_EQ(LinesWith(QStringLiteral("OpenGL version ")), 1);
  EXPECT_FALSE(TGLEngine::GetGLVersion().isEmpty());
}

TEST_F(EngineState, UniformFailuresAreCountedButOnlyNineteenLogged) {
  const TGLPoint3D points[2] = {{1, 2, 3}, {4, 5, 6}};
  WithContext([&] {
    // No program is in use, so every upload fails.
    for (int i = 0; i < 25; ++i) engine->SetUniform3fv(7, 2, points);
  });
  // Counting goes on after logging stops: of 25 failures, the last 6 raise the counter without
  // adding to the log.
  EXPECT_EQ(engine->UniformErrorCnt, 25);
  EXPECT_EQ(LinesWith(QStringLiteral("OpenGL uniform error ")), 19);
}

}  // namespace
