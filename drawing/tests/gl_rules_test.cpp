// The OpenGL back-end's rules that need no context: arc segment counts, stipple patterns, the
// uniform limit and the shader's point-count placeholder.

#include <gtest/gtest.h>

#include <numbers>

#include "drawing/drawing_gle.h"
#include "drawing/gl_engine.h"
#include "foundation/exceptions.h"

namespace {

// Most tests here call a function with plain values and compare the result. ArcSegments also
// depends on the global GLPolyPointLimit, so the arc test sets it for each case and puts 1024 back
// for the tests after it. The last test runs a canvas with a null host through a whole drawing
// pass, which must do nothing, and expects an exception only from SetupMouseEvents.
constexpr float kPi = std::numbers::pi_v<float>;

TEST(GLRules, ArcSegments) {
  struct Case {
    float r, sweep;
    int limit, want;
  };
  // A half circle gets 9 segments at radius 10 and 45 at radius 50. A full circle stays at 180,
  // one per two degrees, for radius 200 and 1000 alike, and a limit of 100 cuts it to 49. A tiny
  // sweep still gets one.
  for (const Case& c :
       {Case{50, kPi, 1024, 45}, Case{10, kPi, 1024, 9}, Case{200, 2 * kPi, 1024, 180},
        Case{1000, 2 * kPi, 1024, 180}, Case{5, 0.01f, 1024, 1}, Case{200, 2 * kPi, 100, 49}}) {
    GLPolyPointLimit = c.limit;
    EXPECT_EQ(TDrawingGLE::ArcSegments(c.r, c.sweep), c.want) << c.r << " " << c.sweep << " " << c.limit;
  }
  GLPolyPointLimit = 1024;
}

TEST(GLRules, StipplePatterns) {
  EXPECT_EQ(StipplePatternFromText(QStringLiteral("** ")), 3u);
  // The first character is the lowest bit: '-', '.' and '*' set bits 0, 1 and 3, and 'x' leaves
  // bit 2 clear.
  EXPECT_EQ(StipplePatternFromText(QStringLiteral("-.x*")), 0b1011u);
  EXPECT_EQ(StipplePatternFromText(QString()), 0u);
  EXPECT_EQ(TDrawingGLE::StipplePattern(psSolid), 0xFFFFu);
  EXPECT_EQ(TDrawingGLE::StipplePattern(psDash), 0xFFC3u);
  EXPECT_EQ(TDrawingGLE::StipplePattern(psDot), 0xCCCCu);
  EXPECT_EQ(TDrawingGLE::StipplePattern(psDashDot), 0xFFCCu);
  EXPECT_EQ(TDrawingGLE::StipplePattern(psDashDotDot), 0xFCCCu);
  EXPECT_EQ(TDrawingGLE::StipplePattern(psClear), 0u);
}

TEST(GLRules, UniformLimit) {
  struct Case {
    int components, want;
  };
  // 768 components give 256, three to a point. 1200 would give 400 but is held at 341, and 0 falls
  // back to 85.
  for (const Case& c : {Case{1200, 341}, Case{768, 256}, Case{4096, 341}, Case{0, 85}, Case{16384, 341}})
    EXPECT_EQ(UniformLimitFromComponents(c.components), c.want) << c.components;
}

TEST(GLRules, EveryPlaceholderIsReplaced) {
  EXPECT_EQ(FragmentSourceFor(QStringLiteral("a[%MAXPOINTS%]; i < %MAXPOINTS%"), 341),
            QStringLiteral("a[341]; i < 341"));
}

TEST(GLRules, CanvasWithoutAnOpenGLHostDrawsNothingAndRefusesMouseEvents) {
  TDrawingGLE d(nullptr);
  d.BeginDrawing(true, nullptr);
  d.Line(0, 0, 10, 10);
  d.FillPolygon(TArrayOfDrawCoordPoint{{0, 0}, {10, 0}, {0, 10}});
  EXPECT_EQ(d.AddImage(QImage(4, 4, QImage::Format_ARGB32)), 0u);
  d.EndDrawing();
  try {
    d.SetupMouseEvents(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("GLPanel control missing @DrawingGLE.SetupMouseEvents"));
  }
}

}  // namespace
