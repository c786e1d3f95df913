// Every text of the bike view whole and apart, drawn on a canvas that records its texts with the
// measures of the raster and the OpenGL back-ends (the OpenGL canvas itself is walked in the gl
// tests).

#include "projectwindow/tests/bike_text_walk.h"

#include <gtest/gtest.h>

#include "drawing/drawing_gle.h"
#include "drawing/recording_drawing.h"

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

class BikeTextWalkTest : public projectwindowtests::TBikeTextWalkFixture {};

TEST_F(BikeTextWalkTest, EveryTextOfTheBikeViewIsWholeAndApart) {
  projectwindowtests::WalkBikeViewTexts([](TProjectWindow* w, const TBikeTextWalk& walk) {
    for (const TDrawingEngineType engine : {dtGR32, dtOpenGL}) {
      SCOPED_TRACE(engine == dtOpenGL ? "OpenGL measures" : "raster");
      TTextBoxCanvas canvas(engine);
      projectwindowtests::CheckBikeViewTexts(w, canvas, walk.View);
    }
  });
}

}  // namespace
