#include "drawing/graph_painter.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

#include "drawing/graph_axis.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/str_util.h"
#include "geometry/tolerance.h"

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kPercentLabels = 0xF08080;
constexpr int kMaxLabels = 256;

int RoundInt(double x) {
  return PixelOf(x);
}

bool NearEnd(double v, double lo, double hi) {
  return NearlyEqual(v, lo) || NearlyEqual(v, hi);
}

}  // namespace

QColor TGraphPainter::WindowColor(TColor c, int alpha) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, alpha);
}

TGraphPainter::TGraphPainter(TGraphDraw& graph, QImage& image, bool exporting, TGraphGroupSet groups)
    : fGraph(graph),
      fImage(image),
      fExporting(exporting),
      fGroups(groups),
      fScale(image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1),
      fGridPixels(RoundInt(20 * graph.FontDPI / 96.0 * fScale)),
      W(image.width()),
      H(image.height()),
      fTitleFont(MakeFont(exporting ? 14 : 8)),
      fCaptionFont(MakeFont(exporting ? 12 : 8)),
      fLabelFont(MakeFont(7)),
      fLegendFont(MakeFont(exporting ? 11 : 7)),
      fTick(std::max((W + H) / 400, 3)) {}

TGraphPainter::TTextFont TGraphPainter::MakeFont(int base) const {
  // Larger pictures get larger texts: one point more per 150 pixels of mean side above 400. The
  // sides count in the pixels of the desktop, the texts grow with the picture's device pixels.
  const int side = static_cast<int>((W + H) / (2 * fScale));
  const int s = std::max(base, base + (side - 400) / 150);
  const int size = std::max(1, RoundInt(s * GlobalSettings().FontScaleGraph));
  QFont font = GlobalSettings().DrawingFont;
  font.setPixelSize(std::max(1, RoundInt(size * fGraph.FontDPI / 72.0 * fScale)));
  QFontMetrics metrics(font);
  const int height = metrics.height();
  return {font, metrics, size, height};
}

void TGraphPainter::Run() {
  // The plot paints in device pixels; the picture keeps its ratio, also when a curve cannot be drawn.
  struct TRatioKeeper {
    QImage& Image;
    double Ratio;
    ~TRatioKeeper() { Image.setDevicePixelRatio(Ratio); }
  } keeper{fImage, fImage.devicePixelRatio()};
  fImage.setDevicePixelRatio(1);
  Pass(true);
  Pass(false);
}

const TGraphItem* TGraphPainter::FirstCurve(TGraphGroup g) const {
  for (const auto& item : fGraph.fData) {
    if (item->Group == g) return item.get();
  }
  return nullptr;
}

void TGraphPainter::Pass(bool measuring) {
  fMeasuring = measuring;
  fGraph.fTexts.clear();
  fGraph.fWrittenTexts.clear();
  fGraph.fWaterMarkRect = QRect();
  if (measuring) fExtents.fill(0);
  std::optional<QPainter> painter;
  if (!measuring) {
    // Grid lines cover whole pixels and go faster without antialiasing; curves switch it on.
    painter.emplace(&fImage);
    painter->fillRect(fImage.rect(), Qt::white);
  }
  fPainter = painter ? &*painter : nullptr;

  const TGraphItem* xStyle = FirstCurve(ggOne);
  fXMode = xStyle ? xStyle->Style.XNumMode : nmFloat;
  fXShowValues = xStyle ? xStyle->Style.ShowXValues : true;

  LayoutCaptions();
  // The X caption stands beside the reserved corner where it fits, else above it; so does a
  // legend, which takes the whole width.
  fStackCorner = false;
  fStackCorner = !fGraph.CornerReserve.isEmpty() &&
                 (HasLegend() ||
                  PlotLeft() + fCaptionFont.Width(fGraph.XAxle) + fCaptionFont.Height > BottomTextRight());
  // A graph too low for the legend of every curve names the bikes only, or none: the curves come first.
  QRect area;
  for (const TLegendForm form : {lfCurves, lfBikes, lfNone}) {
    LayoutLegend(form);
    area = GetDrawArea();
    if (area.height() >= 4 * fLabelFont.Height || !HasLegend()) break;
  }
  fGraph.fLastDrawAreaRect = area;
  L = area.left();
  T = area.top();
  R = L + area.width();
  B = T + area.height();
  if (area.width() <= 0 || area.height() <= 0) {
    Bar(L, T, L, B, WindowColor(kGrey), 1);
    return;
  }
  if (fGraph.fChangeXY) {
    fX0 = B, fX1 = T, fY0 = L, fY1 = R;
  } else {
    fX0 = L, fX1 = R, fY0 = B, fY1 = T;
  }

  fGraph.fGuestColorCnt = 0;
  fGraph.CalcLimits(fGroups);
  ChooseYSteps();
  ChooseXStep();
  DrawXGrid();
  DrawYGrid();
  if (measuring) return;  // only the label widths count there

  DrawTitles();
  DrawCaptions();
  DrawMiddle();
  DrawRegisteredLabels();
  fPainter->setRenderHint(QPainter::Antialiasing);
  DrawCurves();
  DrawCrossHair();
  DrawHighlight();
  DrawLegend();
}

// --- Layout.

QStringList TGraphPainter::TitleLines() const {
  QString name = fGraph.Name;
  // An exported picture has room for one long line; the plot's own title stays as it is.
  if (fExporting) name.replace(QLatin1Char('\r'), QLatin1Char(' '));
  QStringList lines = name.isEmpty() ? QStringList() : name.split(QLatin1Char('\r'));
  const bool showOnly = Option(goXHighlightRange) && Option(goXShowOnlyHighLight);
  if (ChangeMode() || showOnly) {
    const TLanguageHandler* lang = GetLanguageHandler();
    QString modes;
    if (ChangeMode()) modes += lang->GetString(QStringLiteral("GraphYChanges"), QStringLiteral("dY"));
    if (Option(goYShowPct)) modes += lang->GetString(QStringLiteral("GraphPercentage"), QStringLiteral("%"));
    if (Option(goYShiftToZero))
      modes += lang->GetString(QStringLiteral("GraphToZero"), QStringLiteral("->0"));
    if (showOnly) modes += QStringLiteral(" X:") + ReplaceAllStr(fGraph.fXHighlightRange, u" ", u"..");
    if (lines.isEmpty()) lines << QString();
    lines[0] = TrimStr(lines[0] + QStringLiteral(" (") + TrimStr(modes) + QLatin1Char(')'));
  }
  if (fExporting && !fGraph.fData.empty()) lines << fGraph.fData.front()->BikeName;
  return lines;
}

void TGraphPainter::LayoutCaptions() {
  fCaptions.clear();
  // Each caption once per side: compared bikes repeat the same quantities.
  const int margin = W / 50 < 7 ? 6 : W / 50;
  const auto add = [&](const TGraphItem& item, bool right) {
    QString text = item.YAxle;
    if (item.Style.ShowYValues && !item.YAxleDim.isEmpty()) text += QLatin1Char(' ') + item.YAxleDim;
    if (TrimStr(text).isEmpty()) return;
    for (const TCaption& c : fCaptions) {
      if (c.Right == right && (c.Text == text || c.Whole == text)) return;
    }
    const QString fitted = Fit(text, fCaptionFont, W - 2 * margin);
    fCaptions.push_back({fitted, fitted == text ? QString() : text, item.Style.Color, right, 0});
  };
  for (const auto& item : fGraph.fData) {
    if (item->Group == ggOne && fGroups.Contains(ggOne)) add(*item, false);
  }
  for (const auto& item : fGraph.fData) {
    if (item->Group == ggTwo && fGroups.Contains(ggTwo) && fGraph.IsOwn(*item)) add(*item, true);
  }
  int left = 0, right = 0;
  for (TCaption& c : fCaptions) c.Row = c.Right ? right++ : left++;
  // Right captions go above the left ones when a row would not hold both.
  bool collide = false;
  for (const TCaption& a : fCaptions) {
    for (const TCaption& b : fCaptions) {
      if (!a.Right && b.Right && a.Row == b.Row &&
          margin + fCaptionFont.Width(a.Text) + fCaptionFont.Height >
              W - margin - fCaptionFont.Width(b.Text)) {
        collide = true;
      }
    }
  }
  if (collide) {
    for (TCaption& c : fCaptions) {
      if (c.Right) c.Row += left;
    }
  }
  fCaptionRows = collide ? left + right : std::max(left, right);
}

int TGraphPainter::TopLabelSpace() const {
  // Right axis labels stand above the plot when the axes are exchanged.
  const bool labelsAbove = fGraph.fChangeXY && fGroups.Contains(ggTwo) && FirstCurve(ggTwo);
  return labelsAbove ? RowOffset() + fLabelFont.Height + 2 : (fLabelFont.Height + 1) / 2 + 2;
}

int TGraphPainter::XEndRoom() const {
  // An end label leaning inward from its tick would push its neighbour aside ("0.0"" would drop
  // "1.0""): the plot's sides leave room for half the widest X label, centred on the end.
  if (fGraph.fChangeXY) return 0;
  const int pad = std::min((W + H) / 500, RoundInt(fLabelFont.Size / 8.0));
  return (fExtents[1] + 1) / 2 + pad + 1;
}

int TGraphPainter::PlotRight() const {
  const int m = std::max(RoundInt(0.04 * W), XEndRoom());
  const int right = fGraph.fChangeXY ? W - std::max(m, 12) : W - std::max(fExtents[3] + 12, m);
  return std::min(right, W - 12);
}

bool TGraphPainter::HasLegend() const {
  return fGraph.HasGuests() && !Option(goHideLegend);
}

int TGraphPainter::BottomTextRight() const {
  const int margin = W / 50 < 7 ? 6 : W / 50;
  const QSize& corner = fGraph.CornerReserve;
  if (corner.isEmpty() || fStackCorner) return W - margin;
  return PlotRight() - corner.width() - fCaptionFont.Height;
}

void TGraphPainter::LayoutLegend(TLegendForm form) {
  fLegend.clear();
  fLegendRows = 0;
  if (!HasLegend() || form == lfNone) return;
  struct TEntry {
    const TGraphItem* Item;
    TColor Color;
  };
  // Own curves first, then the guests in the colours the drawing gives them.
  std::vector<TEntry> entries;
  for (const auto& item : fGraph.fData)
    if (fGraph.IsOwn(*item) && IsDrawn(*item)) entries.push_back({item.get(), item->Style.Color});
  int guest = 0;
  for (const auto& item : fGraph.fData)
    if (!fGraph.IsOwn(*item) && IsDrawn(*item))
      entries.push_back({item.get(), TGraphDraw::GetGuestColor(guest++)});
  if (form == lfBikes) {
    // One entry per bike (per plot: a duplicated bike has its original's name), in the colour of
    // its first curve.
    std::vector<TEntry> bikes;
    for (const TEntry& e : entries) {
      const bool known = std::any_of(bikes.begin(), bikes.end(),
                                     [&](const TEntry& b) { return b.Item->Owner == e.Item->Owner; });
      if (!known) bikes.push_back(e);
    }
    entries = bikes;
  }
  if (entries.empty()) return;
  // Bikes of the same name are numbered in the order of their plots, so that their entries differ.
  std::vector<const TGraphDraw*> owners;
  for (const TEntry& e : entries)
    if (std::find(owners.begin(), owners.end(), e.Item->Owner) == owners.end())
      owners.push_back(e.Item->Owner);
  const auto bikeName = [&](const TGraphItem& item) {
    int number = 0, same = 0;
    for (const TGraphDraw* o : owners) {
      const auto first =
          std::find_if(entries.begin(), entries.end(), [o](const TEntry& e) { return e.Item->Owner == o; });
      if (first->Item->BikeName != item.BikeName) continue;
      ++same;
      if (o == item.Owner) number = same;
    }
    return same < 2 ? item.BikeName : item.BikeName + QStringLiteral(" (%1)").arg(number);
  };

  const int margin = W / 50 < 7 ? 6 : W / 50;
  const int rowLeft = margin;
  const int rowRight = BottomTextRight();
  const int length = W / 20 < 16 ? 15 : W / 20;
  const int spacing = 2 * fLegendFont.Height;
  const auto curveText = [form](const TGraphItem& item) {
    const QString curve = form == lfBikes ? QString() : item.YAxle.trimmed();
    return curve.isEmpty() ? QString() : QStringLiteral(" (") + curve + QLatin1Char(')');
  };
  // A bike's name keeps this much beside its curve's name: enough to tell the bikes apart.
  const int nameReadable = 16 * fLegendFont.Metrics.averageCharWidth();
  int widestCurve = 0;
  for (const TEntry& e : entries) widestCurve = std::max(widestCurve, fLegendFont.Width(curveText(*e.Item)));
  // Entries in as many columns as leave each a readable name beside its curve's, so that the
  // legend takes few rows.
  const int readable = length + 3 + nameReadable + widestCurve;
  const int count = static_cast<int>(entries.size());
  const int columns = std::clamp((rowRight - rowLeft + spacing) / (readable + spacing), 1, count);
  const int column = (rowRight - rowLeft - (columns - 1) * spacing) / columns;
  const int room = std::max(column - length - 3, 1);
  // Names too long for a row are shortened where the entries still differ: in the middle, else at
  // the start, else at the end. In a row too short for both, the curve's name gives way first.
  std::vector<QString> texts;
  for (const Qt::TextElideMode mode : {Qt::ElideMiddle, Qt::ElideLeft, Qt::ElideRight}) {
    texts.clear();
    for (const TEntry& e : entries) {
      QString curve = curveText(*e.Item);
      const int nameWidth = std::min(fLegendFont.Width(bikeName(*e.Item)), nameReadable);
      if (fLegendFont.Width(curve) > room - nameWidth)
        curve = fLegendFont.Metrics.elidedText(curve, Qt::ElideRight, std::max(room - nameWidth, 0));
      const int nameRoom = std::max(room - fLegendFont.Width(curve), fLegendFont.Height);
      texts.push_back(fLegendFont.Metrics.elidedText(bikeName(*e.Item), mode, nameRoom) + curve);
    }
    bool distinct = true;
    for (std::size_t i = 0; i < entries.size() && distinct; ++i)
      for (std::size_t j = i + 1; j < entries.size(); ++j) {
        const QString wi = bikeName(*entries[i].Item) + curveText(*entries[i].Item);
        const QString wj = bikeName(*entries[j].Item) + curveText(*entries[j].Item);
        if (texts[i] == texts[j] && wi != wj) distinct = false;
      }
    if (distinct) break;
  }
  for (int i = 0; i < count; ++i) {
    const QString whole = bikeName(*entries[i].Item) + curveText(*entries[i].Item);
    // A curve name too long for its column is shortened too.
    const QString text = fLegendFont.Metrics.elidedText(texts[i], Qt::ElideRight, room);
    fLegend.push_back({entries[i].Color, text, text == whole ? QString() : whole,
                       rowLeft + (i % columns) * (column + spacing), i / columns});
  }
  fLegendRows = (count + columns - 1) / columns;
}

int TGraphPainter::BottomSpace() const {
  const int labels = RowOffset() + fLabelFont.Height + 2;
  int below = fCaptionFont.Height + 2;
  if (fLegendRows > 0) below += fLegendRows * (fLegendFont.Height + 2);
  below =
      fStackCorner ? below + fGraph.CornerReserve.height() : std::max(below, fGraph.CornerReserve.height());
  return std::max(2 * fCaptionFont.Height, labels + below);
}

int TGraphPainter::PlotLeft() const {
  const int m = std::max(RoundInt(0.04 * W), XEndRoom());
  return std::max(std::max(fExtents[fGraph.fChangeXY ? 1 : 2] + 12, m), 12);
}

QRect TGraphPainter::GetDrawArea() const {
  const int left = PlotLeft();
  const int right = PlotRight();
  // Title lines, then the rows of Y captions, then the half of the top label: none meets another.
  const int titleBottom = (fExporting ? 4 : 0) + static_cast<int>(TitleLines().size()) * fTitleFont.Height;
  const int top = std::max(fTitleFont.Height * 16 / 7,
                           titleBottom + fCaptionRows * fCaptionFont.Height + TopLabelSpace());
  // Below the plot: the tick marks, a row of labels, the X caption and the legend.
  const int bottom = H - BottomSpace();
  return QRect(left, top, right - left, bottom - top);
}

// --- Axes.

void TGraphPainter::ChooseYSteps() {
  const bool pct = ChangeMode() && Option(goYShowPct);
  const bool shift = Option(goYShiftToZero);
  for (TGraphGroup g : {ggOne, ggTwo}) {
    fGraph.fYStep[g] = 0;
    fYTicks[g] = 0;
    fYEvery[g] = 1;
    const TGraphItem* first = FirstCurve(g);
    if (!fGroups.Contains(g) || !fGraph.fHasYLimit[g] || !first) continue;
    const TNumMode mode = first->Style.YNumMode;
    double factor = 1;
    double minStep = MinLabelStep(mode);
    if (pct) {
      // Percentages, whatever the curve's own unit.
      minStep = shift ? 0 : 0.1;
    } else if (mode == nmDefault) {
      factor = GetMetricFactor();
    } else if (mode == nmDefaultSpec1) {
      factor = 1 / GetMetricFactor();
    }
    double& lo = fGraph.fYMin[g];
    double& hi = fGraph.fYMax[g];
    // Grid lines at least about 20 pixels of a 96 DPI desktop apart.
    const double step = NiceRange(lo, hi, std::abs(fY1 - fY0) / fGridPixels, factor, minStep);
    if (step <= 0) continue;
    int ticks = static_cast<int>(RoundAwayEps((hi - lo) / step));
    // Labels stacked, or in a row when the axes are exchanged.
    fGraph.fYStep[g] = step;
    int extent = fLabelFont.Height;
    if (fGraph.fChangeXY) {
      const TYLabelRule rule = YLabelRule(g);
      extent = 0;
      for (int i = 0; i <= ticks; ++i)
        extent = std::max(extent, fLabelFont.Width(YAxisLabel(lo + i * step, rule)));
    }
    const double tickPixels = hi > lo ? std::abs(fY1 - fY0) * step / (hi - lo) : 0;
    fYEvery[g] = ReadableEvery(RoundInt(ticks / 25.0), step / factor, tickPixels, extent);
    const double ref = fGraph.fYRefValue[g];
    if (ChangeMode() && !shift && !pct && std::fabs(ref) > 1e-9 && std::fabs(fGraph.fYScale[g]) > 1e-9) {
      // One more tick, and a grid line exactly on the reference.
      ++ticks;
      const double f = std::fabs(FracEps((ref - lo) / step) * step);
      lo = lo - step + f;
      hi = hi + f;
    }
    fGraph.fYStep[g] = step;
    fYTicks[g] = ticks;
  }
}

void TGraphPainter::ChooseXStep() {
  const double factor = fXMode == nmDefault && FirstCurve(ggOne) ? GetMetricFactor() : 1;
  const double span = fGraph.fXMax - fGraph.fXMin;
  const double s = AxisStep(span, std::abs(fX1 - fX0) / fGridPixels, factor);
  fGraph.fXStep = s;
  fXEvery = 1;
  if (s <= 0) return;
  const int ticks = RoundInt(RoundAwayEps(span / s));
  int extent = fLabelFont.Height;  // labels stacked, with exchanged axes
  if (!fGraph.fChangeXY) extent = WidestXLabel(s);
  fXEvery = ReadableEvery(RoundInt(ticks / 20.0), s / factor, std::abs(fX1 - fX0) * s / span, extent);
  // The end labels always show: a label due too near an end would give way to it, and the gap
  // would read as a missing number ("120 150" without "140"). The labels step wider instead, on
  // every second or third grid line ("0 40 80 120 150"), not to the next round step ("0 100 150").
  const double lo = fGraph.fXMin;
  const double hi = fGraph.fXMax;
  const double needed = extent + std::max(fLabelFont.Height / 2, 4);
  const double pixels = std::abs(fX1 - fX0) / span;
  const auto crowded = [&](int every) {
    for (double k = std::floor(lo / s + 1e-5) + 1; k * s < hi - 1e-5; ++k) {
      if (RoundInt((k * s - lo) / s) % every != 0) continue;
      if (std::min(k * s - lo, hi - k * s) * pixels < needed) return true;
    }
    return false;
  };
  int every = fXEvery;
  for (int tries = 0; tries < 4 && crowded(every); ++tries) ++every;
  if (!crowded(every)) fXEvery = every;
}

int TGraphPainter::WidestXLabel(double s) {
  // The second pass mostly finds the step of the first.
  if (s == fWidestXLabelStep) return fWidestXLabel;
  int widest = 0;
  const auto measure = [&](double x) {
    widest = std::max(widest, fLabelFont.Width(XAxisLabel(x, s, fXMode, false)));
  };
  for (double k = std::ceil(fGraph.fXMin / s - 1e-5); k * s <= fGraph.fXMax + 1e-5; ++k) measure(k * s);
  measure(fGraph.fXMin);
  measure(fGraph.fXMax);
  fWidestXLabelStep = s;
  fWidestXLabel = widest;
  return widest;
}

int TGraphPainter::ReadableEvery(int every, double step, double tickPixels, int extent) const {
  // Labels a text size apart at any DPI: a gap of half a line between neighbours.
  const double needed = extent + std::max(fLabelFont.Height / 2, 4);
  int k = std::max(every, 1);
  if (tickPixels > 0) k = std::max(k, static_cast<int>(std::ceil(needed / tickPixels - 1e-9)));
  return LabelEvery(k, step);
}

TYLabelRule TGraphPainter::YLabelRule(TGraphGroup g) const {
  const TGraphItem* first = FirstCurve(g);
  TYLabelRule rule;
  rule.HasStyle = first != nullptr;
  rule.Mode = first ? first->Style.YNumMode : nmFloat;
  rule.ChangeMode = ChangeMode();
  rule.ShiftToZero = Option(goYShiftToZero);
  rule.Percent = Option(goYShowPct);
  rule.Ref = fGraph.fYRefValue[g];
  rule.Step = fGraph.fYStep[g];
  rule.Every = fYEvery[g];
  rule.MetricFactor = GetMetricFactor();
  return rule;
}

TGraphPainter::THAlign TGraphPainter::RowAlign(int xp, int w) const {
  // Centred on its tick, ends too: an end leaning inward would push its neighbour aside.
  const int left = xp - w / 2;
  if (left < 0) return haLeft;
  if (left + w > W) return haRight;
  return haCentre;
}

int TGraphPainter::RowOffset() const {
  // The end labels of the other axis stand centred on the plot's edge; a row of labels starts
  // beyond their half, with the gap labels keep.
  const int pad = std::min((W + H) / 500, RoundInt(fLabelFont.Size / 8.0));
  return std::max(fTick, fLabelFont.Height / 2 + 2 * pad + (fLabelFont.Height + 3) / 4 + 1);
}

void TGraphPainter::DrawXGrid() {
  const double s = fGraph.fXStep;
  if (s <= 0) return;
  const double lo = fGraph.fXMin;
  const double hi = fGraph.fXMax;
  // The ends first, so that the labels next to them give way.
  std::vector<double> xs = {hi, lo};
  for (double k = std::floor(lo / s + 1e-5) + 1; k * s < hi - 1e-5; ++k) xs.push_back(k * s);
  const int zeroWidth = (W + H) / 1500 + 2;
  for (double x : xs) {
    x = std::clamp(x, lo, hi);
    const int xp = RoundInt(fGraph.XPos(x));
    AxisBar(xp, fY0, xp, fY1, WindowColor(kSilver), IsZeroWithin(x, 1e-5) ? zeroWidth : 1);
    // The ends are labelled whatever the label step: the travel's end must be readable.
    const bool isEnd = NearEnd(x, lo, hi);
    if (!isEnd && RoundInt((x - lo) / s) % fXEvery != 0) continue;
    if (fXShowValues) {
      const QString text = XAxisLabel(x, s * fXEvery, fXMode, fGraph.fChangeXY);
      if (fGraph.fChangeXY) {
        DrawLabel(L - fTick, xp, text, isEnd, true, 1, vaCentre, haRight, fLabelFont, kGrey);
      } else {
        // The left Y labels end at the left end; the right ones at the right end.
        DrawLabel(xp, B + RowOffset(), text, isEnd, true, 1, vaTop, RowAlign(xp, fLabelFont.Width(text)),
                  fLabelFont, kGrey);
      }
    }
    if (fGraph.fChangeXY) {
      Bar(L - fTick, xp, L, xp, WindowColor(kGrey), 1);
    } else {
      Bar(xp, B, xp, B + fTick, WindowColor(kGrey), 1);
    }
  }
}

void TGraphPainter::DrawYGrid() {
  const bool pct = ChangeMode() && Option(goYShowPct);
  const int zeroWidth = (W + H) / 1500 + 2;
  bool anyAxis = false;
  for (TGraphGroup g : {ggOne, ggTwo}) {
    const double step = fGraph.fYStep[g];
    if (step <= 0) continue;
    anyAxis = true;
    const TGraphItem* first = FirstCurve(g);
    const TYLabelRule rule = YLabelRule(g);
    const bool show = first ? first->Style.ShowYValues : true;
    const TColor labelColor = pct ? kPercentLabels : kGrey;
    const double lo = fGraph.fYMin[g];
    const double hi = fGraph.fYMax[g];
    for (int i = 0; i <= fYTicks[g]; ++i) {
      const double y = lo + i * step;
      if (y > hi + 1e-5) break;
      const int yp = RoundInt(fGraph.YPos(g, y));
      const bool due = i % fYEvery[g] == 0;
      const QString text = due && show ? YAxisLabel(y, rule) : QString();
      const bool isEnd = NearEnd(y, lo, hi);
      if (g == ggOne) {
        AxisBar(fX0, yp, fX1, yp, WindowColor(kSilver), IsZeroWithin(y, 1e-5) ? zeroWidth : 1);
        if (!due) continue;
        if (fGraph.fChangeXY) {
          // The X labels stand left of the plot, the lowest one at its bottom.
          if (show)
            DrawLabel(yp, B + RowOffset(), text, isEnd, true, 2, vaTop, RowAlign(yp, fLabelFont.Width(text)),
                      fLabelFont, labelColor);
          Bar(yp, B, yp, B + fTick, WindowColor(kGrey), 1);
        } else {
          if (show) DrawLabel(L - fTick, yp, text, isEnd, true, 2, vaCentre, haRight, fLabelFont, labelColor);
          Bar(L - fTick, yp, L, yp, WindowColor(kGrey), 1);
        }
      } else {
        if (fGraph.fChangeXY) {
          Bar(yp, T + 2 * fTick, yp, T - fTick, WindowColor(kSilver), 1);
          if (due && show)
            DrawLabel(yp, T - RowOffset(), text, isEnd, true, 3, vaBottom,
                      RowAlign(yp, fLabelFont.Width(text)), fLabelFont, labelColor);
        } else {
          Bar(R - 2 * fTick, yp, R + fTick, yp, WindowColor(kSilver), 1);
          if (due && show)
            DrawLabel(R + fTick, yp, text, isEnd, true, 3, vaCentre, haLeft, fLabelFont, labelColor);
        }
      }
    }
  }
  if (!anyAxis) {
    AxisBar(fX0, fY0, fX1, fY0, WindowColor(kGrey), 1);
  }
}

// --- Texts.

QString TGraphPainter::Fit(const QString& s, const TTextFont& f, int width) {
  if (f.Width(s) <= width) return s;
  return f.Metrics.elidedText(s, Qt::ElideRight, std::max(width, 0));
}

void TGraphPainter::DrawTitles() {
  int y = fExporting ? 4 : 0;
  const int margin = W / 50 < 7 ? 6 : W / 50;
  for (const QString& line : TitleLines()) {
    const QString fitted = Fit(line, fTitleFont, W - 2 * margin);
    WriteText(W / 2 - fTitleFont.Width(fitted) / 2, y, fitted, fTitleFont, kBlack,
              fitted == line ? QString() : line);
    y += fTitleFont.Height;
  }
  if (!fGraph.XAxle.isEmpty()) {
    const int captionY = std::min(B + RowOffset() + fLabelFont.Height + 2, H - fCaptionFont.Height - 1);
    const QString fitted =
        Fit(fGraph.XAxle, fCaptionFont, (fStackCorner ? W - margin : BottomTextRight()) - L);
    WriteText(L, captionY, fitted, fCaptionFont, kBlack, fitted == fGraph.XAxle ? QString() : fGraph.XAxle);
  }
}

void TGraphPainter::DrawLegend() {
  if (fLegend.empty()) return;
  const int h = fLegendFont.Height;
  const int length = W / 20 < 16 ? 15 : W / 20;
  const int top = std::min(B + RowOffset() + fLabelFont.Height + 2, H - fCaptionFont.Height - 1) +
                  fCaptionFont.Height + 2;
  for (const TLegendPlace& e : fLegend) {
    const int y = top + e.Row * (h + 2);
    Bar(e.X, y + h / 2, e.X + length, y + h / 2, WindowColor(e.Color), 1);
    WriteText(e.X + length + 3, y, e.Text, fLegendFont, e.Color, e.Whole);
  }
}

void TGraphPainter::DrawCaptions() {
  const int margin = W / 50 < 7 ? 6 : W / 50;
  const int base = T - TopLabelSpace();
  for (const TCaption& c : fCaptions) {
    const int y = base - (c.Row + 1) * fCaptionFont.Height;
    const int x = c.Right ? W - margin - fCaptionFont.Width(c.Text) : margin;
    WriteText(x, y, c.Text, fCaptionFont, c.Color, c.Whole);
  }
}

void TGraphPainter::DrawMiddle() {
  if (!fGraph.MiddleMessage.isEmpty()) {
    const QString& s = fGraph.MiddleMessage;
    WriteText(W / 2 - fCaptionFont.Width(s) / 2, H / 2 - fCaptionFont.Height / 2, s, fCaptionFont, kBlack);
  } else if (!fGraph.WaterMarkIcon.isNull()) {
    const QImage& icon = fGraph.WaterMarkIcon;
    const QRect r((W - icon.width()) / 2, (H - icon.height()) / 2, icon.width(), icon.height());
    fPainter->drawImage(r.topLeft(), icon);
    fGraph.fWaterMarkRect = r;
  }
}

void TGraphPainter::DrawLabel(int x, int y, const QString& s, bool isEnd, bool reg, int slot, TVAlign v,
                              THAlign h, const TTextFont& f, TColor color) {
  const int w = f.Width(s);
  if (fMeasuring) {
    if (slot > 0) fExtents[slot] = std::max(fExtents[slot], w);
    return;
  }
  const int off = std::max(RoundInt(f.Size / 10.0), 3);
  const int left = h == haLeft ? x + off : h == haRight ? x - off - w : x - w / 2;
  const int top = v == vaTop ? y : v == vaBottom ? y - f.Height : y - f.Height / 2;
  if (!reg) {
    WriteText(left, top, s, f, color);
    return;
  }
  auto& texts = fGraph.fTexts;
  if (static_cast<int>(texts.size()) >= kMaxLabels) return;
  const int pad = std::min((W + H) / 500, RoundInt(f.Size / 8.0));
  const QRect box(left - pad, top - pad, w + 2 * pad, f.Height + 2 * pad);
  // Neighbours closer than a quarter line would read as one number.
  const int gap = (f.Height + 3) / 4;
  const QRect reach = box.adjusted(-gap, -gap, gap, gap);
  for (TGraphTextPiece& t : texts) {
    if (!t.visible || !t.R.intersects(reach)) continue;
    if (!isEnd) return;               // a label in the way of a shown one is dropped
    if (!t.IsEnd) t.visible = false;  // an end label always shows; it pushes aside what it meets
  }
  texts.push_back({true, box, f.Font.pixelSize(), pad, color, s, isEnd, QString()});
}

void TGraphPainter::WriteText(int x, int y, const QString& s, const TTextFont& f, TColor color,
                              const QString& whole) {
  if (fMeasuring || s.isEmpty()) return;
  fPainter->setFont(f.Font);
  fPainter->setPen(WindowColor(color));
  fPainter->drawText(QPointF(x, y + f.Metrics.ascent()), s);
  fGraph.fWrittenTexts.push_back(
      {true, QRect(x, y, f.Width(s), f.Height), f.Font.pixelSize(), 0, color, s, false, whole});
}

void TGraphPainter::DrawRegisteredLabels() {
  fPainter->save();
  fPainter->setFont(fLabelFont.Font);
  for (const TGraphTextPiece& t : fGraph.fTexts) {
    if (!t.visible) continue;
    // Glyphs that reach past their advance stay in the box the overlap test gave the label.
    fPainter->setClipRect(t.R);
    fPainter->setPen(WindowColor(t.C));
    fPainter->drawText(QPointF(t.R.left() + t.m, t.R.top() + t.m + fLabelFont.Metrics.ascent()), t.s);
  }
  fPainter->restore();
}
