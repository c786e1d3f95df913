// The OpenGL engine's own shapes, atlas text and shader calls on a real context: where each shape
// lands, its colours, and what a shader receives.

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "engine_frame.h"

namespace {

using ShapesTest = EngineFrame;

// Looks for ink in the three by three block about a point, so a stroke whose edge rounds to the
// next pixel still counts. The point must lie at least one pixel inside the picture, since the
// neighbours are read without a bounds check.
bool InkNear(const QImage& p, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (qGray(p.pixel(x + dx, y + dy)) < 128) return true;
  return false;
}

// True when the channel (0 red, 1 green, 2 blue) leads both others by at least 60. With channel 0,
// (200, 140, 0) passes and (200, 150, 0) does not, which leaves room for the blend towards the
// other corners of a gradient.
bool Dominant(QRgb c, int channel) {
  const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
  for (int i = 0; i < 3; ++i)
    if (i != channel && v[channel] < v[i] + 60) return false;
  return true;
}

// The ring's ink points lie nine tenths of the way out, 36 of 40 across and 18 of 20 down, while
// its blank point at 120 is only halfway. Turning by 90 degrees swaps the radii: 35 pixels down is
// then inside and 35 across is outside.
TEST_F(ShapesTest, EllipseFillsOrRingsItsRadiiAndTurns) {
  struct TCase {
    const char* name;
    float whidth, angle;
    std::vector<QPoint> ink, blank;
  };
  // An ellipse of radii 40 and 20 about (100, 75).
  const TCase cases[] = {
      {"filled", 1.0f, 0, {{100, 75}, {135, 75}, {100, 92}}, {{145, 75}, {100, 100}}},
      {"ring", 0.25f, 0, {{136, 75}, {100, 93}}, {{100, 75}, {120, 75}}},
      {"turned", 1.0f, 90, {{100, 75}, {100, 110}}, {{135, 75}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name goes into the picture name, so the cases do not share one. The temporary
    // string lives until the whole statement ends, so the pointer from c_str() stays valid
    // throughout the call to Frame.
    const QImage p = Frame([&](TGLEngine& e) { e.Ellipse(100, 75, 40, 20, c.whidth, c.angle, 48); },
                           (std::string("gl_ellipse_") + c.name + ".png").c_str());
    for (const QPoint& q : c.ink) EXPECT_TRUE(Ink(p, q.x(), q.y())) << q.x() << "," << q.y();
    for (const QPoint& q : c.blank) EXPECT_FALSE(Ink(p, q.x(), q.y())) << q.x() << "," << q.y();
  }
}

TEST_F(ShapesTest, ArrowHeadIsTwoStrokesOrASolidTriangleAtTheEnd) {
  for (const bool solid : {false, true}) {
    SCOPED_TRACE(solid ? "solid" : "strokes");
    const QImage p = Frame(
        [&](TGLEngine& e) {
          e.LineWidth(2);
          // The tip is at (120, 75), with strokes 15 long at 30 degrees to the shaft.
          e.Arrow(20, 75, 120, 75, 15, 30, solid);
        },
        solid ? "gl_arrow_solid.png" : "gl_arrow.png");
    EXPECT_TRUE(Ink(p, 60, 75));
    // The strokes run back from the tip at 30 degrees, 13 pixels back and 7 or 8 aside.
    EXPECT_TRUE(InkNear(p, 113, 71));
    // Seven pixels back from the tip a stroke is 7 * tan(30), about 4 pixels, off the shaft: rows
    // 71 and 79. Rounding can move a slanted stroke by a pixel, hence InkNear.
    EXPECT_TRUE(InkNear(p, 113, 79));
    EXPECT_FALSE(Ink(p, 125, 75));
    // Between the strokes only the solid head has ink.
    EXPECT_EQ(Ink(p, 109, 72), solid);
    // Eleven pixels back the strokes are about 6 pixels off the shaft, so rows 72 and 78, 3 pixels
    // off, lie clear of both shaft and strokes and are inked by the filling alone.
    EXPECT_EQ(Ink(p, 109, 78), solid);
  }
}

TEST_F(ShapesTest, BoltRunsFromStartToEndWithinItsJitter) {
  // The same bounds are checked on five separate frames, because the bolt's path may differ from
  // one call to the next.
  for (int run = 0; run < 5; ++run) {
    const QImage p = Frame([](TGLEngine& e) {
      e.LineWidth(2);
      e.Bolt(20, 75, 180, 75);
    });
    // Starts as a null rectangle, which adds nothing to a union, so the box ends up as the
    // tightest one round all inked pixels.
    QRect box;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if (Ink(p, x, y)) box |= QRect(x, y, 1, 1);
    // Without any ink the box would still be null, and its left edge of 0 would satisfy the first
    // bound below, so the test stops here.
    ASSERT_FALSE(box.isEmpty());
    // Nineteen steps of at most one pixel aside each.
    EXPECT_LE(box.left(), 21);
    EXPECT_GE(box.right(), 178);
    // Nineteen pixels of drift plus one for half of the line's width of 2 make the 20 allowed
    // either side of row 75.
    EXPECT_GE(box.top(), 75 - 20);
    EXPECT_LE(box.bottom(), 75 + 20);
  }
}

TEST_F(ShapesTest, GradientShapesTakeEachCornersColour) {
  // Captured by reference in the drawing lambdas, which is sound because Frame is handed them
  // while these locals are still alive.
  const TGLColor red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  const QImage bar =
      Frame([&](TGLEngine& e) { e.BarGrad(20, 20, 180, 20, 180, 130, 20, 130, red, green, blue, red); });
  // The samples sit 4 pixels inside the corners, under 4 percent of the way along either side, so
  // the corner's own colour still far outweighs the blend.
  EXPECT_TRUE(Dominant(bar.pixel(24, 24), 0));
  EXPECT_TRUE(Dominant(bar.pixel(176, 24), 1));
  EXPECT_TRUE(Dominant(bar.pixel(176, 126), 2));
  EXPECT_TRUE(Dominant(bar.pixel(24, 126), 0));
  const QImage tri = Frame([&](TGLEngine& e) { e.TriangleGrad(20, 20, 180, 20, 20, 130, red, green, blue); });
  EXPECT_TRUE(Dominant(tri.pixel(24, 24), 0));
  EXPECT_TRUE(Dominant(tri.pixel(170, 23), 1));
  EXPECT_TRUE(Dominant(tri.pixel(23, 122), 2));
  // Inside the triangle's bounding box but beyond its slanted side: 150/160 across plus 100/110
  // down is more than 1. Ink here would mean that the whole rectangle had been filled.
  EXPECT_FALSE(Ink(tri, 170, 120));
}

// Both ways of drawing a polygon are held to the same result. With y down, a quarter turn takes
// (x, y) to (-y, x), so corner (40, 20) becomes (-20, 40) and, moved by (100, 50), lands at (80,
// 90).
TEST_F(ShapesTest, PolygonsAreMovedAndTurnedAboutTheirOrigin) {
  const TGLPointArray square{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
  const std::function<void(TGLEngine&)> draws[] = {
      [&](TGLEngine& e) { e.Polygon(100, 50, 90, 30, square); },
      [&](TGLEngine& e) { e.PolygonFromArray(100, 50, 90, square); },
  };
  for (const auto& draw : draws) {
    // Turned by 90 degrees (y down), the square covers x 80..100 and y 50..90.
    const QImage p = Frame(draw);
    EXPECT_TRUE(Ink(p, 90, 70));
    EXPECT_TRUE(Ink(p, 82, 88));
    // This point would be inside the square if it were moved but not turned, as it would then
    // cover x 100..140 and y 50..70.
    EXPECT_FALSE(Ink(p, 120, 55));
    EXPECT_FALSE(Ink(p, 90, 95));
  }
}

// No frame is drawn here: the setting must reach the host control during the call itself, as a
// swap interval of 1 for on and 0 for off.
TEST_F(ShapesTest, VerticalSyncIsAskedOfTheControl) {
  engine->VertSynh(true);
  EXPECT_EQ(host->SwapInterval, 1);
  engine->VertSynh(false);
  EXPECT_EQ(host->SwapInterval, 0);
}

// A 64 x 64 atlas: cells of 4 pixels, "A" red, "B" blue, the rest white.
QImage Atlas() {
  // With 64 / 4 = 16 cells to a row, a character's cell is its code divided by 16 for the row and
  // the remainder for the column: 65 = 4 * 16 + 1, whose top-left pixel is (4, 16).
  QImage atlas(64, 64, QImage::Format_ARGB32);
  atlas.fill(Qt::white);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      atlas.setPixel(4 + x, 16 + y, qRgb(255, 0, 0));  // 65: column 1, row 4
      atlas.setPixel(8 + x, 16 + y, qRgb(0, 0, 255));  // 66: column 2, row 4
    }
  return atlas;
}

TEST_F(ShapesTest, AtlasTextDrawsEachCellAndBreaksLinesAtCarriageReturns) {
  struct TCase {
    QString text;
    QPoint a, b;
  };
  // Cells are drawn 20 pixels wide and high from (10, 10), so the first is centred at (20, 20),
  // the next on the line at (40, 20) and the first of the second line at (20, 40).
  const TCase cases[] = {{QStringLiteral("AB"), {20, 20}, {40, 20}},
                         {QStringLiteral("A\rB"), {20, 20}, {20, 40}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const QImage p = Frame([&](TGLEngine& e) {
      const unsigned font = e.AddBMPImage(Atlas());
      // White leaves the atlas colours unchanged where the texture is multiplied by the current
      // colour, and the checks below expect pure red and blue.
      e.SetColor(1, 1, 1, 1);
      e.TextOutUseImageFont(10, 10, c.text, font, 0, 20, 20);
      // The texture is made and given back within the same frame, after the text that uses it has
      // been asked for.
      e.FreeImage(font);
    });
    EXPECT_TRUE(Near(p.pixel(c.a), qRgb(255, 0, 0))) << std::hex << p.pixel(c.a);
    EXPECT_TRUE(Near(p.pixel(c.b), qRgb(0, 0, 255))) << std::hex << p.pixel(c.b);
    // Nothing right of a line break.
    if (c.text.contains(QLatin1Char('\r'))) {
      // This is where B would stand had the carriage return not started a new line.
      EXPECT_TRUE(Near(p.pixel(40, 20), qRgb(255, 255, 255)));
    }
  }
}

// One program covers three kinds of uniform: the boolean picks between the single vector and the
// sum of the array. Summing means that a lost array element shows up in the colour.
const QStringList kFragment = {
    QStringLiteral("#version 120"),
    QStringLiteral("uniform bool flag;"),
    QStringLiteral("uniform vec3 tint;"),
    QStringLiteral("uniform vec3 pts[3];"),
    QStringLiteral("void main() {"),
    QStringLiteral("  gl_FragColor = vec4(flag ? tint : pts[0] + pts[1] + pts[2], 1.0);"),
    QStringLiteral("}")};
// ftransform applies the fixed-function matrices, so shapes drawn with a program land at the same
// pixel coordinates as without one. The file and edge tests below use this vertex shader too.
const QStringList kVertex = {QStringLiteral("#version 120"),
                             QStringLiteral("void main() { gl_Position = ftransform(); }")};

TEST_F(ShapesTest, ShaderFromLinesTakesBooleanPointAndArrayUniforms) {
  const QImage p = Frame([&](TGLEngine& e) {
    const int program = e.ShaderCreateFromStrings(kFragment, kVertex);
    // A failed ASSERT returns from this lambda only, not from the test, so the pixel checks after
    // the frame still run.
    ASSERT_GT(program, 0) << e.ErrorInfo.toStdString();
    // Without a current program the setters change nothing and do not fail.
    e.ShaderSetUniform("flag", true);
    // Zero means success here, unlike creation, where a program number above zero does. The
    // setters after this point act on the started program.
    ASSERT_EQ(e.ShaderStart(program), 0);
    e.ShaderSetUniform("flag", true);
    e.ShaderSetUniform("tint", TGLPoint3D{0, 1, 0});
    e.Bar(10, 10, 60, 60);
    // The sum is (1, 0, 0) + (0, 0, 0) + (0, 0, 1) = (1, 0, 1), the magenta expected of the second
    // bar.
    const TGLPoint3D pts[3] = {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}};
    // Changing uniforms between two bars of one frame must leave the first as it was drawn, so the
    // first stays green.
    e.ShaderSetUniform("flag", false);
    e.ShaderSetUniform("pts", 3, pts);
    e.Bar(100, 10, 150, 60);
    e.ShaderStop(program);
    e.ShaderDelete(program);
  });
  EXPECT_TRUE(Near(p.pixel(35, 35), qRgb(0, 255, 0), 10));
  EXPECT_TRUE(Near(p.pixel(125, 35), qRgb(255, 0, 255), 10));
}

TEST_F(ShapesTest, ShaderFilesAreReadWhenPresentAndSmall) {
  QTemporaryDir dir;
  // Returns the full path of the new file. The QFile closes as it goes out of scope, so the bytes
  // are on disk before the engine reads them. EXPECT is used because ASSERT cannot appear in a
  // function that returns a value.
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  // The lines are joined with line feeds because a #version directive must stand on a line of its
  // own.
  const QString frag = write(QStringLiteral("f.glsl"), kFragment.join(QLatin1Char('\n')).toLatin1());
  const QString vert = write(QStringLiteral("v.glsl"), kVertex.join(QLatin1Char('\n')).toLatin1());
  // One byte over the limit, the smallest size that must be refused.
  const QString huge = write(QStringLiteral("huge.glsl"), QByteArray(MaxShaderFileSize + 1, ' '));
  const QString missing = dir.filePath(QStringLiteral("none.glsl"));
  struct TCase {
    QString fragment, vertex;
    bool works;
    const char* error;
  };
  const TCase cases[] = {{frag, vert, true, ""},
                         {missing, vert, false, ""},
                         {frag, missing, false, ""},
                         {huge, vert, false, "larger than"},
                         {frag, huge, false, "larger than"}};
  WithContext([&] {
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.fragment.toStdString() + " " + c.vertex.toStdString());
      // Cleared for each case, so that a message left by an earlier one cannot satisfy the check
      // on the error text.
      engine->ErrorInfo.clear();
      const int program = engine->ShaderCreateFromFile(c.fragment, c.vertex);
      EXPECT_EQ(program > 0, c.works) << engine->ErrorInfo.toStdString();
      if (!c.works) {
        // A failure must give exactly -1, not merely some number that is not positive.
        EXPECT_EQ(program, -1);
      }
      EXPECT_TRUE(engine->ErrorInfo.contains(QLatin1String(c.error)));
      if (program > 0) engine->ShaderDelete(program);
    }
  });
}

// Runs the simple drawing calls through one table. Ink is looked for with a pixel's tolerance, but
// blank points are tested exactly, so these must lie well clear of the shape.
TEST_F(ShapesTest, PlainShapesLandWhereTheirCornersSay) {
  struct TCase {
    const char* name;
    std::function<void(TGLEngine&)> draw;
    std::vector<QPoint> ink, blank;
  };
  const TCase cases[] = {
      {"line", [](TGLEngine& e) { e.Line(20, 20, 180, 130); }, {{100, 75}, {21, 21}}, {{100, 40}, {180, 20}}},
      {"pen lines",
       [](TGLEngine& e) {
         e.LineWidth(3);
         e.MoveTo(20, 130);
         e.LineTo(180, 130);
         e.LineTo(180, 20);  // on from where the last one ended
         // Widths, sizes and fill modes are put back after use because the same engine draws the
         // following cases.
         e.LineWidth(1);
       },
       {{100, 130}, {180, 75}},
       {{100, 75}, {20, 75}}},
      {"point",
       [](TGLEngine& e) {
         e.PointSize(6);
         // A point of size 6 reaches about 3 pixels from its centre, so (102, 77) is covered while
         // 6 pixels right or 7 down is not.
         e.Point(100, 75);
         e.PointSize(1);
       },
       {{100, 75}, {102, 77}},
       {{106, 75}, {100, 82}}},
      {"triangle",
       [](TGLEngine& e) { e.Triangle(20, 20, 180, 20, 20, 130); },
       {{30, 30}, {90, 40}},
       {{170, 120}}},
      {"rectangle outline",
       [](TGLEngine& e) {
         e.LineWidth(3);
         e.Rectangle(40, 30, 160, 120);
         e.LineWidth(1);
       },
       {{100, 30}, {160, 75}, {100, 120}, {40, 75}},
       {{100, 75}, {30, 75}}},
      {"bar",
       [](TGLEngine& e) { e.Bar(40, 30, 160, 120); },
       {{100, 75}, {42, 32}, {158, 118}},
       {{30, 75}, {100, 125}}},
      {"bar of four corners",
       [](TGLEngine& e) { e.Bar(100, 20, 180, 75, 100, 130, 20, 75); },
       {{100, 75}, {170, 75}},
       {{25, 25}, {175, 125}}},
      {"turned bar",
       [](TGLEngine& e) { e.Bar(100, 75, 100, 20, 90); },
       {{100, 30}, {100, 120}},
       {{140, 75}, {60, 75}}},
      {"bar as outline",
       [](TGLEngine& e) {
         // In line mode the same Bar call strokes its outline, so the centre, inked in the filled
         // case, must stay blank.
         e.SetFill(glLine);
         e.LineWidth(3);
         e.Bar(40, 30, 160, 120);
         e.LineWidth(1);
         e.SetFill(glFill);
       },
       {{100, 30}, {160, 75}},
       {{100, 75}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage p = Frame(c.draw, (std::string("gl_plain_") + c.name + ".png").c_str());
    for (const QPoint& q : c.ink) EXPECT_TRUE(InkNear(p, q.x(), q.y())) << q.x() << "," << q.y();
    // The turned bar, 100 by 20 about (100, 75), covers x 90..110 and y 25..125. Its blank points,
    // 40 pixels to either side, would be inked if the angle were ignored.
    for (const QPoint& q : c.blank) EXPECT_FALSE(Ink(p, q.x(), q.y())) << q.x() << "," << q.y();
  }
  // A line shaded from red at its start to blue at its end.
  const QImage grad = Frame([](TGLEngine& e) {
    e.LineWidth(5);
    e.LineGrad(20, 75, 180, 75, TGLColor{1, 0, 0, 1}, TGLColor{0, 0, 1, 1});
    e.LineWidth(1);
  });
  // Four pixels in from an end of a 160 pixel line is 2.5 percent of the blend, so the end's
  // colour dominates. The width of 5 keeps row 75 well inside the stroke.
  EXPECT_TRUE(Dominant(grad.pixel(24, 75), 0));
  EXPECT_TRUE(Dominant(grad.pixel(176, 75), 2));
}

// The fragment shader turns the uniforms it receives into a colour, because a test cannot see them
// directly. White needs all three conditions: a wrong count gives cyan, a wrong third corner
// magenta and a missing closing entry yellow.
TEST_F(ShapesTest, EveryBarHandsAnEdgeAwareShaderItsCornersAndAClosingEntry) {
  // Red: five entries; green: the third corner where the case wants it; blue: the fifth entry
  // closes the contour by repeating the first with z = -1.
  const QStringList fragment = {
      QStringLiteral("#version 120"),
      QStringLiteral("uniform int nEdgePts;"),
      QStringLiteral("uniform vec3 EdgePts[8];"),
      QStringLiteral("uniform vec3 want;"),
      QStringLiteral("void main() {"),
      QStringLiteral("  float r = nEdgePts == 5 ? 1.0 : 0.0;"),
      QStringLiteral("  float g = distance(EdgePts[2].xy, want.xy) < 0.5 ? 1.0 : 0.0;"),
      QStringLiteral(
          "  float b = EdgePts[4].z == -1.0 && distance(EdgePts[4].xy, EdgePts[0].xy) < 0.5 ? 1.0 : 0.0;"),
      QStringLiteral("  gl_FragColor = vec4(r, g, b, 1.0);"),
      QStringLiteral("}")};
  struct TCase {
    const char* name;
    std::function<void(TGLEngine&)> draw;
    TGLPoint3D thirdCorner;
    QPoint inside;
  };
  const TCase cases[] = {
      {"two corners", [](TGLEngine& e) { e.Bar(40, 30, 160, 120); }, {160, 120, 0}, {100, 75}},
      {"four corners",
       [](TGLEngine& e) { e.Bar(100, 20, 180, 75, 100, 130, 20, 75); },
       {100, 130, 0},
       {100, 75}},
      // Corner (w/2, h/2) turned a quarter: (100 - 10, 75 + 50).
      {"turned", [](TGLEngine& e) { e.Bar(100, 75, 100, 20, 90); }, {90, 125, 0}, {100, 75}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage p = Frame([&](TGLEngine& e) {
      const int program = e.ShaderCreateFromStrings(fragment, kVertex);
      ASSERT_GT(program, 0) << e.ErrorInfo.toStdString();
      ASSERT_EQ(e.ShaderStart(program), 0);
      // Set with the program already started and before the bar is drawn, since the bar itself
      // hands over the edge uniforms. The test sets only want. The flag is cleared again before
      // the program is stopped, so later drawing does not look for these uniforms.
      e.ShaderUseEdges = true;
      e.ShaderSetUniform("want", c.thirdCorner);
      c.draw(e);
      e.ShaderUseEdges = false;
      e.ShaderStop(program);
      e.ShaderDelete(program);
    });
    // The colour depends on uniforms alone and is the same all over the bar, so one pixel is
    // enough.
    EXPECT_TRUE(Near(p.pixel(c.inside.x(), c.inside.y()), qRgb(255, 255, 255), 10));
  }
}

TEST_F(ShapesTest, FrameTimeAndRateAreMeasured) {
  // No rate exists before the first frame, and 0 stands for that; the loop below relies on it.
  EXPECT_EQ(engine->GetFPS(), 0);
  Frame([](TGLEngine& e) { e.Bar(0, 0, 200, 150); });
  EXPECT_GE(engine->GetTimeDrawFrame(), 0.0);
  EXPECT_LT(engine->GetTimeDrawFrame(), 60000.0);
  // The rate is updated once a second has passed since the last update.
  QElapsedTimer clock;
  // The rate moves on only as frames are drawn, so the loop keeps drawing empty ones. The five
  // second limit makes a rate stuck at 0 fail the last check instead of hanging the test.
  clock.start();
  while (engine->GetFPS() == 0 && clock.elapsed() < 5000) Frame([](TGLEngine&) {});
  EXPECT_GT(engine->GetFPS(), 0);
}

}  // namespace
