// The shared primitive script on the raster back-end, the reference of the other back-ends.

#include <gtest/gtest.h>

#include "drawing/drawing_gr32.h"
#include "primitive_script.h"

namespace {

TEST(RasterScript, PrimitivesLandWhereExpected) {
  QImage picture;
  TDrawingGR32 d(&picture);
  primitive_script::Draw(d);
  picture.save(QStringLiteral("raster_script.png"));
  primitive_script::Check(picture.convertToFormat(QImage::Format_ARGB32), 1.0, "raster");
}

}  // namespace
