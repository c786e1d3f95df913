/*
 * Runs the two rectangle helpers over tables of inputs and expected results: one moves a point
 * into a rectangle, the other scales a rectangle to fit another and places it by an alignment
 * number.
 */
#include "foundation/rect_utils.h"

#include <gtest/gtest.h>

#include "foundation/exceptions.h"

namespace {

TEST(RectUtilsTest, ClampPointToRect) {
  // QRect counts its right and bottom edges as inside, so the far corner is one less than origin
  // plus size.
  const QRect r(10, 20, 100, 50);  // right 109, bottom 69
  const struct {
    QPoint p, expected;
  } cases[] = {{{0, 0}, {10, 20}},
               {{200, 200}, {109, 69}},
               {{50, 30}, {50, 30}},
               {{109, 69}, {109, 69}},
               {{-5, 40}, {10, 40}}};
  for (const auto& c : cases) EXPECT_EQ(ClampPointToRect(c.p, r), c.expected) << c.p.x() << "," << c.p.y();
}

TEST(RectUtilsTest, FitRectInRectKeepsAspectAndAligns) {
  const struct {
    QRect src, dest;
    int align;
    QRect expected;
  } cases[] = {
      {{0, 0, 200, 100}, {0, 0, 100, 100}, 0, {0, 25, 100, 50}},
      {{0, 0, 200, 100}, {0, 0, 100, 100}, 1, {0, 0, 100, 50}},
      {{0, 0, 200, 100}, {0, 0, 100, 100}, 3, {0, 50, 100, 50}},
      {{5, 5, 100, 200}, {10, 20, 100, 100}, 0, {35, 20, 50, 100}},
      {{5, 5, 100, 200}, {10, 20, 100, 100}, 1, {10, 20, 50, 100}},
      {{5, 5, 100, 200}, {10, 20, 100, 100}, 2, {60, 20, 50, 100}},
      {{5, 5, 100, 200}, {10, 20, 100, 100}, 3, {10, 20, 50, 100}},
      {{5, 5, 100, 200}, {10, 20, 100, 100}, 7, {60, 20, 50, 100}},
      {{0, 0, 10, 5}, {0, 0, 100, 100}, 0, {0, 25, 100, 50}},  // scaled up
      {{0, 0, 3, 1}, {0, 0, 10, 10}, 0, {0, 3, 10, 3}},        // odd spare room halved towards zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitRectInRect(c.src, c.dest, c.align), c.expected)
        << c.src.width() << "x" << c.src.height() << " align " << c.align;
  }
  // A source without width has no aspect ratio to keep, so the call throws instead of returning a
  // rectangle.
  EXPECT_THROW(FitRectInRect(QRect(0, 0, 0, 10), QRect(0, 0, 10, 10), 0), EZeroDivide);
}

}  // namespace
