/*
 * Works out where a background picture lies on the screen and draws it or its selection marks. The
 * placement starts from the stored position, size and turn, carries them through the rule of the
 * attachment (window, bike plane or element) and ends in pixels. The drawing and the mouse code
 * share this one calculation, so handles lie where the picture is painted. It may write the stored
 * position, so even a placement without drawing can change the bike.
 */
#include "bikepicture/project_image_drawing.h"

#include <QImage>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/bike_view_state.h"
#include "geometry/mechanism_math.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

constexpr TColor32 kRed = 0x0000FF;

int RoundI(double v) {
  return static_cast<int>(std::lrint(v));
}

bool IsSteeringElement(int Attach) {
  return Attach >= 111 && Attach <= 113;
}

// G goes to the caller, while P, S and R feed the image drawing. R can differ from G.Rot, which is
// taken before the ground turn.
struct TPlacement {
  TImageScreenGeometry G;
  Vect3 P{};     // screen centre
  Vect3 S{};     // screen size
  double R = 0;  // drawing rotation, degrees
};

// The element's current and design attachment points A, B and A0, B0; true when both exist.
bool ElementSegment(TFrameCalculator& Bike, TPointIndex i1, TPointIndex i2, TQvPoint& A, TQvPoint& B,
                    TQvPoint& A0, TQvPoint& B0) {
  const TPointsCollection* design = Bike.OPoints();
  TPointsCollection* current = Bike.Points();
  if (current == nullptr || !design->HasPoint(i1) || !design->HasPoint(i2)) return false;
  // Steering pictures need the fork points; they are worked out on a copy of the shown set.
  std::unique_ptr<TPointsCollection> withFront;
  if (!current->HasPoint(i1) || !current->HasPoint(i2)) {
    // The fork calculation writes into the current point set, so a copy is pushed first. The
    // result is cloned before the guard ends, because the copy is current only within this block.
    const TPointsStackGuard copy = Bike.PushPointsScoped(TFrameCalculator::_NewPoints(current));
    Bike.CalcFrontShockPoints();
    withFront = Bike.Points()->Clone();
    current = withFront.get();
  }
  if (!current->HasPoint(i1) || !current->HasPoint(i2)) return false;
  A = current->Get3(i1);
  B = current->Get3(i2);
  A0 = design->Get3(i1);
  B0 = design->Get3(i2);
  return true;
}

TPlacement Place(TFrameCalculator& Bike, const TViewport2D& VP, const TBikeViewState& View, int Index) {
  TFrameCalcImage& image = Bike.Images[size_t(Index)];
  TPlacement pl;
  Vect3 P = image.Pos;
  Vect3 S = image.Size;
  double R = image.Rot;
  bool turnWithGround = true;
  pl.G.Pos = P;
  // A size fixed on the window is already in pixels; the others are millimetres and grow with the
  // zoom.
  if (image.Attach != -2) S = {S[0] * VP.Zoom, S[1] * VP.Zoom, S[2] * VP.Zoom};
  if (image.Attach == -2) {
    // A picture is not placed left of or above the window. It keeps the place it is drawn at, so
    // that the next drag moves it from there and not from somewhere outside.
    image.Pos = {std::max(P[0], 0.0), std::max(P[1], 0.0), 0};
    // The stored place is the top-left corner here. A 100 x 50 picture at (-20, 30) is stored at
    // (0, 30) and centred on (50, 55).
    P = {image.Pos[0] + S[0] / 2, image.Pos[1] + S[1] / 2, 0};
    pl.G.Pos = P;
    turnWithGround = false;
  } else if (image.Attach == -1) {
    // Plain shift and zoom with y turned over, as the screen's y grows downwards. With xc = yc =
    // 0, zoom 2 and dx = dy = 100, the point (10, 20) lands on (120, 60).
    P = {(P[0] - VP.xc) * VP.Zoom + VP.dx, (VP.yc - P[1]) * VP.Zoom + VP.dy, 0};
    turnWithGround = false;
  } else if (image.Attach == 0) {
    P = {VP.GetX(P[0], P[1]), VP.GetY(P[0], P[1]), 0};
  } else {
    TPointIndex i1 = -1, i2 = -1;
    Bike.GetAttachmentPointIndexes(image.Attach, i1, i2);
    TQvPoint A, B, A0, B0;
    if (i1 >= 0 && i2 >= 0 && ElementSegment(Bike, i1, i2, A, B, A0, B0)) {
      // A stretched element does not stretch its picture.
      const double designLength = A0.Distance(B0);
      if (std::abs(A.Distance(B) - designLength) >= 0.001) B = QvPointTowards(A, B, designLength);
      try {
        // P is an offset from the design point A0. Adding A0 gives the design place, which then
        // moves along with the segment.
        P = MapVectBySegments(A.V(), B.V(), A0.V(), B0.V(), VectAdd(A0.V(), P));
      } catch (const std::exception&) {
        P = VectAdd(A.V(), P);
      }
      Vect3 d0 = A0.DiffVectTo(B0, true), d = A.DiffVectTo(B, true);
      double c = VectDot(d0, d);
      // Rounding can leave the cosine of two unit vectors just beyond 1, so it is brought back to
      // 1 or -1.
      if (std::abs(c) > 1) c /= std::abs(c);
      double angle = SafeArcCos(c);
      // The arc cosine has no sign; the cross product supplies it. From (1, 0) to (0, -1) the
      // cosine is 0 and the product -1, so 90 becomes -90 degrees.
      if (d0[0] * d[1] - d0[1] * d[0] < 0) angle = -angle;
      R += RadToDegree(angle);
      // The steering line's own slant is added as well. A head angle of 66 degrees gives 24, and
      // so does a line running from A to B at -66 degrees.
      if (IsSteeringElement(image.Attach)) {
        if (View.PointMoving())
          R += 90 - Bike.NominalHeadAngle(false);
        else
          R += 90 + RadToDegree(std::atan2(B.Y - A.Y, B.X - A.X));
      }
    } else if (i1 >= 0 && Bike.Points() && Bike.Points()->HasPoint(i1)) {
      // With a single point there is no direction to follow, so the picture moves with the point
      // without turning.
      P = VectAdd(Bike.Points()->Get3(i1).V(), P);
    }
    pl.G.Pos = P;
    P = {VP.GetX(P[0], P[1]), VP.GetY(P[0], P[1]), 0};
  }
  pl.G.Size = S;
  pl.G.Rot = R;
  // This comes after G.Rot is stored, so the ground angle turns the drawn picture and its corners
  // but not the reported rotation.
  if (!View.GetAbsVertical() && turnWithGround && !View.PointMoving()) R -= Bike.GetFlatGroundAngleDeg();

  const double hW = S[0] / 2, hH = S[1] / 2, r = DegreeToRad(R);
  // Offsets from the centre, with v downwards; a positive angle turns counter-clockwise on the
  // screen. At 90 degrees a point 10 pixels right of the centre goes to 10 pixels above it.
  const auto screen = [&](double u, double v) {
    return QPoint(RoundI(P[0] + u * std::cos(r) + v * std::sin(r)),
                  RoundI(P[1] + v * std::cos(r) - u * std::sin(r)));
  };
  pl.G.Center = QPoint(RoundI(P[0]), RoundI(P[1]));
  pl.G.Corners = {screen(-hW, -hH), screen(hW, -hH), screen(hW, hH), screen(-hW, hH)};
  pl.G.RotHandle = QPoint((pl.G.Corners[1].x() + pl.G.Corners[2].x()) / 2,
                          (pl.G.Corners[1].y() + pl.G.Corners[2].y()) / 2);
  pl.P = P;
  pl.S = S;
  pl.R = R;
  return pl;
}

void SelectionMarks(TBikeDrawContext& C, const TImageScreenGeometry& G) {
  TDrawing& CN = C.CN;
  const float mark = float(C.Result.PointMarkSize);
  CN.SetColorSolid(kRed);
  CN.SetLineWidth(2);
  CN.SetLineStyle(psSolid);
  CN.Point(float(G.Center.x()), float(G.Center.y()), mark, psRound);
  for (const QPoint& corner : G.Corners) CN.Point(float(corner.x()), float(corner.y()), mark, psRound);
  CN.Circle(float(G.RotHandle.x()), float(G.RotHandle.y()), mark / 2);
  CN.SetLineStyle(psDot);
  CN.SetLineWidth(1);
  const auto line = [&CN](const QPoint& a, const QPoint& b) {
    CN.Line(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
  };
  line(G.Corners[0], G.Corners[1]);
  line(G.Corners[1], G.Corners[2]);
  line(G.Corners[2], G.Corners[3]);
  line(G.Corners[0], G.Corners[3]);
  CN.SetLineStyle(psSolid);
}

}  // namespace

void DrawProjectImage(TBikeDrawContext& C, int Index, int Mode, TImageScreenGeometry& G, quint8 Alpha) {
  if (Index < 0 || Index >= static_cast<int>(C.Bike.Images.size())) return;
  // G is filled before the mode is looked at, so a picture without image data still gets its
  // handles. An index out of range leaves G as it was.
  const TPlacement pl = Place(C.Bike, C.VP, C.View, Index);
  G = pl.G;
  if (Mode == 1) {
    SelectionMarks(C, G);
    return;
  }
  if (Mode != 0) return;
  const TFrameCalcImage& image = C.Bike.Images[size_t(Index)];
  if (!image.Image) return;
  const unsigned handle = C.Pictures.Handle(C.CN, *image.Image);
  if (handle != 0)
    C.CN.DrawImage(float(pl.P[0]), float(pl.P[1]), float(pl.S[0]), float(pl.S[1]), float(pl.R), handle,
                   Alpha);
}

TImageScreenGeometry PlaceProjectImage(TFrameCalculator& Bike, const TBikeViewState& View, int Index) {
  if (Index < 0 || Index >= static_cast<int>(Bike.Images.size())) return {};
  return Place(Bike, View.VP, View, Index).G;
}
