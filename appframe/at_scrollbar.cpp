/*
 * Lays out, paints and operates a scroll bar whose parts are plain rectangles. LayoutAndDraw
 * computes these rectangles for both painting and hit testing; without a painter it only computes.
 * Mouse presses, timer ticks, drags and the wheel all end in SetPosition, which clamps the value,
 * asks for a repaint and fires OnChange. The coordinate conversions read the rectangles of the
 * last layout, so a layout has to come before them.
 */
#include "appframe/at_scrollbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Rectangles by their edges, the right and bottom edge outside as the layout counts them.
QRect Edges(int l, int t, int r, int b) {
  // Crossed edges give an empty rectangle, not a negative size: left 30 and right 20 become width
  // 0.
  return QRect(l, t, std::max(0, r - l), std::max(0, b - t));
}
int Right(const QRect& r) {
  // QRect::right() would be one less: x 10 with width 5 ends at 15 here, at 14 there.
  return r.x() + r.width();
}
int Bottom(const QRect& r) {
  return r.y() + r.height();
}
int RoundInt(double v) {
  return static_cast<int>(std::nearbyint(v));  // halves to the even neighbour
}

QColor ScaleColorBy(const QColor& c, double f) {
  // Channels stop at 255 and the alpha is kept. With factor 1.1, 192 becomes 211.
  auto s = [f](int v) { return std::min(255, RoundInt(v * f)); };
  return QColor(s(c.red()), s(c.green()), s(c.blue()), c.alpha());
}

}  // namespace

TATScrollbar::TATScrollbar(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves without a pressed button must arrive too, for the hover colour.
  setMouseTracking(true);
  resize(200, 20);
  fTimer.setInterval(TimerDelay);
  connect(&fTimer, &QTimer::timeout, this, [this] { TimerTick(); });
}

void TATScrollbar::SetPosition(int Value) {
  // The inner max keeps the bounds of clamp in order even when fMax lies below fMin.
  const int v = std::clamp(Value, fMin, std::max(fMin, fMax));
  // fLastEventPos can differ from fPos, because SetMax and SetMin move fPos silently. If 90 was
  // reported and SetMax(50) pulled the position to 50, SetPosition(50) still fires.
  if (v == fPos && v == fLastEventPos) return;
  fPos = v;
  // Both fields are set before OnChange, so a handler that sets the same position again returns at
  // once and does not recurse.
  fLastEventPos = v;
  update();
  if (OnChange) OnChange();
}

void TATScrollbar::SetMax(int Value) {
  if (Value == fMax) return;
  fMax = Value;
  if (fPos > fMax) fPos = fMax;
  update();
}

void TATScrollbar::SetMin(int Value) {
  if (Value == fMin) return;
  fMin = Value;
  if (fPos < fMin) fPos = fMin;
  update();
}

void TATScrollbar::SetPageSize(int Value) {
  if (Value == fPage) return;
  // An even page has a whole half on each side of the position. 25 gives 24; 1 gives 0 and
  // therefore 2.
  int v = Value / 2 * 2;
  if (v <= 0) v = 2;
  fPage = v;
  update();
}

void TATScrollbar::SetKind(TScrollBarKind k) {
  if (k == fKind) return;
  fKind = k;
  update();
}

void TATScrollbar::SetMinThumbSize(int v) {
  fMinThumbSize = v;
  update();
}

void TATScrollbar::SetDoDisplayPos(bool v) {
  fDoDisplayPos = v;
  update();
}

// Gives the centre of the thumb for position x. The thumb's share of the area is page / (range +
// page), but at least fMinThumbSize and at most half the area; its centre travels over what is
// left. With an area from 20 to 180, range 0..100 and page 20, the share of 27 is raised to 40, so
// position 0 lies at 40, 50 at 100 and 100 at 160.
int TATScrollbar::PosToCoord(double x) const {
  const int start = Horizontal() ? fIn.x() : fIn.y();
  const int W = Horizontal() ? fIn.width() : fIn.height();
  int t = RoundInt(double(W) * fPage / std::max(fMax + fPage - fMin, 1));
  t = std::max(t, fMinThumbSize);
  const double L = std::min(double(t), W / 2.0);
  if (fMax > fMin) return RoundInt(start + L / 2 + (x - fMin) * (W - L) / (fMax - fMin));
  return RoundInt(start + L / 2);
}

// Inverse of PosToCoord, using the thumb as laid out. With a 40 pixel thumb in an area from 20 to
// 180 the centre runs from 40 to 160, so 100 gives 50. Points beyond that run give values outside
// the range, which SetPosition clamps. A thumb without room to move keeps the present position.
int TATScrollbar::CoordToPos(int X, int Y) const {
  const double T = Horizontal() ? fInThumb.width() : fInThumb.height();
  const double a = (Horizontal() ? fIn.x() : fIn.y()) + T / 2;
  const double b = (Horizontal() ? Right(fIn) : Bottom(fIn)) - T / 2;
  if (a >= b) return fPos;
  const double c = Horizontal() ? X : Y;
  return RoundInt((fMax - fMin) * (c - a) / std::max(b - a, 1.0)) + fMin;
}

void TATScrollbar::Layout() {
  LayoutAndDraw(nullptr, QPoint(-1, -1));
}

bool TATScrollbar::OwnerDrawAllows(TATScrollElemType t, QPainter* P, const QRect& R) {
  // Without a painter the answer is false before the owner is asked, so a pure layout neither
  // calls OnOwnerDraw nor reaches the code that dereferences P.
  if (!P) return false;
  bool canDraw = true;
  if (OnOwnerDraw) OnOwnerDraw(t, *P, R, canDraw);
  return canDraw;
}

// fIn shrinks step by step from the whole widget to the scroll area: first the corner goes, then
// the border, then the two arrows. Each step builds on the one before, so their order matters.
void TATScrollbar::LayoutAndDraw(QPainter* P, const QPoint& Hover) {
  const bool h = Horizontal();
  fIn = rect();
  fInCorner = QRect();
  if (IndentCorner > 0) {
    fInCorner = h ? Edges(width() - IndentCorner, 0, width(), height())
                  : Edges(0, height() - IndentCorner, width(), height());
    fIn = h ? Edges(0, 0, width() - IndentCorner, height()) : Edges(0, 0, width(), height() - IndentCorner);
  } else if (IndentCorner < 0) {
    fInCorner = h ? Edges(0, 0, -IndentCorner, height()) : Edges(0, 0, width(), -IndentCorner);
    fIn = h ? Edges(-IndentCorner, 0, width(), height()) : Edges(0, -IndentCorner, width(), height());
  }
  if (!fInCorner.isEmpty() && OwnerDrawAllows(aseCorner, P, fInCorner)) P->fillRect(fInCorner, ColorBack);
  // Later fills cover the inside, which leaves a frame of IndentBorder pixels in this colour.
  if (P) P->fillRect(fIn, ColorBorder);
  fIn = fIn.adjusted(IndentBorder, IndentBorder, -IndentBorder, -IndentBorder);

  // An arrow is as long as the bar is thick, but at most half the bar's length, before
  // IndentArrLonger is added. A bar of 200 by 20 has arrows of 20.
  const int s = (h ? std::min(fIn.height(), fIn.width() / 2) : std::min(fIn.width(), fIn.height() / 2)) +
                IndentArrLonger;
  if (h) {
    fInUp = Edges(fIn.x(), fIn.y(), fIn.x() + s, Bottom(fIn));
    fInDown = Edges(Right(fIn) - s, fIn.y(), Right(fIn), Bottom(fIn));
  } else {
    fInUp = Edges(fIn.x(), fIn.y(), Right(fIn), fIn.y() + s);
    fInDown = Edges(fIn.x(), Bottom(fIn) - s, Right(fIn), Bottom(fIn));
  }
  const TATScrollElemType up = h ? aseArrowLeft : aseArrowUp;
  const TATScrollElemType down = h ? aseArrowRight : aseArrowDown;
  if (OwnerDrawAllows(up, P, fInUp)) DrawArrow(*P, fInUp, fInUp.contains(Hover), up);
  if (OwnerDrawAllows(down, P, fInDown)) DrawArrow(*P, fInDown, fInDown.contains(Hover), down);
  fIn = h ? Edges(fIn.x() + s, fIn.y(), Right(fIn) - s, Bottom(fIn))
          : Edges(fIn.x(), fIn.y() + s, Right(fIn), Bottom(fIn) - s);
  if (OwnerDrawAllows(h ? aseScrollAreaH : aseScrollAreaV, P, fIn)) P->fillRect(fIn, ColorBack);

  // The thumb reaches half a page to each side of the position. In the example at PosToCoord,
  // position 0 gives 28 to 52; that is shorter than 40, so 8 pixels are added at each end and the
  // thumb covers 20 to 60.
  int a = PosToCoord(fPos - fPage / 2.0);
  int b = PosToCoord(fPos + fPage / 2.0);
  if (b - a < fMinThumbSize) {
    const int d = (fMinThumbSize - (b - a)) / 2;
    a -= d;
    b += d;
  }
  if (h) {
    fInThumb = Edges(a, fIn.y(), b, Bottom(fIn));
    fInPageUp = Edges(fIn.x(), fIn.y(), a, Bottom(fIn));
    fInPageDown = Edges(b, fIn.y(), Right(fIn), Bottom(fIn));
  } else {
    fInThumb = Edges(fIn.x(), a, Right(fIn), b);
    fInPageUp = Edges(fIn.x(), fIn.y(), Right(fIn), a);
    fInPageDown = Edges(fIn.x(), b, Right(fIn), Bottom(fIn));
  }
  // The page areas are tinted only while the button that was pressed on them is held.
  if (!ExactJump) {
    const TATScrollElemType t = h ? aseScrolledAreaH : aseScrolledAreaV;
    if (fMouseDownOnPageUp && OwnerDrawAllows(t, P, fInPageUp)) P->fillRect(fInPageUp, ColorScrolled);
    if (fMouseDownOnPageDown && OwnerDrawAllows(t, P, fInPageDown)) P->fillRect(fInPageDown, ColorScrolled);
  }
  if (!fInThumb.isEmpty() && OwnerDrawAllows(h ? aseScrollThumbH : aseScrollThumbV, P, fInThumb))
    DrawThumb(*P, fInThumb, fInThumb.contains(Hover));
}

void TATScrollbar::DrawArrow(QPainter& P, QRect R, bool Hovered, TATScrollElemType Dir) {
  if (ColorRect.isValid()) {
    P.fillRect(R, ColorRect);
    R = R.adjusted(1, 1, -1, -1);
  }
  P.fillRect(R, Hovered && HoverColorEnabled ? ScaleColorBy(ColorFill, 1.1) : ColorFill);
  const QPoint C(R.x() + R.width() / 2, R.y() + R.height() / 2);
  // Half the base of the triangle, and also its height. A 20 pixel wide arrow has a = 5 and hh =
  // 2, so the upward one has its base 2 below the centre and its tip 3 above.
  const int a = R.width() < 12 ? 3 : R.width() / 4;
  const int hh = a / 2;
  QPolygon tri;
  switch (Dir) {
    case aseArrowUp:
      tri << QPoint(C.x() - a, C.y() + hh) << QPoint(C.x() + a, C.y() + hh) << QPoint(C.x(), C.y() + hh - a);
      break;
    case aseArrowDown:
      tri << QPoint(C.x() - a, C.y() - hh) << QPoint(C.x() + a, C.y() - hh) << QPoint(C.x(), C.y() - hh + a);
      break;
    case aseArrowLeft:
      tri << QPoint(C.x() + hh, C.y() - a) << QPoint(C.x() + hh, C.y() + a) << QPoint(C.x() + hh - a, C.y());
      break;
    default:
      tri << QPoint(C.x() - hh - 1, C.y() - a) << QPoint(C.x() - hh - 1, C.y() + a)
          << QPoint(C.x() + a - hh - 1, C.y());
      break;
  }
  P.setPen(ColorArrow);
  P.setBrush(ColorArrow);
  P.drawPolygon(tri);
}

void TATScrollbar::DrawThumb(QPainter& P, const QRect& R, bool Hovered) {
  P.setBrush(Hovered && HoverColorEnabled ? ScaleColorBy(ColorFill, 1.1) : ColorFill);
  if (ColorRect.isValid())
    P.setPen(ColorRect);
  else
    P.setPen(Qt::NoPen);
  // An outline drawn with a one pixel pen extends one pixel past the given size, so the rectangle
  // is reduced to stay inside R.
  P.drawRect(R.adjusted(0, 0, -1, -1));
  const bool h = Horizontal();
  if (fDoDisplayPos) {
    QString caption = QString::number(fPos);
    // The callback receives the number as a preset text and may replace it.
    if (OnGetCaption) OnGetCaption(fPos, caption);
    const int across = h ? R.height() : R.width();
    QFont f = font();
    // The text is 4 pixels smaller than the thumb is thick, within the maximum: 20 gives 16, while
    // 30 gives 20 by default. Qt needs a pixel size above 0.
    f.setPixelSize(std::max(1, std::min(across >= 10 ? across - 4 : 6, MaxCaptionFontHeight)));
    P.setFont(f);
    P.setPen(palette().color(QPalette::WindowText));
    if (h) {
      P.drawText(R, Qt::AlignCenter, caption);
    } else {
      // Turned by 90 degrees, reading upwards.
      P.save();
      P.translate(R.center());
      P.rotate(-90);
      // Width and height are swapped because the turned x axis runs along the bar.
      P.drawText(QRect(-R.height() / 2, -R.width() / 2, R.height(), R.width()), Qt::AlignCenter, caption);
      P.restore();
    }
  } else if (ThumbDrawLines && (h ? R.width() : R.height()) > 20) {
    P.setPen(ColorArrow);
    const QPoint c = R.center();
    for (int d = -2; d <= 2; d += 2) {
      if (h)
        P.drawLine(c.x() + d, R.y() + 4, c.x() + d, Bottom(R) - 4);
      else
        P.drawLine(R.x() + 4, c.y() + d, Right(R) - 4, c.y() + d);
    }
  }
}

void TATScrollbar::paintEvent(QPaintEvent*) {
  // Qt paints widgets through its own back buffer, so the bar does not flicker.
  QPainter p(this);
  LayoutAndDraw(&p, underMouse() ? mapFromGlobal(QCursor::pos()) : QPoint(-1, -1));
}

void TATScrollbar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

void TATScrollbar::mousePressEvent(QMouseEvent* e) {
  // The options are public fields and may have changed since the last paint, so the parts are laid
  // out anew before the hit tests.
  Layout();
  const QPoint p = e->position().toPoint();
  fMousePos = p;
  fMouseDown = e->button() == Qt::LeftButton;
  fMouseDownOnThumb = fInThumb.contains(p);
  fMouseDownOnUp = fInUp.contains(p);
  fMouseDownOnDown = fInDown.contains(p);
  fMouseDownOnPageUp = fInPageUp.contains(p);
  fMouseDownOnPageDown = fInPageDown.contains(p);
  // Distance from the thumb's centre to the pointer. Subtracting it while dragging keeps the thumb
  // from jumping: pressed at 108 with the centre at 100, a move to 120 places the centre at 112.
  fMouseDragOffset = (Horizontal() ? p.x() : p.y()) - PosToCoord(fPos);
  if (ExactJump && fIn.contains(p)) {
    SetPosition(CoordToPos(p.x(), p.y()));
  } else {
    const bool repeat =
        fMouseDown && (fMouseDownOnUp || fMouseDownOnDown || fMouseDownOnPageUp || fMouseDownOnPageDown);
    if (repeat) {
      fTimer.setInterval(TimerDelay);
      fTimer.start();
      // The first step comes at once, the others after each TimerDelay.
      TimerTick();
    } else {
      fTimer.stop();
    }
  }
  update();
}

// A step needs the pointer to be still on the part where it was pressed. Leaving the part pauses
// the repeat and returning resumes it. Paging also ends when the thumb arrives under the pointer,
// since the page area no longer contains it.
void TATScrollbar::TimerTick() {
  const QPoint p = fMousePos;
  if (fMouseDownOnDown && fInDown.contains(p))
    Step(StepSize);
  else if (fMouseDownOnUp && fInUp.contains(p))
    Step(-StepSize);
  else if (fMouseDownOnPageDown && fInPageDown.contains(p))
    Step(fPage);
  else if (fMouseDownOnPageUp && fInPageUp.contains(p))
    Step(-fPage);
}

void TATScrollbar::Step(int Delta) {
  int v = fPos + Delta;
  if (Delta > 0) v = std::min(v, fMax);
  SetPosition(v);
  // The next tick tests the pointer against these new rectangles.
  Layout();
}

void TATScrollbar::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  fMousePos = p;
  const bool exact = fMouseDown && ExactJump && fIn.contains(p);
  if ((fMouseDown && fMouseDownOnThumb) || exact) {
    // While the pointer is outside the scroll area the thumb stays where it is. The offset is
    // taken from both coordinates, as CoordToPos uses only the one along the bar.
    if (ExactJump && fIn.contains(p))
      SetPosition(CoordToPos(p.x(), p.y()));
    else if (fIn.contains(p))
      SetPosition(CoordToPos(p.x() - fMouseDragOffset, p.y() - fMouseDragOffset));
  } else {
    update();  // hover
  }
}

void TATScrollbar::mouseReleaseEvent(QMouseEvent*) {
  fMouseDown = fMouseDownOnThumb = fMouseDownOnUp = fMouseDownOnDown = false;
  fMouseDownOnPageUp = fMouseDownOnPageDown = false;
  fTimer.stop();
  update();
}

void TATScrollbar::wheelEvent(QWheelEvent* e) {
  const int notches = e->angleDelta().y() / 120;
  // Each notch of 120 units moves one page, with opposite signs for the two kinds: from 50 with
  // page 20, one notch up leads to 70 on a horizontal bar and to 30 on a vertical one.
  SetPosition(fPos + (Horizontal() ? 1 : -1) * fPage * notches);
  e->ignore();  // the parent still sees the wheel
}

void TATScrollbar::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  update();
}

void TATScrollbar::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  update();
}
