/*
 * Turns canvas calls into a list of shapes instead of painting them. A draw call with something to
 * show takes a shape from Start, stamped with the layer, colour and line width of that moment,
 * adds its geometry and appends it to fShapes, so the list keeps the drawing order. BeginDrawing
 * empties the list, so it has to be read out before the next drawing starts.
 */
#include "drawing/recording_drawing.h"

#include <QFontInfo>
#include <cmath>

void TRecordingDrawing::BeginDrawing(bool ClearToBGColor, QImage* Dest) {
  TDrawing::BeginDrawing(ClearToBGColor, Dest);
  // Only the shapes go: fLayer carries its last value into the next drawing.
  fShapes.clear();
}

TRecordedShape TRecordingDrawing::Start(TRecordedShape::TKind kind) const {
  TRecordedShape s;
  s.Kind = kind;
  s.Layer = fLayer;
  s.Color = Color();
  s.Width = LineWidth();
  return s;
}

void TRecordingDrawing::Line(float x1, float y1, float x2, float y2) {
  if (LineStyle() == psClear) return;
  TRecordedShape s = Start(TRecordedShape::skLine);
  s.Points = {TDrawCoordPoint::Create(x1, y1), TDrawCoordPoint::Create(x2, y2)};
  fShapes.push_back(std::move(s));
}

void TRecordingDrawing::Lines(const TArrayOfDrawCoordPoint& pts, bool closed) {
  if (LineStyle() == psClear || pts.size() < 2) return;
  TRecordedShape s = Start(TRecordedShape::skPolyline);
  s.Points = pts;
  s.Closed = closed;
  fShapes.push_back(std::move(s));
}

void TRecordingDrawing::FillRect(float x1, float y1, float x2, float y2) {
  FillPolygon(TArrayOfDrawCoordPoint{TDrawCoordPoint::Create(x1, y1), TDrawCoordPoint::Create(x2, y1),
                                     TDrawCoordPoint::Create(x2, y2), TDrawCoordPoint::Create(x1, y2)});
}

void TRecordingDrawing::Circle(float ox, float oy, float r) {
  // Written as a negation so that a NaN radius is dropped along with zero and negative ones.
  if (!(r > 0.0f)) return;
  TRecordedShape s = Start(TRecordedShape::skCircle);
  s.CX = ox;
  s.CY = oy;
  s.R = r;
  fShapes.push_back(std::move(s));
}

void TRecordingDrawing::Arc(float ox, float oy, float r, float a1, float a2) {
  if (!(r > 0.0f) || a1 == a2) return;
  TRecordedShape s = Start(TRecordedShape::skArc);
  s.CX = ox;
  s.CY = oy;
  s.R = r;
  s.A1 = a1;
  s.A2 = a2;
  fShapes.push_back(std::move(s));
}

void TRecordingDrawing::Text(float x, float y, const QString& text) {
  if (text.isEmpty()) return;
  TRecordedShape s = Start(TRecordedShape::skText);
  s.Points = {TDrawCoordPoint::Create(x, y)};
  s.Text = text;
  const QFont& f = Font();
  // pixelSize() is -1 for a font set in points; its height is then taken at 96 dots per inch, so 9
  // points give 12 pixels.
  s.R = f.pixelSize() > 0 ? float(f.pixelSize()) : float(f.pointSizeF() * 96.0 / 72.0);
  fShapes.push_back(std::move(s));
}

void TRecordingDrawing::Point(float x, float y, float size, TPointStyle Style) {
  const float h = size / 2.0f;
  if (Style == psSquare) {
    FillRect(x - h, y - h, x + h, y + h);
    return;
  }
  TRecordedShape s = Start(TRecordedShape::skCircle);
  s.CX = x;
  s.CY = y;
  s.R = h;
  s.Filled = true;
  if (h > 0.0f) fShapes.push_back(std::move(s));
}

void TRecordingDrawing::FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) {
  for (const TArrayOfDrawCoordPoint& contour : pts) {
    // Fewer than three points enclose no area; each other contour becomes a filled shape of its
    // own.
    if (contour.size() < 3) continue;
    TRecordedShape s = Start(TRecordedShape::skPolyline);
    s.Points = contour;
    s.Closed = true;
    s.Filled = true;
    fShapes.push_back(std::move(s));
  }
}

void TRecordingDrawing::SetParameter(int which, const QString& value) {
  TDrawing::SetParameter(which, value);
  // The base class gets the parameter first; an empty name leaves the layer as it was.
  if (which == kDrawingLayerParameter && !value.isEmpty()) fLayer = value;
}
