#pragma once
// The window of one open bike project: it loads the bike, recalculates it after loading and after
// every change (one undo step, one calculation, coalesced redraws), shows the bike picture with its
// current values on the raster canvas, the result graphs, and the calculation time. A thin shell:
// the update cycle, the redraw coalescing, the graph content and the current-value rows are small
// objects of their own.

#include <QColor>
#include <QImage>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "appframe/base_form.h"
#include "appframe/no_scroll_check_list_box.h"
#include "bikemodel/csv_in_out.h"
#include "bikepicture/bike_draw_result.h"
#include "bikepicture/bike_picture_handles.h"
#include "bikepicture/bike_view_state.h"
#include "bikepicture/current_values.h"
#include "bikepicture/current_values_panel.h"
#include "foundation/elem_poly.h"
#include "foundation/object_collection.h"
#include "projectwindow/animation_controls.h"
#include "projectwindow/background_task.h"
#include "projectwindow/bike_mouse_tool.h"
#include "projectwindow/bike_view.h"
#include "projectwindow/control_state.h"
#include "projectwindow/graph_content.h"
#include "projectwindow/graph_content_kinds.h"
#include "projectwindow/motion_animation.h"
#include "projectwindow/motion_file_read.h"
#include "projectwindow/motion_playback.h"
#include "projectwindow/project_commands.h"
#include "projectwindow/project_graphs.h"
#include "projectwindow/project_window_undo.h"
#include "projectwindow/redraw_requests.h"
#include "projectwindow/renderer_factory.h"
#include "projectwindow/strength_lists.h"
#include "projectwindow/update_cycle.h"

class QAction;
class QSlider;
class QSpinBox;
class TInchEdit;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class TCompareList;
class TLimitedSplitter;
struct TGhostBike;
class QTimer;
class TATScrollbar;
class QSplitter;
class QTabBar;
class TBikeViewHost;
class TCogStrip;
class TEditorActions;
class TDrawing;
class TDrawingGR32;
class TEditGrid;
class TFrameCalculator;
class TGraphWidget;
class TShapeEditing;

class TProjectWindow : public TBaseForm,
                       private TUpdateHost,
                       private TBikeMouseHost,
                       private TAnimationControlsHost {
  Q_OBJECT

 public:
  explicit TProjectWindow(QWidget* parent = nullptr);
  ~TProjectWindow() override;

  // Its splitters share out whatever size it has.
  bool ScrollsContentThatDoesNotFit() const override { return false; }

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
  // The program settings changed (a unit, a scale, a sign): every value shows in them. The bike is
  // not calculated again; its travel, view, graph tab and selections stay.
  void ProgramSettingsChanged();
  bool UpdatingBike() const { return fCycle.UpdatingBike(); }
  // The undo stack the cycle snapshots into; nil works without undo.
  void SetUndoHook(std::unique_ptr<TProjectUndoHook> Hook) { fUndo = std::move(Hook); }
  TProjectUndoHook* UndoHook() const { return fUndo.get(); }
  // The Undo and Redo buttons.
  void Undo();
  void Redo();
  TEditGrid* EditGrid() const { return fEditGrid.get(); }
  TEditorActions* EditorActions() const { return fEditorActions.get(); }

  // ---- gears
  TCogStrip* CogStrip() const { return fCogStrip; }
  // After a gear change: hands the gear on when synchronised, refreshes the chain results and
  // redraws. The main window calls it for each window whose gear it set.
  void CogsChanged();

  // Redraw requests: coalesced bike frame ("QvDraw") and graphs ("GDraw", 50 ms).
  void DrawQuivert(bool ZoomExtents) { fRedraw.Request(ZoomExtents); }
  void DrawGraphs();
  // No bike redraw, graph redraw or control refresh is waiting.
  bool Settled() const;
  void RedrawAll(bool ZoomExtents);
  // The window became the active one: its controls and picture are brought up to date.
  void FormActivate();
  bool FirstActivate = true;
  bool ActivateCalled = false;
  // Reopened by the main window at program start.
  bool AutoLoaded = false;
  // One frame now, onto the window's control or into Dst (at Dst's size, without the panel).
  void DrawQuivertNow(bool ZoomExtents, QImage* Dst = nullptr);
  // Rebuilds the graph content and draws the selected graph now, into BM at its size, or onto the
  // graph control when BM is nil.
  void UpdateGraphs(bool OnlyChainGraphs, QImage* BM = nullptr);
  // The current-value rows for the current travel position.
  void UpdateCurrentValues();

  // ---- travel and animation
  // Moves to a travel position (whole millimetres); false when nothing changed.
  bool SetRearPos(int i, bool Redraw);
  bool SetFrontPos(int i, bool Redraw);
  static int DesignRearPos() { return 0; }
  static int DesignFrontPos() { return 0; }
  void bTopRClick();
  void bBottomRClick();
  // 1: both to full travel, 2: both to top-out, anything else: both to the sag positions.
  void bZeroPosClick(int Sender);
  // One bar to its sag position.
  void bRZeroPosClick();
  void bFZeroPosClick();
  void ResetTravelPositions();
  // The reference point of shown coordinates; one the bike does not have reads as "RW".
  TPointIndex GetRefPointIndex();
  void SetRefPointIndex(TPointIndex Value);
  // Rebuilds the reference-point list and selects the window's point.
  void UpdateCombos();
  // The reference list shows its point's name whole.
  void FitRefPointBox();
  // A point picked in the reference-point list.
  void cRefPointChange(int Item);
  void StartAnimation();
  void StopAnimation() override;
  void CancelAnimation();
  // The "Move!" button: down starts (offering the horizontal mode first, or the way back from it),
  // up stops and presses the tool that was down at the start again.
  void bMotionClick(bool Down);
  // Plays recorded motion in mode amDataRealTimeBYB or amDataEachPosBYB.
  void PlayRecordedMotion(std::vector<TMotionSample> Samples, TAnimationMode Mode);
  // Starts reading a motion file (".csv" or ".bybquivert") into the window's motion data on a
  // worker thread, with a progress window when it takes a while; every outcome is told to the user
  // when the reading ends (motion_input.cpp).
  void OpenBYB(const QString& fn, bool AllowDialogs);
  // The motion data read last; nil before the first read, while one goes on and after a failed one.
  TCSVInOut* AnimCSVIn() const { return fAnimCSVIn.get(); }
  // The read going on; nil when none.
  TMotionFileRead* MotionRead() const { return fMotionRead.get(); }
  // One tick of the motion; Silent ticks only advance it.
  void AnimTimerTimer(bool Silent);
  bool AnimationRunning() const;
  // This is the main window's active project window; one in the background does not animate.
  bool IsActive() const;
  TMotionAnimation& Motion() { return fMotion; }
  TMotionPlayback& Playback() { return fPlayback; }
  // Clock of the real-time playback in seconds; the tick count unless replaced (tests).
  std::function<double()> AnimClock;
  bool AnimPaused() const override { return fPlayback.AnimPaused; }
  void SetAnimPaused(bool Paused) override { fPlayback.AnimPaused = Paused; }
  double AnimPlayTimeSec() const override { return fPlayback.AnimPlayTimeSec; }
  double AnimMaxTimeSec() const override { return fPlayback.AnimMaxTimeSec(); }
  QWidget* BikeImageControl() const override;
  // Recorded playback only: moves to Position (0..1) of the recorded time.
  void AnimSeek(double Position) override;
  int AnimCounter() const { return fAnimCounter; }
  TATScrollbar* RearBar() const { return fRearBar; }
  TATScrollbar* FrontBar() const { return fFrontBar; }

  // ---- tools, controls and saving
  // Presses a tool button of the tool bar.
  void SetModeButton(TToolbarButton1 B);
  TToolbarButton1 ModeButton() const { return fView.Settings().ModeButton; }
  TBikeMouseTool& MouseTool() { return fTool; }
  // The polygons, elements and images tools.
  TShapeEditing& Shapes() { return *fShapes; }
  // Gives the buttons their icons from the icon archive; without Force only when the monitor DPI or
  // the skin changed since the last time. A button whose icon the archive lacks keeps its text.
  void SetIcons(bool Force);
  void SkinChanged(const QString& SkinName, bool Active) override;
  // Requests a control refresh (at most one per 100 ms burst).
  void UpdateControls() override;
  void DoUpdateControls();
  // The instant-centre option is offered: a floating brake, an "IC" in the first result, or before
  // any result a link mode with one.
  static bool ShowsInstantCentre(const TFrameCalculator& Bike);
  TControlSnapshot ControlSnapshot() const;
  QAction* Command(TProjectCommandId Id) const;
  // Where the menu of the tool button Name opens: under the button, or under the tool row's "»"
  // while the tool is folded into it; at the mouse when neither shows.
  QPoint ToolMenuPlace(const char* Name) const;
  // The "Grid" switch.
  void SetGridVisible(bool Visible);
  // Writes the project to its file (asks for a name when it has none); false when it was not
  // written, the user told why, and the window stays modified.
  bool Save();
  bool SaveAs(const QString& FileName = QString());
  bool Modified() const { return GetModified(); }
  // Writes the project file; the bike model's writer unless replaced (tests inject failures).
  std::function<void(TFrameCalculator& Bike, const QString& FileName)> WriteProject;
  // Asked for a file name by Save without one and by Save As; empty cancels.
  std::function<QString(const QString& Current)> AskFileName;
  // The hint of the last mouse step on the bike view.
  QString BikeHint() const { return fBikeHint; }

  // ---- keys and window commands
  // Runs a command of the key table in this window; an unknown name does nothing.
  void HandleCommand(const QString& Command);
  // Runs "Open", "Open_Alt", "New" or "Settings" on the main window; other names do nothing.
  static void HandleGlobalCommand(const QString& Command);
  // A key that reached the main window first: runs its global command ("!" in the key table);
  // true when the key had one.
  static bool HandleGlobalShortcuts(int Key, Qt::KeyboardModifiers Shift);
  // The icons, the element list's item height and the side panels' small texts follow a new DPI.
  void DPIChanged(int NewDPI, int OldPPI, float Ratio) override;
  // Where the sag calculator's top-right corner goes the first time it opens: at the graph tabs'
  // width, 2 pixels below the top of the option panel, on the screen.
  QPoint SagCalculatorCorner() const;
  // An arrow key no command took; true: the key is used up.
  bool HandleMoveKey(int Key, Qt::KeyboardModifiers Shift);
  // The list of keys, for the program settings.
  static void ShowShortcutsList();
  // A cell editor of the edit grid is open and has the focus.
  bool GridEditing() const;
  // The button, tool or action of a key command may run now.
  bool CommandEnabled(const QString& Name) const;

  // ---- display options and force display
  bool GetOption(TDisplayOption N) const;
  // Sets the option and the current values it lists; neither recalculates nor redraws.
  void SetOption(TDisplayOption N, bool On);
  bool IsOptionEnabled(TDisplayOption N) const;
  void SetOptionEnabled(TDisplayOption N, bool Enabled);
  // A click on an item of the option list (-1: the values follow the options, from code).
  void clOptionsClick(int Item);
  int GetForceDisplayMode() const;
  void SetForceDisplayMode(int Mode);
  // The sag calculator over this bike.
  void bSagClick();
  // The move-mode menu: 0 free, 1 constrained, 2 set link length.
  void mnMoveModeClick(int Item);
  void sbMoveModeClick();
  TMoveMode MoveMode = mmFree;

  // ---- project commands
  void bApplyClick();
  void bRestoreClick();
  void bDuplicateClick();
  void bScaleClick();
  // Sender 1: called from code, the travel values may be edited too.
  void bGeometryClick(int Sender = 0);
  void bDelPolysClick();
  // The frame's outlines turned over front to back, as one undo step.
  void bMirrorFrameClick();
  void cbDistortPolysClick(bool Checked);
  // Sender 1 (from code) does nothing; otherwise a close is posted.
  void sbMaximizeCloseClick(int Sender = 0);
  void sbIterateClick();
  // The wheel-force angle editor and its up-down: the typed angle, held to 30..150, goes to the
  // bike and the forces are calculated again.
  void udForceDegClick();
  void eForceDegEnter();
  // The window fills the main window's client area (Client), give or take 4 pixels on one side, and
  // more than two thirds of it on both.
  static bool IsMaximizedIn(QSize Window, QSize Client);
  bool IsMaximized() const;
  void bSetLinkLengthClick();
  // Changed since loading or saving: parameters, defaults taken on loading, or something to undo.
  bool GetModified() const;
  // Forgets every change, the undo history with it (a discarded or reloaded bike).
  void ClearModified();
  // The bike is now what its file holds: not modified, but Undo and Redo stay as they were.
  void MarkSaved();
  bool ParamsModified = false;
  bool ModifiedByDefault = false;

  // Deferred work checks this first: the window is not closing, the program is not closing, and the
  // window is still registered.
  bool ValidWindow() const;
  void UpdateName() override;

  // ---- view tools
  void bZoomInClick();
  void bZoomOutClick();
  // Zoom to the whole bike, or with RearOnly to its rear suspension.
  void bZoomExtentsClick(bool RearOnly);
  void sbFillModeClick();
  // The view scroll bars moved: the view follows.
  void SBHChange();
  // The view scroll bars follow the view.
  void UpdateScrollers();
  // Presses the mouse-mode button Sender (by its object name); nil leaves any editing mode.
  // Ignored while a mouse-mode change runs.
  void MouseModeClick(QObject* Sender);
  bool InMouseModeSet() const { return fInMouseModeSet; }
  // Leaves an editing mode for panning, unless an edit is being cancelled already.
  void CancelEditMode();
  void bTopFClick();
  void bBottomFClick();
  void tbMoveRateChange();
  // The images tool's menu: its small button acts as a right click on the tool.
  void sbImagesMenuClick();
  void sbImagesMouseDown(Qt::MouseButton Button);
  void PopupImagesMenu(bool AtButton);
  // The "=" button: the front moves with the rear in proportion (the setting AnimRate 0).
  void bSameFRMoveClick(bool Down);
  void UpdateMoveRateControls();
  void UpdateMoveRateHint();
  void GetMoveRates(double& Rear, double& Front) const;
  // Item of the force selector: 0 none, 1 angled, 2 tangent, 3 squat.
  void cbForceModeClick(int Item);
  // The selector changed: the picture and graphs show its force mode; the project stays unchanged.
  // Nothing while the bike is not calculated or is loading.
  void cbForceCaseChange();
  // The reference point in the current, the design and the last drawn point set.
  void GetRefPoint(double& X, double& Y);
  void GetORefPoint(double& X, double& Y);
  void GetDrawnRefPoint(double& X, double& Y);
  // A wheel turn at a point of the bike view.
  void BikeImageMouseWheel(QPoint MousePos, int WheelDelta);
  // A wheel turn handed on by the main window, at a point of the screen: over the bike view it
  // zooms, over another control of this window that control takes it. False when nothing took it.
  bool FormMouseWheel(int WheelDelta, const QPoint& GlobalPos);

  // ---- window-settings line
  QString SaveWndSettings() const;
  void ProcessWndSettings(const QString& Line);
  // What the after-load processing does with the rest of a loaded line: the graph tab and the
  // selector position of "G:", the splitters of "S:"; both are used up.
  void ApplyLoadedLayout();
  QString LoadedActiveGraph;
  QString LoadedSplitterPos;
  QString LoadedFramesCmp;

  // ---- captions, first show and background task
  // Every text of the window in the current language; the graph tab stays.
  void LoadCaptions();
  // Tab n of the graph tabs gets the translation of id and the content id ContentID; n < 0 nothing.
  void SetTab(int n, const QString& id, const QString& ContentID);
  // Item n of the option list gets the sentence of Key.
  void SetOptionCaption(int n, const QString& Key);
  // Content id of each graph tab, in tab order.
  QStringList GraphTabContentIDs;
  // First-show set-up, run by the main window right after it made the window.
  void OnShow1();
  void AfterProgramStartup();
  // Lays out the grid's columns and puts an open editor back in place.
  void ResizeGrid();
  bool GridResized = false;
  TBackgroundTask& BgTask() { return *fBgTask; }
  // The question after OpenGL errors; the renderer guard holds the error state.
  void AskForSoftwareRenderer();

  TFrameCalculator* Bike() const { return fBike.get(); }
  // The viewport, travel positions, view settings, force mode and the last frame's tables.
  TBikeView& View() { return fView; }
  const TBikeView& View() const { return fView; }
  TBikeValues BikeValues;
  TCurrentValuesPanel CurrValuesPanel;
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
  const TBikeDrawResult& LastDraw() const { return fView.LastDraw(); }
  // The plots and the one the selected tab showed last (nil when it could not be drawn).
  TProjectGraphs& Graphs() { return fGraphs; }
  TGraphDraw* CurrentGraph() const { return fGraphs.Current(); }
  TGraphWidget* GraphControl() const { return fGraphImage; }

  // ---- comparison, graph selector, element colours, travel synchronisation, panels
  // Brings the comparison list in line with the other open project windows.
  void UpdateOtherFramesList();
  TCompareList* CompareList() const { return fCompare; }
  // The "Compare..." button; ByUser: a click (not the first show or a stored layout).
  void sbShowOtherCurvesClick(bool Down, bool ByUser);
  void sbGhostBikesClick(bool Down);
  void sbBWGhostClick(bool Down);
  // A click on the comparison list (already applied to the list).
  void clFramesClick();
  // The other bikes ticked for comparison with their ghost switched on.
  std::vector<TGhostBike> GhostBikes();
  // Adds the curves IDs of the compared windows' plots of Slot to Plot.
  // Before that W takes this window's anti-squat (forces) or horizontal mode (kickback, anti-squat,
  // anti-rise) and, while this active window shows the graph selector, its tab and position.
  void AddCompareCurves(TGraphDraw& Plot, int Kind, const QStringList& IDs);
  void HandOverCompareOptions(TProjectWindow& W, int Kind);
  // The graph selector: shown with its captions, stepped up (+1) or down (-1), or only laid out (0).
  void ShowGraphSelect(int Position, const QStringList& Captions);
  void sbGraphSelectUpClick(int Direction);
  int GraphSelectPosition() const { return fGraphSelectPosition; }
  bool GraphSelectVisible() const { return fGraphSelectVisible; }
  // The element colour menu of the "Colors" button, rebuilt on every opening.
  QMenu* pmElemColorsPopup();
  void pmElemColorsClick(int Code);
  void ElemColorsButtonClick();
  // Codes of the menu's command items.
  enum : int { kColorGrayscale = -10, kColorApplyDefault = -11, kColorSaveDefault = -12, kColorReset = -13 };
  // Asked for an element's new colour; an invalid colour is a cancelled dialog.
  std::function<QColor(const QColor& Current)> ChooseElemColor;
  // Shows or hides the current-values panel.
  void ToggleCurrentValues();
  bool CurrValuesVisible() const { return fCurrValuesVisible; }
  // Splitter limits; Handle 1 is the left splitter, 2 the right one, 0 the one in the left column.
  bool SplitterCanResize(int Handle, int NewSize);
  TLimitedSplitter* MainSplitter() const;
  // The splitters' bars: their colour, and their thickness for the monitor's DPI.
  void StyleSplitters();
  static QColor SplitterColor();
  // After every change of a travel position: shared travel and the scroll-bar hints.
  void TravelPosChanged();
  void UpdateTravelScrollHints();
  void sbSyncFrontClick(bool Down);
  void sbSyncRearClick(bool Down);
  // Set while another window's drawing moves this window's travel for its ghost.
  bool TravelPosChangeGhost = false;
  // The "Edit..." button: opens or closes the edit panel.
  void ToggleEdit();
  bool EditVisible() const;
  // Keeps the edit panel's width for its next opening; a closed or small panel keeps the one before.
  void RememberEditWidth();
  // The point-path list: ticked points draw their travel paths.
  QListWidget* PathsList() const { return fPaths; }
  void clPathsClick(int Row);
  // The buttons "All" and "None" above the list: every point traced, or none.
  void ShowAll1Click();
  void HideAll1Click();
  void UpdatePathsList();
  // Refills the list from the bike's points.
  void FillPathsList();
  void SetAllPaths(bool On);

  // ---- update cycle: the narrower refreshes
  // Stores v into the grid field being edited (its cell shows s), with an undo step.
  void StoreCurrentWithUndo(const QString& s, double v);
  // After an outline-only change; edited outlines become the design first.
  void UpdatePolys();
  bool PolyEdited = false;
  void UpdateForces();
  void UpdateChainResults();
  // The force solve at the current rear travel for the force display.
  void CalculateCurrentForces();

  // ---- rider and brake strength lists of the force graphs
  // Return in a list, or an item picked: the list's text becomes the rider's value through one undo
  // step; a text that is no number is refused with a message and changes nothing. False: refused.
  bool StrengthEnter(TStrengthKind Kind);
  // The lists show the bike's values.
  void UpdateStrengthLists();
  QComboBox* StrengthList(TStrengthKind Kind) const;

  // Counters for the views' work since creation.
  int CalcCount() const { return fCycle.CalcCount(); }
  int DrawCounter() const { return fDrawCounter; }
  int GraphDrawCount() const { return fGraphDrawCount; }
  int UndoLevelCount() const { return fUndoLevelCount; }
  int ResizeGridCount() const { return fResizeGridCount; }
  float LastFPS() const { return fLastFPS; }

 protected:
  // The key table sees every key of the window before its controls do.
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // The end of a read that OpenBYB started: the reader becomes the motion data, or the failure is told.
  void MotionFileRead(const QString& fn, TMotionReadResult Result);
  friend class TShapeEditing;

  // TUpdateHost
  TFrameCalculator* CycleBike() override { return fBike.get(); }
  void NewUndoLevel(int Info) override;
  void ProcessGrid() override;
  void EditGridGridProcessed();
  void UpdateEditGrid() override;
  void UpdateEditLists() override;
  void RequestBikeRedraw(bool ZoomExtents) override { DrawQuivert(ZoomExtents); }
  void RequestGraphsRedraw() override { DrawGraphs(); }
  void RebuildGraphsNow() override { UpdateGraphs(false); }
  void ShowCalcInfo(const QString& Text) override;
  void ResetTravel() override;
  bool AbsVertical() const override { return fView.Settings().GetAbsVertical(); }
  void SetBusy(bool Busy) override;
  void BikeCalculated() override;

  // TBikeMouseHost
  std::vector<TPointIndex> PointsAt(QPoint Screen, bool EditOnly, TPointIndex Except, bool Alt) override;
  QPointF PointPos(TPointIndex P) override;
  QPointF ShownPos(TPointIndex P) override;
  bool CanDragPoint(TPointIndex P) override;
  void FrontWheelDragArmed() override;
  void BeginPointDrag(TPointIndex P) override;
  bool DragPointTo(TPointIndex P, QPointF World, QString& Why) override;
  void EndPointDrag(TPointIndex P, bool Cancelled) override;
  void PanBy(QPoint Offset) override;
  TTravelBar TravelBar(bool Front) override;
  void SetTravelBar(bool Front, int Position) override;
  double Snap(double Length) override;
  bool ShownForHints(TPointIndex P) override;
  THintPoint HintPoint(TPointIndex P) override;
  bool HideValues() override;
  QString DimLineHint(QPoint Screen) override;
  QPointF RefPoint() override;
  QPointF ViewDir(QPointF d) override;
  QString DistanceCaption() override;
  QRect ValuesRect() override { return FCurrValuesRect; }
  QSize ViewSize() override;
  TCurrentValuesPanel* ValuesPanel() override { return &CurrValuesPanel; }
  QString ValuesHint(QPoint Screen) override;

  void DetachGraphs();
  void SetUpEditorActions();
  QWidget* BuildCogStrip(QWidget* Parent);
  // Loads an undo snapshot back (0 whole project, 1 outlines only).
  void OnUndoRedo(int Info);
  QWidget* BuildOptionsPanel(QWidget* Parent);
  QWidget* BuildStrengthPanel(QWidget* Parent);
  // Shows the list that goes with the selected graph, or none.
  void ShowStrengthList(std::optional<TStrengthKind> Kind);
  void SyncOptionList();
  bool KeyEvent(QWidget* Receiver, QKeyEvent* Key, bool Override);
  bool TriggerNamed(const char* Name) const;
  // The comparison panel, the point-path list and the graph selector (project_window_compare.cpp).
  QWidget* BuildComparePanel(QWidget* Parent);
  void BuildGraphSelect();
  void ShowGraphSelectControls();
  // Room the selector takes in the graph's picture (picture pixels), for the widest of its captions.
  QSize GraphSelectReserve() const;
  // The graph's least size at the form's scale; the left column is never given less than it needs.
  void FitGraphLeastSize();
  // Lays the selector out against the shown plot's area, for its current caption.
  void PlaceGraphSelect();
  // The windows comparing with this one draw their graphs again, with its new curves.
  void RedrawComparers();
  void SplitterMoved(int Handle);
  void ValuesCornerMaybeMoved();
  // A point-editing tool gives way to panning before the travel buttons move the bike.
  void LeavePointEditing();
  // The bike view keeps at least half the splitter's width.
  void KeepBikeShare();
  // The narrowest the graph, bike and grid panes may be on Total pixels and stay usable: the bike
  // half of them, the others what they need to be read, shared out when that does not fit; a
  // hidden pane needs none.
  std::array<int, 3> PaneMinimumWidths(int Total);
  // The loaded layout fractions set on the window's present width; every pane kept usable.
  void ApplyPaneFractions();
  void KeepPanesUsable();
  // The start's layout at the present scale.
  void SizePanesAsAtStart();
  // The graph and grid panes' widths the user set, in pixels at 96 DPI; none while the layout is
  // the start's. Another scale takes the panes from these, never from pixels fitted at the old one.
  std::optional<std::array<double, 2>> fUserPaneWidths;
  void RememberUserPanes();
  // The panes at a new scale: the loaded fractions, the user's widths or the start's layout.
  void SizePanesToScale();
  void BuildForm();
  QWidget* BuildToolBar(QWidget* Parent);
  void SetUpMouse();
  void Apply(const TToolReply& R, QPoint At);
  void TravelBarChanged(bool Front);
  void SetBar(TATScrollbar* Bar, int Position);
  void CreateRenderer();
  // The bike view is one Tab stop whatever draws it: a panel of another back-end that takes the
  // focus (nil or the view itself for none) is that stop instead of the view.
  void BikeViewFocusGoesTo(QWidget* Panel);
  void TakeBike(std::unique_ptr<TFrameCalculator> NewBike);
  void RunAfterLoadProcessing(bool FromTemplate);
  void DrawFrame(bool ZoomExtents, QImage* Dst);
  // The values panel's font from the settings as they are now.
  void TakeValuesPanelFont();
  bool CanDraw() const;
  void DrawBike(TDrawing& D, TBikeViewState& View, bool ZoomExtents, TBikeDrawResult& Result,
                TBikePictureHandles* Pictures);

  QWidget* BuildViewTools(QWidget* Parent);
  void SetUpBackgroundTask();
  void BgProc(QObject* Sender, bool& Done);
  void ApplyLeftMidFraction();
  void LoadOptionCaptions();
  // Opens or closes the edit panel as the loaded line had it.
  void ApplyEditFraction();
  void SetScrollerPositions();

  std::unique_ptr<TFrameCalculator> fBike;
  std::unique_ptr<TBackgroundTask> fBgTask;
  TATScrollbar* fSBH = nullptr;
  TATScrollbar* fSBV = nullptr;
  QSlider* fMoveRate = nullptr;
  QToolButton* fSameFRMove = nullptr;
  TInchEdit* fForceDeg = nullptr;
  QSpinBox* fForceDegUpDown = nullptr;
  QComboBox* fForceMode = nullptr;
  bool fInMouseModeSet = false;
  bool fCancelingEdit = false;
  bool fSettingScrollers = false;
  std::unique_ptr<TProjectUndoHook> fUndo;
  std::unique_ptr<TEditGrid> fEditGrid;
  std::unique_ptr<TEditorActions> fEditorActions;
  TCogStrip* fCogStrip = nullptr;
  TUpdateCycle fCycle;
  TRedrawRequests fRedraw;
  std::unique_ptr<TDrawing> fCanvas;
  std::unique_ptr<TRendererGuard> fRenderer;
  TBikePictureHandles fPictureHandles;
  TBikeView fView;
  TProjectGraphs fGraphs;
  TBikeViewHost* fBikeHost = nullptr;
  TGraphWidget* fGraphImage = nullptr;
  QTabBar* fGraphTabs = nullptr;
  QLabel* fInfo = nullptr;
  QLabel* fErrorLabel = nullptr;
  TATScrollbar* fRearBar = nullptr;
  TATScrollbar* fFrontBar = nullptr;
  QLabel* fCoords = nullptr;
  QComboBox* fRefPoint = nullptr;
  QTimer* fAnimTimer = nullptr;
  QTimer* fControlsTimer = nullptr;
  std::array<QAction*, kProjectCommandCount> fCommands{};
  TBikeMouseTool fTool{*this};
  TShapeEditing* fShapes = nullptr;  // a child of the window
  TMotionAnimation fMotion;
  TMotionPlayback fPlayback;
  std::unique_ptr<TCSVInOut> fAnimCSVIn;
  std::unique_ptr<TMotionFileRead> fMotionRead;
  std::optional<TToolbarButton1> fTmpBtnDown;  // the tool to press again after the animation
  int fAnimCounter = 0;
  int fAnimDrawCounter0 = 0;
  bool fAnimating = false;
  bool fSettingBars = false;
  bool fModified = false;          // an undo step, undo or redo since loading or saving
  bool fSavedWithHistory = false;  // saved with undo steps kept: fModified alone tells a change
  int fIconLastDPI = 0;
  QString fIconLastSkin;
  QString fBikeHint;
  std::unique_ptr<TPointsCollection> fDragGood;                  // design points of the last good drag step
  std::unique_ptr<TObjectCollection<TElemPoly>> fDragGoodPolys;  // and its design outlines
  std::unique_ptr<TPointsCollection> fDragStart;                 // the design when the drag started
  std::unique_ptr<TObjectCollection<TElemPoly>> fDragStartPolys;
  std::vector<int> fDragRefusedAtStart;  // rows already outside their limits when the drag started
  // Outlines stretched with the pivots of a stored grid step: the design before the step, and
  // before the step that last failed to calculate.
  std::unique_ptr<TPointsCollection> fStepPoints, fFailedStepPoints;
  std::unique_ptr<TObjectCollection<TElemPoly>> fStepPolys, fFailedStepPolys;
  void KeepStepOutlines();
  // Why the dragged design is refused: a value row it put outside its limits; empty when none.
  QString DragRefusedValue();
  TLimitedSplitter* fSplitter = nullptr;
  bool fPanesSized = false;
  // The loaded layout's pane fractions (graphs' right edge, grid's left edge from the right), kept
  // until the user moves a splitter so that the window's final size gets them.
  // Loaded layout: left and right splitter as fractions of the width, the left column's splitter
  // as a fraction of the height; 0 leaves one alone.
  std::array<double, 3> fPaneFractions{};
  // The loaded line's edit-panel field: below 1 open, 1 closed, 0 none given.
  double fEditFraction = 0;
  int fResizeGridCount = 0;
  QStringList FCurrValueNames;
  QStringList FCurrValues;
  QRect FCurrValuesRect;
  std::vector<TValuesPanelHint> fCurrValuesHints;
  TGraphContentSet fGraphContent;
  bool fDrawing = false;
  bool fGraphsRequested = false;
  bool fShowsError = false;
  int fDrawCounter = 0;
  bool fFirstFrameLogged = false;
  int fGraphDrawCount = 0;
  int fUndoLevelCount = 0;
  float fLastFPS = 0.0f;
  TNoScrollCheckListBox* fOptions = nullptr;
  QWidget* fForcePanel = nullptr;
  QWidget* fStrengthPanel = nullptr;
  std::array<QWidget*, 2> fStrengthParts{};  // label, list and unit of each kind, in a box
  std::array<QComboBox*, 2> fStrengthLists{};
  QWidget* fEditButtons = nullptr;
  QMenu* fMoveModeMenu = nullptr;
  TDisplayOptions fOptionsDisabled;
  TCompareList* fCompare = nullptr;
  QWidget* fCompareBox = nullptr;
  QToolButton* fShowOther = nullptr;
  QToolButton* fGhostButton = nullptr;
  QToolButton* fBWButton = nullptr;
  TNoScrollCheckListBox* fPaths = nullptr;
  QLabel* fGraphSelectLabel = nullptr;
  QToolButton* fGraphSelectUp = nullptr;
  QToolButton* fGraphSelectDown = nullptr;
  QStringList fGraphSelectCaps;
  int fGraphSelectPosition = 0;
  int fGraphSelectMax = 0;
  bool fGraphSelectVisible = false;
  QMenu* fElemColorsMenu = nullptr;
  TLimitedSplitter* fLeftMid = nullptr;
  bool fCurrValuesVisible = true;
  int fEditWidth = 0;
  int fStoredCorner = -1;
  bool fComparersStale = false;  // windows comparing with this one lost its curves
};
