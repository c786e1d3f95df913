#pragma once
// The result plots of a project window, one per graph slot, and the choice of the one a graph tab
// shows: own curves refilled from the graph content, title, watermark or middle message, and the
// display options of the settings. No widget: the window shows the chosen plot in its graph control.

#include <QImage>
#include <QMap>
#include <QString>
#include <array>
#include <memory>

#include "drawing/graph_draw.h"
#include "projectwindow/graph_content.h"
#include "projectwindow/graph_content_kinds.h"

class TFrameCalculator;

// The brand's web address the watermark of the brand's logo links to.
inline constexpr char kBrandWebAddress[] = "https://www.torvex.example/";

// How the chosen plot is shown in this run.
struct TGraphShowArgs {
  int Kind = 0;
  TGraphVariants Variants;
  bool Exporting = false;
  int TargetWidth = 0;                  // pixels of the picture the plot goes onto
  int RearPos = 0;                      // the travel position, where the crosshair would stand
  QMap<QString, QString> GraphOptions;  // the settings' flag lists by content id
};

class TProjectGraphs {
 public:
  TProjectGraphs();
  TProjectGraphs(const TProjectGraphs&) = delete;
  TProjectGraphs& operator=(const TProjectGraphs&) = delete;
  ~TProjectGraphs();

  TGraphDraw& Plot(TGraphSlot Slot) { return *fPlots[static_cast<size_t>(Slot)]; }
  // Replaces the own curves and titles of the slots the content carries; the others stay as they are.
  void Apply(const TGraphContentSet& Content, const QString& ProjectName);
  // The plot the tab kind shows, prepared for drawing; nil when the kind has no plot or the
  // plot cannot be drawn (no force results).
  TGraphDraw* Choose(TFrameCalculator& Bike, const TGraphShowArgs& Args);
  TGraphDraw* Current() const { return fCurrent; }
  // Every plot's title and X axis caption in the current language.
  void LoadCaptions();
  // Takes every curve out of every plot and out of the plots of other windows showing them (their
  // bike goes).
  void Clear();

 private:
  void SetBrandWatermark(TGraphDraw& Plot, bool Large);

  std::array<std::unique_ptr<TGraphDraw>, kGraphSlotCount> fPlots;
  TGraphDraw* fCurrent = nullptr;
  QImage fLogo;
  QImage fLogoLarge;
};
