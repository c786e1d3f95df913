// The OpenGL back-end on a real context (Mesa under a virtual X server): the shared primitive
// script, text size against the raster back-end, render to texture, the fill shader and its
// start and stop outside a frame, and frames asked for before the context exists.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <functional>
#include <numbers>

#include "../tests/primitive_script.h"
#include "drawing/bitmap_lib.h"
#include "drawing/drawing_gle.h"
#include "drawing/drawing_gr32.h"
#include "drawing/gl_engine.h"
#include "foundation/logger.h"
#include "offscreen_gl_host.h"

namespace {

// Makes the folder on every call, because saving a picture does not create missing folders.
QString PicturePath(const QString& name) {
  QDir().mkpath(QStringLiteral(QUIVERT_PICTURE_DIR));
  return QStringLiteral(QUIVERT_PICTURE_DIR "/") + name;
}

// Every test gets a fresh host. When the host is not valid, the fatal failure in SetUp keeps the
// test body from running.
class GLBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<TOffscreenGLHost>(primitive_script::kWidth, primitive_script::kHeight);
    ASSERT_TRUE(host->Valid());
  }
  std::unique_ptr<TOffscreenGLHost> host;
};

// The bounding box of every pixel darker than mid grey.
QRect Ink(const QImage& p) {
  // Starts as a null rectangle; uniting it with the first dark pixel gives just that pixel. A
  // picture without ink returns it unchanged, and isEmpty is then true.
  QRect box;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (qGray(p.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

// Empty when no font is installed; the text tests then skip themselves instead of failing.
QString TestFontFamily() {
  // A font that ships with the test data would be better; any installed one serves, since the
  // check compares two back-ends with the same font.
  const QStringList families = QFontDatabase::families();
  return families.isEmpty() ? QString() : families.first();
}

TEST_F(GLBackend, PrimitiveScriptLandsWhereTheRasterBackEndPutsIt) {
  TDrawingGLE d(host.get());
  primitive_script::Draw(d);
  const QImage picture = host->GLGrab();
  picture.save(PicturePath(QStringLiteral("gl_script.png")));
  primitive_script::Check(picture, 1.5, "opengl");
  // The whole script has to reach the host as a single presented frame.
  EXPECT_EQ(host->Presented, 1);
  EXPECT_EQ(d.GLEngine().CurrentAA, 4);
  EXPECT_EQ(TDrawingGLE::Multisampling(), 2);
  EXPECT_FALSE(TGLEngine::GetGLVersion().isEmpty());
  EXPECT_GE(TDrawingGLE::Version(), 0);
}

// The two dark corners and the light top right one also settle the direction of y: a picture
// upside down would run the line from bottom left to top right and fail all three checks.
TEST_F(GLBackend, LineOfFullWindowRunsCornerToCorner) {
  TDrawingGLE d(host.get());
  d.Resize(primitive_script::kWidth, primitive_script::kHeight);
  d.BeginDrawing(true, nullptr);
  d.SetColor(primitive_script::kBlack);
  d.SetLineWidth(3);
  d.Line(0, 0, primitive_script::kWidth, primitive_script::kHeight);
  d.EndDrawing();
  const QImage p = host->GLGrab();
  EXPECT_LT(qGray(p.pixel(2, 2)), 128);
  EXPECT_LT(qGray(p.pixel(primitive_script::kWidth - 3, primitive_script::kHeight - 3)), 128);
  EXPECT_GT(qGray(p.pixel(primitive_script::kWidth - 3, 2)), 200);
}

// Compares the bounding boxes of the ink and not the pixels, since the two back-ends smooth glyphs
// differently. With a raster width of 100, the OpenGL text may be 85 to 115 wide.
TEST_F(GLBackend, TextInkMatchesTheRasterBackEnd) {
  const QString family = TestFontFamily();
  if (family.isEmpty()) GTEST_SKIP() << "no font";
  const QString text = QStringLiteral("Wheelbase 1234");
  // Takes the common base class, so both back-ends go through exactly the same calls.
  const auto drawText = [&](TDrawing& d) {
    d.Resize(primitive_script::kWidth, primitive_script::kHeight);
    // The ground has to be light, because Ink counts every pixel darker than mid grey and a dark
    // ground would fill the whole box.
    d.BGColor = -1;
    d.BeginDrawing(true, nullptr);
    d.SetFont(family, 20, {});
    d.SetColor(primitive_script::kBlack);
    d.Text(20, 50, text);
    d.EndDrawing();
  };
  TDrawingGLE gl(host.get());
  drawText(gl);
  const QImage glPicture = host->GLGrab();
  QImage rasterPicture;
  TDrawingGR32 raster(&rasterPicture);
  drawText(raster);
  glPicture.save(PicturePath(QStringLiteral("gl_text.png")));
  const QRect a = Ink(glPicture);
  const QRect b = Ink(rasterPicture.convertToFormat(QImage::Format_ARGB32));
  // An empty box on both sides would make the comparisons below pass without any text drawn.
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NEAR(a.width(), b.width(), 0.15 * b.width());
  EXPECT_NEAR(a.height(), b.height(), 0.15 * b.height() + 1);
  EXPECT_NEAR(a.left(), b.left(), 4);
  EXPECT_NEAR(a.center().y(), b.center().y(), 0.25 * b.height() + 1);
  // A second text of the same font draws from the lists made by the first one.
  const int lists = gl.GLEngine().TextListCount();
  drawText(gl);
  EXPECT_EQ(gl.GLEngine().TextListCount(), lists);
}

// What the canvas measures is what it draws: a column of values placed after the widest measured
// name must not run into it.
TEST_F(GLBackend, TextInkFitsTheMeasuredWidth) {
  const QString family = TestFontFamily();
  if (family.isEmpty()) GTEST_SKIP() << "no font";
  TDrawingGLE gl(host.get());
  for (const int size : {9, 11, 14, 20}) {
    for (const QString& text :
         {QStringLiteral("Progressivity (Leverage ratio)"), QStringLiteral("Wheelbase 1234")}) {
      gl.Resize(primitive_script::kWidth, primitive_script::kHeight);
      gl.BGColor = -1;
      gl.BeginDrawing(true, nullptr);
      gl.SetFont(family, size, {});
      gl.SetColor(primitive_script::kBlack);
      gl.Text(10, 30, text);
      gl.EndDrawing();
      const QRect ink = Ink(host->GLGrab());
      ASSERT_FALSE(ink.isEmpty()) << size;
      // The text starts at x = 10, so a measured width of 100 lets the ink reach x = 110 at most.
      EXPECT_LE(ink.right(), 10 + gl.TextWidth(text)) << size << " " << text.toStdString();
      // The lower bound keeps a measure that is far too wide from passing: for a measured 100 the
      // ink must be at least 85 wide.
      EXPECT_GE(ink.width(), gl.TextWidth(text) * 0.85) << size << " " << text.toStdString();
    }
  }
}

// A red rectangle in the top left corner tells the orientation: in a picture upside down, the
// pixel near the bottom at x = 5 would be red instead of white.
TEST_F(GLBackend, PictureRenderedToATextureComesBackUpright) {
  TDrawingGLE d(host.get());
  QImage target(primitive_script::kWidth, primitive_script::kHeight, QImage::Format_ARGB32_Premultiplied);
  d.Resize(primitive_script::kWidth, primitive_script::kHeight);
  d.BeginDrawing(true, &target);
  d.SetColor(primitive_script::kRed);
  d.FillRect(0, 0, 30, 20);
  d.EndDrawing();
  ASSERT_EQ(target.size(), QSize(primitive_script::kWidth, primitive_script::kHeight));
  target.save(PicturePath(QStringLiteral("gl_texture.png")));
  EXPECT_TRUE(primitive_script::Near(target.pixel(5, 5), qRgb(255, 0, 0), 10));
  EXPECT_TRUE(
      primitive_script::Near(target.pixel(5, primitive_script::kHeight - 5), qRgb(255, 255, 255), 10));
  EXPECT_TRUE(primitive_script::Near(target.pixel(40, 5), qRgb(255, 255, 255), 10));
  // A smaller target shows the whole canvas scaled: the projection stays the canvas's.
  QImage half(primitive_script::kWidth / 2, primitive_script::kHeight / 2,
              QImage::Format_ARGB32_Premultiplied);
  d.BeginDrawing(true, &half);
  d.SetColor(primitive_script::kRed);
  d.FillRect(0, 0, 30, 20);
  d.EndDrawing();
  // At half size the 30 x 20 rectangle covers 15 x 10 pixels, so (12, 8) is red and (20, 8) white.
  // Without the scaling, (20, 8) would be red as well.
  EXPECT_TRUE(primitive_script::Near(half.pixel(12, 8), qRgb(255, 0, 0), 10));
  EXPECT_TRUE(primitive_script::Near(half.pixel(20, 8), qRgb(255, 255, 255), 10));
  // The picture was the target of that frame only: the canvas measures its control again.
  EXPECT_EQ(d.DrawWidth(), primitive_script::kWidth);
  EXPECT_EQ(d.DrawHeight(), primitive_script::kHeight);
}

// The shader texts the program ships in its icon archive.
QByteArray ShaderText(const char* name) {
  // Opens and closes the archive within one call, so a test can ask for several texts in any
  // order; the result is a byte array of its own that outlives the closing.
  OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  const QByteArray text = GetLibText(QLatin1String(name)).toLatin1();
  CloseBitmapLib();
  return text;
}

// Draws a grey square from 40 to 200 in both directions and compares its edges with each other and
// with its middle.
TEST_F(GLBackend, FillShaderShadesTopLeftLighterThanBottomRight) {
  TDrawingGLE d(host.get());
  const QByteArray frag = ShaderText("simple3d_f.glsl");
  const QByteArray vert = ShaderText("simple3d_v.glsl");
  // Stops here if the archive gives no text, so that a missing file is not mistaken for a shader
  // that fails to compile.
  ASSERT_FALSE(frag.isEmpty());
  d.UseShader(frag, vert, true);
  d.Resize(primitive_script::kWidth, primitive_script::kHeight);
  d.BeginDrawing(true, nullptr);
  ASSERT_GT(d.Shader(), 0) << d.ErrorInfo().toStdString();
  EXPECT_TRUE(d.HasFillShader);
  d.SetParameter(1, QStringLiteral("1"));
  d.SetParameter(2, QStringLiteral("20"));
  EXPECT_TRUE(d.FillShaderActive);
  d.SetColorRGBA(128, 128, 128, 255);
  d.FillPolygon(TArrayOfDrawCoordPoint{{40, 40}, {200, 40}, {200, 200}, {40, 200}});
  d.EndDrawing();
  const QImage p = host->GLGrab();
  p.save(PicturePath(QStringLiteral("gl_shader.png")));
  // All four points lie 5 pixels inside an edge, well within the distance of 20 set as parameter
  // 2. Each side sums two greys, so the margin of 20 asks for an average of 10 per point.
  const int topLeft = qGray(p.pixel(45, 120)) + qGray(p.pixel(120, 45));
  const int bottomRight = qGray(p.pixel(195, 120)) + qGray(p.pixel(120, 195));
  EXPECT_GT(topLeft, bottomRight + 20);
  // The inside is the plain colour.
  EXPECT_NEAR(qGray(p.pixel(120, 120)), 128, 12);
  EXPECT_EQ(d.GLEngine().MaxUniformVect3Size, 341);
}

// A shaded tyre ring, a round polygon with a hole, a many-cornered one and a short line after them
// (which reads the last edge list), with the edge shader's distance bound DistanceBound.
QImage ShadedShapes(TOffscreenGLHost& host, bool Pieces, const QString& DistanceBound, int& PiecesDrawn) {
  TDrawingGLE d(&host);
  // Chooses between the two ways of drawing that the caller compares; everything after this line
  // is the same for both.
  d.GLEngine().ShaderEdgePieces = Pieces;
  d.UseShader(ShaderText("simple3d_f.glsl"), ShaderText("simple3d_v.glsl"), true);
  d.Resize(primitive_script::kWidth, primitive_script::kHeight);
  d.BeginDrawing(true, nullptr);
  // An ASSERT would not compile here, because it returns without a value and this function returns
  // a picture.
  EXPECT_GT(d.Shader(), 0) << d.ErrorInfo().toStdString();
  d.SetParameter(1, QStringLiteral("1"));
  d.SetParameter(2, DistanceBound);
  d.SetParameter(3, QStringLiteral("1"));
  d.SetColorRGBA(40, 90, 200, 255);
  d.SetLineWidth(15);
  d.Circle(110, 120, 80);
  TArrayOfArrayOfDrawCoordPoint holed(2);
  TArrayOfDrawCoordPoint star;
  // Both outlines run in the same direction, so the hole depends on the odd winding rule. The
  // star's radius alternates between 70 and 45, which gives 75 points and many short edges.
  for (int i = 0; i < 150; ++i) {
    const double a = 2 * std::numbers::pi * i / 150;
    holed[0].push_back({float(240 + 60 * std::cos(a)), float(110 + 60 * std::sin(a))});
    holed[1].push_back({float(240 + 20 * std::cos(a)), float(110 + 25 * std::sin(a))});
    const double r = i % 2 == 0 ? 70 : 45;
    star.push_back({float(150 + r * std::cos(a)), float(130 + r * std::sin(a))});
  }
  // With an alpha below 255, pieces that overlap would blend the same pixel twice and show up when
  // the pictures are compared.
  d.SetColorRGBA(200, 120, 40, 170);
  d.FillPolygon(holed);
  d.SetColorRGBA(60, 160, 60, 200);
  d.FillPolygon(star);
  d.SetLineWidth(1);
  d.Line(20, 20, 300, 40);
  d.EndDrawing();
  PiecesDrawn = d.GLEngine().ShaderEdgePiecesDrawn;
  return host.GLGrab();
}

// Drawn in pieces, each with the edges its pixels can reach, the shapes come out as drawn whole, to
// the bit, with a small distance bound, a large one and none set.
TEST_F(GLBackend, EdgeShadedPiecesGiveTheWholeShapesPicture) {
  for (const char* bound : {"12", "40", "0"}) {
    SCOPED_TRACE(bound);
    int whole = 0, pieces = 0;
    const QImage expected = ShadedShapes(*host, false, QLatin1String(bound), whole);
    const QImage picture = ShadedShapes(*host, true, QLatin1String(bound), pieces);
    // These two counts prove that the pictures came about in different ways; otherwise the test
    // could compare one way of drawing with itself.
    EXPECT_EQ(whole, 0);
    EXPECT_GT(pieces, 20);
    picture.save(PicturePath(QStringLiteral("gl_shader_pieces_%1.png").arg(QLatin1String(bound))));
    ASSERT_EQ(picture.size(), expected.size());
    // Counts all differing pixels instead of stopping at the first, so a failure tells how far the
    // pictures are apart.
    int differ = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) differ += picture.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // The ring is shaded: its edge is not its plain colour, unless no edge shades.
    if (QLatin1String(bound) != QLatin1String("0")) {
      // x = 23 lies at the ring's outer rim, which is at 110 - 87.5 = 22.5, and x = 30 on its
      // middle line. Equal colours there would mean that two unshaded pictures had been compared.
      EXPECT_NE(picture.pixel(110 - 87, 120), picture.pixel(110 - 80, 120));
    }
  }
}

// Follows the switch through three frames: on, stopped, and on again. ShaderActive tells what is
// in force, not what was last asked for, so it changes only once BeginDrawing has run.
TEST_F(GLBackend, ShaderSwitchOutsideAFrameWaitsForTheNextFrame) {
  TDrawingGLE d(host.get());
  d.UseShader(ShaderText("simple3d_f.glsl"), ShaderText("simple3d_v.glsl"), true);
  // An empty frame is enough to get the shader built and started.
  d.BeginDrawing(true, nullptr);
  d.EndDrawing();
  ASSERT_GT(d.Shader(), 0);
  EXPECT_TRUE(d.ShaderActive());
  d.SetShaderActive(false);
  EXPECT_TRUE(d.ShaderActive());  // stopped only when the next frame starts
  d.BeginDrawing(true, nullptr);
  EXPECT_FALSE(d.ShaderActive());
  EXPECT_EQ(d.GLEngine().ShaderStop(d.Shader()), 0);  // stopping again changes nothing
  d.EndDrawing();
  d.SetShaderActive(true);
  d.BeginDrawing(true, nullptr);
  EXPECT_TRUE(d.ShaderActive());
  d.EndDrawing();
}

TEST_F(GLBackend, BrokenShaderIsReportedAndDrawingGoesOn) {
  // Declared first and so destroyed last, after the canvas and the reader of the log file that
  // lies in it.
  QTemporaryDir dir;
  const QString logFile = dir.filePath(QStringLiteral("log.txt"));
  GetLogger()->SetLevel(llDebug);
  GetLogger()->AttachToFile(logFile, true);
  TDrawingGLE d(host.get());
  // Only the fragment text is broken; the vertex text is the shipped one, so the reported error
  // has to come from the fragment shader.
  d.UseShader("#version 120\nvoid main() { this is not glsl }\n", ShaderText("simple3d_v.glsl"), true);
  d.BeginDrawing(true, nullptr);
  EXPECT_EQ(d.Shader(), 0);
  EXPECT_FALSE(d.HasFillShader);
  EXPECT_FALSE(d.ErrorInfo().isEmpty());
  // Drawing in the same frame must still work without a shader, which the red pixel below
  // confirms.
  d.SetColor(primitive_script::kRed);
  d.FillRect(0, 0, 30, 20);
  d.EndDrawing();
  EXPECT_TRUE(primitive_script::Near(host->GLGrab().pixel(5, 5), qRgb(255, 0, 0), 10));
  GetLogger()->DetachFile();
  QFile f(logFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString all = QString::fromUtf8(f.readAll());
  // The opening line without its closing partner shows that the set-up broke off in between, and
  // the third check that the compiler's complaint was logged.
  EXPECT_TRUE(all.contains(QStringLiteral("OpenGL create shader")));
  EXPECT_FALSE(all.contains(QStringLiteral("OpenGL end create shader")));
  EXPECT_TRUE(all.contains(QStringLiteral("Error shader compile: ")));
}

TEST_F(GLBackend, TextMeasuresAreNineTenthsOfTheCanvasMeasure) {
  const QString family = TestFontFamily();
  if (family.isEmpty()) GTEST_SKIP() << "no font";
  QImage rasterPicture(10, 10, QImage::Format_ARGB32_Premultiplied);
  TDrawingGR32 raster(&rasterPicture);
  TDrawingGLE d(host.get());
  for (const int size : {10, 20}) {
    SCOPED_TRACE(size);
    raster.SetFont(family, size, {});
    d.SetFont(family, size, {});
    const QString text = QStringLiteral("Hello 123");
    // A raster width of zero would make the comparison below hold for any factor.
    ASSERT_GT(raster.TextWidth(text), 0);
    // The product is rounded to the nearest whole number: a raster width of 83 gives 74.7 and so
    // 75.
    EXPECT_EQ(d.TextWidth(text), qRound(raster.TextWidth(text) * 0.9f));
    EXPECT_EQ(d.TextHeight(text), qRound(raster.TextHeight(text) * 0.9f));
  }
}

TEST_F(GLBackend, EffectParametersReachTheShaderAndItsSetUpIsLogged) {
  QTemporaryDir dir;
  const QString logFile = dir.filePath(QStringLiteral("log.txt"));
  // The logger is shared by the whole test program, so its level is kept here and put back after
  // the frame.
  const TLogLevel level = GetLogger()->Level();
  GetLogger()->SetLevel(llDebug);
  GetLogger()->AttachToFile(logFile, true);
  TDrawingGLE d(host.get());
  const QByteArray frag = ShaderText("simple3d_f.glsl");
  d.UseShader(frag, ShaderText("simple3d_v.glsl"), true);
  d.Resize(primitive_script::kWidth, primitive_script::kHeight);
  d.BeginDrawing(true, nullptr);
  ASSERT_GT(d.Shader(), 0) << d.ErrorInfo().toStdString();
  d.SetParameter(1, QStringLiteral("yes"));
  d.SetParameter(2, QStringLiteral("12.5"));
  // Asks OpenGL itself for the values, which needs the context current and therefore has to happen
  // before EndDrawing.
  QOpenGLFunctions* f = QOpenGLContext::currentContext()->functions();
  const auto uniform = [&](const char* name) {
    // A name the program does not have leaves v untouched, so a missing uniform reads as -1 and
    // matches none of the expected values.
    GLfloat v = -1;
    f->glGetUniformfv(GLuint(d.Shader()), f->glGetUniformLocation(GLuint(d.Shader()), name), &v);
    return v;
  };
  EXPECT_FLOAT_EQ(uniform("minIntensity"), 0.4f);
  EXPECT_FLOAT_EQ(uniform("lightIntensity"), 1.0f);
  // Three quarters of pi, which is 135 degrees in radians.
  EXPECT_FLOAT_EQ(uniform("lightAng"), 2.3561945f);
  EXPECT_FLOAT_EQ(uniform("maxEdgeDst"), 12.5f);
  // The version of the context in use: "4.5 ..." gives 4500.
  const QString version = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  const QStringList parts = version.section(u' ', 0, 0).split(u'.');
  // Guards parts[1] below. A third part is ignored: "4.6.0" gives 4 * 1000 + 6 * 100 = 4600.
  ASSERT_GE(parts.size(), 2) << version.toStdString();
  EXPECT_EQ(TDrawingGLE::Version(), parts[0].toInt() * 1000 + parts[1].toInt() * 100)
      << version.toStdString();
  d.EndDrawing();
  GetLogger()->DetachFile();
  GetLogger()->SetLevel(level);
  QFile file(logFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString all = QString::fromUtf8(file.readAll());
  // The log holds just the first 80 characters of the fragment text, followed by dots, so the
  // expected line is cut the same way.
  for (const QString& line : {QStringLiteral("load shader..."),
                              QStringLiteral("frag ") + QString::fromLatin1(frag.left(80)) + "...",
                              QStringLiteral("Shader compile OK."), QStringLiteral("Shader start OK.")})
    EXPECT_TRUE(all.contains(line)) << line.toStdString();
}

TEST_F(GLBackend, PenStylesBecomeStipplesRepeatedByThePenWidth) {
  TDrawingGLE d(host.get());
  d.Resize(primitive_script::kWidth, primitive_script::kHeight);
  d.BeginDrawing(true, nullptr);
  // Reads the state back from OpenGL. A disabled stipple gives -1, which no expected pattern
  // equals, so each check also demands that stippling is on.
  const auto stipple = [] {
    GLint pattern = 0, repeat = 0;
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &repeat);
    return std::pair{glIsEnabled(GL_LINE_STIPPLE) == GL_TRUE ? pattern : -1, repeat};
  };
  d.SetLineWidth(1);
  d.SetLineStyle(psDash);
  // OpenGL reads the pattern from its lowest bit: 0xFFC3 is 2 on, 4 off, 10 on, which repeats as
  // dashes of 12 with gaps of 4. A repeat of 3 stretches them to 36 and 12.
  EXPECT_EQ(stipple(), std::pair(0xFFC3, 1));
  d.SetLineWidth(3);  // the width sets the style again with its own factor
  EXPECT_EQ(stipple(), std::pair(0xFFC3, 3));
  d.SetLineStyle(psDot);
  EXPECT_EQ(stipple(), std::pair(0xCCCC, 3));
  d.SetLineWidth(1);
  d.SetLineStyle(psSolid);
  // All 16 bits set draw an unbroken line, so a solid pen needs no switching off of the stipple.
  EXPECT_EQ(stipple(), std::pair(0xFFFF, 1));
  d.EndDrawing();
}

TEST_F(GLBackend, TinyCirclesArePointsAndEmptyPolylinesDrawNothing) {
  struct TCase {
    const char* name;
    std::function<void(TDrawingGLE&)> draw;
    // Points in ink must have something dark on or next to them; points in blank must stay white.
    std::vector<QPoint> ink, blank;
  };
  // A stroked circle of radius 1.5 with a line width of 4 would reach 3.5 pixels from its centre
  // and cover (103, 100) and (100, 97). Those two staying blank shows that a small point was drawn
  // instead. The circle of radius 20 is the counterpart: ink on its rim, none at its centre.
  const TCase cases[] = {
      {"circle of radius 1.5",
       [](TDrawingGLE& d) {
         d.SetLineWidth(4);
         d.Circle(100, 100, 1.5f);
       },
       {{100, 100}},
       {{103, 100}, {100, 97}}},
      {"circle of radius 20", [](TDrawingGLE& d) { d.Circle(100, 100, 20); }, {{120, 100}}, {{100, 100}}},
      {"empty open polyline", [](TDrawingGLE& d) { d.Lines({}, false); }, {}, {}},
      {"empty closed polyline",
       [](TDrawingGLE& d) {
         d.SetLineWidth(5);
         d.Lines({}, true);
       },
       {},
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new canvas for each case, so that the line width of one does not carry over into the next.
    TDrawingGLE d(host.get());
    d.Resize(primitive_script::kWidth, primitive_script::kHeight);
    d.BGColor = 0xFFFFFFFF;
    d.BeginDrawing(true, nullptr);
    d.SetColor(primitive_script::kBlack);
    c.draw(d);
    d.EndDrawing();
    const QImage p = host->GLGrab();
    for (const QPoint& q : c.ink) {
      // Takes the darkest of the 3 x 3 pixels around the point, because smoothing may shift or
      // thin a fine line by a pixel.
      int darkest = 255;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) darkest = std::min(darkest, qGray(p.pixel(q.x() + dx, q.y() + dy)));
      EXPECT_LT(darkest, 230) << q.x() << "," << q.y();
    }
    for (const QPoint& q : c.blank) EXPECT_GT(qGray(p.pixel(q.x(), q.y())), 245) << q.x() << "," << q.y();
    // A case without ink points expects a picture with no dark pixel anywhere, not just at chosen
    // places.
    if (c.ink.empty()) {
      EXPECT_TRUE(Ink(p).isEmpty());
    }
  }
}

// Nothing may be presented while the host has no context; once the context is announced, the
// canvas has to call OnContextReady exactly once.
TEST_F(GLBackend, FrameBeforeTheContextIsDrawnOnceItExists) {
  host->SetReady(false);
  TDrawingGLE d(host.get());
  int asked = 0;
  d.OnContextReady = [&] { ++asked; };
  d.Resize(100, 100);
  d.BeginDrawing(true, nullptr);
  d.Line(0, 0, 10, 10);
  d.EndDrawing();
  EXPECT_EQ(host->Presented, 0);
  // Ready comes before the announcement, so whatever the announcement sets off already finds a
  // usable host.
  host->SetReady(true);
  host->Announce();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(d.GLEngine().HasContext());
}

}  // namespace

namespace {

TEST_F(GLBackend, PictureFilesBecomeUprightTexturesAndUnknownEndingsGiveNone) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("two.png"));
  ASSERT_TRUE(primitive_script::TwoColourPicture().save(png));
  TDrawingGLE d(host.get());
  d.Resize(primitive_script::kWidth, primitive_script::kHeight);
  const unsigned img = d.AddImage(png);
  ASSERT_NE(img, 0u);
  // Zero stands for no texture. DeleteImage and DrawImage are given it below and have to accept
  // it.
  EXPECT_EQ(d.AddImage(dir.filePath(QStringLiteral("two.gif"))), 0u);
  d.DeleteImage(0);
  d.BeginDrawing(true, nullptr);
  d.DrawImage(60, 60, 40, 40, 0, img, 255);
  // Drawn over the same place as the real picture: if id 0 painted anything, the colour checks
  // below would fail.
  d.DrawImage(60, 60, 40, 40, 0, 0, 255);
  d.EndDrawing();
  d.DeleteImage(img);
  const QImage p = host->GLGrab();
  // The checks lie 15 pixels above and below (60, 60), so that point is the picture's centre; as
  // its top left corner it would leave (60, 45) outside. Red above blue shows the picture upright.
  EXPECT_TRUE(primitive_script::Near(p.pixel(60, 45), qRgb(255, 0, 0)));
  EXPECT_TRUE(primitive_script::Near(p.pixel(60, 75), qRgb(0, 0, 255)));
}

}  // namespace

namespace {

TEST_F(GLBackend, SampleCountIsHalvedToWhatTheContextGot) {
  struct Case {
    int asked, want;
  };
  // A request of 16 comes down over 8 to 4, the count this context gives. Smaller requests stay as
  // they are, and 0 ends as 1.
  for (const Case& c : {Case{16, 4}, Case{4, 4}, Case{2, 2}, Case{1, 1}, Case{0, 1}}) {
    TGLEngine engine;
    engine.VisualInit(host.get(), 100, 100, c.asked);
    EXPECT_EQ(engine.CurrentAA, c.want) << c.asked;
    // Ends the engine's use of the host before the next case sets up another engine on it.
    engine.VisualDone();
  }
}

}  // namespace
