/*
 * Edits one polygon held in single precision and derives a bounding rectangle and a corner-cut
 * outline from it, each rebuilt on demand. Point edits and transforms work on the raw points and
 * then clear the flags of whichever derived data they make stale. Loading parses the text line,
 * thins nearly straight runs and settles the point order before anything is drawn. The two drag
 * distortions give every point a weight from its distance to the drag and to the fixed points, and
 * move it by that share. A file-wide counter supplies tags.
 */
#include "foundation/elem_poly.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <list>
#include <numbers>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/points_collection.h"
#include "foundation/str_util.h"
#include "geometry/float_checks.h"
#include "geometry/mechanism_math.h"
#include "geometry/vector_geometry.h"

namespace {

// Shared by all outlines: the constructor pushes it past each tag it is given, so a number handed
// out later does not repeat one of those.
int gNextTag = 1;

constexpr double kPi = std::numbers::pi;
// Corners are cut when they turn by more than the lower angle (from the smoothing quality 50) and
// not more than 60 degrees, and both edges are longer than kMinCutEdge.
constexpr double kSmoothQuality = 50.0;
// Quality 50 gives (0.5 * 10 + 3) = 8 degrees, about 0.14 radians.
constexpr double kMinCutAngle = ((1.0 - kSmoothQuality / 100.0) * 10.0 + 3.0) * kPi / 180.0;
constexpr double kMaxCutAngle = kPi / 3.0;
constexpr double kMinCutEdge = 7.0;

// A coordinate that does not fit a single is unreadable, and unreadable numbers read as 0.
float ToSingle(double v) {
  const float f = static_cast<float>(v);
  return std::isfinite(f) ? f : 0.0f;
}

TDrawCoordPoint DrawPoint(double x, double y) {
  return {static_cast<float>(x), static_cast<float>(y)};
}

TQvPoint QvPoint(const TDrawCoordPoint& p) {
  return TQvPoint::Create(p.x, p.y);
}

// The weight of a distance in the outer ring: r^-1.5.
double FalloffWeight(double r) {
  // At r = 4 this is 1 / (4 * 2) = 0.125; the weight falls faster than the distance grows.
  return CheckedDivide(1.0, r * std::sqrt(r));
}

// The share of the drag an outer-ring point follows: w0 / (w0 + sum of the fixed points' weights),
// or -1 when a fixed point lies within 1.0 and holds the point.
double OuterShare(double r, const TDrawCoordPoint& p, const std::vector<TQvPoint>& fixed) {
  const double w0 = FalloffWeight(r);
  double s = 0.0;
  for (const TQvPoint& f : fixed) {
    const double d = Distance2D(p.x, p.y, f.X, f.Y);
    if (d <= 1.0) return -1.0;
    s += FalloffWeight(d);
  }
  // A point 4 from the drag centre and 4 from a single fixed point gets 0.125 / 0.25 = 0.5. With
  // no fixed points the sum is 0 and the share is 1, so distance alone does not reduce it.
  return w0 / (w0 + s);
}

// Gathers the occupied slots once, so that the loops over the outline need not test each slot
// again; a nil collection gives an empty list.
std::vector<TQvPoint> FixedPoints(const TPointsCollection* Fix) {
  std::vector<TQvPoint> fixed;
  if (!Fix) return fixed;
  for (int i = 0; i < Fix->Limit(); ++i)
    if (Fix->HasPoint(i)) fixed.push_back(Fix->Get3(i));
  return fixed;
}

// Leading number of a field, 0 when there is none.
int FieldInt(QStringView s) {
  return StrToIntDefZero(TrimStr(s));
}

}  // namespace

TElemPoly::TElemPoly(int aType, int aTag) : Tag(aTag), fType(aType) {
  // With the counter at 3, a tag of 7 raises it to 8, while a tag of 1 leaves it alone.
  if (gNextTag < aTag + 1) gNextTag = aTag + 1;
}

std::unique_ptr<TElemPoly> TElemPoly::CreateFromString(const QString& s, int aTag) {
  // Type 0 is a placeholder that the text replaces; it remains when s is empty.
  auto p = std::make_unique<TElemPoly>(0, aTag);
  p->LoadFromString(s);
  return p;
}

std::unique_ptr<TElemPoly> TElemPoly::CreateFromPoly(const TElemPoly& P) {
  // Assign overwrites both zeros. Tag 0 cannot move the counter, which starts at 1.
  auto p = std::make_unique<TElemPoly>(0, 0);
  p->Assign(P);
  return p;
}

int TElemPoly::NewElemPolyTag() {
  return gNextTag++;
}

void TElemPoly::SetOpenEnd(bool v) {
  if (v == fOpenEnd) return;
  fOpenEnd = v;
  // The bounds do not depend on whether the line is closed, so they stay valid.
  fSmoothed = false;
}

void TElemPoly::InvalidateCache() {
  // Only the flags are cleared. The old rectangle and outline stay in memory until the next
  // rebuild, so Bounds() is current only while HaveBounds() is true.
  fSmoothed = false;
  fHaveBounds = false;
}

void TElemPoly::CheckIndex(int n, int count, const char* method) const {
  if (n < 0 || n >= count)
    throw ERangeError(QStringLiteral("Invalid index @ TElemPoly.%1").arg(QLatin1String(method)));
}

// --- Points.

void TElemPoly::Add(double x, double y) {
  fPoints.push_back(DrawPoint(x, y));
  InvalidateCache();
}

void TElemPoly::AddAt(int n, double x, double y) {
  // The count is raised by one so that n == Count() passes, which appends.
  CheckIndex(n, Count() + 1, "AddAt");
  fPoints.insert(fPoints.begin() + n, DrawPoint(x, y));
  InvalidateCache();
}

void TElemPoly::ModifyAt(int n, double x, double y) {
  if (n < 0 || n >= Count()) return;
  fPoints[static_cast<size_t>(n)] = DrawPoint(x, y);
  InvalidateCache();
}

void TElemPoly::Delete(int n) {
  if (n < 0 || n >= Count()) return;
  fPoints.erase(fPoints.begin() + n);
  InvalidateCache();
}

int TElemPoly::IndexOf(double x, double y, double Eps) const {
  for (int i = 0; i < Count(); ++i) {
    const TDrawCoordPoint& p = fPoints[static_cast<size_t>(i)];
    // The comparison is strict, so an Eps of 0 finds nothing, not even an exact match.
    if (std::abs(x - p.x) < Eps && std::abs(y - p.y) < Eps) return i;
  }
  return -1;
}

double TElemPoly::X(int n) const {
  CheckIndex(n, Count(), "X");
  return fPoints[static_cast<size_t>(n)].x;
}

double TElemPoly::Y(int n) const {
  CheckIndex(n, Count(), "Y");
  return fPoints[static_cast<size_t>(n)].y;
}

TQvPoint TElemPoly::GetQvPoint(int n) const {
  CheckIndex(n, Count(), "GetQvPoint");
  return QvPoint(fPoints[static_cast<size_t>(n)]);
}

// --- Text form.

QString TElemPoly::ToString() const {
  QString s = Format(u"%d/%d:", fType, Count());
  // Only two decimals are written: 1.239 is stored as 1.24, so a saved and reloaded outline can
  // differ slightly from the one in memory.
  for (const TDrawCoordPoint& p : fPoints) s += Format(u"(%.2f,%.2f)", double(p.x), double(p.y));
  s += Format(u" %d %d %d", DrawGroup, fOpenEnd ? 1 : 0, Smooth ? 1 : 0);
  return s;
}

void TElemPoly::LoadFromString(const QString& s) {
  if (s.isEmpty()) return;
  const QStringView text(s);
  const qsizetype size = text.size();

  // type/count:
  qsizetype pos = text.indexOf(u'/');
  // Without a slash the whole text is read as the type, the count field is empty and reads as 0,
  // and no points follow.
  fType = FieldInt(pos < 0 ? text : text.left(pos));
  pos = pos < 0 ? size : pos + 1;
  qsizetype end = pos;
  while (end < size && text[end] != u'/' && text[end] != u':') ++end;
  const int count = FieldInt(text.mid(pos, end - pos));
  // When no delimiter ends the count, end is already the text's size, and the minimum keeps pos
  // from running past it.
  pos = std::min(end + 1, size);

  if (const qsizetype open = text.indexOf(u'(', pos); open >= 0) pos = open;

  // The claimed count is not trusted: a point is read only while a group is left in the text.
  fPoints.clear();
  for (int i = 0; i < count; ++i) {
    const qsizetype close = text.indexOf(u')', pos);
    if (close < 0 && text.indexOf(u'(', pos) < 0) break;
    // A last group without its closing bracket runs to the end of the text: "(1,2" still gives the
    // point (1, 2). Nothing is left for the tail then, so its defaults apply.
    const QString trimmed = TrimStr(close < 0 ? text.mid(pos) : text.mid(pos, close - pos));
    QStringView group = trimmed;
    pos = close < 0 ? size : close + 1;
    while (pos < size && text[pos] == u')') ++pos;
    if (group.startsWith(u'(')) group = group.mid(1);
    const qsizetype comma = group.indexOf(u',');
    const double x = ParseFloatTolerant(comma < 0 ? group : group.left(comma));
    const double y = comma < 0 ? 0.0 : ParseFloatTolerant(group.mid(comma + 1));
    fPoints.push_back({ToSingle(x), ToSingle(y)});
  }

  QString tail = TrimStr(text.mid(pos));
  // The fields are cut off the front of the tail one after another, so these three lines must keep
  // the order in which ToString writes them.
  DrawGroup = tail.isEmpty() ? 0 : CutInt(tail, u" ");
  fOpenEnd = tail.isEmpty() ? false : CutInt(tail, u" ") > 0;
  Smooth = tail.isEmpty() ? true : CutInt(tail, u" ") > 0;

  InvalidateCache();
  // Smoothed outlines lose points that turn by less than 10 degrees, plain ones by less than 6, in
  // both cases only when they are less than 2 off the line. The loaded count can therefore be
  // lower than the one in the text.
  FilterStraightSections(Smooth ? kPi / 18.0 : 6.0 * kPi / 180.0, 2.0);
  // Run for its effect on the points: with AutoClockwise on it puts them in clockwise order. The
  // outline it builds is marked stale right after and is built again when first asked for.
  BuildSmoothPoints();
  InvalidateCache();
}

// --- Orientation.

bool TElemPoly::IsClockwise() const {
  // Sums the cross products of successive points, which is twice the signed area. The square (0,0)
  // (1,0) (1,1) (0,1) gives +2 and is counter-clockwise; an outline without area gives 0 and
  // counts as not clockwise.
  double sum = 0.0;
  const size_t n = fPoints.size();
  for (size_t i = 0; i < n; ++i) {
    const TDrawCoordPoint& prev = fPoints[(i + n - 1) % n];
    const TDrawCoordPoint& p = fPoints[i];
    sum += double(prev.x) * p.y - double(p.x) * prev.y;
  }
  return sum < 0;
}

void TElemPoly::SetClockwise(bool cw) {
  if (Count() > 2 && IsClockwise() != cw) ReversePoints();
}

void TElemPoly::ReversePoints() {
  std::reverse(fPoints.begin(), fPoints.end());
  // The same points in another order have the same bounds, so only the smoothed outline goes
  // stale.
  fSmoothed = false;
}

// --- Transforms.

void TElemPoly::MoveBy(double dx, double dy) {
  for (TDrawCoordPoint& p : fPoints) p = DrawPoint(p.x + dx, p.y + dy);
  InvalidateCache();
}

void TElemPoly::MoveBy(const TQvPoint* D) {
  if (D) MoveBy(D->X, D->Y);
}

void TElemPoly::Scale(double scalefactor) {
  for (TDrawCoordPoint& p : fPoints) p = DrawPoint(p.x * scalefactor, p.y * scalefactor);
  InvalidateCache();
}

void TElemPoly::Transform(const TQvPoint* O, double scalefactor) {
  // A nil O stands for the origin, which leaves a plain scaling.
  const double ox = O ? O->X : 0.0;
  const double oy = O ? O->Y : 0.0;
  for (TDrawCoordPoint& p : fPoints) p = DrawPoint((p.x - ox) * scalefactor, (p.y - oy) * scalefactor);
  InvalidateCache();
}

void TElemPoly::RotateDeg(double a, const TQvPoint* O) {
  for (TDrawCoordPoint& p : fPoints) {
    const TQvPoint r = RotateQvPointDeg(QvPoint(p), O, a);
    p = DrawPoint(r.X, r.Y);
  }
  InvalidateCache();
}

void TElemPoly::Mirror(const TQvPoint& O, const TQvPoint& Axle) {
  for (TDrawCoordPoint& p : fPoints) {
    // t is the distance along the axis to the foot of the perpendicular, which holds only for an
    // Axle of length 1. With O at the origin and Axle (1, 0), the point (3, 2) has t = 3 and its
    // foot at (3, 0), and lands on (3, -2).
    const double t = (p.x - O.X) * Axle.X + (p.y - O.Y) * Axle.Y;
    const double fx = O.X + t * Axle.X;
    const double fy = O.Y + t * Axle.Y;
    p = DrawPoint(2.0 * fx - p.x, 2.0 * fy - p.y);
  }
  InvalidateCache();
}

void TElemPoly::TransformBy(const Vect3& O1, const Vect3& O2, const Vect3& N1, const Vect3& N2) {
  const TQvPoint o1 = TQvPoint::Create(O1), o2 = TQvPoint::Create(O2);
  const TQvPoint n1 = TQvPoint::Create(N1), n2 = TQvPoint::Create(N2);
  for (TDrawCoordPoint& p : fPoints) {
    const TQvPoint r = TransformByLinkNearEnd(n1, n2, o1, o2, QvPoint(p));
    p = DrawPoint(r.X, r.Y);
  }
  InvalidateCache();
}

void TElemPoly::MoveWith(const TQvPoint* o1, const TQvPoint* o2, const TQvPoint* n1, const TQvPoint* n2) {
  if (!o1 || !o2 || !n1 || !n2) return;
  // Points and smoothed outline go through the same mapping, so a valid outline remains usable
  // without cutting the corners again.
  for (TArrayOfDrawCoordPoint* points : {&fPoints, &fSmoothPoints}) {
    for (TDrawCoordPoint& p : *points) {
      // The try block sits inside the loop so that one failed mapping does not keep the remaining
      // points from moving.
      try {
        const TQvPoint r = MapPointBySegmentsV(*n1, *n2, *o1, *o2, QvPoint(p));
        p = DrawPoint(r.X, r.Y);
      } catch (const EMathError&) {
        // the point stays where it was
      }
    }
  }
  fHaveBounds = false;
}

void TElemPoly::DistortBy(const Vect3& O, const Vect3& N, const TPointsCollection* Fix, double MaxRange,
                          double MinRange, const TQvPoint* RefPoint, bool ModeRotateAroundRefPoint) {
  const std::vector<TQvPoint> fixed = FixedPoints(Fix);
  // A MaxRange of 30 reaches only 20 for type 0.
  const double outer = fType == 0 ? MaxRange / 1.5 : MaxRange;
  const double dx = N[0] - O[0], dy = N[1] - O[1];

  // Rotation mode: the drag sweeps an angle about RefPoint; the points turn about it by that angle,
  // weighted as the plain drag would be. Without a sweep to measure, the plain drag applies.
  bool rotate = false;
  double sweepDeg = 0.0;
  if (ModeRotateAroundRefPoint && RefPoint && RefPoint->NotNIL) {
    const double ax = O[0] - RefPoint->X, ay = O[1] - RefPoint->Y;
    const double bx = N[0] - RefPoint->X, by = N[1] - RefPoint->Y;
    if (std::hypot(ax, ay) > 1e-9 && std::hypot(bx, by) > 1e-9) {
      rotate = true;
      sweepDeg = RadToDegree(SignedAngleOfDirs2D(ax, ay, bx, by));
    }
  }
  // In a plain drag a RefPoint is the centre from which the weights are measured. In rotation mode
  // it is the pivot of the turn instead, and the weights are measured from the dragged point O.
  const double cx = (RefPoint && !rotate) ? RefPoint->X : O[0];
  const double cy = (RefPoint && !rotate) ? RefPoint->Y : O[1];

  for (int i = 0; i < Count(); ++i) {
    const TDrawCoordPoint p = fPoints[static_cast<size_t>(i)];
    const double r = Distance2D(p.x, p.y, cx, cy);
    double w = 0.0;
    if (r < MinRange) {
      w = 1.0;
      for (const TQvPoint& f : fixed) {
        const double d = Distance2D(p.x, p.y, f.X, f.Y);
        // A fixed point nearer than a quarter of MinRange holds the point completely, so the
        // others need not be looked at.
        if (d < MinRange / 4.0) {
          w = 0.0;
          break;
        }
        // The nearest fixed point decides: with MinRange 20 and a fixed point 8 away, w is 0.4,
        // and a drag of 10 moves the point by 4.
        if (d < MinRange) w = std::min(w, d / MinRange);
      }
      if (w <= 1e-9) continue;
    } else if (r < outer - 1e-5) {
      w = OuterShare(r, p, fixed);
      if (w < 0.0) continue;
    } else {
      continue;
    }
    if (rotate) {
      // The weight scales the angle, not the displacement, so the point stays on its circle about
      // RefPoint: a sweep of 30 degrees at weight 0.5 turns it by 15.
      ModifyAt(i, RotateQvPointDeg(QvPoint(p), RefPoint, sweepDeg * w));
    } else {
      ModifyAt(i, p.x + w * dx, p.y + w * dy);
    }
  }
}

void TElemPoly::DistortBy(const Vect3& O1, const Vect3& O2, const Vect3& N1, const Vect3& N2,
                          const TPointsCollection* Fix, double MaxRange, double MinRange) {
  // A segment this short gives no dependable direction to map by, so the drag is treated as that
  // of the single point O1, and O2 and N2 have no further part in it.
  if (VectDistance2D(O1, O2) <= 1.0) {
    DistortBy(O1, N1, Fix, MaxRange, MinRange, nullptr, false);
    return;
  }
  const std::vector<TQvPoint> fixed = FixedPoints(Fix);
  const double outer = fType == 0 ? MaxRange / 1.5 : MaxRange;
  const TQvPoint o1 = TQvPoint::Create(O1), o2 = TQvPoint::Create(O2);
  const TQvPoint n1 = TQvPoint::Create(N1), n2 = TQvPoint::Create(N2);

  for (int i = 0; i < Count(); ++i) {
    const TDrawCoordPoint p = fPoints[static_cast<size_t>(i)];
    double fx = 0.0, fy = 0.0;
    // The distance is to the nearest place on the segment, so points beside its middle count as
    // close as those at its ends. The foot fx, fy is not used further.
    const double r = DistToSegment2D(p.x, p.y, O1[0], O1[1], O2[0], O2[1], fx, fy);
    double w = 0.0;
    if (r < MinRange) {
      w = 1.0;
      for (const TQvPoint& f : fixed) {
        const double d = Distance2D(p.x, p.y, f.X, f.Y);
        // Unlike the single-point drag there is no cut-off at a quarter of MinRange: with MinRange
        // 20 and a fixed point 4 away, the weight is 0.2 here and 0 there.
        if (d < MinRange) w = std::min(w, d / MinRange);
      }
    } else if (r < outer - 1e-5) {
      w = OuterShare(r, p, fixed);
      if (w < 0.0) continue;
    } else {
      continue;
    }
    TQvPoint q;
    try {
      q = MapPointBySegments(n1, n2, o1, o2, QvPoint(p));
    } catch (const EMathError&) {
      continue;  // no mapping onto a segment without length: the point stays
    }
    // Moves along the straight line towards the fully mapped position: from x = 10 with the
    // mapping at 18 and w = 0.25, the point goes to 12.
    ModifyAt(i, p.x + w * (q.X - p.x), p.y + w * (q.Y - p.y));
  }
}

// --- Copy, compare, measures.

void TElemPoly::Assign(const TElemPoly& P) {
  if (&P == this) return;
  fType = P.fType;
  Tag = P.Tag;
  DrawGroup = P.DrawGroup;
  fOpenEnd = P.fOpenEnd;
  Smooth = P.Smooth;
  fPoints = P.fPoints;
  fSmoothed = P.fSmoothed;
  if (fSmoothed)
    fSmoothPoints = P.fSmoothPoints;
  else
    fSmoothPoints.clear();
  // The bounds are not copied; the next query computes them from the copied points.
  fHaveBounds = false;
}

bool TElemPoly::Equals(const TElemPoly& P) const {
  if (&P == this) return true;
  // Points are compared index by index, so the same shape with another starting point or the
  // opposite direction is not equal.
  if (fType != P.fType || Count() != P.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!GetQvPoint(i).EqualCoord(P.GetQvPoint(i))) return false;
  return true;
}

void TElemPoly::UpdateBounds() {
  if (fPoints.empty()) {
    fBounds = TDrawCoordRect{};
    // The flag stays false for an empty outline, so each later query comes back here and gets the
    // zero rectangle again.
    fHaveBounds = false;
    return;
  }
  // Starting from a real point rather than from zeros keeps the origin out of the bounds of an
  // outline that lies away from it.
  TDrawCoordPoint lo = fPoints.front(), hi = fPoints.front();
  for (const TDrawCoordPoint& p : fPoints) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  fBounds = {lo, hi};
  fHaveBounds = true;
}

void TElemPoly::CalcBounds(TQvPoint& MinP, TQvPoint& MaxP) {
  if (!fHaveBounds) UpdateBounds();
  MinP = TQvPoint::Create(fBounds.P1);
  MaxP = TQvPoint::Create(fBounds.P2);
}

TQvPoint TElemPoly::Size() {
  TQvPoint lo, hi;
  CalcBounds(lo, hi);
  return TQvPoint::Create(hi.X - lo.X, hi.Y - lo.Y);
}

bool TElemPoly::DotInPoly(double X, double Y, double Eps, bool AllowEdges) {
  const size_t n = fPoints.size();
  if (n < 3) return false;
  if (!fHaveBounds) UpdateBounds();
  // A cheap rejection that spares far dots the edge and angle loops.
  if (!fBounds.PtInRect(static_cast<float>(X), static_cast<float>(Y))) return false;
  if (AllowEdges) {
    for (size_t i = 0; i < n; ++i) {
      const TDrawCoordPoint& a = fPoints[i];
      // The modulo adds the edge from the last point back to the first; OpenEnd is not consulted,
      // so an open line is tested as a closed shape.
      const TDrawCoordPoint& b = fPoints[(i + 1) % n];
      if (std::abs(a.x - X) < Eps && std::abs(a.y - Y) < Eps) return true;
      if (IsDotOnSegmentEps(X, Y, a.x, a.y, b.x, b.y, Eps)) return true;
    }
  }
  // Adds up the angles under which the edges are seen from the dot: a full turn of 2 pi in either
  // direction when the outline goes round it once, about 0 when it is outside. The wide tolerance
  // of 0.1 absorbs rounding.
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const TDrawCoordPoint& a = fPoints[i];
    const TDrawCoordPoint& b = fPoints[(i + 1) % n];
    sum += AngleBetween2D(X, Y, a.x, a.y, X, Y, b.x, b.y);
  }
  return std::abs(std::abs(sum) - 2.0 * kPi) < 0.1;
}

void TElemPoly::FilterStraightSections(double MinAng, double MaxPerpDist) {
  // Two points make no outline to straighten: taken as closed they would always lose one.
  int i = 0;
  while (i < Count() && Count() > 2) {
    const int n = Count();
    const TDrawCoordPoint& a = fPoints[static_cast<size_t>((i + n - 1) % n)];
    const TDrawCoordPoint& b = fPoints[static_cast<size_t>(i)];
    const TDrawCoordPoint& c = fPoints[static_cast<size_t>((i + 1) % n)];
    double turn = VectAngleBetween({double(b.x) - a.x, double(b.y) - a.y, 0.0},
                                   {double(c.x) - b.x, double(c.y) - b.y, 0.0});
    // Turns beyond 90 degrees are folded back, so 175 counts as 5; where the line doubles back,
    // the offset below has to decide.
    if (turn > kPi / 2.0) turn = std::abs(kPi - turn);
    double ux = double(c.x) - a.x, uy = double(c.y) - a.y;
    Normalize2D(ux, uy);
    // The distance of b from the line through a and c. For (0,0), (5,1), (10,0) it is 1, but the
    // turn there is about 22.6 degrees, so with a limit of 10 degrees the point stays: both tests
    // must pass for a deletion.
    const double offset = std::abs(-uy * (double(b.x) - a.x) + ux * (double(b.y) - a.y));
    if (turn < MinAng && offset < MaxPerpDist) {
      // i is not advanced: the next point slides into this place and is tested against its new
      // neighbours.
      fPoints.erase(fPoints.begin() + i);
      InvalidateCache();
    } else {
      ++i;
    }
  }
}

// --- Smoothed outline.

void TElemPoly::BuildSmoothPoints() {
  // This must come before the points are copied, since it may reverse them; the outline then runs
  // in the same direction as the points.
  if (AutoClockwise) SetClockwise(true);
  // A list, because inserting into it leaves the iterators start, a, b and c valid.
  std::list<TDrawCoordPoint> chain(fPoints.begin(), fPoints.end());
  if (!chain.empty()) {
    using It = std::list<TDrawCoordPoint>::iterator;
    const bool closed = !fOpenEnd;
    bool cut = true;
    // Passes repeat until one cuts nothing. Each cut shortens the edges and shares the turn
    // between two new corners, which drives them below the limits.
    while (cut) {
      cut = false;
      It start = chain.begin();
      It b = start;
      do {
        // The two ends of an open line have no turn and stay where they are.
        const bool hasPred = closed || b != chain.begin();
        const bool hasSucc = closed || std::next(b) != chain.end();
        It c = std::next(b) == chain.end() ? chain.begin() : std::next(b);
        if (hasPred && hasSucc) {
          const It a = b == chain.begin() ? std::prev(chain.end()) : std::prev(b);
          const double abx = double(b->x) - a->x, aby = double(b->y) - a->y;
          const double bcx = double(c->x) - b->x, bcy = double(c->y) - b->y;
          const double lab = std::hypot(abx, aby), lbc = std::hypot(bcx, bcy);
          if (lab > kMinCutEdge && lbc > kMinCutEdge && lab > 1e-9 && lbc > 1e-9) {
            const double cosTurn = (abx * bcx + aby * bcy) / (lab * lbc);
            // Rounding can push the cosine just beyond 1, where acos would give NaN.
            const double turn = std::acos(std::clamp(cosTurn, -1.0, 1.0));
            if (cosTurn >= 0 && turn > kMinCutAngle && turn <= kMaxCutAngle) {
              // Replaces corner b by points a quarter of each edge away from it. For a (0,0), b
              // (20,0), c (40,20) these are (15,0) and (25,5), and the 45 degree turn becomes
              // about 26.6 and 18.4.
              const TDrawCoordPoint b1 = DrawPoint(a->x + 0.75 * abx, a->y + 0.75 * aby);
              const TDrawCoordPoint b2 = DrawPoint(b->x + 0.25 * bcx, b->y + 0.25 * bcy);
              const bool wasStart = b == start;
              const It first = chain.insert(b, b1);
              *b = b2;
              // The pass ends on coming back to start. If start stayed on the second new point,
              // the pass would also visit the first one before ending.
              if (wasStart) start = first;
              cut = true;
            }
          }
        }
        // An open line ends here; c has already wrapped round to the first point.
        if (!closed && std::next(b) == chain.end()) break;
        b = c;
      } while (b != start);
    }
  }
  fSmoothPoints.assign(chain.begin(), chain.end());
  // An empty outline is not marked as built, so a later request simply runs through here again.
  fSmoothed = !fSmoothPoints.empty();
}

void TElemPoly::Smoothe() {
  // Building can reverse the points when AutoClockwise is on, so an index taken before this call
  // may name another point after it. The same goes for the smooth queries below.
  if (!fSmoothed) BuildSmoothPoints();
}

int TElemPoly::SmoothCount() {
  if (!Smooth) return Count();
  Smoothe();
  return static_cast<int>(fSmoothPoints.size());
}

TDrawCoordPoint TElemPoly::GetSmoothPoint(int i) {
  if (!Smooth) {
    CheckIndex(i, Count(), "GetSmoothPoint");
    return fPoints[static_cast<size_t>(i)];
  }
  Smoothe();
  CheckIndex(i, static_cast<int>(fSmoothPoints.size()), "GetSmoothPoint");
  return fSmoothPoints[static_cast<size_t>(i)];
}

// The result points to a member vector: it lasts as long as the object, and later edits or
// rebuilds change what it shows.
const TArrayOfDrawCoordPoint* TElemPoly::GetSmoothPoints(bool ForceRecalc) {
  if (!Smooth) return &fPoints;
  if (!fSmoothed || ForceRecalc) BuildSmoothPoints();
  return &fSmoothPoints;
}
