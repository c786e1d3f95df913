#pragma once
// A canvas that keeps what is drawn on it as shapes instead of pixels, so that a picture can be
// written as a vector drawing (DXF, SVG). Images are not recorded; fills become closed outlines
// with a fill flag.

#include <QString>
#include <vector>

#include "drawing/drawing.h"

struct TRecordedShape {
  enum TKind { skLine, skPolyline, skCircle, skArc, skText };
  TKind Kind = skLine;
  QString Layer;
  TColor32 Color = 0;  // $AABBGGRR as the canvas keeps it
  float Width = 1.0f;
  // Line: two points; polyline: its points.
  TArrayOfDrawCoordPoint Points;
  bool Closed = false;
  bool Filled = false;
  // Circle and arc: centre, radius and angles in radians as the canvas takes them (y down).
  float CX = 0.0f;
  float CY = 0.0f;
  float R = 0.0f;
  float A1 = 0.0f;
  float A2 = 0.0f;
  // Text: the top left corner in Points[0], the height in pixels in R.
  QString Text;
};

// The canvas parameter that names the layer of the shapes that follow.
inline constexpr int kDrawingLayerParameter = 10;

class TRecordingDrawing : public TDrawing {
 public:
  explicit TRecordingDrawing(TDrawingEngineType engine = dtDXF) : fEngine(engine) {}

  QString ClassName() const override { return QStringLiteral("TRecordingDrawing"); }
  TDrawingEngineType DrawingEngine() const override { return fEngine; }
  bool CanDrawImages() const override { return false; }
  bool IsPixelized() const override { return false; }

  void BeginDrawing(bool ClearToBGColor, QImage* Dest) override;
  void Line(float x1, float y1, float x2, float y2) override;
  void Lines(const TArrayOfDrawCoordPoint& pts, bool closed) override;
  void FillRect(float x1, float y1, float x2, float y2) override;
  void Circle(float ox, float oy, float r) override;
  void Arc(float ox, float oy, float r, float a1, float a2) override;
  void Text(float x, float y, const QString& s) override;
  void Point(float x, float y, float size, TPointStyle Style) override;
  using TDrawing::FillPolygon;
  void FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) override;
  // kDrawingLayerParameter sets the layer; the others as on every canvas.
  void SetParameter(int which, const QString& value) override;

  // The layer the following shapes go on; "0" unless set.
  void SetLayer(const QString& layer) { fLayer = layer; }
  const QString& Layer() const { return fLayer; }
  const std::vector<TRecordedShape>& Shapes() const { return fShapes; }
  void Clear() { fShapes.clear(); }

 private:
  TRecordedShape Start(TRecordedShape::TKind kind) const;

  TDrawingEngineType fEngine;
  QString fLayer = QStringLiteral("0");
  std::vector<TRecordedShape> fShapes;
};
