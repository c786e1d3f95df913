// The OpenGL engine's shapes beyond lines and bars: gradients, ellipses, the bolt, arrows and
// convex polygons.

#include <GL/glu.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "drawing/gl_engine.h"

namespace {

// Draws gradients, ellipse rings, bolts, arrows and polygons in immediate mode, in the current
// colour except for the gradients, which set one at each corner. Ellipse and the polygon methods
// push the matrix, move and turn it, draw around the origin and pop it. Arrow and PolygonFromArray
// leave their vertices to the engine's Line, Triangle and DrawStrip.
void Vertex(float x, float y) {
  glVertex3d(x, y, 0.0);
}

// One block of corners, each in its own colour.
void ColouredShape(GLenum mode, std::initializer_list<std::pair<TGLPoint, TGLColor>> corners) {
  glBegin(mode);
  for (const auto& [p, c] : corners) {
    // A vertex takes the colour set before it, and OpenGL blends between the corners. The last
    // corner's colour remains current afterwards.
    glColor4f(c.Red, c.Green, c.Blue, c.alpha);
    Vertex(p.x, p.y);
  }
  glEnd();
}

}  // namespace

void TGLEngine::TriangleGrad(float x1, float y1, float x2, float y2, float x3, float y3, const TGLColor& c1,
                             const TGLColor& c2, const TGLColor& c3) {
  ColouredShape(GL_TRIANGLES, {{{x1, y1}, c1}, {{x2, y2}, c2}, {{x3, y3}, c3}});
}

// The corners must follow the outline in order, or the quad's edges cross.
void TGLEngine::BarGrad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                        const TGLColor& c1, const TGLColor& c2, const TGLColor& c3, const TGLColor& c4) {
  ColouredShape(GL_QUADS, {{{x1, y1}, c1}, {{x2, y2}, c2}, {{x3, y3}, c3}, {{x4, y4}, c4}});
}

void TGLEngine::Ellipse(float x, float y, float r1, float r2, float whidth, float AngleRotateDeg, int n) {
  GLUquadric* disk = gluNewQuadric();
  if (disk == nullptr) return;
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(AngleRotateDeg, 0, 0, 1);
  // The disk has radius 1 before scaling, so whidth is a share of the radius, not pixels. With r1
  // 50, r2 20 and whidth 0.1 the ring is 5 wide at the sides and 2 at top and bottom; whidth 1
  // fills the ellipse.
  glScalef(r1, r2, 1);
  // A disk needs at least three slices and one loop, so a smaller n is raised. The same n sets
  // both counts.
  const GLint slices = std::max(n, 3);
  gluDisk(disk, 1.0 - whidth, 1.0, slices, std::max(n, 1));
  glPopMatrix();
  gluDeleteQuadric(disk);
}

void TGLEngine::Bolt(float x1, float y1, float x2, float y2) {
  // Nineteen steps of a twentieth of the way, each knocked off by up to one pixel, then the end.
  const float dx = (x2 - x1) / 20;
  const float dy = (y2 - y1) / 20;
  QRandomGenerator* random = QRandomGenerator::global();
  float px = x1;
  float py = y1;
  glBegin(GL_LINE_STRIP);
  Vertex(px, py);
  for (int i = 0; i < 19; ++i) {
    // bounded(-1, 2) yields -1, 0 or 1, and the shifts add up. From 0 to 200 the nineteenth point
    // lies between 171 and 209, and the last segment leads back to the exact end.
    px += dx + static_cast<float>(random->bounded(-1, 2));
    py += dy + static_cast<float>(random->bounded(-1, 2));
    Vertex(px, py);
  }
  Vertex(x2, y2);
  glEnd();
}

// The angle is in degrees between shaft and stroke, half the head's opening. From (0, 0) to (100,
// 0) with size 10 and angle 30, the strokes end at (91, -5) and (91, 5). A shaft of no length gets
// its head as if back pointed along +x.
void TGLEngine::Arrow(float x1, float y1, float x2, float y2, float size, float angle, bool Solid) {
  Line(x1, y1, x2, y2);
  // The head's strokes run back from the tip along the shaft, turned either way.
  const double back = std::atan2(y1 - y2, x1 - x2);
  const double turn = angle * std::numbers::pi / 180.0;
  const auto end = [&](double a) {
    return TGLPoint{x2 + static_cast<float>(std::round(size * std::cos(a))),
                    y2 + static_cast<float>(std::round(size * std::sin(a)))};
  };
  const TGLPoint left = end(back + turn);
  const TGLPoint right = end(back - turn);
  if (Solid) {
    Triangle(x2, y2, left.x, left.y, right.x, right.y);
  } else {
    Line(x2, y2, left.x, left.y);
    Line(x2, y2, right.x, right.y);
  }
}

void TGLEngine::Polygon(float x, float y, float AngleRotateDeg, float TexAngleRotateDeg,
                        const TGLPointArray& n) {
  glMatrixMode(GL_TEXTURE);
  glRotatef(TexAngleRotateDeg, 0, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(AngleRotateDeg, 0, 0, 1);
  glBegin(GL_POLYGON);
  for (const TGLPoint& p : n) Vertex(p.x, p.y);
  glEnd();
  glPopMatrix();
}

void TGLEngine::PolygonFromArray(float x, float y, float AngleRotateDeg, const TGLPointArray& n) {
  if (n.empty()) return;
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(AngleRotateDeg, 0, 0, 1);
  DrawStrip(n, true);
  glPopMatrix();
}
