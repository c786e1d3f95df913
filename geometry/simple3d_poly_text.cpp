// Text form, bound-rectangle test, plane cuts and clipper conversion of TSimple3DPoly.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/str_util.h"
#include "geometry/simple3d_poly.h"
#include "geometry/tolerance.h"

namespace {

const QString kSep = QStringLiteral(";");

QString Num(double v) {
  return QString::number(v, 'f', 4);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text form

QString TSimple3DPoly::SaveToString() const {
  QString s = QString::number(fCount) + kSep + QString::number(HolesCount()) + kSep;
  for (int i = 0; i < fCount; ++i) {
    const Vect3& p = fDots[static_cast<size_t>(i)].P;
    s += Num(p[0]) + kSep + Num(p[1]) + kSep + Num(p[2]) + kSep;
  }
  for (int v : Data) s += QString::number(v) + kSep;
  s += QLatin1Char('E');
  for (int i = 0; i < fCount; ++i)
    s += fDots[static_cast<size_t>(i)].LineHidden ? QLatin1Char('0') : QLatin1Char('1');
  s += kSep;
  for (const auto& h : fHoles) s += h->SaveToString();
  return s;
}

void TSimple3DPoly::LoadFromString(const QString& s) {
  QString copy = s;
  LoadFromStringHead(copy);
}

int TSimple3DPoly::ReadOwnFields(const QString& s, qsizetype& pos) {
  // Tokens are taken one by one (with their delimiter) and read by the tolerant cutters, so that a
  // long text is walked once instead of being shortened from the front for every number.
  auto next = [&s, &pos]() {
    const qsizetype end = s.indexOf(QLatin1Char(';'), pos);
    QString token;
    if (end < 0) {
      token = s.mid(pos);
      pos = s.size();
    } else {
      token = s.mid(pos, end - pos + 1);
      pos = end + 1;
      while (pos < s.size() && s.at(pos) == QLatin1Char(';')) ++pos;
    }
    return token;
  };
  auto nextInt = [&next]() {
    QString t = next();
    return CutInt(t, kSep);
  };
  auto nextFloat = [&next]() {
    QString t = next();
    return CutFloat(t, kSep);
  };

  const int n = nextInt();
  const int h = nextInt();
  // The counts are claims: never read (or allocate) more dots than the text still holds.
  const int room = static_cast<int>(std::min<qsizetype>(std::max(0, n), (s.size() - pos) / 6 + 1));
  if (Limit() < room) fDots.resize(static_cast<size_t>(room));
  for (int i = 0; i < n && pos < s.size(); ++i) {
    const double x = nextFloat();
    const double y = nextFloat();
    const double z = nextFloat();
    AddDot(Vect3{x, y, z}, true);
  }
  for (int& v : Data) v = nextInt();
  if (pos < s.size() && s.at(pos) == QLatin1Char('E')) {
    for (int i = 0; i < fCount; ++i) {
      const qsizetype at = pos + i + 1;
      fDots[static_cast<size_t>(i)].LineHidden = !(at < s.size() && s.at(at) == QLatin1Char('1'));
    }
    next();
  }
  return h;
}

void TSimple3DPoly::LoadFromStringHead(QString& s) {
  s.remove(QLatin1Char(' '));
  Clear(false);
  qsizetype pos = 0;
  const int h = ReadOwnFields(s, pos);
  for (int i = 0; i < h && pos < s.size(); ++i) {
    auto hole = std::make_unique<TSimple3DPoly>(10, 50);
    // A hole has no holes: any the text gives it are read past, without recursion.
    std::int64_t pending = hole->ReadOwnFields(s, pos);
    while (pending > 0 && pos < s.size()) {
      TSimple3DPoly skipped(0, 50);
      pending += skipped.ReadOwnFields(s, pos) - 1;
    }
    fHoles.push_back(std::move(hole));
  }
  s.remove(0, pos);
  ResetCaches();
}

// ---------------------------------------------------------------------------------------------
// Clipper records

TGpcPolygonPtr TSimple3DPoly::ToGPC(int nc1, int nc2) const {
  TGpcPolygonPtr g = NewGpcPolygon(HolesCount() + 1);
  const size_t a = static_cast<size_t>(nc1 - 1);
  const size_t b = static_cast<size_t>(nc2 - 1);
  for (int c = 0; c < g->num_contours; ++c) {
    const TSimple3DPoly& src = c == 0 ? *this : *fHoles[static_cast<size_t>(c - 1)];
    g->hole[c] = c == 0 ? 0 : 1;
    SetGpcContourSize(*g, c, src.fCount);
    for (int j = 0; j < src.fCount; ++j) {
      const Vect3& p = src.fDots[static_cast<size_t>(j)].P;
      g->contour[c].vertex[j] = Tgpc_vertex{p[a], p[b]};
    }
  }
  return g;
}

TSimple3DPolyList TSimple3DPoly::ConvertFromGPC(const Tgpc_polygon* P) {
  TSimple3DPolyList outlines;
  if (!P || !P->contour || P->num_contours <= 0) return outlines;
  TSimple3DPolyList holes;
  for (int c = 0; c < P->num_contours; ++c) {
    const Tgpc_vertex_list& list = P->contour[c];
    const int n = list.vertex ? std::max(0, list.num_vertices) : 0;
    auto poly = std::make_unique<TSimple3DPoly>(n, 50);
    for (int j = 0; j < n; ++j) poly->AddDot(Vect3{list.vertex[j].x, list.vertex[j].y, 0}, true);
    poly->FilterSameDots(0.1, true);
    poly->FilterStraightSections(0.01);
    const bool isHole = P->hole && (P->hole[c] & 0xFF) != 0;
    (isHole ? holes : outlines).push_back(std::move(poly));
  }
  for (auto& hole : holes)
    for (auto& outline : outlines)
      if (outline->OverlapsWith(*hole, 1, 2, 0.1, false) == or2in1) {
        outline->AddHole(std::move(hole), false);
        break;
      }
  // Holes that lie in no outline are dropped with the list.
  return outlines;
}
