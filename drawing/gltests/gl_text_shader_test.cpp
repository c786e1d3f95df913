// Text from glyph outlines (characters beyond the first 256 get their list once; an empty text draws
// nothing) and a shader program that compiles but does not link.

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "drawing/gl_engine.h"
#include "engine_frame.h"
#include "testsupport/log_capture.h"

namespace {

// An empty result means that the platform offers no font family; the text tests then skip, since
// no glyph could leave ink.
QString AnyFontFamily() {
  const QStringList families = QFontDatabase::families();
  return families.isEmpty() ? QString() : families.first();
}

// Only pixels darker than mid grey (below 128 of 255) count, so faint pixels from edge smoothing
// are left out.
int InkPixels(const QImage& p) {
  int n = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) n += qGray(p.pixel(x, y)) < 128 ? 1 : 0;
  return n;
}

using GlyphText = EngineFrame;

// The cases run in order on one engine, so the number of new lists expected of each depends on
// what the cases before it have drawn.
TEST_F(GlyphText, ACharacterAbove255GetsItsListOnceAndAnEmptyTextDrawsNothing) {
  const QString family = AnyFontFamily();
  if (family.isEmpty()) GTEST_SKIP() << "no font";
  const QString euro = QString(QChar(0x20AC));
  struct TCase {
    QString text;
    int newLists;
    bool ink;
  };
  // The first euro makes one list and later ones reuse it, even three in a row. By the fifth case
  // only the A is new, so that text adds 1 and not 2.
  const TCase cases[] = {
      {QString(), 0, false},
      {euro, 1, true},
      {euro, 0, true},
      {euro + euro + euro, 0, true},
      {QStringLiteral("A") + euro, 1, true},
      {QString(), 0, false},
  };
  for (const TCase& c : cases) {
    int before = 0;
    const QImage frame = Frame([&](TGLEngine& e) {
      e.SetTextStyle(family, 40, {});
      // Read after the style is set and before the text is drawn, so the difference below holds
      // just the lists that TextOut makes.
      before = e.TextListCount();
      e.TextOut(20, 80, c.text, 0);
    });
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(engine->TextListCount() - before, c.newLists);
    // More than 20 dark pixels counts as drawn text. Comparing with c.ink checks both ways: an
    // empty text must stay at 20 or below.
    EXPECT_EQ(InkPixels(frame) > 20, c.ink);
  }
}

// Equal list counts at sizes 12 and 20 show that the second size reuses the glyph lists. The
// widths of the word must then stand as 20 to 12, about 1.67, give or take 0.15.
TEST_F(GlyphText, ASizeChangeOnlyScalesTheLists) {
  const QString family = AnyFontFamily();
  if (family.isEmpty()) GTEST_SKIP() << "no font";
  const QString text = QStringLiteral("Wheelbase");
  int lists12 = 0;
  // Width from the leftmost to the rightmost dark column, both included. A picture without ink
  // gives a negative width, as left stays at the picture's width and right at -1.
  const auto inkWidth = [](const QImage& p) {
    int left = p.width(), right = -1;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if (qGray(p.pixel(x, y)) < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left + 1;
  };
  const QImage small = Frame([&](TGLEngine& e) {
    e.SetTextStyle(family, 12, {});
    e.TextOut(5, 60, text, 0);
    lists12 = e.TextListCount();
  });
  int lists20 = 0;
  const QImage large = Frame([&](TGLEngine& e) {
    e.SetTextStyle(family, 20, {});
    e.TextOut(5, 60, text, 0);
    lists20 = e.TextListCount();
  });
  EXPECT_EQ(lists20, lists12);
  EXPECT_NEAR(double(inkWidth(large)) / inkWidth(small), 20.0 / 12.0, 0.15);
}

TEST_F(GlyphText, TurnedTextRunsDownTheFrameAndANewStyleMakesItsListsAnew) {
  const QString family = AnyFontFamily();
  if (family.isEmpty()) GTEST_SKIP() << "no font";
  const QString text = QStringLiteral("Wheelbase");
  const auto inkBox = [](const QImage& p) {
    // A null rectangle united with one pixel gives that pixel, so the box grows from nothing and
    // stays empty when no ink is found. The emptiness checks below rely on this.
    QRect box;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if (qGray(p.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QImage level = Frame([&](TGLEngine& e) {
    e.SetTextStyle(family, 20, {});
    e.TextOut(20, 60, text, 0);
  });
  // No style is set here on purpose of the check: the one from the frame before must still hold in
  // the engine.
  const QImage turned = Frame([&](TGLEngine& e) { e.TextOut(100, 10, text, 90); });
  const QRect flat = inkBox(level), down = inkBox(turned);
  ASSERT_FALSE(flat.isEmpty());
  ASSERT_FALSE(down.isEmpty());
  EXPECT_GT(flat.width(), flat.height() * 2);
  EXPECT_GT(down.height(), down.width() * 2);
  // Turning by 90 degrees exchanges the sides of the box, so the height of the turned word must
  // match the width of the level one.
  EXPECT_NEAR(down.height(), flat.width(), 3);
  EXPECT_GE(down.top(), 9);  // it runs down from where it starts

  const int lists = engine->TextListCount();
  ASSERT_GT(lists, 0);
  int afterStyle = -1;
  Frame([&](TGLEngine& e) {
    // Family and size are as before, so the bold style alone must be enough to drop the old lists.
    e.SetTextStyle(family, 20, TFontStyles(fsBold));
    // Read between the style and the text: the old lists must be gone at once, and drawing the
    // same word then builds as many as before.
    afterStyle = e.TextListCount();
    e.TextOut(20, 60, text, 0);
  });
  EXPECT_EQ(afterStyle, 0);
  EXPECT_EQ(engine->TextListCount(), lists);
  // GL objects can only be deleted while their context is current, hence the call through
  // WithContext.
  WithContext([&] { engine->KillFont(); });
  EXPECT_EQ(engine->TextListCount(), 0);
}

// A lost context is made again with "Courier New" selected; text in that very font (and in any
// other) draws again afterwards.
TEST_F(GlyphText, TextDrawsAgainAfterTheContextIsMadeAnew) {
  const QString family = AnyFontFamily();
  if (family.isEmpty()) GTEST_SKIP() << "no font";
  for (const QString& font : {QStringLiteral("Courier New"), family}) {
    SCOPED_TRACE(font.toStdString());
    const auto draw = [&](TGLEngine& e) {
      e.SetTextStyle(font, 40, {});
      e.TextOut(20, 80, QStringLiteral("Wheelbase"), 0);
    };
    // This frame makes the engine hold lists of the old context, so the check after VisualInit
    // fails if any of them is still relied on.
    ASSERT_GT(InkPixels(Frame(draw)), 20);
    engine->VisualDone();
    engine->VisualInit(host.get(), kW, kH, 4);
    EXPECT_GT(InkPixels(Frame(draw)), 20);
  }
}

using ShaderLink = EngineFrame;

TEST_F(ShaderLink, AProgramThatDoesNotLinkIsReportedAndLeavesNothing) {
  auto log = std::make_unique<testsupport::TLogCapture>();
  // Both compile; the vertex shader has no main, so the program cannot link.
  const QByteArray fragment = "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
  const QByteArray vertex = "#version 120\nvec4 helper() { return vec4(0.0); }\n";
  int result = 0;
  // The fragment source is the first argument and the vertex source the second.
  WithContext([&] { result = engine->ShaderCreateFromString(fragment, vertex); });
  const QStringList lines = log->Text().split(u'\n');
  log.reset();
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(engine->ErrorInfo.isEmpty());
  const auto logged = [&](const QString& text) {
    for (const QString& l : lines)
      if (l.contains(text)) return l;
    return QString();
  };
  EXPECT_FALSE(logged(QStringLiteral("OpenGL create shader")).isEmpty());
  const QString end = logged(QStringLiteral("OpenGL end create shader"));
  ASSERT_FALSE(end.isEmpty());
  // The closing log line must carry the same -1 that the caller got.
  EXPECT_TRUE(end.contains(QStringLiteral("-1"))) << end.toStdString();
  // A good program afterwards still works.
  WithContext([&] {
    result = engine->ShaderCreateFromString(fragment,
                                            "#version 120\nvoid main() { gl_Position = ftransform(); }\n");
  });
  EXPECT_GT(result, 0);
  WithContext([&] { engine->ShaderDelete(result); });
}

TEST_F(ShaderLink, AProgramThatCannotStartIsReportedAndTakesNoUniforms) {
  testsupport::TLogCapture log;
  int result = 0;
  WithContext([&] {
    result = engine->ShaderStart(987654);  // no such program
    EXPECT_FALSE(engine->ShaderActive);
    EXPECT_EQ(engine->CurrentShader, -1);
    engine->ShaderSetUniform("anything", 1.0f);  // without a current program: nothing, no failure
    EXPECT_EQ(engine->ShaderStop(987654), 0);    // not active: nothing to stop
  });
  // Here a non-zero result means failure, unlike the create calls, where a positive number is the
  // program and -1 the failure.
  EXPECT_NE(result, 0);
  EXPECT_TRUE(log.Text().contains(QStringLiteral("Shader start res "))) << log.Text().toStdString();
  EXPECT_TRUE(log.Text().contains(QStringLiteral("Error info:"))) << log.Text().toStdString();
  EXPECT_FALSE(log.Text().contains(QStringLiteral("Shader stop res ")));

  // A missing source file gives -1 before anything is made or logged.
  const int before = int(log.Text().count(QStringLiteral("OpenGL create shader")));
  WithContext([&] {
    result = engine->ShaderCreateFromFile(QStringLiteral("/nonexistent/f.glsl"),
                                          QStringLiteral("/nonexistent/v.glsl"));
  });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(int(log.Text().count(QStringLiteral("OpenGL create shader"))), before);
}

}  // namespace
