#pragma once
// A canvas for tests that draws nothing and logs every primitive with the colour, alpha, line
// width and style it was drawn with, so that a test can find where things landed.

#include <QImage>
#include <QPoint>
#include <QString>
#include <cmath>
#include <functional>
#include <vector>

#include "drawing/drawing.h"
#include "foundation/qv_point.h"
#include "foundation/viewport_2d.h"

struct TRecordedOp {
  enum TKind { kLine, kCircle, kLines, kFill, kText, kPoint, kImage, kRect };
  TKind Kind = kLine;
  // Line: both ends; rect: both corners; circle and point: the centre; lines: the polyline; fill: every
  // contour one after the other; text and image: the anchor.
  TArrayOfDrawCoordPoint Pts;
  float R = 0;  // circle radius, point size, image width
  float H = 0;  // image height
  float Rot = 0;
  unsigned Image = 0;
  quint8 ImageAlpha = 0;
  bool Closed = false;
  int Contours = 0;
  QString Text;
  int FontSize = 0;
  TColor32 Color = 0;
  float Width = 0;
  TPenStyle Style = psSolid;
  TLineEndStyle Ends = lesButt;
  bool Shaded = false;

  quint8 Alpha() const { return quint8(Color >> 24); }
  TColor Rgb() const { return TColor(Color & 0xFFFFFFu); }
};

class TRecordingCanvas : public TDrawing {
 public:
  explicit TRecordingCanvas(TDrawingEngineType Engine = dtGR32, bool Pictures = true)
      : fEngine(Engine), fPictures(Pictures) {}

  using TDrawing::AddImage;
  using TDrawing::FillPolygon;

  TDrawingEngineType DrawingEngine() const override { return fEngine; }
  bool CanDrawImages() const override { return fPictures; }
  void Line(float x1, float y1, float x2, float y2) override {
    Record(TRecordedOp::kLine, {{x1, y1}, {x2, y2}});
  }
  void FillRect(float x1, float y1, float x2, float y2) override {
    Record(TRecordedOp::kRect, {{x1, y1}, {x2, y2}});
  }
  void Circle(float ox, float oy, float r) override { Record(TRecordedOp::kCircle, {{ox, oy}}).R = r; }
  void Lines(const TArrayOfDrawCoordPoint& pts, bool closed) override {
    Record(TRecordedOp::kLines, pts).Closed = closed;
  }
  void FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) override {
    TArrayOfDrawCoordPoint all;
    for (const auto& contour : pts) all.insert(all.end(), contour.begin(), contour.end());
    Record(TRecordedOp::kFill, all).Contours = int(pts.size());
  }
  void Text(float x, float y, const QString& s) override {
    TRecordedOp& op = Record(TRecordedOp::kText, {{x, y}});
    op.Text = s;
    op.FontSize = Font().pointSize();
  }
  void Point(float x, float y, float size, TPointStyle) override {
    Record(TRecordedOp::kPoint, {{x, y}}).R = size;
  }
  unsigned AddImage(const QImage& B) override {
    if (!fPictures || B.isNull()) return 0;
    ++Added;
    return ++fNextImage;
  }
  void DeleteImage(unsigned) override { ++Deleted; }
  void DrawImage(float x, float y, float w, float h, float rotate, unsigned img, quint8 Alpha) override {
    TRecordedOp& op = Record(TRecordedOp::kImage, {{x, y}});
    op.R = w;
    op.H = h;
    op.Rot = rotate;
    op.Image = img;
    op.ImageAlpha = Alpha;
  }

  std::vector<TRecordedOp> Ops;
  int Added = 0;
  int Deleted = 0;

 private:
  TRecordedOp& Record(TRecordedOp::TKind Kind, TArrayOfDrawCoordPoint Pts) {
    TRecordedOp op;
    op.Kind = Kind;
    op.Pts = std::move(Pts);
    op.Color = Color();
    op.Width = LineWidth();
    op.Style = Pen().Style;
    op.Ends = LineEndStyle();
    op.Shaded = ShadedLines();
    Ops.push_back(std::move(op));
    return Ops.back();
  }

  TDrawingEngineType fEngine;
  bool fPictures;
  unsigned fNextImage = 0;
};

// --- Finding what landed where.

// The screen pixel of a bike point, as the drawing rounds it.
inline QPoint ScreenOf(const TViewport2D& VP, const TQvPoint& P) {
  return {int(std::lrint(VP.GetX(P.X, P.Y))), int(std::lrint(VP.GetY(P.X, P.Y)))};
}

inline bool At(const TDrawCoordPoint& A, const QPoint& B, float Tolerance = 0.01f) {
  return std::abs(A.x - float(B.x())) <= Tolerance && std::abs(A.y - float(B.y())) <= Tolerance;
}

inline std::vector<const TRecordedOp*> FindOps(const TRecordingCanvas& CN,
                                               const std::function<bool(const TRecordedOp&)>& Match) {
  std::vector<const TRecordedOp*> found;
  for (const TRecordedOp& op : CN.Ops)
    if (Match(op)) found.push_back(&op);
  return found;
}

inline std::vector<const TRecordedOp*> CirclesAt(const TRecordingCanvas& CN, const QPoint& Centre) {
  return FindOps(
      CN, [&](const TRecordedOp& op) { return op.Kind == TRecordedOp::kCircle && At(op.Pts[0], Centre); });
}

// The four arms of a point mark start at its point; Length: their length in pixels.
inline int ArmsFrom(const TRecordingCanvas& CN, const QPoint& P, TColor Rgb, double Length) {
  return int(FindOps(CN, [&](const TRecordedOp& op) {
               return op.Kind == TRecordedOp::kLine && op.Rgb() == Rgb && At(op.Pts[0], P) &&
                      std::abs(std::hypot(op.Pts[1].x - op.Pts[0].x, op.Pts[1].y - op.Pts[0].y) - Length) <
                          0.01;
             }).size());
}

inline const TRecordedOp* TextOp(const TRecordingCanvas& CN, const QString& Text) {
  const auto found =
      FindOps(CN, [&](const TRecordedOp& op) { return op.Kind == TRecordedOp::kText && op.Text == Text; });
  return found.empty() ? nullptr : found.front();
}
