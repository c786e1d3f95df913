// The OpenGL engine's textures on a real context: cut-out, tiled and textured drawing, the sprite
// batch, frame animations, saved textures that read back the same, screenshots and the program's
// own pictures.

#include <QFile>
#include <QTemporaryDir>

#include "drawing/gl_sprite_batch.h"
#include "engine_frame.h"
#include "foundation/message_box.h"

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

class TexturesTest : public EngineFrame {
 protected:
  // A texture of the red-over-blue picture, made with the context current.
  unsigned TwoColours() {
    // Stays 0, which names no texture, if the picture is not loaded. The caller owns the result
    // and must give it back with the context current.
    unsigned t = 0;
    WithContext([&] { t = engine->AddBMPImage(primitive_script::TwoColourPicture()); });
    return t;
  }
};

TEST_F(TexturesTest, AreasTilesAndTheCurrentImageShowTheirPartOfTheTexture) {
  // One texture serves all the cases and is deleted only after the last frame that draws it.
  const unsigned tex = TwoColours();
  struct TCase {
    const char* name;
    std::function<void(TGLEngine&)> draw;
    std::vector<std::pair<QPoint, QRgb>> expect;
  };
  // The area cases stretch half the texture over the full 40 by 40 square, so a point near the top
  // and one near the bottom show the same colour. Centred at (100, 75), the image covers x 80..120
  // and y 55..95; from its corner it covers x 100..140 and y 75..115.
  const TCase cases[] = {
      {"lower area",
       [&](TGLEngine& e) { e.DrawImageArea(20, 20, 40, 40, 0, 0.5f, 1, 1, tex); },
       {{{40, 25}, kBlue}, {{40, 55}, kBlue}}},
      {"upper area",
       [&](TGLEngine& e) { e.DrawImageArea(20, 20, 40, 40, 0, 0, 1, 0.5f, tex); },
       {{{40, 25}, kRed}, {{40, 55}, kRed}}},
      // Two repeats down: red, blue, red, blue in bands of 10 pixels.
      {"tiles",
       [&](TGLEngine& e) { e.DrawTileImage(20, 20, 40, 40, 2, 2, 0, tex); },
       {{{30, 25}, kRed}, {{30, 35}, kBlue}, {{30, 45}, kRed}, {{30, 55}, kBlue}}},
      {"image centred",
       [&](TGLEngine& e) { e.DrawImage(100, 75, 40, 40, 0, true, false, tex); },
       {{{100, 65}, kRed}, {{100, 85}, kBlue}, {{75, 75}, kWhite}}},
      {"image from its top-left corner",
       [&](TGLEngine& e) { e.DrawImage(100, 75, 40, 40, 0, false, false, tex); },
       {{{120, 80}, kRed}, {{120, 108}, kBlue}, {{95, 70}, kWhite}}},
      {"image tiled at its own size",
       [&](TGLEngine& e) { e.DrawImage(20, 20, 40, 40, 0, false, true, tex); },
       {{{30, 25}, kRed}, {{30, 35}, kBlue}, {{30, 45}, kRed}, {{30, 55}, kBlue}}},
      // A quarter turn: the red top half comes to the right.
      {"image turned",
       [&](TGLEngine& e) { e.DrawImage(100, 75, 40, 40, 90, true, false, tex); },
       {{{110, 75}, kRed}, {{90, 75}, kBlue}}},
      {"current image centred",
       [&](TGLEngine& e) {
         e.SetCurrentImage(tex);
         e.DrawCurrentImage(100, 75, 40, 40, 0, true, false);
         // Zero ends the use of the current image. If the texture stayed bound, the bar after it
         // could take its colours from the picture.
         e.SetCurrentImage(0);
         // Texturing is off again: a plain bar shows its own colour.
         e.SetColor(0, 1, 0, 1);
         e.Bar(150, 100, 190, 140);
       },
       {{{100, 65}, kRed}, {{100, 85}, kBlue}, {{170, 120}, qRgb(0, 255, 0)}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage p = Frame([&](TGLEngine& e) {
      e.SetColor(1, 1, 1, 1);
      c.draw(e);
    });
    for (const auto& [at, colour] : c.expect)
      EXPECT_TRUE(Near(p.pixel(at), colour)) << at.x() << "," << at.y();
  }
  WithContext([&] {
    // The picture is 20 by 20, which is why tiling it at its own size over 40 pixels gives two
    // repeats and bands of 10.
    EXPECT_EQ(engine->GetImageWidth(tex), 20);
    EXPECT_EQ(engine->GetImageHeight(tex), 20);
    engine->DeleteImage(tex);
  });
}

TEST_F(TexturesTest, TexturedPolygonTurnsItsTextureAboutTheCentre) {
  const unsigned tex = TwoColours();
  const TGLPointArray square{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  // Texture coordinates go corner for corner with the square's points, so the two arrays must have
  // the same length and order.
  const TGLPointArray coords{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // A half turn of the texture swaps the red and blue halves while the square itself stays at x
  // and y 20..60.
  for (const auto& [turn, top, bottom] : {std::tuple{0.0f, kRed, kBlue}, std::tuple{180.0f, kBlue, kRed}}) {
    SCOPED_TRACE(turn);
    const QImage p = Frame([&](TGLEngine& e) {
      e.SetColor(1, 1, 1, 1);
      e.PolygonTexture(20, 20, 0, turn, {0, 0}, {1, 1}, square, coords, tex);
    });
    EXPECT_TRUE(Near(p.pixel(40, 25), top));
    EXPECT_TRUE(Near(p.pixel(40, 55), bottom));
    EXPECT_TRUE(Near(p.pixel(80, 40), kWhite));
  }
}

TEST_F(TexturesTest, SpriteBatchIsDrawnAtTheEndOfTheFrameOnce) {
  const unsigned tex = TwoColours();
  // The engine takes ownership of the batch through the unique pointer; it is later dropped by
  // setting a null one.
  WithContext([&] { engine->SetSpriteBatch(std::make_unique<TVBOSprite>()); });
  const QImage first = Frame([&](TGLEngine& e) {
    e.SetColor(1, 1, 1, 1);
    e.SetCurrentImage(tex);
    e.DrawCurrentImage2(20, 20, 40, 40, 0, false, false);
    e.DrawCurrentImage2(120, 60, 40, 40, 0, false, false);
    // Two sprites of four corners each are still waiting at this point: the calls queue their
    // corners and the end of the frame draws them.
    EXPECT_EQ(e.VBOSprite()->VertexCount(), 8);
  });
  EXPECT_TRUE(Near(first.pixel(40, 25), kRed));
  EXPECT_TRUE(Near(first.pixel(40, 55), kBlue));
  EXPECT_TRUE(Near(first.pixel(140, 65), kRed));
  EXPECT_TRUE(Near(first.pixel(140, 95), kBlue));
  // Drawing empties the batch. Were it left filled, the next frame, which queues nothing, would
  // show these sprites again.
  EXPECT_EQ(engine->VBOSprite()->VertexCount(), 0);
  const QImage second = Frame([&](TGLEngine& e) {
    e.SetColor(1, 1, 1, 1);
    e.SetCurrentImage(tex);
  });
  EXPECT_TRUE(Near(second.pixel(40, 25), kWhite));
  // Without a batch the sprite call does nothing.
  engine->SetSpriteBatch(nullptr);
  Frame([](TGLEngine& e) { e.DrawCurrentImage2(0, 0, 10, 10, 0, false, false); });
}

TEST_F(TexturesTest, AnimationShowsTheSheetsFramesRowByRowAndStartsAgain) {
  QTemporaryDir dir;
  // Frames of 10 x 10: red, green on the top row, blue, yellow below.
  QImage sheet(20, 20, QImage::Format_ARGB32);
  const QRgb colours[4] = {kRed, qRgb(0, 255, 0), kBlue, qRgb(255, 255, 0)};
  // The colour index is the row of frames times 2 plus the column: pixel (15, 5) gives 1, green,
  // and (5, 15) gives 2, blue.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) sheet.setPixel(x, y, colours[(y / 10) * 2 + x / 10]);
  const QString path = dir.filePath(QStringLiteral("sheet.png"));
  ASSERT_TRUE(sheet.save(path));
  TGLAnim an;
  bool loaded = false;
  WithContext([&] { loaded = engine->LoadAnimation(path, 20, 20, 10, 10, an, false); });
  ASSERT_TRUE(loaded);
  EXPECT_EQ(an.cols, 2);
  EXPECT_EQ(an.rows, 2);
  // No frame number is passed, as each draw moves the animation on by one. The fifth draw, i = 4,
  // must show colours[0] again.
  for (int i = 0; i < 5; ++i) {
    const QImage p = Frame([&](TGLEngine& e) {
      e.SetColor(1, 1, 1, 1);
      e.DrawAniFrame(100, 75, 0, an);
    });
    EXPECT_TRUE(Near(p.pixel(100, 75), colours[i % 4])) << i << " " << std::hex << p.pixel(100, 75);
  }
}

// A 3 x 2 opaque picture with six different colours.
QImage SixColours() {
  // Three pixels of three bytes make a row of 9 bytes, which a bitmap file pads to 12, so mistakes
  // in row padding show up. Six distinct colours also expose a swapped row, column or channel.
  QImage p(3, 2, QImage::Format_ARGB32);
  const QRgb c[6] = {kRed, qRgb(0, 255, 0), kBlue, qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(10, 20, 30)};
  for (int i = 0; i < 6; ++i) p.setPixel(i % 3, i / 3, c[i]);
  return p;
}

TEST_F(TexturesTest, SavedPicturesReadBackAsTheBitmapTheyCameFrom) {
  QTemporaryDir dir;
  using TSave = bool (TGLEngine::*)(const QString&, unsigned, QString*);
  // Member function pointers let both formats share one body. The signatures must match TSave
  // exactly.
  const std::pair<TSave, const char*> saves[] = {{&TGLEngine::SaveImage, "a.bmp"},
                                                 {&TGLEngine::SaveImageAsPNG, "a.png"}};
  for (const auto& [save, name] : saves) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(QLatin1String(name));
    WithContext([&] {
      // A bitmap goes in bottom row first, as the files keep it.
      const unsigned tex = engine->AddBMPImage(SixColours(), brBottomUp);
      QString error;
      // Smart pointers have no ->* operator, hence get(), and the call needs its own brackets
      // because ->* binds more loosely than a call.
      EXPECT_TRUE((engine.get()->*save)(path, tex, &error)) << error.toStdString();
      engine->FreeImage(tex);
    });
    const QImage back(path);
    // A file that cannot be read gives a null image of size 0 by 0, so this also stops the test
    // before pixels are read.
    ASSERT_EQ(back.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(back.pixel(x, y), SixColours().pixel(x, y)) << x << "," << y;
  }
}

TEST_F(TexturesTest, RawTextureReadsBackTheSame) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.raw"));
  WithContext([&] {
    QImage picture = SixColours();
    // One half-transparent pixel, so that losing the alpha channel would make the comparison below
    // fail.
    picture.setPixel(1, 1, qRgba(0, 255, 255, 128));
    const unsigned tex = engine->AddBMPImage(picture);
    QString error;
    ASSERT_TRUE(engine->SaveRAWTexture(path, tex, &error)) << error.toStdString();
    // Six pixels of 4 bytes are 24, and 6 more bytes make 30 in all.
    EXPECT_EQ(QFileInfo(path).size(), 3 * 2 * 4 + 6);
    unsigned back = 0;
    ASSERT_TRUE(engine->LoadRAWTexture(path, back, false));
    // Both textures are read back the same way, so any difference comes from the trip through the
    // file.
    EXPECT_EQ(engine->GetImage32FromImage(back), engine->GetImage32FromImage(tex));
    engine->FreeImage(tex);
    engine->FreeImage(back);
  });
}

TEST_F(TexturesTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  const QString kept = dir.filePath(QStringLiteral("kept.png"));
  {
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  const QString link = dir.filePath(QStringLiteral("link.png"));
  ASSERT_TRUE(QFile::link(kept, link));
  const QString fresh = dir.filePath(QStringLiteral("fresh.png"));
  WithContext([&] {
    const unsigned tex = engine->AddBMPImage(SixColours());
    struct TCase {
      QString path;
      unsigned texture;
    };
    // A link is never followed; a name that holds no texture writes nothing.
    for (const TCase& c : {TCase{link, tex}, TCase{fresh, 0u}, TCase{fresh, tex + 1000}}) {
      SCOPED_TRACE(c.path.toStdString());
      QString error;
      EXPECT_FALSE(engine->SaveImageAsPNG(c.path, c.texture, &error));
      EXPECT_FALSE(error.isEmpty());
    }
    engine->FreeImage(tex);
  });
  QFile f(kept);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Saving through the link had to fail without touching its target, so the old bytes must still
  // be there.
  EXPECT_EQ(f.readAll(), QByteArray("old"));
  EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(TexturesTest, ScreenShotHoldsTheFinishedFrame) {
  QImage shot;
  Frame([&](TGLEngine& e) {
    e.SetColor(1, 0, 0, 1);
    e.Bar(10, 10, 50, 30);
    // The request is made during the frame but met when the frame finishes, so shot is declared
    // outside the lambda. The bar keeps its coordinates in the picture, which is thus the frame's
    // top-left 100 by 60 part, unscaled.
    e.ScreenShot(shot, 100, 60);
  });
  ASSERT_EQ(shot.size(), QSize(100, 60));
  EXPECT_EQ(shot.format(), QImage::Format_RGB888);
  EXPECT_TRUE(Near(shot.pixel(20, 15), kRed));
  EXPECT_TRUE(Near(shot.pixel(80, 50), kWhite));
  // The request is for one frame only.
  shot = QImage();
  Frame([](TGLEngine&) {});
  EXPECT_TRUE(shot.isNull());
}

// Stands in for the program's message boxes, noting caption and text so that no dialog waits for a
// click.
class TRecordingBoxes : public TMessageBoxHandler {
 public:
  void ShowMessageBox(const QString& caption, const QString& text, TMsgBoxKind) override {
    Shown << caption + QStringLiteral(": ") + text;
  }
  // Answers 1 at once and notes nothing, so calls of this kind do not appear in Shown.
  int ShowMessageHideAgain(const QString&, const QString&, TMsgBoxKind, const QString&) override { return 1; }
  QStringList Shown;
};

// The test program carries ":/gl/BMP/checker" (2 x 2: red, green over blue, white) and
// ":/gl/GL/stripe" (2 x 1 raw: red, blue).
TEST_F(TexturesTest, ProgramResourcesLoadByNameAndMissingOnesAreReported) {
  TRecordingBoxes boxes;
  SetMessageBoxHandler(&boxes);
  WithContext([&] {
    unsigned bmp = 0;
    // The resource is looked up by the name without its extension, as the reported name "absent"
    // below also shows. A failed ASSERT leaves only the lambda, so the handler is still reset
    // afterwards.
    ASSERT_TRUE(engine->LoadImage(QStringLiteral("checker.bmp"), bmp, true));
    const QImage checker = engine->GetImage32FromImage(bmp);
    ASSERT_EQ(checker.size(), QSize(2, 2));
    unsigned raw = 0;
    ASSERT_TRUE(engine->LoadRAWTexture(QStringLiteral("stripe.raw"), raw, true));
    EXPECT_EQ(engine->GetImageWidth(raw), 2);
    EXPECT_EQ(engine->GetImageHeight(raw), 1);
    unsigned none = 0;
    EXPECT_FALSE(engine->LoadImage(QStringLiteral("absent.bmp"), none, true));
    EXPECT_FALSE(engine->LoadRAWTexture(QStringLiteral("absent.raw"), none, true));
    engine->FreeImage(bmp);
    engine->FreeImage(raw);
  });
  // The handler points to a local object and must be taken out before that goes out of scope.
  SetMessageBoxHandler(nullptr);
  // Comparing the whole list checks the order as well, and that the loads that succeeded reported
  // nothing.
  EXPECT_EQ(boxes.Shown, QStringList({QStringLiteral("BMP Texture: File not found in resource - absent"),
                                      QStringLiteral("GL Texture: File not found in resource - absent")}));
}

}  // namespace
