/*
 * Turns recorded shapes into the text of a DXF drawing. WriteDXF goes over the shapes twice, first
 * to collect the layers, which the table must declare, then to write one entity per shape. All
 * output passes through one buffer as pairs of group code and value, and positions go through the
 * page, which turns canvas units into millimetres with y up.
 */
#include "drawing/dxf_writer.h"

#include <QSet>
#include <QStringList>
#include <array>
#include <cmath>
#include <numbers>

#include "drawing/vector_text.h"

namespace {

class TDxfOut {
 public:
  // Writes one pair, code and value on a line each. The value must hold no line break and only
  // Latin-1 characters, so free text goes through DxfText or LayerName first.
  void Code(int code, const QString& value) {
    fText += QByteArray::number(code).rightJustified(3, ' ');
    fText += "\r\n";
    fText += value.toLatin1();
    fText += "\r\n";
  }
  void Code(int code, const char* value) { Code(code, QString::fromLatin1(value)); }
  // NaN and infinity would print as words that are no DXF numbers, so they become 0.
  void Num(int code, double v) {
    if (!std::isfinite(v)) v = 0.0;
    Code(code, QString::number(v, 'f', 4));
  }
  void Int(int code, int v) { Code(code, QString::number(v)); }
  // The three parts of a point lie 10 codes apart: base 11 writes 11, 21 and 31.
  void XY(int base, const QPointF& p) {
    Num(base, p.x());
    Num(base + 10, p.y());
    Num(base + 20, 0.0);
  }
  QByteArray Take() { return std::move(fText); }

 private:
  QByteArray fText;
};

// Layer names hold letters, digits, "_", "-" and "$" only.
QString LayerName(const QString& s) {
  // Names may merge: "Part 1" and "part_1" both become PART_1 and share a layer. WriteDXF must use
  // this for the table and the entities alike, or they would not match.
  QString r;
  for (QChar c : s)
    r += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u'-' || c == u'$' ? c : u'_';
  return r.isEmpty() ? QStringLiteral("0") : r.toUpper();
}

// Characters beyond ASCII as \U+XXXX, which DXF readers turn back into the character; control
// characters (a line break would end the value) are dropped.
QString DxfText(const QString& s) {
  // The superscript two becomes \U+00B2; a character beyond 16 bits becomes two escapes, one per
  // surrogate.
  QString r;
  for (QChar c : s) {
    if (c.unicode() >= 32 && c.unicode() < 127)
      r += c;
    else if (c.unicode() >= 127)
      r += QStringLiteral("\\U+") + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
  }
  return r;
}

double Deg(double rad) {
  return rad * 180.0 / std::numbers::pi;
}

// Angle in [0, 360).
double Norm360(double a) {
  // fmod keeps the sign, so -90 stays negative and becomes 270.
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

}  // namespace

int DXFColorNumber(TColor32 c) {
  struct TAci {
    int Number;
    int R, G, B;
  };
  static constexpr std::array<TAci, 9> kColors{{{1, 255, 0, 0},
                                                {2, 255, 255, 0},
                                                {3, 0, 255, 0},
                                                {4, 0, 255, 255},
                                                {5, 0, 0, 255},
                                                {6, 255, 0, 255},
                                                {7, 0, 0, 0},
                                                {8, 128, 128, 128},
                                                {9, 192, 192, 192}}};
  const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
  int best = 7;
  long bestDist = -1;
  // Squared RGB distance, alpha ignored; the strict comparison keeps the lower number on a tie.
  // Number 7 is black in this table, so white comes out as 9, at 3 x 63 x 63 = 11907.
  for (const TAci& a : kColors) {
    const long d = long(a.R - r) * (a.R - r) + long(a.G - g) * (a.G - g) + long(a.B - b) * (a.B - b);
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = a.Number;
    }
  }
  return best;
}

QByteArray WriteDXF(const std::vector<TRecordedShape>& shapes, const TVectorPage& page) {
  TDxfOut o;
  // Layer "0" is listed from the start, since LayerName falls back to it. The list must be
  // complete before the table, which states its length ahead of the records.
  QStringList layers{QStringLiteral("0")};
  for (const TRecordedShape& s : shapes) {
    const QString l = LayerName(s.Layer);
    if (!layers.contains(l)) layers << l;
  }
  const QPointF lo = page.DrawnLowLeftYUp(), hi = page.DrawnTopRightYUp();

  o.Code(0, "SECTION");
  o.Code(2, "HEADER");
  o.Code(9, "$ACADVER");
  o.Code(1, "AC1009");
  o.Code(9, "$INSUNITS");
  o.Int(70, 4);
  o.Code(9, "$MEASUREMENT");
  o.Int(70, 1);
  o.Code(9, "$EXTMIN");
  o.XY(10, lo);
  o.Code(9, "$EXTMAX");
  o.XY(10, hi);
  // The limits are the page: the same for every drawing of a series, so that they overlay.
  o.Code(9, "$LIMMIN");
  o.XY(10, page.LowLeftYUp());
  o.Code(9, "$LIMMAX");
  o.XY(10, page.TopRightYUp());
  o.Code(0, "ENDSEC");

  o.Code(0, "SECTION");
  o.Code(2, "TABLES");
  o.Code(0, "TABLE");
  o.Code(2, "LTYPE");
  o.Int(70, 1);
  o.Code(0, "LTYPE");
  o.Code(2, "CONTINUOUS");
  o.Int(70, 0);
  o.Code(3, "Solid line");
  o.Int(72, 65);
  o.Int(73, 0);
  o.Num(40, 0.0);
  o.Code(0, "ENDTAB");
  o.Code(0, "TABLE");
  o.Code(2, "LAYER");
  o.Int(70, int(layers.size()));
  for (const QString& l : layers) {
    o.Code(0, "LAYER");
    o.Code(2, l);
    o.Int(70, 0);
    o.Int(62, 7);
    o.Code(6, "CONTINUOUS");
  }
  o.Code(0, "ENDTAB");
  o.Code(0, "ENDSEC");

  o.Code(0, "SECTION");
  o.Code(2, "ENTITIES");
  // For lengths such as radius and text height, which need the scale but no turn of y.
  const double s = page.MMPerPixel;
  for (const TRecordedShape& sh : shapes) {
    const QString layer = LayerName(sh.Layer);
    const int color = DXFColorNumber(sh.Color);
    auto common = [&](const char* kind) {
      o.Code(0, kind);
      o.Code(8, layer);
      o.Int(62, color);
    };
    switch (sh.Kind) {
      case TRecordedShape::skLine:
        common("LINE");
        o.XY(10, page.ToMMYUp(sh.Points[0].x, sh.Points[0].y));
        o.XY(11, page.ToMMYUp(sh.Points[1].x, sh.Points[1].y));
        break;
      case TRecordedShape::skPolyline:
        // A polyline is a chain of records: this head, a VERTEX for each point, and SEQEND,
        // without which a reader would not know where it stops.
        common("POLYLINE");
        o.Int(66, 1);
        o.XY(10, QPointF(0, 0));
        o.Int(70, sh.Closed ? 1 : 0);
        for (const TDrawCoordPoint& p : sh.Points) {
          o.Code(0, "VERTEX");
          o.Code(8, layer);
          o.XY(10, page.ToMMYUp(p.x, p.y));
        }
        o.Code(0, "SEQEND");
        o.Code(8, layer);
        break;
      case TRecordedShape::skCircle:
        common("CIRCLE");
        o.XY(10, page.ToMMYUp(sh.CX, sh.CY));
        o.Num(40, sh.R * s);
        break;
      case TRecordedShape::skArc: {
        // As an arc, a full turn would start and end at practically the same angle. The tolerance
        // absorbs the rounding of the float angles.
        if (std::fabs(double(sh.A2) - double(sh.A1)) >= 2 * std::numbers::pi - 1e-6) {
          common("CIRCLE");
          o.XY(10, page.ToMMYUp(sh.CX, sh.CY));
          o.Num(40, sh.R * s);
          break;
        }
        // y turns over: the canvas's angle a is -a here, and DXF arcs run counter-clockwise.
        const double a = -Deg(std::max(sh.A1, sh.A2)), b = -Deg(std::min(sh.A1, sh.A2));
        common("ARC");
        o.XY(10, page.ToMMYUp(sh.CX, sh.CY));
        o.Num(40, sh.R * s);
        // A canvas arc from 0 to 90 degrees gives a = -90 and b = 0, written as 270 to 0.
        o.Num(50, Norm360(a));
        o.Num(51, Norm360(b));
        break;
      }
      case TRecordedShape::skText: {
        common("TEXT");
        const double h = sh.R * s;
        // The canvas places the top left corner; DXF the base line's start.
        const double baseY = sh.Points[0].y + sh.R * 0.8;
        // With a height of 10 and the top at y = 20, the base line lies at 28.
        o.XY(10, page.ToMMYUp(sh.Points[0].x, baseY));
        o.Num(40, h);
        o.Code(1, DxfText(sh.Text));
        // Fitted between the base line's ends: readers measure with fonts of their own, and a text
        // they make wider would reach past the header's extents and off the page.
        if (const double w = VectorTextWidth(sh.Text, sh.R); w > 0) {
          o.Int(72, 5);
          o.XY(11, page.ToMMYUp(sh.Points[0].x + w, baseY));
        }
        break;
      }
    }
  }
  o.Code(0, "ENDSEC");
  o.Code(0, "EOF");
  return o.Take();
}
