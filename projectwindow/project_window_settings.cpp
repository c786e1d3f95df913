// The project window's window-settings line: filling and applying its value, and the layout
// parts (graph, splitters) that the after-load processing applies once the window is updated.

#include <QComboBox>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QToolButton>
#include <cmath>
#include <cstdint>
#include <utility>

#include "bikemodel/frame_calculator.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/compare_list.h"
#include "projectwindow/graph_area_rules.h"
#include "projectwindow/graph_content_kinds.h"
#include "projectwindow/limited_splitter.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/window_settings_line.h"

namespace {

QString GraphIdOfKind(int Kind) {
  for (const TGraphTab& t : GraphTabs())
    if (t.Kind == Kind) return QString::fromLatin1(t.ContentID);
  return QString();
}

// Where the bar of a splitter handle starts, in the window's coordinates: a thin bar's handle is
// wider than the bar, to be easier to grab.
QPoint HandleStart(const QWidget& W, const QSplitterHandle& H) {
  return H.mapTo(&W, H.contentsRect().topLeft());
}

// Left edge of the bar of handle i of the splitter, in the window's coordinates.
int HandleX(const QWidget& W, QSplitter& S, int i) {
  QSplitterHandle* h = S.handle(i);
  return h ? HandleStart(W, *h).x() : 0;
}

// The open project window with this caption; one that is closing counts too, since the line is
// written while the windows close.
const TProjectWindow* WindowWithCaptionClosingToo(const QString& Caption) {
  for (int i = 0; i < ProjectWindowCount(); ++i)
    if (const TProjectWindow* w = GetProjectWindow(i); w && w->windowTitle() == Caption) return w;
  return nullptr;
}

}  // namespace

QString TProjectWindow::SaveWndSettings() const {
  // A line not read yet (the window waits for its first idle pass) is still the window's layout.
  if (!LoadedWindowSettings.isEmpty()) return LoadedWindowSettings;
  TWndSettingsValue v;
  const TBikeViewState& s = fView.Settings();
  v.Options = s.Options;
  v.ForceMode = fView.ForceMode();
  v.CurrValuesCorner = int(CurrValuesPanel.Corner);
  if (fShowOther) v.CompareDown = fShowOther->isChecked();
  v.GridVisible = s.GridVisible;
  v.PolyFillMode = s.PolyFillMode;
  v.RefPoint = TPointsCollection::PointIndexToShortName(s.RefPointIndex);
  for (TPointIndex p : s.Paths) v.Paths << TPointsCollection::PointIndexToShortName(p);
  if (fCompare)
    for (const QString& caption : fCompare->Ticked())
      if (const TProjectWindow* other = WindowWithCaptionClosingToo(caption); other && other->Bike())
        v.Compared.push_back({other->Bike()->FileName, fCompare->GhostOn(caption)});
  v.ShowGhostBikes = s.ShowGhostBikes;
  v.BWGhost = s.BWGhost;
  // A tab without a graph leaves "G:" empty: the next start opens on the first graph.
  v.ActiveGraph = SelectedGraphKind() == kMoreInfoKind ? QString() : GraphIdOfKind(SelectedGraphKind());
  if (!v.ActiveGraph.isEmpty() && GraphSelectVisible())
    v.ActiveGraph += QLatin1Char('/') + QString::number(GraphSelectPosition());
  if (const auto* images = findChild<TProjectImages*>()) v.ImagesKeepAspect = images->ImagesKeepAspect;
  const int w = width(), h = height();
  const double wd = std::max(w, 100);
  if (fSplitter->count() == 3) {
    v.Splitters[0] = HandleX(*this, *fSplitter, 1) / wd;
    // The edit panel: the share of the width left of it while it is open, 1 when it is closed.
    v.Splitters[1] = EditVisible() ? HandleX(*this, *fSplitter, 2) / wd : 1.0;
    v.Splitters[4] = (w - HandleX(*this, *fSplitter, 2)) / wd;
  } else {
    v.Splitters[0] = (w / 4) / wd;
    v.Splitters[4] = (3 * w / 4) / wd;
  }
  // The splitter inside the left column; without its handle a quarter of the height, nothing for a
  // window of no height. A window behind another tab keeps its handle where it was.
  const QSplitterHandle* leftMid = fLeftMid->count() == 2 ? fLeftMid->handle(1) : nullptr;
  if (h <= 0)
    v.Splitters[2] = 0.0;
  else if (leftMid && fPanesSized)
    v.Splitters[2] = double(HandleStart(*this, *leftMid).y()) / h;
  else
    v.Splitters[2] = double(h / 4) / h;
  // A window never laid out yet (opened behind another tab) keeps the layout its line gave: its
  // panes have no sizes of their own to measure.
  if (!fPanesSized &&
      (fPaneFractions[0] > 0 || fPaneFractions[1] > 0 || fPaneFractions[2] > 0 || fEditFraction > 0))
    v.Splitters = {fPaneFractions[0], fEditFraction, fPaneFractions[2], 0.0, fPaneFractions[1]};
  else if (!fPanesSized)
    v.Splitters[1] = 0.0;  // not laid out: nothing to tell of the edit panel
  return WriteWndSettingsLine(v);
}

void TProjectWindow::ProcessWndSettings(const QString& Line) {
  TWndSettingsValue v;
  TBikeViewState& s = fView.Settings();
  v.Options = s.Options;
  v.ForceMode = fView.ForceMode();
  v.CurrValuesCorner = int(CurrValuesPanel.Corner);
  v.GridVisible = s.GridVisible;
  v.PolyFillMode = s.PolyFillMode;
  for (TPointIndex p : s.Paths) v.Paths << TPointsCollection::PointIndexToShortName(p);
  v.FramesCmp = LoadedFramesCmp;
  v.ActiveGraph = LoadedActiveGraph;
  v.SplitterPos = LoadedSplitterPos;
  TProjectImages& images = TProjectImages::Of(*this);
  v.ImagesKeepAspect = images.ImagesKeepAspect;
  if (!ReadWndSettingsLine(Line, v, LastValuePanelCorner())) return;

  // Each option goes through SetOption, in the order of the options, so that the current values
  // follow it as they follow a click. A tick one option brings along (anti-squat ticks the instant
  // centre) was saved as the user left it, so a second pass puts back what the line holds.
  for (int n = 0; n < kDisplayOptionCount; ++n) {
    const auto o = static_cast<TDisplayOption>(n);
    SetOption(o, v.Options.Contains(o));
  }
  for (int n = 0; n < kDisplayOptionCount; ++n)
    if (const auto o = static_cast<TDisplayOption>(n); s.Options.Contains(o) != v.Options.Contains(o))
      SetOption(o, v.Options.Contains(o));
  fView.SetForceMode(std::clamp(v.ForceMode, -1, 2));
  if (fForceMode) {
    const QSignalBlocker block(fForceMode);
    fForceMode->setCurrentIndex(fView.ForceMode() + 1);
  }
  CurrValuesPanel.Corner = static_cast<TCorner1>(std::clamp(v.CurrValuesCorner, 0, 3));
  // The switch takes the line's state and its handler runs; no word about other bikes to open,
  // since the user pressed nothing.
  if (fShowOther) sbShowOtherCurvesClick(v.CompareDown, false);
  s.GridVisible = v.GridVisible;
  s.PolyFillMode = v.PolyFillMode;
  // A point the line names that the program does not know leaves the bottom bracket.
  const TPointIndex ref = TPointsCollection::TranslateShortStringName(v.RefPoint);
  SetRefPointIndex(ref >= 0 ? ref : piBB);
  s.Paths.clear();
  for (const QString& n : v.Paths)
    if (const TPointIndex p = TPointsCollection::TranslateShortStringName(n); p >= 0) s.Paths.push_back(p);
  LoadedFramesCmp = v.FramesCmp;
  LoadedActiveGraph = v.ActiveGraph;
  LoadedSplitterPos = v.SplitterPos;
  images.ImagesKeepAspect = v.ImagesKeepAspect;
}

void TProjectWindow::ApplyLoadedLayout() {
  if (!LoadedActiveGraph.isEmpty()) {
    const QString id = LoadedActiveGraph.section(QLatin1Char('/'), 0, 0).trimmed();
    if (const int tab = id.isEmpty() ? -1 : int(GraphTabContentIDs.indexOf(id)); tab >= 0)
      fGraphTabs->setCurrentIndex(tab);
    if (fGraphSelectVisible && !id.isEmpty()) {
      bool number = false;
      const int position = LoadedActiveGraph.section(QLatin1Char('/'), 1).trimmed().toInt(&number);
      fGraphSelectPosition = number ? std::clamp(position, 0, std::max(fGraphSelectMax, 0)) : 0;
    }
    DrawGraphs();
  }
  LoadedActiveGraph.clear();
  const QStringList f = LoadedSplitterPos.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  LoadedSplitterPos.clear();
  const auto value = [&f](int i) {
    const double d = i < f.size() ? f[i].toDouble() : 0.0;
    return std::isfinite(d) && std::abs(d) > 1e-9 ? std::clamp(d, 0.0, 1.0) : 0.0;
  };
  fPaneFractions = {value(0), value(4), value(2)};
  fEditFraction = value(1);
  // Before the window is shown its width is not yet the one the fractions were taken from.
  if (fPanesSized) {
    ApplyEditFraction();
    ApplyPaneFractions();
    ApplyLeftMidFraction();
  }
}

void TProjectWindow::ApplyEditFraction() {
  const double f = std::exchange(fEditFraction, 0.0);
  if (f <= 0 || fSplitter->count() != 3) return;
  if ((f < 0.999) == EditVisible()) return;
  const std::array<double, 3> keep = fPaneFractions;  // the rest of the loaded layout still applies
  ToggleEdit();
  fPaneFractions = keep;
}

void TProjectWindow::ApplyLeftMidFraction() {
  const double t = fPaneFractions[2];
  if (t <= 0 || fLeftMid->count() != 2) return;
  const QList<int> s = fLeftMid->sizes();
  const int total = s[0] + s[1];
  // Never less than the graph above needs, nor than the lists below need, whatever the line says.
  const int least = std::min(fLeftMid->widget(0)->minimumSizeHint().height(), total);
  const int most = std::max(least, total - fLeftMid->widget(1)->minimumSizeHint().height());
  const int top =
      std::clamp(int(std::lround(t * height())) - fLeftMid->mapTo(this, QPoint(0, 0)).y(), least, most);
  fLeftMid->setSizes({top, total - top});
}

void TProjectWindow::ApplyPaneFractions() {
  if (fSplitter->count() != 3 || (fPaneFractions[0] <= 0 && fPaneFractions[1] <= 0)) return;
  const int w = width();
  const int x0 = fSplitter->mapTo(this, QPoint(0, 0)).x();
  QList<int> sizes = fSplitter->sizes();
  const int total = sizes[0] + sizes[1] + sizes[2];
  if (const double l = fPaneFractions[0]; l > 0) sizes[0] = std::max(0, int(std::lround(l * w)) - x0);
  // A closed edit panel stays closed.
  if (const double r = fPaneFractions[1]; r > 0 && sizes[2] > 0)
    sizes[2] = std::max(0, int(std::ceil(r * w)) - fSplitter->handleWidth() - (w - x0 - fSplitter->width()));
  // The bike view takes what the graphs and the grid leave; no pane is squeezed below its need. The
  // widths are the user's own, so the bike keeps what they leave it, should that be under half.
  std::array<int, 3> least = PaneMinimumWidths(total);
  least[1] = std::min(least[1], std::max(total - sizes[0] - sizes[2], 0));
  const std::array<int, 3> fit = FitPaneWidths({sizes[0], 0, sizes[2]}, least, total);
  fSplitter->setSizes({fit[0], fit[1], fit[2]});
  fSplitter->Remember();
  RememberEditWidth();
}

std::array<int, 3> TProjectWindow::PaneMinimumWidths(int Total) {
  const QList<int> s = fSplitter->sizes();
  const auto shown = [&s](int i) { return s.value(i) > 0; };
  // The grid needs room for its captions and a value; the graph for its axis numbers and a curve.
  // The bike keeps half the width, so on a window too narrow for both the two share three quarters
  // of what is left, and the user still chooses how the rest is split.
  const int bike = (Total + 1) / 2;
  int graphs = shown(0) ? ScaleToCurrentDPI(240) : 0;
  int grid = shown(2) ? ScaleToCurrentDPI(380) : 0;
  const int rest = std::max(Total - bike, 0);
  if (graphs + grid > rest) {
    const int room = rest * 3 / 4;
    graphs = int(int64_t(room) * graphs / (graphs + grid));
    grid = room - graphs;
  }
  return {graphs, bike, grid};
}

void TProjectWindow::KeepPanesUsable() {
  const QList<int> s = fSplitter->sizes();
  if (s.size() != 3) return;
  const int total = s[0] + s[1] + s[2];
  const std::array<int, 3> fit = FitPaneWidths({s[0], 0, s[2]}, PaneMinimumWidths(total), total);
  if (fit[0] != s[0] || fit[2] != s[2]) fSplitter->setSizes({fit[0], fit[1], fit[2]});
}
