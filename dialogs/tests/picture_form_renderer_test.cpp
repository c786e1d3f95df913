// The picture form draws on the back-end of the render-mode setting, with the project window's
// fallback to raster when the set-up or a frame fails.

#include <gtest/gtest.h>

#include <QWidget>

#include "bikemodel/tests/fixture_bikes.h"
#include "dialogs/new_settings_form.h"
#include "dialogs/picture_form.h"
#include "drawing/drawing.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "foundation/qv_const.h"
#include "projectwindow/renderer_factory.h"

namespace {

// Stands for a canvas of another back-end; counts the frames that reach it.
class TFakeCanvas : public TDrawing {
 public:
  // The counter is held by reference and belongs to the test, so it must outlive the canvas.
  TFakeCanvas(TDrawingEngineType Engine, bool FailFrames, int& Frames)
      : fEngine(Engine), fFailFrames(FailFrames), fFrames(Frames) {}
  TDrawingEngineType DrawingEngine() const override { return fEngine; }
  void BeginDrawing(bool ClearToBGColor, QImage* Dest) override {
    // Thrown before the count goes up, so a failed frame leaves the counter untouched.
    if (fFailFrames) throw Exception(QStringLiteral("context lost"));
    ++fFrames;
    TDrawing::BeginDrawing(ClearToBGColor, Dest);
  }

 private:
  TDrawingEngineType fEngine;
  bool fFailFrames;
  int& fFrames;
};

// Panels are plain widgets owned by their host. The two failures strike at different moments: a
// failed set-up when the canvas is requested, a failed frame later, when drawing begins.
class TFakeParts : public TRendererParts {
 public:
  TFakeParts(bool FailSetUp, bool FailFrames, int& Frames)
      : fFailSetUp(FailSetUp), fFailFrames(FailFrames), fFrames(Frames) {}
  QWidget* MakeGLPanel(QWidget* Host) override { return new QWidget(Host); }
  std::unique_ptr<TDrawing> MakeGLCanvas(QWidget*) override { return Make(dtOpenGL); }
  void LoadShader(TDrawing&) override {}
  QWidget* MakeSkiaBox(QWidget* Host) override { return new QWidget(Host); }
  std::unique_ptr<TDrawing> MakeSkiaCanvas(QWidget*) override { return Make(dtSKIA); }

 private:
  std::unique_ptr<TDrawing> Make(TDrawingEngineType Engine) {
    if (fFailSetUp) throw Exception(QStringLiteral("failed on purpose"));
    return std::make_unique<TFakeCanvas>(Engine, fFailFrames, fFrames);
  }
  bool fFailSetUp;
  bool fFailFrames;
  int& fFrames;
};

TEST(PictureFormRenderer, DrawsOnTheChosenBackEndAndFallsBackToRaster) {
  UseFixturePointNames();
  InitQvConst();
  // The settings are global and each case overwrites them, so a copy is put back at the end.
  const TGlobals saved = GlobalSettings();
  SetRendererSaveSettingsFunc([] {});
  struct Case {
    TRenderMode mode;
    bool failSetUp;
    bool failFrames;
    TDrawingEngineType drawsOn;  // after the first frame
    bool framesReachTheBackEnd;
  };
  const Case cases[] = {
      {rmSKIA, false, false, dtSKIA, true},  {rmOGL, false, false, dtOpenGL, true},
      {rmSKIA, true, false, dtGR32, false},  {rmOGL, true, false, dtGR32, false},
      {rmOGL, false, true, dtGR32, false},  // a failed OpenGL frame
      {rmGR32, false, false, dtGR32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << c.failSetUp << c.failFrames);
    GlobalSettings().RenderMode = c.mode;
    GlobalSettings().RenderModeSetting = c.mode;
    // Cleared for each case, so that an OpenGL failure in one does not influence the next.
    GlobalSettings().GLFailedLastTime = false;
    // Declared before the form, so it is destroyed after the canvas that refers to it.
    int frames = 0;
    SetRendererPartsFactory([&] { return std::make_unique<TFakeParts>(c.failSetUp, c.failFrames, frames); });
    TNewSettingsForm wizard;
    TPictureForm form(wizard);
    form.FormShow();
    // The factory captures this iteration's variables by reference, so it must be gone before they
    // are.
    SetRendererPartsFactory(nullptr);
    ASSERT_NE(form.Drawing(), nullptr);
    form.DrawPicture(true);
    // For the failed OpenGL frame this shows that a single DrawPicture call is enough to switch to
    // raster.
    EXPECT_EQ(form.Drawing()->DrawingEngine(), c.drawsOn);
    // Both failures leave the count at 0: a failed set-up yields no canvas, and a failed frame
    // throws before counting.
    EXPECT_EQ(frames > 0, c.framesReachTheBackEnd);
    // The stored choice stays as the user made it.
    EXPECT_EQ(GlobalSettings().RenderModeSetting, c.mode);
    // The raster canvas draws the form's picture.
    if (c.drawsOn == dtGR32) {
      // By now the raster canvas is in place whichever way the case reached it, so this call draws
      // on it from the start.
      form.DrawPicture(true);
      EXPECT_FALSE(form.DrawnPicture()->isNull());
    }
  }
  SetRendererSaveSettingsFunc(nullptr);
  GlobalSettings() = saved;
}

}  // namespace
