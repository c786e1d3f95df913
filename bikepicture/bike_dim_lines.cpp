// Dimension lines of the bike picture: collected by the layers during the pass, drawn dotted with
// their labels at its end.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "bikepicture/bike_draw_context.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"

namespace {
constexpr int kReadableLabelSize = 8;  // the system's small font, in points at 96 DPI

struct TCandidate {
  double Distance;
  QPoint Offset;
};

// Offsets of a label of w x h pixels, nearest first: half heights up and down, quarter widths
// sideways, up to four heights and two widths (a label moved that far gets a leader).
std::vector<TCandidate> CandidateOffsets(int w, int h) {
  std::vector<TCandidate> offsets;
  const int stepY = std::max(1, (h + 1) / 2), stepX = std::max(1, (w + 3) / 4);
  for (int j = -8; j <= 8; ++j)
    for (int i = -8; i <= 8; ++i) {
      const QPoint d(i * stepX, j * stepY);
      // Sideways moves count double: a label beside its line reads as another line's.
      offsets.push_back({std::hypot(2.0 * d.x(), double(d.y())), d});
    }
  std::stable_sort(offsets.begin(), offsets.end(),
                   [](const TCandidate& a, const TCandidate& b) { return a.Distance < b.Distance; });
  return offsets;
}

}  // namespace

QRect LabelPlaceApart(const QRect& Wanted, const std::vector<QRect>& Taken, const QRect& Keep,
                      const QRect& View) {
  if (Wanted.isEmpty()) return Wanted;
  // A hair of white between two texts, so that they do not read as one.
  const int gap = std::max(1, Wanted.height() / 8);
  const auto free = [&](const QRect& r) {
    if (!View.contains(r)) return false;
    const QRect spaced = r.adjusted(-gap, -gap, gap, gap);
    if (!Keep.isEmpty() && spaced.intersects(Keep)) return false;
    return std::none_of(Taken.begin(), Taken.end(), [&](const QRect& t) { return spaced.intersects(t); });
  };
  for (const TCandidate& c : CandidateOffsets(Wanted.width(), Wanted.height())) {
    const QRect r = Wanted.translated(c.Offset);
    if (free(r)) return r;
  }
  return {};
}

bool LabelNeedsLeader(const QRect& Wanted, const QRect& Placed) {
  const int dx = std::max({0, Placed.left() - Wanted.right() - 1, Wanted.left() - Placed.right() - 1});
  const int dy = std::max({0, Placed.top() - Wanted.bottom() - 1, Wanted.top() - Placed.bottom() - 1});
  return std::max(dx, dy) > Wanted.height() / 2;
}

void TBikeDrawContext::AddDimLine(TColor Colour, const QString& TextWithHint, bool EndMarkers, double X1,
                                  double Y1, double X2, double Y2, double TextDX, double TextDY) {
  if (GhostMode) return;
  TDimLineRec rec;
  rec.x1 = X1;
  rec.y1 = Y1;
  rec.x2 = X2;
  rec.y2 = Y2;
  rec.CL = Colour;
  const qsizetype bar = TextWithHint.indexOf(QLatin1Char('|'));
  rec.S = TextWithHint.left(bar < 0 ? TextWithHint.size() : bar).trimmed();
  if (bar >= 0) rec.Hint = GetLanguageHandler()->GetSentence(TextWithHint.mid(bar + 1));
  rec.TextDX = TextDX;
  rec.TextDY = TextDY;
  rec.EndMarkers = EndMarkers;
  Result.DimLines.push_back(std::move(rec));
}

void TBikeDrawContext::AddPointsDimLine(TPointIndex Idx1, TPointIndex Idx2, TColor Colour,
                                        const QString& TextWithHint, double TextDX, double TextDY,
                                        bool EndMarkers) {
  const TQvPoint* P1 = Pt(Idx1);
  const TQvPoint* P2 = Pt(Idx2);
  if (P1 == nullptr || P2 == nullptr) return;
  AddDimLine(Colour, TextWithHint, EndMarkers, P1->X, P1->Y, P2->X, P2->Y, TextDX, TextDY);
}

void TBikeDrawContext::AddPointDimLine(TPointIndex Idx, int Flags, TColor Colour, const QString& TextWithHint,
                                       double Length, double TextDX, double TextDY) {
  if (const TQvPoint* P = Pt(Idx))
    AddDimLineXY(Flags, Colour, TextWithHint, P->X, P->Y, Length, TextDX, TextDY);
}

void TBikeDrawContext::AddDimLineXY(int Flags, TColor Colour, const QString& TextWithHint, double X, double Y,
                                    double Length, double TextDX, double TextDY) {
  double x2 = 0, y2 = 0;
  if ((Flags & 3) != 0) {
    const Vect3& axis = (Flags & 2) != 0 ? VP.XAxle : VP.YAxle;
    x2 = X + Length * axis[0];
    y2 = Y + Length * axis[1];
  }
  AddDimLine(Colour, TextWithHint, (Flags & 4) != 0, X, Y, x2, y2, TextDX, TextDY);
}

void TBikeDrawContext::DrawDimLines() {
  for (int i = 0; i < static_cast<int>(Result.DimLines.size()); ++i) DrawDimLine(i);
}

void TBikeDrawContext::DrawDimLine(int i) {
  if (GhostMode) return;
  TDimLineRec& rec = Result.DimLines[static_cast<size_t>(i)];
  TQvPoint P1 = TQvPoint::Create(rec.x1, rec.y1);
  TQvPoint P2 = TQvPoint::Create(rec.x2, rec.y2);
  if (P1.X > P2.X) std::swap(P1, P2);
  CN.SetLineStyle(psDot);
  DrawPointLine(&P1, &P2, 1, 1, rec.CL);
  if (rec.EndMarkers) {
    const Vect3 d = P1.DiffVectTo(P2, true);
    const double px = -d[1] * 5, py = d[0] * 5;
    for (const TQvPoint& end : {P1, P2}) {
      const TQvPoint a = TQvPoint::Create(end.X + px, end.Y + py);
      const TQvPoint b = TQvPoint::Create(end.X - px, end.Y - py);
      DrawPointLine(&a, &b, 1, 1, rec.CL);
    }
  }
  if (!rec.S.isEmpty()) {
    const float scale = GlobalSettings().FontScaleBike;
    const int size = Own.ScaleToCurrentMonitorDPI(static_cast<int>(std::lrint(12 * scale)));
    const int maxSize = Own.ScaleToCurrentMonitorDPI(static_cast<int>(std::lrint(20 * scale)));
    const double x = (P1.X + P2.X) / 2 + rec.TextDX;
    const double y = (P1.Y + P2.Y) / 2 + size + scale * rec.TextDY;
    // Zoomed far out, the labels would shrink below reading size on the screen; they keep the
    // small font size there, while exports follow the zoom.
    double shown = size;
    int shownMax = maxSize;
    if (Own.DrawingOnScreen) {
      const int readable = Own.ScaleToCurrentMonitorDPI(kReadableLabelSize);
      const double perSize = VP.Zoom * scale * 1.25;
      if (perSize > 0 && size * perSize < readable) shown = readable / perSize;
      shownMax = std::max(maxSize, readable);
    }
    const QPoint middle(ScreenX((P1.X + P2.X) / 2, (P1.Y + P2.Y) / 2),
                        ScreenY((P1.X + P2.X) / 2, (P1.Y + P2.Y) / 2));
    DrawLabelApart(rec.S, shown, shownMax, ScaleColor(rec.CL, 0.5f), x, y, &middle);
    rec.Rect = LastTextRect;
  }
  CN.SetLineStyle(psSolid);
}

void TBikeDrawContext::DrawLabelApart(const QString& Text, double Size, int MaxSize, TColor Colour, double X,
                                      double Y, const QPoint* Anchor) {
  if (GhostMode) return;
  if (Own.DrawingOnScreen)
    SetLabelFontSize(Size, MaxSize);
  else
    CN.SetFontSize(static_cast<int>(std::lrint(Size * VP.Zoom)));
  const int w = CN.TextWidth(Text);
  // Zoomed out, the labels keep a readable size while the bike shrinks: they would pile on each
  // other and under the values panel.
  QRect place(ScreenX(X, Y) - w / 2, ScreenY(X, Y), w, CN.TextHeight(Text));
  LastTextRect = QRect();
  const QRect wanted = place;
  if (!PlaceApart(place)) return;
  if (quint32(Colour) > 0xFFFFFFu)
    CN.SetColorKeepAlpha(TColor32(Colour));
  else
    CN.SetColorSolid(TColor32(Colour));
  DrawTextAt(place.left(), place.top(), Text);
  // A label moved off its place keeps a thin line to the point it belongs to.
  if (Anchor && LabelNeedsLeader(wanted, place)) {
    const QPoint a = *Anchor;
    const QPoint end(std::clamp(a.x(), place.left(), place.right() + 1),
                     std::clamp(a.y(), place.top(), place.bottom() + 1));
    if (end != a) {
      CN.SetLineStyle(psSolid);
      CN.SetLineWidth(1);
      CN.Line(float(a.x()), float(a.y()), float(end.x()), float(end.y()));
    }
  }
}
