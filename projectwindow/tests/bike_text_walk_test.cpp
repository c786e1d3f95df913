// Every text of the bike view whole and apart, drawn on a canvas that records its texts with the
// measures of the raster and the OpenGL back-ends, and on the Skia canvas itself (the OpenGL canvas
// itself is walked in the gl tests).

#include "projectwindow/tests/bike_text_walk.h"

#include <gtest/gtest.h>

#include "drawing/drawing_gle.h"
#include "drawing/drawing_skia.h"
#include "drawing/recording_drawing.h"
#include "drawing/sk_host.h"

namespace {

using projectwindowtests::TBikeTextWalk;

// The recording canvas with the text measures of a screen back-end: the OpenGL one draws its
// glyphs at nine tenths of the raster font's size.
class TScreenMeasures : public TRecordingDrawing {
 public:
  explicit TScreenMeasures(TDrawingEngineType Engine) : TRecordingDrawing(Engine) {}
  bool IsPixelized() const override { return true; }
  int TextWidth(const QString& s) const override { return Scaled(TRecordingDrawing::TextWidth(s)); }
  int TextHeight(const QString& s) const override { return Scaled(TRecordingDrawing::TextHeight(s)); }

 private:
  int Scaled(int n) const { return DrawingEngine() == dtOpenGL ? qRound(float(n) * GLFontFactor) : n; }
};
using TTextBoxCanvas = projectwindowtests::TTextBoxes<TScreenMeasures>;

// Where the Skia canvas would show its picture: nowhere, the walk reads the texts it drew.
class TNoSkPaintHost : public QObject, public TSkPaintHost {
 public:
  void SkSetPicture(const QImage*) override {}
  void SkRepaint() override {}
};

class BikeTextWalkTest : public projectwindowtests::TBikeTextWalkFixture {};

TEST_F(BikeTextWalkTest, EveryTextOfTheBikeViewIsWholeAndApart) {
  projectwindowtests::WalkBikeViewTexts([](TProjectWindow* w, const TBikeTextWalk& walk) {
    for (const TDrawingEngineType engine : {dtGR32, dtOpenGL}) {
      SCOPED_TRACE(engine == dtOpenGL ? "OpenGL measures" : "raster");
      TTextBoxCanvas canvas(engine);
      projectwindowtests::CheckBikeViewTexts(w, canvas, walk.View);
    }
    SCOPED_TRACE("Skia");
    TNoSkPaintHost host;
    projectwindowtests::TTextBoxes<TDrawingSKIA> skia(&host);
    projectwindowtests::CheckBikeViewTexts(w, skia, walk.View);
  });
}

}  // namespace
