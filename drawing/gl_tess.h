#pragma once
// Tessellation of concave, self-intersecting and holed polygons on the CPU with the GLU
// tessellator: the triangles land in a store that the OpenGL engine draws afterwards, and the
// outline of the same shape becomes the edge list an edge-aware fill shader reads. Needs no
// OpenGL context. User-interface thread only.

#include <array>
#include <deque>
#include <vector>

#include "foundation/draw_coord.h"

// Same layout as the canvas point, so canvas arrays reach the engine unchanged.
using TGLPoint = TDrawCoordPoint;
using TGLPointArray = TArrayOfDrawCoordPoint;
using TGLPointArrayArray = TArrayOfArrayOfDrawCoordPoint;

struct TGLPoint3D {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};
using PGLPoint3D = TGLPoint3D*;

// Vertices one polygon may hand to the tessellator, and entries of one shader edge list.
inline constexpr int TessVertexCapacity = 1024;
inline constexpr int EdgePointCapacity = 1024;
// One contour keeps at most this many points.
inline constexpr int TessContourLimit = 1023;

// Direction of the edge (dx, dy) as the fill shader reads it: pi/2 - atan2(dy, dx) in [0, 2*pi).
float EdgeAngle(float dy, float dx);

// A column-major 4x4 matrix as OpenGL returns it; only the 2D part is used.
using TGLMatrix = std::array<float, 16>;
TGLMatrix IdentityMatrix();

// The edge lists of one shape: entry i is outline point i moved by M with z the angle of the edge
// that starts there (in model coordinates); an entry with z = -1 closes a contour with a copy of
// its first point. Both answer the number of entries written into Out (at most EdgePointCapacity).
int ContourEdgeList(const TGLPointArray& n, int count, const TGLMatrix& M, TGLPoint3D* Out);
int ContoursEdgeList(const TGLPointArrayArray& n, const TGLMatrix& M, TGLPoint3D* Out);

// The part of the edge list In (n entries, read as the fill shader reads them: entry i starts the
// edge to entry i + 1, or to entry 0 from the last, unless its z is below -0.5) that a pixel within
// the box (x1, y1)-(x2, y2) can reach: every edge whose own box widened by Reach meets it, in their
// order, a run of kept edges sharing its points and each run ended by a closing entry (z = -1). For
// such a pixel the shader finds the same nearest edge in both lists as long as Reach is not below
// its distance bound. Answers the count written into Out, which has room for 2 * n entries.
int EdgesNearBox(const TGLPoint3D* In, int n, float x1, float y1, float x2, float y2, float Reach,
                 TGLPoint3D* Out);

class TGLTessStore {
 public:
  TGLTessStore();
  ~TGLTessStore();
  TGLTessStore(const TGLTessStore&) = delete;
  TGLTessStore& operator=(const TGLTessStore&) = delete;

  // One contour with the odd rule; only the first min(size, 1023, Limit) points take part.
  // Answers the triangles, three points each, valid until the next call.
  const std::vector<TGLPoint>& TessellateContour(const TGLPointArray& n, int Limit);
  // Several contours as one polygon with the odd rule (holes stay empty whatever their
  // direction); contours of fewer than three points are skipped, and the input stops at 1,024
  // vertices.
  const std::vector<TGLPoint>& TessellateContours(const TGLPointArrayArray& n);
  // Outlines of glyphs: the non-zero rule, as fonts define them; no vertex limit.
  const std::vector<TGLPoint>& TessellateNonZero(const TGLPointArrayArray& n);

  // Vertices the tessellator made where outlines cross, in the last polygon.
  int CombineCount() const { return static_cast<int>(fCombine.size()); }
  // Vertices handed to the tessellator for the last polygon.
  int InputCount() const { return fInputCount; }

  // GLU callbacks.
  void Begin(unsigned type);
  void Vertex(const double* v);
  double* Combine(const double coords[3]);

 private:
  void Run(const TGLPointArrayArray& n, int ContourLimit, int TotalLimit, bool NonZero);

  void* fTess = nullptr;  // GLUtesselator
  std::array<std::array<double, 3>, TessVertexCapacity> fVertices{};
  // Grows without moving its entries: the tessellator keeps pointers into it.
  std::deque<std::array<double, 3>> fCombine;
  std::vector<std::array<double, 3>> fOverflow;  // glyph outlines longer than the fixed store
  std::vector<TGLPoint> fTriangles;
  int fInputCount = 0;
};
