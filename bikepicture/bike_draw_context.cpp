/*
 * Turns millimetre positions of the bike into canvas calls for one drawing pass. Coordinates go
 * through the viewport to whole pixels, widths are scaled by the zoom with a lower limit, and the
 * colour and alpha helpers adapt to a ghost pass. Point indices are resolved by Pt, whose null
 * result the line and mark helpers accept as nothing to draw. Drawn labels are recorded in
 * TextRects, which PlaceApart consults, so labels drawn earlier win their places. Pen, font and
 * alpha stay on the canvas between calls, which makes the order of calls matter.
 */
#include "bikepicture/bike_draw_context.h"

#include <algorithm>
#include <cmath>

#include "foundation/globals.h"
#include "foundation/logger.h"

namespace {

// Rounds to the nearest integer; in the default rounding mode halves go to the even neighbour, so
// 2.5 gives 2 and 3.5 gives 4.
int RoundI(double v) {
  return static_cast<int>(std::lrint(v));
}

constexpr TColor kSelectedRed = 0x0000FF;

}  // namespace

// Apart from the ghost flag, all arguments are kept as references, so the objects behind them must
// outlive the context.
TBikeDrawContext::TBikeDrawContext(TDrawing& aCN, TFrameCalculator& aBike, const TBikeViewState& aView,
                                   const TBikeViewState& aOwn, TViewport2D& aVP, bool aGhostMode,
                                   TBikeDrawResult& aResult, TBikePictureHandles& aPictures)
    : CN(aCN),
      Bike(aBike),
      View(aView),
      Own(aOwn),
      VP(aVP),
      GhostMode(aGhostMode),
      Result(aResult),
      Pictures(aPictures) {}

TBikeDrawContext::~TBikeDrawContext() = default;

// The pointer reaches into the bike's current point set, so look it up again after anything that
// recalculates or reassigns that set.
TQvPoint* TBikeDrawContext::Pt(TPointIndex i) const {
  TPointsCollection* points = Bike.Points();
  if (points == nullptr || !points->HasPoint(i)) return nullptr;
  return points->Get(i, false, false);
}

int TBikeDrawContext::ScreenX(double x, double y) const {
  return RoundI(VP.GetX(x, y));
}

int TBikeDrawContext::ScreenY(double x, double y) const {
  return RoundI(VP.GetY(x, y));
}

// A 5 mm line at zoom 2 is 10 pixels wide; at zoom 0.1 it would be 0.5, and the larger minimum
// applies instead.
float TBikeDrawContext::ScaledLineWidth(int MinPixels, double WidthMM) const {
  return static_cast<float>(std::max({WidthMM * VP.Zoom, double(MinLineWidthPixels), double(MinPixels)}));
}

void TBikeDrawContext::SetAlpha(double a) {
  CN.SetAlpha(static_cast<float>(GhostMode ? a / 2 : a));
}

void TBikeDrawContext::SetColorKeepAlpha(TColor C) {
  if (!GhostMode) CN.SetColorKeepAlpha(TColor32(C));
}

// A ghost ends at alpha 0.5 here, because SetAlpha halves the 1; a fainter alpha set before is
// lost.
void TBikeDrawContext::SetColorSolid(TColor C) {
  if (GhostMode)
    SetAlpha(1);
  else
    CN.SetColorSolid(TColor32(C));
}

// Size 11 at zoom 1 and font scale 1 gives 13.75, so 14. At zoom 4 it gives 55, which a pixel
// canvas cuts to MaxSize while a vector canvas keeps it.
int TBikeDrawContext::SetLabelFontSize(double Size, int MaxSize) {
  int size = RoundI(Size * VP.Zoom * GlobalSettings().FontScaleBike * 1.25);
  if (CN.IsPixelized() && size >= MaxSize) size = MaxSize;
  CN.SetFontSize(size);
  return size;
}

void TBikeDrawContext::SetShadeParameter() {
  CN.SetParameter(3, Shade ? QStringLiteral("1") : QStringLiteral("0"));
}

void TBikeDrawContext::ClearShadeParameter() {
  CN.SetParameter(3, QStringLiteral("0"));
}

void TBikeDrawContext::DrawScaledLine(double WidthMM, int MinPx, float X1, float Y1, float X2, float Y2) {
  CN.SetLineWidth(ScaledLineWidth(MinPx, WidthMM));
  CN.Line(X1, Y1, X2, Y2);
}

void TBikeDrawContext::DrawPointLine(const TQvPoint* P1, const TQvPoint* P2, double WidthMM, int MinPx,
                                     TColor Colour) {
  if (P1 == nullptr || P2 == nullptr || P1->IsNIL() || P2->IsNIL()) return;
  SetColorKeepAlpha(Colour);
  int x1 = ScreenX(P1->X, P1->Y), y1 = ScreenY(P1->X, P1->Y);
  int x2 = ScreenX(P2->X, P2->Y), y2 = ScreenY(P2->X, P2->Y);
  const double screenLength = std::hypot(double(x2 - x1), double(y2 - y1));
  // Points that fall on the same pixel draw nothing, which also keeps the division by v below away
  // from zero.
  if (screenLength < 1) return;
  double width = WidthMM;
  // Length and width change places around the midpoint. A bar 6 mm long and 20 mm wide becomes a
  // line reaching 10 mm to either side, across the old direction, with width 6, and so covers the
  // same rectangle.
  if (screenLength < WidthMM * VP.Zoom) {
    const double v = P1->Distance(*P2);
    const double mx = (P1->X + P2->X) / 2, my = (P1->Y + P2->Y) / 2;
    const double dx = (P2->X - P1->X) / v, dy = (P2->Y - P1->Y) / v;
    const double h = WidthMM / 2;
    x1 = ScreenX(mx + h * dy, my - h * dx);
    y1 = ScreenY(mx + h * dy, my - h * dx);
    x2 = ScreenX(mx - h * dy, my + h * dx);
    y2 = ScreenY(mx - h * dy, my + h * dx);
    width = RoundI(v);
  }
  DrawScaledLine(width, MinPx, float(x1), float(y1), float(x2), float(y2));
}

// Unlike DrawPointLine this neither turns short bars nor drops those under a pixel long.
void TBikeDrawContext::DrawPointLineCopy(const TQvPoint& P1, const TQvPoint& P2, double WidthMM, int MinPx,
                                         TColor Colour) {
  if (P1.IsNIL() || P2.IsNIL()) return;
  SetColorKeepAlpha(Colour);
  DrawScaledLine(WidthMM, MinPx, float(ScreenX(P1.X, P1.Y)), float(ScreenY(P1.X, P1.Y)),
                 float(ScreenX(P2.X, P2.Y)), float(ScreenY(P2.X, P2.Y)));
}

void TBikeDrawContext::DrawLink(TPointIndex Idx1, TPointIndex Idx2, double WidthMM, TColor Colour) {
  if (View.DrawingElements() && LineSelectedByElement(Idx1, Idx2)) Colour = kSelectedRed;
  DrawPointLine(Pt(Idx1), Pt(Idx2), WidthMM, 1, Colour);
}

void TBikeDrawContext::DrawOffsetLink(TPointIndex Idx1, TPointIndex Idx2, double WidthMM, int MinPx,
                                      double Before, double After, double Side, TColor Colour) {
  const TQvPoint* P1 = Pt(Idx1);
  const TQvPoint* P2 = Pt(Idx2);
  if (P1 == nullptr || P2 == nullptr) return;
  double ux = P2->X - P1->X, uy = P2->Y - P1->Y;
  const double length = std::hypot(ux, uy);
  // For coinciding points the direction stays practically zero instead of being divided by zero;
  // the offsets then vanish and DrawPointLine drops the line.
  if (length > 1e-9) {
    ux /= length;
    uy /= length;
  }
  // The normal is the direction turned by a quarter. From (0, 0) to (100, 0) with Before 10, After
  // 5 and Side 3, the line runs from (-10, 3) to (105, 3).
  const double nx = -uy, ny = ux;
  const TQvPoint A = TQvPoint::Create(P1->X - Before * ux + Side * nx, P1->Y - Before * uy + Side * ny);
  const TQvPoint B = TQvPoint::Create(P2->X + After * ux + Side * nx, P2->Y + After * uy + Side * ny);
  DrawPointLine(&A, &B, WidthMM, MinPx, Colour);
}

void TBikeDrawContext::DrawTriangleLinks(TPointIndex A, TPointIndex B, TPointIndex C, TColor Colour,
                                         double WidthMM) {
  // Each side is tested for selection on its own, and a missing corner removes just the two sides
  // that meet there.
  DrawLink(A, B, WidthMM, Colour);
  DrawLink(B, C, WidthMM, Colour);
  DrawLink(C, A, WidthMM, Colour);
}

void TBikeDrawContext::DrawCircleAt(double WidthMM, TColor Colour, double RadiusMM, double X, double Y) {
  const int radius = RoundI(RadiusMM * VP.Zoom);
  SetColorKeepAlpha(Colour);
  CN.SetLineWidth(ScaledLineWidth(1, WidthMM));
  CN.Circle(float(ScreenX(X, Y)), float(ScreenY(X, Y)), float(radius));
}

void TBikeDrawContext::DrawPointCircle(TPointIndex Idx, double WidthMM, TColor Colour, double RadiusMM) {
  if (const TQvPoint* P = Pt(Idx)) DrawCircleAt(WidthMM, Colour, RadiusMM, P->X, P->Y);
}

void TBikeDrawContext::DrawPointMark(const TQvPoint* P1, const TQvPoint* P2, TColor Colour, int LineStyle,
                                     double SizeMM, const QString& Text, bool TextAbove) {
  if (P1 == nullptr || P1->IsNIL()) return;
  const int x = ScreenX(P1->X, P1->Y), y = ScreenY(P1->X, P1->Y);
  // This is the length of one arm, so the whole cross spans twice SizeMM.
  const double length = SizeMM * VP.Zoom;
  double ax = length, ay = 0;
  if (P2 != nullptr && P2->NotNIL && !P2->EqualCoord(*P1)) {
    const double dx = VP.GetX(P2->X, P2->Y) - x, dy = VP.GetY(P2->X, P2->Y) - y;
    const double d = std::hypot(dx, dy);
    // Points that differ in millimetres can still meet on the screen; the arms then keep the
    // screen axes.
    if (d > 1e-9) {
      ax = dx / d * length;
      ay = dy / d * length;
    }
  }
  // Solid marks keep the width the caller set.
  if (LineStyle != 0) SetScaledLineWidth(1, 1);
  if (!GhostMode) {
    CN.SetColorKeepAlpha(TColor32(Colour));
    CN.SetLineStyle(LineStyle == 1 ? psDash : LineStyle == 2 ? psDot : psSolid);
  }
  for (int arm = 0; arm < 4; ++arm) {
    CN.Line(float(x), float(y), float(x + ax), float(y + ay));
    // Turns the arm by 90 degrees: (10, 0) becomes (0, 10), then (-10, 0), then (0, -10).
    const double turned = ax;
    ax = -ay;
    ay = turned;
  }
  if (!Text.isEmpty() && !GhostMode) {
    SetLabelFontSize(11, 30);
    // top may be fractional. For y 100 and a text height of 13, a label above starts at 80.67 and
    // ends at 93.67, touching 14 pixel rows.
    const double top = TextAbove ? y - CN.TextHeight(Text) * 4.0 / 3.0 - 2 : y + 2;
    // The whole pixels the text touches.
    const int rows =
        static_cast<int>(std::ceil(top + CN.TextHeight(Text))) - static_cast<int>(std::floor(top));
    QRect place(x + 2, static_cast<int>(std::floor(top)), CN.TextWidth(Text), rows);
    const QPoint wanted = place.topLeft();
    // Without a free place only the label is left out; the cross is already drawn.
    if (PlaceApart(place)) {
      // The shift is in whole pixels and is added to the unrounded top, so an unmoved label stays
      // exactly where it was computed.
      const QPoint by = place.topLeft() - wanted;
      CN.Text(float(x + 2 + by.x()), float(top + by.y()), Text);
      // Recorded so that later labels avoid this one; LastTextRect is left as it was.
      TextRects.push_back(place);
    }
  }
  if (!GhostMode) CN.SetLineStyle(psSolid);
}

void TBikeDrawContext::DrawNamedPointMark(TPointIndex Idx1, TPointIndex Idx2, TColor Colour, int LineStyle,
                                          double SizeMM, const QString& Text, bool TextAbove) {
  DrawPointMark(Pt(Idx1), Pt(Idx2), Colour, LineStyle, SizeMM, Text, TextAbove);
}

bool TBikeDrawContext::PlaceApart(QRect& R) const {
  // These vector formats leave R untouched and report success, even where texts overlap.
  if (Engine(dtDXF) || Engine(dtSVG)) return true;
  R = LabelPlaceApart(R, TextRects, Own.KeepClear, QRect(0, 0, VP.DrawWidth, VP.DrawHeight));
  return !R.isEmpty();
}

// The caller sets the font first, since the recorded rectangle is measured with it. Neither
// overlap nor ghost mode is checked here.
void TBikeDrawContext::DrawTextAt(int Left, int Top, const QString& Text) {
  CN.Text(float(Left), float(Top), Text);
  LastTextRect = QRect(Left, Top, CN.TextWidth(Text), CN.TextHeight(Text));
  TextRects.push_back(LastTextRect);
}

void TBikeDrawContext::DrawCenteredLabel(const QString& Text, double Size, int MaxSize, TColor Colour,
                                         double X, double Y) {
  if (GhostMode) return;
  // Off the screen MaxSize, the font scale and the factor 1.25 do not apply: size 12 at zoom 2
  // gives 24, against 30 on the screen at font scale 1 if MaxSize allows it.
  if (Own.DrawingOnScreen)
    SetLabelFontSize(Size, MaxSize);
  else
    CN.SetFontSize(RoundI(Size * VP.Zoom));
  // A value above 0xFFFFFF has something in its top byte, which is taken as alpha.
  if (quint32(Colour) > 0xFFFFFFu)
    CN.SetColorKeepAlpha(TColor32(Colour));
  else
    CN.SetColorSolid(TColor32(Colour));
  // Centring is horizontal only; Y gives the top edge of the text.
  DrawTextAt(ScreenX(X, Y) - CN.TextWidth(Text) / 2, ScreenY(X, Y), Text);
}

// The position is already in pixels; these parameters hide the member functions of the same names.
void TBikeDrawContext::DrawLabelAt(const QString& Text, double ScreenX, double ScreenY, TColor Colour,
                                   int MaxSize, double Size) {
  if (GhostMode) return;
  CN.SetColorKeepAlpha(TColor32(Colour));
  SetLabelFontSize(Size, MaxSize);
  DrawTextAt(RoundI(ScreenX), RoundI(ScreenY), Text);
}

// AddDimLine splits at the first bar and looks the rest up as a sentence key, so Text itself must
// not contain a bar.
QString TBikeDrawContext::JoinHint(const QString& Text, const QString& HintKey) {
  return HintKey.isEmpty() ? Text : Text + QLatin1Char('|') + HintKey;
}

bool TBikeDrawContext::PointSelectedByElement(TPointIndex P) const {
  if (!View.DrawingElements()) return false;
  for (int e = 0; e < 256; ++e)
    if (View.SelectedElements.Contains(e) && Bike.PointOnElement(P, e)) return true;
  return false;
}

// One selected element has to carry both points; two selected elements with one point each do not
// count.
bool TBikeDrawContext::LineSelectedByElement(TPointIndex P1, TPointIndex P2) const {
  if (!View.DrawingElements()) return false;
  for (int e = 0; e < 256; ++e)
    if (View.SelectedElements.Contains(e) && Bike.PointOnElement(P1, e) && Bike.PointOnElement(P2, e))
      return true;
  return false;
}

void TBikeDrawContext::PolarToXY(double CX, double CY, double Radius, double A0, double A1, double T,
                                 double& X, double& Y) {
  // T runs from 0 at A0 to 1 at A1 and is not clamped; angles are in radians. From 0 to pi, T 0.5
  // gives the point (CX, CY + Radius).
  const double h = A0 + (A1 - A0) * T;
  X = CX + Radius * std::cos(h);
  Y = CY + Radius * std::sin(h);
}

void TBikeDrawContext::AddMsg(const QString& Line) {
  if (!GhostMode) Result.Msg.append(Line);
}

bool TBikeDrawContext::GetForcePoints() {
  TPointsCollection* points = Bike.Points();
  if (points == nullptr) return false;
  // Copying the kept result back restores the forces even if the current set has changed since the
  // first call. After TakeForcePoints the cache is empty and the next call calculates again.
  if (fForcePoints) {
    points->Assign(fForcePoints.get());
    return true;
  }
  if (!Own.CalculateCurrentForces) return false;
  try {
    Own.CalculateCurrentForces(Bike);
  } catch (const std::exception& e) {
    // A failure is logged and nothing is cached, so the next call tries again.
    GetLogger()->Log(e, QStringLiteral("GetForcePts"));
    return false;
  }
  // The set is fetched anew because the calculation has run since points was read.
  fForcePoints = Bike.Points()->Clone();
  return true;
}
