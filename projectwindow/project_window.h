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
#include "projectwindow/bike_draw_result.h"
#include "projectwindow/bike_picture_handles.h"
#include "projectwindow/bike_view_state.h"
#include "projectwindow/current_values.h"
#include "projectwindow/current_values_panel.h"
#include "projectwindow/graph_content.h"
#include "projectwindow/graph_content_kinds.h"
#include "projectwindow/project_graphs.h"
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
class TGraphWidget;

class TProjectWindow : public TBaseForm, private TUpdateHost {
  Q_OBJECT

 public:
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

  // Redraw requests: coalesced bike frame ("QvDraw") and graphs ("GDraw", 50 ms).
  void DrawQuivert(bool ZoomExtents) { fRedraw.Request(ZoomExtents); }
  void DrawGraphs();
  void RedrawAll(bool ZoomExtents);
  // One frame now, onto the window's control or into Dst (at Dst's size, without the panel).
  void DrawQuivertNow(bool ZoomExtents, QImage* Dst = nullptr);
  // Rebuilds the graph content and draws the selected graph now, into BM at its size, or onto the
  // graph control when BM is nil.
  void UpdateGraphs(bool OnlyChainGraphs, QImage* BM = nullptr);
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
  // Display switches, mode button, mouse mode and the other view settings the bike drawing reads;
  // the viewport and the travel positions come from the fields above at every frame.
  TBikeViewState ViewSettings;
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
  // The view state of the next frame, filled from the window's fields.
  TBikeViewState ViewState();
  // What the last frame on the window's control left for the mouse code: point tables, hidden
  // points, dimension lines, messages.
  const TBikeDrawResult& LastDraw() const { return fLastDraw; }
  // The plots and the one the selected tab showed last (nil when it could not be drawn).
  TProjectGraphs& Graphs() { return fGraphs; }
  TGraphDraw* CurrentGraph() const { return fGraphs.Current(); }
  TGraphWidget* GraphControl() const { return fGraphImage; }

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
  void DrawBike(TDrawing& D, TBikeViewState& View, bool ZoomExtents, TBikeDrawResult& Result,
                TBikePictureHandles* Pictures);

  std::unique_ptr<TFrameCalculator> fBike;
  std::unique_ptr<TProjectUndoHook> fUndo;
  std::unique_ptr<TEditGrid> fEditGrid;
  TUpdateCycle fCycle;
  TRedrawRequests fRedraw;
  std::unique_ptr<TDrawingGR32> fCanvas;
  TBikePictureHandles fPictureHandles;
  TBikeDrawResult fLastDraw;
  TProjectGraphs fGraphs;
  TBikeViewHost* fBikeHost = nullptr;
  TGraphWidget* fGraphImage = nullptr;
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
