/*
 * Orders a rectangle's corners into minimum and maximum, which the containment and size queries do
 * first, changing the object itself.
 */
#include "foundation/draw_coord.h"

#include <utility>

void TDrawCoordRect::Validate() {
  if (P1.x > P2.x) std::swap(P1.x, P2.x);
  if (P1.y > P2.y) std::swap(P1.y, P2.y);
}

bool TDrawCoordRect::PtInRect(float X, float Y) {
  Validate();
  return P1.x <= X && X <= P2.x && P1.y <= Y && Y <= P2.y;
}

TDrawCoordPoint TDrawCoordRect::Size() {
  Validate();
  return {P2.x - P1.x, P2.y - P1.y};
}
