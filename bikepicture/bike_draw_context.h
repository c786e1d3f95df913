#pragma once
// The state of one bike drawing pass and the drawing operations every layer of the bike picture is
// built from: millimetre-to-pixel conversion, zoom-scaled line widths and label fonts, lines between
// points, circles, point marks with labels, dimension lines collected for the end of the pass, and
// the bars of rigid elements. In a ghost pass (another bike drawn behind the own one) the
// operations keep the colour the caller set, halve every alpha and draw no text.

#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_draw_result.h"
#include "bikepicture/bike_view_state.h"
#include "drawing/drawing.h"
#include "foundation/point_index.h"
#include "foundation/qv_point.h"
#include "foundation/viewport_2d.h"

class TBikePictureHandles;

// The place nearest to Wanted (moved by up to four of its heights and two of its widths) where a
// label of Wanted's size lies within View and overlaps neither a rectangle of Taken nor Keep;
// an empty rectangle when there is none.
QRect LabelPlaceApart(const QRect& Wanted, const std::vector<QRect>& Taken, const QRect& Keep,
                      const QRect& View);
// A label placed more than half its height away from where it wanted to be no longer reads as
// belonging there: it needs a leader.
bool LabelNeedsLeader(const QRect& Wanted, const QRect& Placed);

class TBikeDrawContext {
 public:
  // View: the window whose switches apply (the master window in a ghost pass). Own: the window of
  // the bike being drawn. VP: the viewport of this pass. Result receives what the pass leaves.
  TBikeDrawContext(TDrawing& CN, TFrameCalculator& Bike, const TBikeViewState& View,
                   const TBikeViewState& Own, TViewport2D& VP, bool GhostMode, TBikeDrawResult& Result,
                   TBikePictureHandles& Pictures);
  ~TBikeDrawContext();
  TBikeDrawContext(const TBikeDrawContext&) = delete;
  TBikeDrawContext& operator=(const TBikeDrawContext&) = delete;

  TDrawing& CN;
  TFrameCalculator& Bike;
  const TBikeViewState& View;
  const TBikeViewState& Own;
  TViewport2D& VP;
  const bool GhostMode;
  TBikeDrawResult& Result;
  TBikePictureHandles& Pictures;

  // Effective fill mode of the pass; Filled: plain or shaded fill; Shade: 3D-shaded fill.
  TPolyFillMode2 FillMode = fmNone;
  bool Filled = false;
  bool Shade = false;
  // The outlines in the current position.
  TElemPolyCollection* Polys = nullptr;
  TCockpitGeometryRec Cockpit;
  // Screen rectangle of the last label drawn.
  QRect LastTextRect;
  // Every text drawn in this pass so far, in screen pixels.
  std::vector<QRect> TextRects;

  bool Option(TDisplayOption N) const { return View.GetOption(N); }
  bool Engine(TDrawingEngineType T) const { return CN.DrawingEngine() == T; }

  // --- Points of the current set (nil when missing).
  TQvPoint* Pt(TPointIndex i) const;
  bool Has(TPointIndex i) const { return Pt(i) != nullptr; }

  // --- Conversions and canvas settings.
  float ToScreenX(double x, double y) const { return VP.GetX(x, y); }
  float ToScreenY(double x, double y) const { return VP.GetY(x, y); }
  // Whole pixels.
  int ScreenX(double x, double y) const;
  int ScreenY(double x, double y) const;
  // The largest of WidthMM x zoom, one pixel and MinPixels.
  float ScaledLineWidth(int MinPixels, double WidthMM) const;
  void SetScaledLineWidth(double WidthMM, int MinPixels) {
    CN.SetLineWidth(ScaledLineWidth(MinPixels, WidthMM));
  }
  // Alpha 0..1; half of it in a ghost pass.
  void SetAlpha(double a);
  // Colour setters that keep the caller's colour in a ghost pass (SetColorSolid still makes the
  // ghost as opaque as a ghost gets).
  void SetColorKeepAlpha(TColor C);
  void SetColorSolid(TColor C);
  int SetLabelFontSize(double Size, int MaxSize);
  void SetShadeParameter();
  void ClearShadeParameter();

  // --- Lines.
  void DrawScaledLine(double WidthMM, int MinPx, float X1, float Y1, float X2, float Y2);
  void DrawScreenLine(int X1, int Y1, int X2, int Y2) { CN.Line(float(X1), float(Y1), float(X2), float(Y2)); }
  // A bar of WidthMM between two points; one shorter on the screen than its width is drawn as the
  // same rectangle turned by 90 degrees, so that butt ends keep its shape.
  void DrawPointLine(const TQvPoint* P1, const TQvPoint* P2, double WidthMM, int MinPx, TColor Colour);
  void DrawPointLineCopy(const TQvPoint& P1, const TQvPoint& P2, double WidthMM, int MinPx, TColor Colour);
  // Red while the element mode shows an element that carries both points.
  void DrawLink(TPointIndex Idx1, TPointIndex Idx2, double WidthMM, TColor Colour);
  void DrawOffsetLink(TPointIndex Idx1, TPointIndex Idx2, double WidthMM, int MinPx, double Before,
                      double After, double Side, TColor Colour);
  void DrawTriangleLinks(TPointIndex A, TPointIndex B, TPointIndex C, TColor Colour, double WidthMM);

  // --- Circles.
  void DrawCircleAt(double WidthMM, TColor Colour, double RadiusMM, double X, double Y);
  void DrawPointCircle(TPointIndex Idx, double WidthMM, TColor Colour, double RadiusMM);

  // --- Point marks: a cross at P1 whose first arm points towards P2 (along the screen x axis
  // without P2). LineStyle 0 solid, 1 dashed, 2 dotted.
  void DrawPointMark(const TQvPoint* P1, const TQvPoint* P2, TColor Colour, int LineStyle, double SizeMM,
                     const QString& Text, bool TextAbove);
  void DrawNamedPointMark(TPointIndex Idx1, TPointIndex Idx2, TColor Colour, int LineStyle, double SizeMM,
                          const QString& Text, bool TextAbove);

  // --- Labels.
  void DrawTextAt(int Left, int Top, const QString& Text);
  // Centred on the point (X, Y) in millimetres; a colour with an alpha byte keeps the alpha.
  void DrawCenteredLabel(const QString& Text, double Size, int MaxSize, TColor Colour, double X, double Y);
  void DrawLabelAt(const QString& Text, double ScreenX, double ScreenY, TColor Colour, int MaxSize,
                   double Size);
  // As DrawCenteredLabel, but on a canvas of pixels the label goes to the nearest place beside its
  // own where it overlaps no text drawn before, keeps clear of the view's KeepClear area and lies
  // within the view; with no such place nearby it is left out (LastTextRect empty).
  // A label moved more than half its height off its place gets a thin line from Anchor (screen
  // pixels, e.g. the middle of its dimension line) to its nearest edge.
  void DrawLabelApart(const QString& Text, double Size, int MaxSize, TColor Colour, double X, double Y,
                      const QPoint* Anchor = nullptr);
  // Moves a text's rectangle to the place LabelPlaceApart finds for it among the texts drawn so
  // far; false when there is none. Vector canvases keep every text where it is.
  bool PlaceApart(QRect& R) const;
  static QString JoinHint(const QString& Text, const QString& HintKey);

  // --- Dimension lines, collected for the end of the pass (none in a ghost pass). Flags: bit 0
  // along the view's vertical axis, bit 1 along its ground axis, bit 2 end markers.
  void AddDimLine(TColor Colour, const QString& TextWithHint, bool EndMarkers, double X1, double Y1,
                  double X2, double Y2, double TextDX, double TextDY);
  void AddPointsDimLine(TPointIndex Idx1, TPointIndex Idx2, TColor Colour, const QString& TextWithHint,
                        double TextDX, double TextDY, bool EndMarkers);
  void AddPointDimLine(TPointIndex Idx, int Flags, TColor Colour, const QString& TextWithHint, double Length,
                       double TextDX, double TextDY);
  void AddDimLineXY(int Flags, TColor Colour, const QString& TextWithHint, double X, double Y, double Length,
                    double TextDX, double TextDY);
  void DrawDimLines();
  void DrawDimLine(int i);

  // --- Elements.
  // The bars of one rigid element between its points, crossing bars left out and bars to an inner
  // point drawn at half width.
  void DrawElementLinks(const std::vector<TPointIndex>& Points, double WidthMM, TColor Colour);
  // Adds Idx to the element point list unless it, or a point at the same place, is in already.
  void AddPathPoint(TPointIndex Idx);
  std::vector<TPointIndex> ElementPoints;

  // --- Selection in element mode.
  bool PointSelectedByElement(TPointIndex P) const;
  bool LineSelectedByElement(TPointIndex P1, TPointIndex P2) const;

  // --- Other.
  // Adds a message line ("E", "M" or "W" and the text); none in a ghost pass.
  void AddMsg(const QString& Line);
  static void PolarToXY(double CX, double CY, double Radius, double A0, double A1, double T, double& X,
                        double& Y);
  // The current set with the forces of the window's force mode; the first call calculates them and
  // keeps a copy for the rest of the pass. False when they cannot be had.
  bool GetForcePoints();
  std::unique_ptr<TPointsCollection> TakeForcePoints() { return std::move(fForcePoints); }

 private:
  std::unique_ptr<TPointsCollection> fForcePoints;
};
