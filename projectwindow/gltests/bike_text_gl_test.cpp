// Every text of the bike view whole and apart on the OpenGL canvas itself, drawn into a real
// context under a virtual X server: its glyph measures, not an imitation of them.

#include <gtest/gtest.h>

#include "drawing/drawing_gle.h"
#include "drawing/gltests/offscreen_gl_host.h"
#include "projectwindow/tests/bike_text_walk.h"

namespace {

using projectwindowtests::TBikeTextWalk;

class BikeTextGLWalkTest : public projectwindowtests::TBikeTextWalkFixture {};

TEST_F(BikeTextGLWalkTest, EveryTextOfTheBikeViewIsWholeAndApartOnTheOpenGLCanvas) {
  projectwindowtests::WalkBikeViewTexts([](TProjectWindow* w, const TBikeTextWalk& walk) {
    TOffscreenGLHost host(walk.View.width(), walk.View.height());
    ASSERT_TRUE(host.Valid());
    projectwindowtests::TTextBoxes<TDrawingGLE> canvas(&host);
    projectwindowtests::CheckBikeViewTexts(w, canvas, walk.View);
    // The frame was drawn: the canvas is OpenGL's, with a context.
    EXPECT_TRUE(canvas.GLEngine().HasContext());
  });
}

}  // namespace
