/*
 * Turns outlines into triangles and into edge lists for a shader. The three Tessellate methods
 * differ in their limits and winding rule and share Run, which feeds the points to GLU; GLU
 * answers through the callbacks, whose data pointer leads back to the store's Vertex and Combine.
 * The store has one triangle list, so each call overwrites the result of the one before. The edge
 * lists need no store: two functions write outline points with the angle of their outgoing edge in
 * z, and EdgesNearBox cuts such a list down to the edges near a box.
 */
#include "drawing/gl_tess.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

TGLTessStore* StoreOf(void* data) {
  return static_cast<TGLTessStore*>(data);
}

void OnBegin(GLenum type, void* data) {
  StoreOf(data)->Begin(type);
}

void OnVertex(void* vertex, void* data) {
  StoreOf(data)->Vertex(static_cast<const double*>(vertex));
}

// Registering an edge-flag callback makes the tessellator emit plain triangles only.
void OnEdgeFlag(GLboolean, void*) {}

// A crossing point carries nothing but its position, so the data and weights of the neighbouring
// vertices are not needed.
void OnCombine(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weights*/[4], void** out, void* data) {
  *out = StoreOf(data)->Combine(coords);
}

TGLPoint3D Moved(const TGLPoint& p, const TGLMatrix& M) {
  return {M[0] * p.x + M[4] * p.y + M[12], M[1] * p.x + M[5] * p.y + M[13], 0.0f};
}

}  // namespace

// An edge pointing left, dx = -1 and dy = 0, gives pi/2 - pi = -pi/2, and the added full turn
// makes it 3*pi/2.
float EdgeAngle(float dy, float dx) {
  float a = static_cast<float>(std::numbers::pi / 2) - std::atan2(dy, dx);
  if (a < 0.0f) a += static_cast<float>(2 * std::numbers::pi);
  return a;
}

TGLMatrix IdentityMatrix() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

int ContourEdgeList(const TGLPointArray& n, int count, const TGLMatrix& M, TGLPoint3D* Out) {
  // One entry is kept back for the closing point: an outline of 2000 points is cut to 1023, and
  // 1024 entries are written.
  count = std::min({count, static_cast<int>(n.size()), EdgePointCapacity - 1});
  if (count <= 0) return 0;
  for (int i = 0; i < count; ++i) {
    const TGLPoint& a = n[static_cast<size_t>(i)];
    const TGLPoint& b = n[static_cast<size_t>((i + 1) % count)];
    Out[i] = Moved(a, M);
    Out[i].z = EdgeAngle(b.y - a.y, b.x - a.x);
  }
  Out[count] = Out[0];
  Out[count].z = -1.0f;
  return count + 1;
}

int ContoursEdgeList(const TGLPointArrayArray& n, const TGLMatrix& M, TGLPoint3D* Out) {
  int k = 0;
  for (const TGLPointArray& contour : n) {
    if (contour.size() < 3) continue;
    const int start = k;
    for (size_t j = 0; j < contour.size(); ++j) {
      // A full list ends the shape; a cut contour gets no closing entry.
      if (k >= EdgePointCapacity) return k;
      const TGLPoint& a = contour[j];
      const TGLPoint& b = contour[(j + 1) % contour.size()];
      Out[k] = Moved(a, M);
      Out[k].z = EdgeAngle(b.y - a.y, b.x - a.x);
      ++k;
    }
    if (k >= EdgePointCapacity) return k;
    Out[k] = Out[start];
    Out[k].z = -1.0f;
    ++k;
  }
  return k;
}

int EdgesNearBox(const TGLPoint3D* In, int n, float x1, float y1, float x2, float y2, float Reach,
                 TGLPoint3D* Out) {
  int k = 0;
  // Not -1, because edge 0 would then take itself for the follower of a kept edge and write to
  // Out[-1].
  int lastKept = -2;
  for (int i = 0; i < n; ++i) {
    if (In[i].z < -0.5f) continue;
    const TGLPoint3D& a = In[i];
    const TGLPoint3D& b = In[i + 1 < n ? i + 1 : 0];
    if (std::max(a.x, b.x) + Reach < x1 || std::min(a.x, b.x) - Reach > x2 ||
        std::max(a.y, b.y) + Reach < y1 || std::min(a.y, b.y) - Reach > y2)
      continue;
    // The closing entry of the edge before is this edge's start: it only has to start an edge.
    if (lastKept == i - 1)
      Out[k - 1].z = a.z;
    else
      Out[k++] = a;
    // Two neighbouring edges from A over B to C leave three entries: the first writes A and B (z =
    // -1), the second gives B its angle and adds C (z = -1).
    Out[k] = b;
    Out[k].z = -1.0f;
    ++k;
    lastKept = i;
  }
  return k;
}

TGLTessStore::TGLTessStore() {
  GLUtesselator* t = gluNewTess();
  fTess = t;
  if (t == nullptr) return;
  gluTessProperty(t, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
  gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
  gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
  gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
  gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
  // All outlines lie in the drawing plane.
  gluTessNormal(t, 0.0, 0.0, 1.0);
}

TGLTessStore::~TGLTessStore() {
  if (fTess != nullptr) gluDeleteTess(static_cast<GLUtesselator*>(fTess));
}

void TGLTessStore::Begin(unsigned) {}

void TGLTessStore::Vertex(const double* v) {
  fTriangles.push_back(TGLPoint::Create(static_cast<float>(v[0]), static_cast<float>(v[1])));
}

double* TGLTessStore::Combine(const double coords[3]) {
  fCombine.push_back({coords[0], coords[1], coords[2]});
  return fCombine.back().data();
}

const std::vector<TGLPoint>& TGLTessStore::TessellateContour(const TGLPointArray& n, int Limit) {
  const int count = std::min({static_cast<int>(n.size()), TessContourLimit, std::max(Limit, 0)});
  if (count == static_cast<int>(n.size())) {
    Run({n}, count, TessVertexCapacity, false);
  } else {
    Run({TGLPointArray(n.begin(), n.begin() + count)}, count, TessVertexCapacity, false);
  }
  return fTriangles;
}

const std::vector<TGLPoint>& TGLTessStore::TessellateContours(const TGLPointArrayArray& n) {
  Run(n, TessVertexCapacity, TessVertexCapacity, false);
  return fTriangles;
}

const std::vector<TGLPoint>& TGLTessStore::TessellateNonZero(const TGLPointArrayArray& n) {
  // Counts the points of skipped short contours too, so the total is an upper bound and never cuts
  // an outline.
  size_t total = 0;
  for (const TGLPointArray& c : n) total += c.size();
  Run(n, static_cast<int>(total), static_cast<int>(total), true);
  return fTriangles;
}

void TGLTessStore::Run(const TGLPointArrayArray& n, int ContourLimit, int TotalLimit, bool NonZero) {
  fTriangles.clear();
  fCombine.clear();
  fInputCount = 0;
  auto* t = static_cast<GLUtesselator*>(fTess);
  if (t == nullptr || n.empty()) return;
  const bool fixed = TotalLimit <= TessVertexCapacity;
  if (!fixed) {
    fOverflow.clear();
    // Reserved up front: the tessellator keeps pointers to the entries until the polygon ends.
    fOverflow.reserve(static_cast<size_t>(TotalLimit));
  }
  // Set on every run, since the property stays with the tessellator and the calls may alternate
  // between rules.
  gluTessProperty(t, GLU_TESS_WINDING_RULE, NonZero ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
  gluTessBeginPolygon(t, this);
  int k = 0;
  for (const TGLPointArray& contour : n) {
    if (contour.size() < 3) continue;
    if (k >= TotalLimit) break;
    gluTessBeginContour(t);
    int inContour = 0;
    for (const TGLPoint& p : contour) {
      if (k >= TotalLimit || inContour >= ContourLimit) break;
      double* v = nullptr;
      if (fixed) {
        fVertices[static_cast<size_t>(k)] = {p.x, p.y, 0.0};
        v = fVertices[static_cast<size_t>(k)].data();
      } else {
        fOverflow.push_back({p.x, p.y, 0.0});
        v = fOverflow.back().data();
      }
      // The first argument is the position, the second the pointer that OnVertex gets back later.
      // Both are the same entry, which therefore has to stay in place until the polygon ends.
      gluTessVertex(t, v, v);
      ++k;
      ++inContour;
    }
    gluTessEndContour(t);
  }
  fInputCount = k;
  // GLU may hold back its output until this call, so the triangle list is complete only after it.
  gluTessEndPolygon(t);
  // A broken polygon can leave a partial triangle behind.
  fTriangles.resize(fTriangles.size() - fTriangles.size() % 3);
}
