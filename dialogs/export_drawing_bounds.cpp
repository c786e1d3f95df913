#include "dialogs/export_drawing_bounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/vector_text.h"

namespace {

class TBox {
 public:
  void Add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (fEmpty) {
      fL = fR = x;
      fT = fB = y;
      fEmpty = false;
      return;
    }
    fL = std::min(fL, x);
    fR = std::max(fR, x);
    fT = std::min(fT, y);
    fB = std::max(fB, y);
  }
  QRectF Rect() const { return fEmpty ? QRectF() : QRectF(QPointF(fL, fT), QPointF(fR, fB)); }

 private:
  bool fEmpty = true;
  double fL = 0, fR = 0, fT = 0, fB = 0;
};

// An arc's ends and the quarter points it passes (the canvas's angles: x = cos a, y = sin a).
void AddArc(TBox& box, double cx, double cy, double r, double a1, double a2) {
  const double lo = std::min(a1, a2), hi = std::max(a1, a2);
  if (hi - lo >= 2 * std::numbers::pi) {
    box.Add(cx - r, cy - r);
    box.Add(cx + r, cy + r);
    return;
  }
  box.Add(cx + r * std::cos(lo), cy + r * std::sin(lo));
  box.Add(cx + r * std::cos(hi), cy + r * std::sin(hi));
  const double quarter = std::numbers::pi / 2;
  for (double k = std::ceil(lo / quarter); k * quarter <= hi; k += 1)
    box.Add(cx + r * std::cos(k * quarter), cy + r * std::sin(k * quarter));
}

}  // namespace

QRectF DrawnTextBox(QPointF TopLeft, double Height, const QString& Text) {
  // The base line lies 0.8 of the height below the top; readers reach a fifth of the height above
  // the top and up to a third of it below the base line.
  return QRectF(QPointF(TopLeft.x(), TopLeft.y() - 0.2 * Height),
                QPointF(TopLeft.x() + VectorTextWidth(Text, Height), TopLeft.y() + 1.2 * Height));
}

QRectF RecordedShapesBounds(const std::vector<TRecordedShape>& Shapes) {
  TBox box;
  for (const TRecordedShape& s : Shapes) {
    switch (s.Kind) {
      case TRecordedShape::skLine:
      case TRecordedShape::skPolyline:
        for (const TDrawCoordPoint& p : s.Points) box.Add(p.x, p.y);
        break;
      case TRecordedShape::skCircle:
        box.Add(double(s.CX) - s.R, double(s.CY) - s.R);
        box.Add(double(s.CX) + s.R, double(s.CY) + s.R);
        break;
      case TRecordedShape::skArc:
        AddArc(box, s.CX, s.CY, s.R, s.A1, s.A2);
        break;
      case TRecordedShape::skText: {
        if (s.Points.empty()) break;
        const QRectF text = DrawnTextBox(QPointF(s.Points[0].x, s.Points[0].y), s.R, s.Text);
        box.Add(text.left(), text.top());
        box.Add(text.right(), text.bottom());
        break;
      }
    }
  }
  return box.Rect();
}
