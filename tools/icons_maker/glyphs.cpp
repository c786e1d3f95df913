// Button glyphs and menu icons: one look for all of them (a 24-unit grid, round 2-unit strokes in
// slate, a few accent colours), so that they read alike from 16 to 48 pixels.

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "tools/icons_maker/icon_set.h"

namespace {

using namespace icon_colors;

// For open lines and bare outlines. The brush is cleared because painter state carries over: an
// ellipse or path drawn after Outlined or Fill would otherwise be filled with the earlier colour.
void Stroke(QPainter& p, const QColor& c, double w = 2) {
  p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

// Without a pen the shape covers exactly its own geometry, which lets callers place it to a
// fraction of a unit inside an outline.
void Fill(QPainter& p, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
}

// The pen is centred on the edge, so half its width falls outside the shape and half inside: a
// square from 4 to 20 with the default 1.5 covers 3.25 to 20.75. Insets of 0.75 further down come
// from this.
void Outlined(QPainter& p, const QColor& fill, const QColor& line = kInk, double w = 1.5) {
  p.setPen(QPen(line, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
}

// Lets the glyphs write their points as nested braces; the list goes through a QList because that
// is what QPolygonF is built from.
QPolygonF Poly(std::initializer_list<QPointF> pts) {
  return QPolygonF(QList<QPointF>(pts));
}

// Draws the shaft, then an open head whose barbs go back from the tip by head units and out to the
// side by as much, so they stand at 45 degrees. The two points must differ, since their distance
// is a divisor.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double head = 5.5, double w = 2.5) {
  Stroke(p, c, w);
  p.drawLine(from, to);
  const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
  // The unit direction turned by a right angle. For (20, 12) to (4, 12) with head 7, d is (-1, 0)
  // and n is (0, -1), which puts the barbs at (11, 5) and (11, 19).
  const QPointF n(-d.y(), d.x());
  p.drawPolyline(Poly({to - head * d + head * n, to, to - head * d - head * n}));
}

// The pen has the colour of the filling: its round joins soften the corners and make the shape
// half a unit larger all round.
void Triangle(QPainter& p, QPolygonF pts, const QColor& c = kBlack) {
  p.setPen(QPen(c, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(c);
  p.drawPolygon(pts);
}

void Magnifier(QPainter& p, QPointF c = {10, 10}, double r = 6) {
  Outlined(p, kLightBlue, kInk, 2);
  p.drawEllipse(c, r, r);
  Stroke(p, kInk, 3);
  // Offset on both axes of the rim point at 45 degrees. With the default circle k is about 4.24,
  // so the handle runs from 15.24 to 20.24 on both axes; its round cap reaches back to meet the
  // rim.
  const double k = r / std::sqrt(2.0);
  p.drawLine(c + QPointF(k + 1, k + 1), c + QPointF(k + 6, k + 6));
}

// A page with its top right corner cut off by 4 units; lines adds the rows of text, which a page
// mostly hidden behind another one can do without.
void Document(QPainter& p, QRectF r = {5, 3, 14, 18}, bool lines = true) {
  QPainterPath page;
  page.moveTo(r.topLeft());
  page.lineTo(r.right() - 4, r.top());
  page.lineTo(r.right(), r.top() + 4);
  page.lineTo(r.bottomRight());
  page.lineTo(r.bottomLeft());
  page.closeSubpath();
  Outlined(p, kPaper);
  p.drawPath(page);
  // The turned-down corner, drawn with the pen Outlined has just set; a polyline is not filled, so
  // the brush does not matter.
  p.drawPolyline(Poly({{r.right() - 4, r.top()}, {r.right() - 4, r.top() + 4}, {r.right(), r.top() + 4}}));
  if (!lines) return;
  Stroke(p, kGrey, 1.5);
  // The number of rows follows from the height: the default page (top 3, bottom 21) gets them at
  // 10, 13.5 and 17, a page 15 units high only two.
  for (double y = r.top() + 7; y < r.bottom() - 2; y += 3.5)
    p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// The back with its tab is drawn first in a darker shade of the same colour, then the slanted
// front over it, so that the back shows only above and beside the front.
void Folder(QPainter& p, const QColor& fill = kYellow) {
  Outlined(p, fill.darker(115));
  p.drawPath([] {
    QPainterPath back;
    back.moveTo(3, 19);
    back.lineTo(3, 6);
    back.lineTo(9, 6);
    back.lineTo(11, 8);
    back.lineTo(20, 8);
    back.lineTo(20, 19);
    back.closeSubpath();
    return back;
  }());
  Outlined(p, fill);
  p.drawPolygon(Poly({{3, 19}, {6, 11}, {22, 11}, {20, 19}}));
}

// A disc with a bar, which plus completes to a plus sign; without it the bar reads as a minus. The
// white rim sets the badge off from the picture below, so it is drawn after that picture. At the
// default centre the rim ends at 18 + 5 + 0.75 = 23.75, just within the grid.
void Badge(QPainter& p, const QColor& c, bool plus, QPointF centre = {18, 18}) {
  Outlined(p, c, Qt::white, 1.5);
  p.drawEllipse(centre, 5, 5);
  Stroke(p, Qt::white, 2);
  p.drawLine(centre + QPointF(-2.5, 0), centre + QPointF(2.5, 0));
  if (plus) p.drawLine(centre + QPointF(0, -2.5), centre + QPointF(0, 2.5));
}

// r is half the side of the square the cross spans, not the length of an arm: 6.5 around (12, 12)
// reaches from 5.5 to 18.5, plus the round caps.
void Cross(QPainter& p, QPointF c, double r, const QColor& colour, double w = 3) {
  Stroke(p, colour, w);
  p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
  p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
}

void Bike(QPainter& p, const QColor& frame, double scale = 1) {
  // Saved and restored so that what a caller draws next, such as the badge of "newbike", is placed
  // on the unscaled grid.
  p.save();
  // The three steps scale about the middle of the grid instead of its corner. At 0.85 the rear hub
  // moves from (6, 15) to (6.9, 14.55), while (12, 12) stays where it is.
  p.translate(12, 12);
  p.scale(scale, scale);
  p.translate(-12, -12);
  Stroke(p, kInk, 1.8);
  p.drawEllipse(QPointF(6, 15), 4.5, 4.5);
  p.drawEllipse(QPointF(18, 15), 4.5, 4.5);
  Stroke(p, frame, 2);
  p.drawPolyline(Poly({{6, 15}, {11, 15}, {9.5, 9}, {6, 15}}));
  p.drawPolyline(Poly({{11, 15}, {16, 9.5}, {9.5, 9}}));
  p.drawLine(QPointF(16, 9.5), QPointF(18, 15));
  Stroke(p, kInk, 2);
  p.drawLine(QPointF(8, 7.5), QPointF(11, 7.5));
  p.drawLine(QPointF(15, 7.5), QPointF(17.5, 7));
  p.drawLine(QPointF(16, 9.5), QPointF(15.5, 7.5));
  p.restore();
}

void Window(QPainter& p, QRectF r, const QColor& bar = kBlue) {
  Outlined(p, kPaper);
  p.drawRoundedRect(r, 1, 1);
  Fill(p, bar);
  // Inset by half the width of the outline, so that the bar touches the frame's line without
  // painting over it.
  p.drawRect(QRectF(r.left() + 0.75, r.top() + 0.75, r.width() - 1.5, 3));
}

// Walks round the circle in 2 * teeth equal steps, by turns at the full radius (a tooth) and at
// 0.78 of it (a gap). hole must stay below 0.78 * r, or it would cut through the gaps.
void Gear(QPainter& p, QPointF c, double r, int teeth, const QColor& fill, double hole) {
  QPainterPath path;
  for (int i = 0; i < 2 * teeth; ++i) {
    // With 12 teeth each step is 15 degrees; for r = 10 the gaps then lie at 7.8.
    const double a0 = i * std::numbers::pi / teeth;
    const double a1 = (i + 1) * std::numbers::pi / teeth;
    const double rr = i % 2 == 0 ? r : r * 0.78;
    const QPointF p0 = c + rr * QPointF(std::cos(a0), std::sin(a0));
    const QPointF p1 = c + rr * QPointF(std::cos(a1), std::sin(a1));
    if (i == 0) path.moveTo(p0);
    // Joins the end of the previous step to the start of this one. Both have the same angle but
    // another radius, so this line is the flank of the tooth.
    path.lineTo(p0);
    path.lineTo(p1);
  }
  path.closeSubpath();
  path.addEllipse(c, hole, hole);
  // A point in the hole is enclosed twice, by the rim and by the circle, and is therefore left
  // unpainted: what is behind the gear shows through.
  path.setFillRule(Qt::OddEvenFill);
  Outlined(p, fill, kInk, 1.2);
  p.drawPath(path);
}

void Calculator(QPainter& p, const QColor& keys) {
  Outlined(p, kGrey.lighter(130));
  p.drawRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
  Outlined(p, kLightBlue, kInk, 1);
  p.drawRect(QRectF(7.5, 5, 9, 4));
  Fill(p, keys);
  // Three by three keys, 3.2 units apart. The last column ends at 7.5 + 6.4 + 2.4 = 16.3, just
  // short of the display's right edge at 16.5.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) p.drawRoundedRect(QRectF(7.5 + 3.2 * c, 11 + 3.2 * r, 2.4, 2.2), 0.5, 0.5);
}

void CurvedArrow(QPainter& p, bool clockwise, const QColor& c) {
  Stroke(p, c, 2.5);
  QPainterPath arc;
  // A square box gives a circular arc, of radius 7 around (12, 13). Qt counts the angles in
  // degrees counter-clockwise from three o'clock, and a negative sweep runs the other way. The two
  // cases below mirror each other about x = 12.
  const QRectF box(5, 6, 14, 14);
  if (clockwise) {
    // Without this move arcTo would first draw a straight line from the path's origin to the start
    // of the arc.
    arc.arcMoveTo(box, 160);
    arc.arcTo(box, 160, -200);
  } else {
    arc.arcMoveTo(box, 20);
    arc.arcTo(box, 20, 200);
  }
  p.drawPath(arc);
  const QPointF start = arc.pointAtPercent(0);
  // The head sits at the start of the path and points away from the arc. Its direction is taken
  // from the chord over the first 8 percent, which is close enough to the tangent at this size.
  const QPointF dir = start - arc.pointAtPercent(0.08);
  const double len = std::hypot(dir.x(), dir.y());
  const QPointF d = dir / len;
  const QPointF n(-d.y(), d.x());
  // The tip lies 3.5 units ahead of the arc's end and the base 2 behind it, so the base hides the
  // round cap of the stroke.
  Triangle(p, Poly({start + 3.5 * d, start - 2 * d + 3.5 * n, start - 2 * d - 3.5 * n}), c);
}

void Tray(QPainter& p) {
  Stroke(p, kInk, 2.5);
  p.drawPolyline(Poly({{4, 15}, {4, 20}, {20, 20}, {20, 15}}));
}

// The irregular shape shared by the polygon glyphs; style lets "selectpoly" dash its edge.
void PolygonShape(QPainter& p, const QColor& fill, Qt::PenStyle style = Qt::SolidLine) {
  p.setPen(QPen(kInk, 1.8, style, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPolygon(Poly({{3, 9}, {11, 3}, {20, 7}, {17, 17}, {6, 18}}));
}

void Dot(QPainter& p, QPointF c, double r, const QColor& colour) {
  Fill(p, colour);
  p.drawEllipse(c, r, r);
}

// Six spokes, 60 degrees apart. The hub comes last to cover the point where they meet, and the
// transparent filling leaves what is behind the wheel visible.
void Wheel(QPainter& p, QPointF c, double r) {
  Outlined(p, Qt::transparent, kInk, 2);
  p.drawEllipse(c, r, r);
  Stroke(p, kGrey, 1);
  for (int i = 0; i < 6; ++i) {
    const double a = i * std::numbers::pi / 3;
    p.drawLine(c, c + r * QPointF(std::cos(a), std::sin(a)));
  }
  Dot(p, c, 1.5, kInk);
}

// Each entry pairs a name with the function that draws it. The function gets a painter already
// scaled to the 24-unit grid and may leave pen, brush and transform changed, because RenderGlyph
// makes a new painter for each picture. Within a function order matters: later shapes cover
// earlier ones.
const QList<TGlyph> kGlyphs = {
    {"back",
     [](QPainter& p) {
       Arrow(p, {20, 12}, {4, 12}, kBlue, 7, 3);
     }},
    {"forward",
     [](QPainter& p) {
       Arrow(p, {4, 12}, {20, 12}, kBlue, 7, 3);
     }},
    {"up",
     [](QPainter& p) {
       Arrow(p, {12, 20}, {12, 4}, kBlue, 7, 3);
     }},
    {"down",
     [](QPainter& p) {
       Arrow(p, {12, 4}, {12, 20}, kBlue, 7, 3);
     }},
    {"cancel",
     [](QPainter& p) {
       Cross(p, {12, 12}, 6.5, kRed, 3.5);
     }},
    {"ok",
     [](QPainter& p) {
       Stroke(p, kGreen, 3.5);
       p.drawPolyline(Poly({{4, 13}, {9.5, 18.5}, {20, 6}}));
     }},
    {"apply",
     [](QPainter& p) {
       Outlined(p, kGreen, kGreen.darker(120), 1);
       p.drawEllipse(QPointF(12, 12), 9, 9);
       Stroke(p, Qt::white, 2.5);
       p.drawPolyline(Poly({{7.5, 12.5}, {10.5, 15.5}, {16.5, 8.5}}));
     }},
    {"set",
     [](QPainter& p) {
       Arrow(p, {12, 3}, {12, 15}, kOrange, 5, 2.5);
       Stroke(p, kInk, 3);
       p.drawLine(QPointF(5, 20), QPointF(19, 20));
     }},
    {"change",
     [](QPainter& p) {
       // With heads of 4 the barbs of both arrows reach y = 12, but at x = 15 and x = 9, so they
       // do not touch.
       Arrow(p, {5, 8}, {19, 8}, kBlue, 4, 2.2);
       Arrow(p, {19, 16}, {5, 16}, kOrange, 4, 2.2);
     }},
    {"delete",
     [](QPainter& p) {
       Outlined(p, kRed.lighter(150), kRed.darker(120), 1.5);
       p.drawPolygon(Poly({{6, 7}, {18, 7}, {17, 21}, {7, 21}}));
       Stroke(p, kRed.darker(120), 2);
       p.drawLine(QPointF(4, 6), QPointF(20, 6));
       p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
       Stroke(p, kRed.darker(120), 1.3);
       for (double x : {10.0, 14.0}) p.drawLine(QPointF(x, 10), QPointF(x, 18));
     }},
    {"copy",
     [](QPainter& p) {
       // The rear page goes first and without text, since the front one covers much of it.
       Document(p, {3, 2, 12, 15}, false);
       Document(p, {9, 7, 12, 15});
     }},
    {"paste",
     [](QPainter& p) {
       Outlined(p, kOrange.lighter(140), kInk);
       p.drawRoundedRect(QRectF(4, 4, 14, 18), 1.5, 1.5);
       Outlined(p, kGrey);
       p.drawRoundedRect(QRectF(8, 2, 6, 4), 1, 1);
       // The sheet is drawn over the board and sticks out on the right, to 21 against the board's
       // 18.
       Document(p, {10, 9, 11, 13});
     }},
    {"dropdown",
     [](QPainter& p) {
       Triangle(p, Poly({{6, 9}, {18, 9}, {12, 16}}), kInk);
     }},
    {"open", [](QPainter& p) { Folder(p); }},
    {"myfiles",
     [](QPainter& p) {
       Folder(p);
       Dot(p, {15, 13}, 2.2, kBlue);
       Fill(p, kBlue);
       // drawChord takes sixteenths of a degree, so 180 * 16 is the upper half of the ellipse:
       // shoulders below the head, with a flat lower edge at 18.5.
       p.drawChord(QRectF(11, 15.5, 8, 6), 0, 180 * 16);
     }},
    {"newbike",
     [](QPainter& p) {
       // Drawn smaller to make room for the badge in the upper right corner.
       Bike(p, kBlue, 0.85);
       Badge(p, kGreen, true, {19, 5});
     }},
    // The wizard's picture of the template route: 80 pixels wide at 96 DPI, drawn down from three
    // times that so that it stays sharp on larger screens.
    {"bike", [](QPainter& p) { Bike(p, kBlue); }, 240},
    {"bikesmall", [](QPainter& p) { Bike(p, kInk); }},
    {"download",
     [](QPainter& p) {
       Arrow(p, {12, 3}, {12, 15}, kBlue, 5, 2.8);
       Tray(p);
     }},
    {"upload",
     [](QPainter& p) {
       Arrow(p, {12, 16}, {12, 3}, kBlue, 5, 2.8);
       Tray(p);
     }},
    {"menu",
     [](QPainter& p) {
       Stroke(p, kInk, 2.5);
       for (double y : {6.0, 12.0, 18.0}) p.drawLine(QPointF(4, y), QPointF(20, y));
     }},
    {"pause",
     [](QPainter& p) {
       Fill(p, kInk);
       p.drawRoundedRect(QRectF(6, 4, 4, 16), 1, 1);
       p.drawRoundedRect(QRectF(14, 4, 4, 16), 1, 1);
     }},
    {"stop1",
     [](QPainter& p) {
       Fill(p, kRed);
       p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
     }},
    {"stop",
     [](QPainter& p) {
       Outlined(p, kRed, kRed.darker(130), 1);
       p.drawEllipse(QPointF(12, 12), 9, 9);
       Fill(p, Qt::white);
       p.drawRect(QRectF(8.5, 8.5, 7, 7));
     }},
    {"play1",
     [](QPainter& p) {
       Triangle(p, Poly({{7, 4}, {19, 12}, {7, 20}}), kGreen);
     }},
    {"calc", [](QPainter& p) { Calculator(p, kInk); }},
    {"calculator2", [](QPainter& p) { Calculator(p, kOrange); }},
    {"pencil",
     [](QPainter& p) {
       // The pencil is built upright around the origin, point down, and then turned. The point at
       // (0, 9) lands near (5.6, 18.4), at the lower left.
       p.translate(12, 12);
       p.rotate(45);
       Outlined(p, kOrange);
       p.drawRect(QRectF(-2.5, -10, 5, 14));
       Outlined(p, QColor(0xFF, 0xE0, 0xB2));
       p.drawPolygon(Poly({{-2.5, 4}, {2.5, 4}, {0, 9}}));
       Fill(p, kInk);
       p.drawPolygon(Poly({{-0.9, 7}, {0.9, 7}, {0, 9}}));
     }},
    {"search", [](QPainter& p) { Magnifier(p); }},
    {"search24", [](QPainter& p) { Magnifier(p); }},
    {"search24del",
     [](QPainter& p) {
       // A smaller glass, moved up and left, leaves the upper right corner to the cross.
       Magnifier(p, {9, 9}, 5.5);
       Cross(p, {18, 6}, 3, kRed, 2.2);
     }},
    {"search24delhistory",
     [](QPainter& p) {
       Magnifier(p, {9, 9}, 5.5);
       Outlined(p, kPaper, kInk, 1.3);
       p.drawEllipse(QPointF(18, 6), 4, 4);
       Stroke(p, kInk, 1.2);
       // One line for both hands of the clock, bent at the centre of its dial at (18, 6).
       p.drawPolyline(Poly({{18, 3.8}, {18, 6}, {19.8, 7}}));
       // Here the cross lies in the glass, around the same centre (9, 9), because the corner holds
       // the clock.
       Cross(p, {9, 9}, 2.2, kRed, 1.8);
     }},
    {"collapse",
     [](QPainter& p) {
       Outlined(p, kPaper, kInk, 1.5);
       p.drawRect(QRectF(4, 4, 16, 16));
       Stroke(p, kInk, 2);
       p.drawLine(QPointF(8, 12), QPointF(16, 12));
     }},
    {"expand",
     [](QPainter& p) {
       Outlined(p, kPaper, kInk, 1.5);
       p.drawRect(QRectF(4, 4, 16, 16));
       Stroke(p, kInk, 2);
       p.drawLine(QPointF(8, 12), QPointF(16, 12));
       p.drawLine(QPointF(12, 8), QPointF(12, 16));
     }},
    {"emptyrow", [](QPainter&) {}},
    {"save",
     [](QPainter& p) {
       Outlined(p, kBlue, kBlue.darker(140));
       p.drawPolygon(Poly({{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}}));
       Fill(p, kPaper);
       // Starts at 3.75, which is the top edge at 3 plus half the outline, so the outline stays
       // visible above the shutter.
       p.drawRect(QRectF(6.5, 3.75, 10, 6));
       Fill(p, kInk);
       p.drawRect(QRectF(13, 4.5, 2.5, 4));
       Fill(p, kPaper);
       p.drawRoundedRect(QRectF(6, 13, 12, 7), 1, 1);
     }},
    {"duplicate",
     [](QPainter& p) {
       Document(p, {3, 2, 12, 15}, false);
       Document(p, {8, 6, 12, 15});
       Badge(p, kGreen, true, {18.5, 18.5});
     }},
    {"export",
     [](QPainter& p) {
       Stroke(p, kInk, 2);
       // The box is left open on the right, where the arrow passes out of it.
       p.drawPolyline(Poly({{13, 4}, {4, 4}, {4, 20}, {13, 20}}));
       Arrow(p, {8, 12}, {21, 12}, kGreen, 4.5, 2.5);
     }},
    {"frame",
     [](QPainter& p) {
       Stroke(p, kInk, 2.5);
       p.drawPolygon(Poly({{4, 18}, {11, 18}, {8, 7}}));
       p.drawPolyline(Poly({{11, 18}, {19, 8}, {8, 7}}));
       p.drawLine(QPointF(19, 8), QPointF(21, 19));
       // Covers the corner (11, 18) in which both triangles of the frame meet.
       Dot(p, {11, 18}, 2, kOrange);
     }},
    {"editpanel",
     [](QPainter& p) {
       Window(p, {3, 4, 18, 16});
       Stroke(p, kGrey, 1.5);
       for (double y : {11.0, 14.5}) p.drawLine(QPointF(6, y), QPointF(13, y));
       // Moves and turns the grid for the pencil only, so the window and its lines must be drawn
       // before this; anything added after it would be turned as well.
       p.translate(16, 14);
       p.rotate(45);
       Outlined(p, kOrange, kInk, 1);
       p.drawRect(QRectF(-1.5, -6, 3, 8));
       Fill(p, kInk);
       p.drawPolygon(Poly({{-1.5, 2}, {1.5, 2}, {0, 4.5}}));
     }},
    {"undo", [](QPainter& p) { CurvedArrow(p, false, kBlue); }},
    {"redo", [](QPainter& p) { CurvedArrow(p, true, kBlue); }},
    {"grid",
     [](QPainter& p) {
       Stroke(p, kInk, 1.5);
       // Three equal cells between 4 and 20, each 16 / 3 = 5.33 units wide.
       for (double v : {4.0, 9.33, 14.67, 20.0}) {
         p.drawLine(QPointF(v, 4), QPointF(v, 20));
         p.drawLine(QPointF(4, v), QPointF(20, v));
       }
     }},
    {"zoomin",
     [](QPainter& p) {
       Magnifier(p);
       Stroke(p, kInk, 2);
       // The sign is centred on (10, 10), the default centre of Magnifier; if that default moves,
       // this sign and the one of "zoomout" must move with it.
       p.drawLine(QPointF(7, 10), QPointF(13, 10));
       p.drawLine(QPointF(10, 7), QPointF(10, 13));
     }},
    {"zoomout",
     [](QPainter& p) {
       Magnifier(p);
       Stroke(p, kInk, 2);
       p.drawLine(QPointF(7, 10), QPointF(13, 10));
     }},
    {"zoomext",
     [](QPainter& p) {
       Stroke(p, kInk, 2.5);
       p.drawPolyline(Poly({{3, 9}, {3, 3}, {9, 3}}));
       p.drawPolyline(Poly({{15, 3}, {21, 3}, {21, 9}}));
       p.drawPolyline(Poly({{21, 15}, {21, 21}, {15, 21}}));
       p.drawPolyline(Poly({{9, 21}, {3, 21}, {3, 15}}));
       Outlined(p, kLightBlue, kBlue, 1.5);
       p.drawRect(QRectF(8, 8, 8, 8));
     }},
    {"zoomrear",
     [](QPainter& p) {
       Wheel(p, {8, 14}, 6);
       // Drawn after the wheel so that the glass lies over its rim.
       Magnifier(p, {15, 8}, 4.5);
     }},
    {"fillmode",
     [](QPainter& p) {
       Outlined(p, kLightBlue, kInk, 1.5);
       p.drawPolygon(Poly({{4, 11}, {11, 4}, {18, 11}, {11, 18}}));
       Fill(p, kBlue);
       // The filled part of the diamond. Its sides run at 45 degrees, so at y = 12.5 they are at x
       // = 5.5 and 16.5, and the corners of this triangle lie right on them.
       p.drawPolygon(Poly({{5.5, 12.5}, {16.5, 12.5}, {11, 18}}));
       QPainterPath drop;
       // The drop consists of two curves that mirror each other about x = 19.5, and still uses the
       // blue filling set above.
       drop.moveTo(19.5, 13);
       drop.cubicTo(17, 17, 17, 20, 19.5, 20);
       drop.cubicTo(22, 20, 22, 17, 19.5, 13);
       p.drawPath(drop);
     }},
    {"pan",
     [](QPainter& p) {
       Arrow(p, {12, 12}, {12, 2.5}, kInk, 3, 2);
       Arrow(p, {12, 12}, {12, 21.5}, kInk, 3, 2);
       Arrow(p, {12, 12}, {2.5, 12}, kInk, 3, 2);
       Arrow(p, {12, 12}, {21.5, 12}, kInk, 3, 2);
     }},
    {"move_1",
     [](QPainter& p) {
       Outlined(p, kPaper, kInk, 1.5);
       p.drawPolygon(Poly({{4, 3}, {4, 17}, {7.5, 13.5}, {10, 19}, {12.5, 18}, {10, 12.5}, {15, 12.5}}));
       // Three arrows only: the left side is taken by the pointer.
       Arrow(p, {18, 14}, {18, 21}, kBlue, 2.5, 1.6);
       Arrow(p, {18, 14}, {18, 7}, kBlue, 2.5, 1.6);
       Arrow(p, {18, 14}, {22, 14}, kBlue, 2, 1.6);
     }},
    {"ruler",
     [](QPainter& p) {
       // The ruler is laid out flat around the origin, then turned to rise from lower left to
       // upper right.
       p.translate(12, 12);
       p.rotate(-45);
       Outlined(p, kYellow, kInk, 1.5);
       p.drawRect(QRectF(-11, -3.5, 22, 7));
       Stroke(p, kInk, 1.2);
       // Nine marks, 2.3 apart, reach 9.2 to either side and so stay on the ruler's 11. Even ones
       // are 3.5 long, odd ones 2. Comparing with 0 also works for negative i, where -3 % 2 is -1.
       for (int i = -4; i <= 4; ++i)
         p.drawLine(QPointF(i * 2.3, -3.5), QPointF(i * 2.3, i % 2 == 0 ? 0 : -1.5));
     }},
    {"travelmode",
     [](QPainter& p) {
       Wheel(p, {9, 14}, 6.5);
       Arrow(p, {19.5, 12}, {19.5, 3}, kGreen, 3, 2);
       Arrow(p, {19.5, 12}, {19.5, 21}, kGreen, 3, 2);
     }},
    {"polygons", [](QPainter& p) { PolygonShape(p, kLightBlue); }},
    {"elements",
     [](QPainter& p) {
       Stroke(p, kInk, 3);
       p.drawPolyline(Poly({{4, 18}, {10, 6}, {20, 10}, {15, 19}}));
       // The same four points as the line above, drawn after it so that the discs cover its bends.
       // QPointF is spelled out because the loop could not deduce a type from bare nested braces.
       for (QPointF c : {QPointF(4, 18), QPointF(10, 6), QPointF(20, 10), QPointF(15, 19)}) {
         Outlined(p, kOrange, kInk, 1.2);
         p.drawEllipse(c, 2.3, 2.3);
       }
     }},
    {"colors",
     [](QPainter& p) {
       Outlined(p, kPaper, kInk, 1.5);
       QPainterPath palette;
       palette.addEllipse(QPointF(12, 12), 9.5, 8.5);
       palette.addEllipse(QPointF(15.5, 16), 2, 2);
       // Leaves the small circle open as the thumb hole, as in Gear.
       palette.setFillRule(Qt::OddEvenFill);
       p.drawPath(palette);
       Dot(p, {8, 9}, 2, kRed);
       Dot(p, {12.5, 7}, 2, kYellow);
       Dot(p, {17, 9.5}, 2, kGreen);
       Dot(p, {7.5, 14}, 2, kBlue);
     }},
    {"bgimage",
     [](QPainter& p) {
       Outlined(p, kLightBlue, kInk, 1.5);
       p.drawRect(QRectF(3, 5, 18, 14));
       Fill(p, kGreen);
       // The lower corners are inset by 0.75, half the outline, so that the hills fill the frame
       // down to its line without covering it.
       p.drawPolygon(Poly({{3.75, 18.25}, {10, 10}, {14, 15}, {16, 12.5}, {20.25, 18.25}}));
       Dot(p, {16.5, 8.5}, 1.8, kYellow);
     }},
    {"sprocket",
     [](QPainter& p) {
       Gear(p, {12, 12}, 10, 12, kGrey, 3.5);
     }},
    {"crank",
     [](QPainter& p) {
       Gear(p, {10, 10}, 8, 10, kGrey, 2.5);
       Stroke(p, kInk, 3.5);
       // The arm starts at the centre of the gear and is drawn over it; the pedal then covers the
       // arm's far end.
       p.drawLine(QPointF(10, 10), QPointF(18, 19));
       Outlined(p, kInk, kInk, 1);
       p.drawRect(QRectF(15, 18, 7, 3));
     }},
    {"pin",
     [](QPainter& p) {
       Stroke(p, kInk, 2);
       // The needle starts at 13, inside the head that reaches down to 14, so no gap shows between
       // them.
       p.drawLine(QPointF(12, 13), QPointF(12, 22));
       Outlined(p, kRed, kRed.darker(130), 1.2);
       p.drawEllipse(QPointF(12, 8), 6, 6);
       // A slightly translucent white, so that the highlight keeps a tint of the red below.
       Dot(p, {10, 6}, 1.6, QColor(255, 255, 255, 200));
     }},
    {"movegreen",
     [](QPainter& p) {
       Arrow(p, {12, 12}, {12, 2.5}, kGreen, 3.5, 2.5);
       Arrow(p, {12, 12}, {12, 21.5}, kGreen, 3.5, 2.5);
       Arrow(p, {12, 12}, {2.5, 12}, kGreen, 3.5, 2.5);
       Arrow(p, {12, 12}, {21.5, 12}, kGreen, 3.5, 2.5);
     }},
    {"rotate", [](QPainter& p) { CurvedArrow(p, true, kGreen); }},
    {"selectpoly",
     [](QPainter& p) {
       // Only a dashed edge, with nothing filled in; the pointer is then drawn over it.
       PolygonShape(p, Qt::transparent, Qt::DashLine);
       Outlined(p, kPaper, kInk, 1.3);
       p.drawPolygon(
           Poly({{12, 10}, {12, 21}, {14.8, 18.3}, {16.7, 22.5}, {18.6, 21.6}, {16.7, 17.5}, {20.5, 17.5}}));
     }},
    {"newpoly",
     [](QPainter& p) {
       PolygonShape(p, kLightBlue);
       Badge(p, kGreen, true);
     }},
    {"newpoint",
     [](QPainter& p) {
       Stroke(p, kInk, 1.5);
       p.drawPolyline(Poly({{2, 18}, {9, 10}, {16, 16}}));
       Outlined(p, kOrange, kInk, 1.2);
       p.drawEllipse(QPointF(9, 10), 3, 3);
       Badge(p, kGreen, true, {18, 6});
     }},
    {"deletepoint",
     [](QPainter& p) {
       Stroke(p, kInk, 1.5);
       // The same line and point as in "newpoint"; only the badge differs, red with a minus.
       p.drawPolyline(Poly({{2, 18}, {9, 10}, {16, 16}}));
       Outlined(p, kOrange, kInk, 1.2);
       p.drawEllipse(QPointF(9, 10), 3, 3);
       Badge(p, kRed, false, {18, 6});
     }},
    {"smoothpoly",
     [](QPainter& p) {
       QPainterPath blob;
       blob.moveTo(4, 12);
       // A joint is smooth when the control points on both sides lie in line with it: (15, 2),
       // (19, 7) and (23, 12) do. Moving a joint means moving its neighbours too.
       blob.cubicTo(4, 3, 15, 2, 19, 7);
       blob.cubicTo(23, 12, 18, 21, 11, 20);
       blob.cubicTo(6, 19.5, 4, 16, 4, 12);
       Outlined(p, kLightBlue, kInk, 1.8);
       p.drawPath(blob);
       for (QPointF c : {QPointF(4, 12), QPointF(19, 7), QPointF(11, 20)}) {
         Outlined(p, kOrange, kInk, 1);
         // Handles at the three joints of the curve above. Subtracting 1.8, half the side, centres
         // each square on its point.
         p.drawRect(QRectF(c - QPointF(1.8, 1.8), QSizeF(3.6, 3.6)));
       }
     }},
    {"uptopblack",
     [](QPainter& p) {
       Triangle(p, Poly({{5, 19}, {19, 19}, {12, 9}}));
       // Drops the pen Triangle had set, so the bar keeps sharp corners and its exact height.
       Fill(p, kBlack);
       p.drawRect(QRectF(5, 4, 14, 2.5));
     }},
    {"downbtmblack",
     [](QPainter& p) {
       // "uptopblack" mirrored about y = 12: the tip moves from 9 to 15 and the bar from 4 to
       // 17.5.
       Triangle(p, Poly({{5, 5}, {19, 5}, {12, 15}}));
       Fill(p, kBlack);
       p.drawRect(QRectF(5, 17.5, 14, 2.5));
     }},
    {"pointblack",
     [](QPainter& p) {
       Dot(p, {12, 12}, 5, kBlack);
     }},
    {"downblack",
     [](QPainter& p) {
       Triangle(p, Poly({{4, 8}, {20, 8}, {12, 17}}));
     }},
    {"downblack2",
     [](QPainter& p) {
       Stroke(p, kBlack, 4);
       p.drawPolyline(Poly({{5, 8}, {12, 15}, {19, 8}}));
     }},
    {"upblack",
     [](QPainter& p) {
       Triangle(p, Poly({{4, 16}, {20, 16}, {12, 7}}));
     }},
    {"leftblack",
     [](QPainter& p) {
       Triangle(p, Poly({{16, 4}, {16, 20}, {7, 12}}));
     }},
    {"rightblack",
     [](QPainter& p) {
       Triangle(p, Poly({{8, 4}, {8, 20}, {17, 12}}));
     }},
    {"arrowsns",
     [](QPainter& p) {
       Triangle(p, Poly({{7, 10}, {17, 10}, {12, 3}}), kInk);
       Triangle(p, Poly({{7, 14}, {17, 14}, {12, 21}}), kInk);
     }},
    {"options",
     [](QPainter& p) {
       // Fewer teeth than the sprocket, 8 against 12, so each is broader: 22.5 degrees instead of
       // 15.
       Gear(p, {12, 12}, 10, 8, kBlue.lighter(150), 3.5);
     }},
    {"closeall",
     [](QPainter& p) {
       // Windows are drawn from back to front; the grey bar marks the one behind, the default blue
       // the one in front.
       Window(p, {2, 2, 14, 11}, kGrey);
       Window(p, {6, 7, 15, 12});
       Cross(p, {13.5, 14.5}, 2.5, kRed, 2);
     }},
    {"cascade",
     [](QPainter& p) {
       Window(p, {2, 2, 12, 10}, kGrey);
       Window(p, {6, 6, 12, 10}, kGrey);
       // The front window, 4 units further right and down than the one before, like that one from
       // the first.
       Window(p, {10, 10, 12, 10});
     }},
    {"maximize",
     [](QPainter& p) {
       Window(p, {3, 4, 18, 16});
     }},
    {"help",
     [](QPainter& p) {
       Outlined(p, kBlue, kBlue.darker(120), 1);
       p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
       Stroke(p, Qt::white, 2.5);
       QPainterPath q;
       q.moveTo(8.8, 9.5);
       // The hook of the question mark, followed by a curve that leads into the stem. It ends at
       // 14.5, which leaves a gap above the dot at 18.
       q.cubicTo(8.8, 5.5, 15.5, 5.5, 15.2, 9.5);
       q.cubicTo(15, 12, 12, 11.5, 12, 14.5);
       p.drawPath(q);
       Dot(p, {12, 18}, 1.5, Qt::white);
     }},
    {"about",
     [](QPainter& p) {
       Outlined(p, kBlue, kBlue.darker(120), 1);
       p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
       Dot(p, {12, 7}, 1.6, Qt::white);
       Stroke(p, Qt::white, 2.8);
       p.drawLine(QPointF(12, 11), QPointF(12, 18));
     }},
    {"internet",
     [](QPainter& p) {
       Outlined(p, kLightBlue, kBlue, 1.8);
       p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
       Stroke(p, kBlue, 1.3);
       p.drawEllipse(QPointF(12, 12), 4, 9.5);
       p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
       p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
       // At 5 units from the middle the circle is about 8.1 wide to each side, so these lines, 7.5
       // to each side, end just inside its outline.
       p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
       p.drawLine(QPointF(4.5, 17), QPointF(19.5, 17));
     }},
    {"balloon",
     [](QPainter& p) {
       QPainterPath b;
       b.addRoundedRect(QRectF(2.5, 3.5, 19, 13), 4, 4);
       QPainterPath tail;
       tail.addPolygon(Poly({{7, 15}, {6, 21}, {12, 15.5}}));
       Outlined(p, QColor(0xFF, 0xF9, 0xC4), kInk, 1.5);
       // United into one path so that the outline runs round box and tail together, with no line
       // between them. The tail's upper points lie inside the box, which ends at 16.5, so the two
       // overlap.
       p.drawPath(b.united(tail));
       Stroke(p, kGrey, 1.5);
       p.drawLine(QPointF(6.5, 8), QPointF(17.5, 8));
       p.drawLine(QPointF(6.5, 12), QPointF(14, 12));
     }},
    {"doc", [](QPainter& p) { Document(p); }},
    {"graph",
     [](QPainter& p) {
       Stroke(p, kInk, 1.8);
       p.drawPolyline(Poly({{3, 3}, {3, 21}, {21, 21}}));
       Stroke(p, kBlue, 2.2);
       QPainterPath curve;
       curve.moveTo(5, 18);
       // A single curve from (5, 18) to (20, 6); the second, orange series is a plain broken line.
       curve.cubicTo(9, 4, 13, 8, 20, 6);
       p.drawPath(curve);
       Stroke(p, kOrange, 2);
       p.drawPolyline(Poly({{5, 14}, {10, 15}, {15, 12}, {20, 13}}));
     }},
};

}  // namespace

// Gives other files read access to the table, which lives as long as the program.
const QList<TGlyph>& Glyphs() {
  return kGlyphs;
}

// Draws the glyph into a transparent square of size pixels. Only its draw function is used here;
// the size is up to the caller.
QImage RenderGlyph(const TGlyph& glyph, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels. This also makes "emptyrow", which draws nothing, a fully
  // transparent picture.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Maps the 24-unit grid to the picture: at 48 pixels a 2-unit stroke is 4 pixels wide, at 16
  // pixels about 1.3.
  p.scale(size / 24.0, size / 24.0);
  glyph.draw(p);
  // The painter must let go of the image before it is converted. Painting uses premultiplied
  // alpha, the format QPainter handles best; the result has plain alpha.
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}
