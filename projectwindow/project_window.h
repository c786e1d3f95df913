#pragma once
// The window of one open bike project: it loads the bike, recalculates it after loading and after
// every change (one undo step, one calculation, coalesced redraws), shows the bike picture with its
// current values on the raster canvas, the result graphs, and the calculation time. A thin shell:
// the update cycle, the redraw coalescing, the graph content and the current-value rows are small
// objects of their own.

#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

#include "appframe/base_form.h"
#include "foundation/viewport_2d.h"
#include "projectwindow/current_values.h"
#include "projectwindow/current_values_panel.h"
#include "projectwindow/graph_content.h"
#include "projectwindow/graph_content_kinds.h"
#include "projectwindow/project_window_undo.h"
#include "projectwindow/redraw_requests.h"
#include "projectwindow/update_cycle.h"

class QLabel;
class QScrollBar;
class QSplitter;
class QTabBar;
class TBikeViewHost;
class TDrawing;
class TDrawingGR32;
class TEditGrid;
class TFrameCalculator;

class TProjectWindow : public TBaseForm, private TUpdateHost {
  Q_OBJECT

 public:
  // Draws the bike (without the current-values panel) on the canvas of one frame.
  using TBikePainter =
      std::function<void(TDrawing& D, TFrameCalculator& Bike, TViewport2D& VP, bool ZoomExtents)>;

  explicit TProjectWindow(QWidget* parent = nullptr);
  ~TProjectWindow() override;

  // Opens a project file in a new window: a file that cannot be read gives its message through
  // the message service and no window (nil).
  static TProjectWindow* OpenFile(const QString& FileName, const QString& WindowSettings = QString(),
                                  QWidget* parent = nullptr);
  // The same for a project text.
  static TProjectWindow* OpenText(const QStringList& Text, const QString& NewFileName,
                                  QWidget* parent = nullptr);

  // Reads a project file into this window; on failure the message is shown and the open project
  // stays as it was. False also for a missing file (no message).
  bool Load(const QString& FileName, const QString& WindowSettings = QString());
  bool LoadStringList(const QStringList& SL, bool FromTemplate, const QString& NewFileName);
  // Reads the project's file again.
  bool Reload();
  // Queues the after-load processing: layout, undo reset, calculation, first draw.
  void AfterLoadProcessing(bool FromTemplate);

  // The update cycle.
  void UpdateWithUndo(int UndoType, const TProcref& DoProc, bool DoProcessGrid) {
    fCycle.UpdateWithUndo(UndoType, DoProc, DoProcessGrid);
  }
  void UpdateAll(bool ZoomExtents) { fCycle.UpdateAll(ZoomExtents); }
  void UpdateBike(bool onlypolys, bool draw) { fCycle.UpdateBike(onlypolys, draw); }
  bool UpdatingBike() const { return fCycle.UpdatingBike(); }
  // The undo stack the cycle snapshots into; nil works without undo.
  void SetUndoHook(std::unique_ptr<TProjectUndoHook> Hook) { fUndo = std::move(Hook); }
  TProjectUndoHook* UndoHook() const { return fUndo.get(); }
  // The Undo and Redo buttons.
  void Undo();
  void Redo();
  TEditGrid* EditGrid() const { return fEditGrid.get(); }
  // The bike drawing; without one a frame shows the background and the current values.
  void SetBikePainter(TBikePainter Painter) { fBikePainter = std::move(Painter); }

  // Redraw requests: coalesced bike frame ("QvDraw") and graphs ("GDraw", 50 ms).
  void DrawQuivert(bool ZoomExtents) { fRedraw.Request(ZoomExtents); }
  void DrawGraphs();
  void RedrawAll(bool ZoomExtents);
  // One frame now, onto the window's control or into Dst (at Dst's size, without the panel).
  void DrawQuivertNow(bool ZoomExtents, QImage* Dst = nullptr);
  // Rebuilds the graph content and draws the selected graph now.
  void UpdateGraphs(bool OnlyChainGraphs);
  // The current-value rows for the current travel position.
  void UpdateCurrentValues();

  // Deferred work checks this first: the window is not closing, the program is not closing, and the
  // window is still registered.
  bool ValidWindow() const;
  void UpdateName() override;

  TFrameCalculator* Bike() const { return fBike.get(); }
  int RearPos = 0;
  int FrontPos = 0;
  TViewport2D VP;
  TBikeValues BikeValues;
  TCurrentValuesPanel CurrValuesPanel;
  int fForceDrawMode = 0;
  TGraphVariants GraphVariants;
  bool Closing = false;
  bool Loading = false;
  QString LoadedWindowSettings;

  const QStringList& CurrValueNames() const { return FCurrValueNames; }
  const QStringList& CurrValues() const { return FCurrValues; }
  QRect CurrValuesRect() const { return FCurrValuesRect; }
  const TGraphContentSet& GraphContent() const { return fGraphContent; }
  // The kind of the selected graph tab and the plot it shows.
  int SelectedGraphKind() const;
  TGraphKindChoice SelectedGraph() const;
  QString CalcInfoText() const;
  const QImage& BikePicture() const;
  bool BikeShowsError() const { return fShowsError; }

  // Counters for the views' work since creation.
  int CalcCount() const { return fCycle.CalcCount(); }
  int DrawCounter() const { return fDrawCounter; }
  int GraphDrawCount() const { return fGraphDrawCount; }
  int UndoLevelCount() const { return fUndoLevelCount; }
  float LastFPS() const { return fLastFPS; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  // TUpdateHost
  TFrameCalculator* CycleBike() override { return fBike.get(); }
  void NewUndoLevel(int Info) override;
  void UpdateControls() override {}
  void ProcessGrid() override;
  void UpdateEditGrid() override;
  void UpdateEditLists() override;
  void RequestBikeRedraw(bool ZoomExtents) override { DrawQuivert(ZoomExtents); }
  void RequestGraphsRedraw() override { DrawGraphs(); }
  void RebuildGraphsNow() override { UpdateGraphs(false); }
  void ShowCalcInfo(const QString& Text) override;
  void ResetTravel() override;
  bool AbsVertical() const override { return true; }
  void SetBusy(bool Busy) override;

  void BuildForm();
  void CreateRenderer();
  void TakeBike(std::unique_ptr<TFrameCalculator> NewBike);
  void RunAfterLoadProcessing(bool FromTemplate);
  void DrawFrame(bool ZoomExtents, QImage* Dst);
  bool CanDraw() const;
  void PaintGraph();

  std::unique_ptr<TFrameCalculator> fBike;
  std::unique_ptr<TProjectUndoHook> fUndo;
  std::unique_ptr<TEditGrid> fEditGrid;
  TUpdateCycle fCycle;
  TRedrawRequests fRedraw;
  TBikePainter fBikePainter;
  std::unique_ptr<TDrawingGR32> fCanvas;
  TBikeViewHost* fBikeHost = nullptr;
  QLabel* fGraphImage = nullptr;
  QTabBar* fGraphTabs = nullptr;
  QLabel* fInfo = nullptr;
  QLabel* fErrorLabel = nullptr;
  QScrollBar* fRearBar = nullptr;
  QScrollBar* fFrontBar = nullptr;
  QSplitter* fSplitter = nullptr;
  QStringList FCurrValueNames;
  QStringList FCurrValues;
  QRect FCurrValuesRect;
  TGraphContentSet fGraphContent;
  bool fDrawing = false;
  bool fShowsError = false;
  int fDrawCounter = 0;
  int fGraphDrawCount = 0;
  int fUndoLevelCount = 0;
  float fLastFPS = 0.0f;
};
