#include "projectwindow/project_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "appframe/at_scrollbar.h"
#include "appframe/flow_layout.h"
#include "appframe/graph_widget.h"
#include "appframe/idle_manager.h"
#include "appframe/layout_tab_order.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_drawing.h"
#include "drawing/drawing_gr32.h"
#include "foundation/crash_report_setup.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/measure_time.h"
#include "foundation/misc_util.h"
#include "foundation/qv_const.h"
#include "projectwindow/bike_mouse_texts.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/compare_list.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/editor_action_runner.h"
#include "projectwindow/frame_log.h"
#include "projectwindow/graph_area_rules.h"
#include "projectwindow/limited_splitter.h"
#include "projectwindow/mouse_mode_overlay.h"
#include "projectwindow/pedal_kickback_caption.h"
#include "projectwindow/project_loading.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_undo.h"
#include "projectwindow/project_window_host.h"
#include "projectwindow/renderer_factory.h"
#include "projectwindow/shape_editing.h"

namespace {

// Shows the messages of a read; the bike itself is the caller's.
bool ReportLoad(const TProjectLoadResult& r, const QString& fileName) {
  if (r.UnicodeProblem) ShowWarningDlg(UnicodeLoadWarningText(fileName));
  if (!r.Error.isEmpty()) ShowErrorDlg(r.Error);
  return r.Bike != nullptr;
}

// Puts the crash dialog back as it was when it goes; made the window's last child, it goes when
// everything else of the window has gone.
class TCrashDialogRestorer : public QObject {
 public:
  TCrashDialogRestorer(bool Enabled, QObject* Parent) : QObject(Parent), fEnabled(Enabled) {}
  ~TCrashDialogRestorer() override { SetCrashDialogEnabled(fEnabled); }

 private:
  bool fEnabled;
};

// The panels around the graph (the display options above, the comparison and point paths below):
// they give up their height first, with a scroll bar, so that a short window still shows the graph
// whole; never narrower than they are.
class TPanelScroll : public QScrollArea {
 public:
  TPanelScroll(const QString& Name, QWidget* Parent) : QScrollArea(Parent) {
    setObjectName(Name);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the options themselves are the tab stops
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
  }
  QSize minimumSizeHint() const override {
    const QWidget* w = widget();
    if (!w) return QScrollArea::minimumSizeHint();
    const int bar = verticalScrollBar()->sizeHint().width();
    // Two rows: on a small screen at a high resolution the graph's column has room for the graph
    // with its axis rows and two rows of each panel, not three.
    const int rows = 2 * fontMetrics().height();
    return {w->minimumSizeHint().width() + bar, std::min(w->minimumSizeHint().height(), rows)};
  }
};

// Keeps the first pane of a two-pane splitter at least as high as its layout needs, taking the
// room from the pane after it: the graph column shows whole, the lists below scroll.
class TFirstPaneWhole : public QObject {
 public:
  explicit TFirstPaneWhole(QSplitter* Splitter) : QObject(Splitter), fSplitter(Splitter) {
    Splitter->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    // After the splitter's own layout of the change.
    if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize)
      QTimer::singleShot(0, this, [this] { Keep(); });
    return false;
  }

 private:
  void Keep() {
    if (fSplitter->count() != 2) return;
    QList<int> s = fSplitter->sizes();
    const int total = s[0] + s[1];
    const int need = std::min(fSplitter->widget(0)->minimumSizeHint().height(), total);
    if (s[0] >= need) return;
    s = {need, total - need};
    fSplitter->setSizes(s);
  }
  QSplitter* fSplitter;
};

}  // namespace

TProjectWindow::TProjectWindow(QWidget* parent)
    : TBaseForm(parent),
      fCycle(*this),
      fRedraw({[this](const QString& n, TProcref p, int w) { AddIdleTask(n, std::move(p), false, w); },
               [this](const QString& n, TProcref p, int d) { AddDelayedAction(n, std::move(p), d); },
               [this] { RepeatCurrentDelayedAction = true; }, [this] { return ValidWindow(); },
               [this](bool z) {
                 UpdateCurrentValues();
                 DrawFrame(z, nullptr);
               },
               [] { return GetTicks(); }}) {
  const TAnalTimeSection section(tCreateWnd);
  setObjectName(QStringLiteral("ProjectWindow"));
  fRedraw.NoDrawAllowed = true;
  fBike = std::make_unique<TFrameCalculator>();
  BikeValues = InitialBikeValues();
  TakeValuesPanelFont();
  CurrValuesPanel.Scale = [this](int n) { return ScaleToCurrentMonitorDPI(n); };
  CurrValuesPanel.Corner = static_cast<TCorner1>(std::clamp(LastValuePanelCorner(), 0, 3));
  fShapes = new TShapeEditing(*this);
  BuildForm();
  SetUpBackgroundTask();
  SetIcons(true);
  DoUpdateControls();
  CreateRenderer();
  LoadCaptions();
  SetUndoHook(
      std::make_unique<TProjectUndo>([this] { return fBike.get(); }, [this](int Info) { OnUndoRedo(Info); }));
  RegisterProjectWindow(this);
  qApp->installEventFilter(this);
}

TProjectWindow::~TProjectWindow() {
  // A crash while the window goes away is no crash of the user's work: no dialog until it is gone.
  new TCrashDialogRestorer(GetCrashDialogEnabled(), this);
  SetCrashDialogEnabled(false);
  try {
    GetIdleManager()->RemoveOnIdle(this, &TProjectWindow::BgProc);
    UnregisterProjectWindow(this);
    ReleaseAnimationControls(this);
    fGraphImage->SetGraph(nullptr);
    if (fBikeHost) fBikeHost->SetCanvas(nullptr);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("project window destroy"));
  }
}

void TProjectWindow::BuildForm() {
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("fpToolBar"));
  // Wraps onto a second line on a narrow window: every control stays whole and reachable.
  auto* topLayout = new TFlowLayout(top);
  topLayout->setContentsMargins(2, 2, 2, 2);
  fInfo = new QLabel(top);
  fInfo->setObjectName(QStringLiteral("lbInfo"));
  fErrorLabel = new QLabel(top);
  fErrorLabel->setObjectName(QStringLiteral("lbError"));
  fErrorLabel->setStyleSheet(QStringLiteral("color: red"));
  fErrorLabel->hide();
  topLayout->addWidget(BuildToolBar(top));
  fCoords = new QLabel(top);
  fCoords->setObjectName(QStringLiteral("lbCoords"));
  // The label wraps with its box, never apart from it.
  auto* ref = new QWidget(top);
  ref->setObjectName(QStringLiteral("pnRefPoint"));
  auto* refLayout = new QHBoxLayout(ref);
  refLayout->setContentsMargins(0, 0, 0, 0);
  auto* refLabel = new QLabel(
      GetLanguageHandler()->GetString(QStringLiteral("RefPoint"), QStringLiteral("Reference:")), ref);
  refLabel->setObjectName(QStringLiteral("lbRefPoint"));
  fRefPoint = new QComboBox(ref);
  fRefPoint->setObjectName(QStringLiteral("cRefPoint"));
  // As wide as a short point name: long names would push the window past a 1280-pixel screen.
  fRefPoint->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fRefPoint->setMinimumContentsLength(8);
  connect(fRefPoint, &QComboBox::activated, this, [this](int i) { cRefPointChange(i); });
  refLabel->setBuddy(fRefPoint);
  refLayout->addWidget(refLabel);
  refLayout->addWidget(fRefPoint);
  topLayout->addWidget(ref);
  topLayout->addWidget(BuildViewTools(top));
  topLayout->addWidget(BuildCogStrip(top));
  topLayout->addWidget(fErrorLabel);
  topLayout->addWidget(fInfo);
  // Last, with room for the longest read-out: moving the mouse neither shifts nor wraps the rest.
  fCoords->setMinimumWidth(fCoords->fontMetrics().horizontalAdvance(LongestCoordsText()));
  topLayout->addWidget(fCoords);
  fRefPoint->setToolTip(refLabel->text());

  fSplitter = new TLimitedSplitter(Qt::Horizontal, this);
  fSplitter->setObjectName(QStringLiteral("splitterLeft"));
  fSplitter->CanResize = [this](int Handle, int NewSize) { return SplitterCanResize(Handle, NewSize); };
  fSplitter->Moved = [this](int Handle) { SplitterMoved(Handle); };

  // The left column: the graphs above, the comparison and the point paths below.
  fLeftMid = new TLimitedSplitter(Qt::Vertical, fSplitter);
  fLeftMid->setObjectName(QStringLiteral("splitterLeftMid"));
  fLeftMid->CanResize = [this](int, int NewSize) {
    return SplitterCanResize(0, NewSize) && NewSize >= fLeftMid->widget(0)->minimumSizeHint().height();
  };
  fLeftMid->Moved = [this](int) {
    fPaneFractions[2] = 0;  // the user's layout from now on
    DrawGraphs();
  };
  auto* left = new QWidget(fLeftMid);
  left->setObjectName(QStringLiteral("pnLeft"));
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  fGraphTabs = new QTabBar(left);
  fGraphTabs->setObjectName(QStringLiteral("TabControlGraphs"));
  for (int i = 0; i < int(GraphTabs().size()); ++i)
    SetTab(i, QString::fromLatin1(GraphTabs()[size_t(i)].CaptionKey),
           QString::fromLatin1(GraphTabs()[size_t(i)].ContentID));
  connect(fGraphTabs, &QTabBar::currentChanged, this, [this] { DrawGraphs(); });
  fGraphImage = new TGraphWidget(left);
  fGraphImage->setObjectName(QStringLiteral("GraphImage32"));
  FitGraphLeastSize();
  fGraphImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* options = new TPanelScroll(QStringLiteral("scOptsTop"), left);
  options->setWidget(BuildOptionsPanel(options));
  leftLayout->addWidget(options);
  leftLayout->addWidget(fGraphTabs);
  leftLayout->addWidget(fGraphImage, 1);
  leftLayout->addWidget(BuildStrengthPanel(left));
  BuildGraphSelect();
  auto* below = new TPanelScroll(QStringLiteral("scOptsBottom"), fLeftMid);
  below->setWidget(BuildComparePanel(below));
  fLeftMid->setStretchFactor(0, 3);
  fLeftMid->setStretchFactor(1, 1);
  new TFirstPaneWhole(fLeftMid);

  auto* mid = new QWidget(fSplitter);
  mid->setObjectName(QStringLiteral("pnMid"));
  auto* midLayout = new QHBoxLayout(mid);
  midLayout->setContentsMargins(0, 0, 0, 0);
  fBikeHost = new TBikeViewHost(mid);
  fBikeHost->setMinimumSize(200, 150);
  fBikeHost->OnResized = [this] { DrawQuivert(fView.Fitted()); };
  fRearBar = new TATScrollbar(mid);
  fRearBar->setObjectName(QStringLiteral("sbRear"));
  fFrontBar = new TATScrollbar(mid);
  fFrontBar->setObjectName(QStringLiteral("sbFront"));
  for (TATScrollbar* bar : {fRearBar, fFrontBar}) {
    bar->SetKind(sbVertical);
    SetDesignFixedWidth(bar, 18);
    bar->ExactJump = GlobalSettings().ScrollBarExactJump;
    bar->StepSize = kBarStepsPerMm;  // one millimetre a step
    bar->SetMax(0);
    bar->OnChange = [this, bar] { TravelBarChanged(bar == fFrontBar); };
  }
  fSBH = new TATScrollbar(mid);
  fSBH->setObjectName(QStringLiteral("SBH"));
  fSBV = new TATScrollbar(mid);
  fSBV->setObjectName(QStringLiteral("SBV"));
  fSBV->SetKind(sbVertical);
  for (TATScrollbar* bar : {fSBH, fSBV}) {
    bar->SetMax(1000);
    bar->SetPageSize(100);
    bar->SetPosition(500);
    bar->ExactJump = GlobalSettings().ScrollBarExactJump;
    bar->OnChange = [this] { SBHChange(); };
  }
  SetDesignFixedHeight(fSBH, 16);
  SetDesignFixedWidth(fSBV, 16);
  auto* view = new QGridLayout();
  view->setSpacing(0);
  view->addWidget(fBikeHost, 0, 0);
  view->addWidget(fSBV, 0, 1);
  view->addWidget(fSBH, 1, 0);
  midLayout->addLayout(view, 1);
  midLayout->addWidget(fRearBar);
  midLayout->addWidget(fFrontBar);

  // The edit grid and its buttons live here.
  auto* edit = new QWidget(fSplitter);
  edit->setObjectName(QStringLiteral("pnEdit"));
  fEditGrid = std::make_unique<TEditGrid>([this] { return fBike.get(); }, edit);
  fEditGrid->RefPointIndex = [this] { return GetRefPointIndex(); };
  SetUpEditorActions();
  fEditGrid->OnCommitted = [this](int ID) {
    if (ValidWindow()) fEditorActions->Committed(ID);
  };
  fEditGrid->OnResized = [this] { GridResized = true; };
  auto* editLayout = new QVBoxLayout(edit);
  editLayout->setContentsMargins(0, 0, 0, 0);
  fEditButtons->setParent(edit);
  editLayout->addWidget(fEditButtons);
  editLayout->addWidget(fEditGrid->JumpTabs());
  editLayout->addWidget(fEditGrid->Grid(), 1);
  fSplitter->setStretchFactor(1, 1);
  fSplitter->setSizes({300, 450, 250});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(top);
  fShapes->BuildPanels(layout);
  layout->addWidget(fSplitter, 1);
  StyleSplitters();
  // The page tabs' scroll arrows are no Tab stops: the arrow keys scroll a focused tab row already.
  for (QTabBar* tabs : {fGraphTabs, fEditGrid->JumpTabs()})
    for (QToolButton* arrow : tabs->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
      arrow->setFocusPolicy(Qt::NoFocus);
  SetLayoutTabOrder(this);
  resize(1000, 650);
}

void TProjectWindow::CreateRenderer() {
  TRendererGuard::THost host;
  host.BikeHost = fBikeHost;
  host.MakeRaster = [this] { return std::make_unique<TDrawingGR32>(fBikeHost->Picture(), fBikeHost); };
  host.TakeCanvas = [this](std::unique_ptr<TDrawing> Canvas) {
    // The pictures belong to the canvas that goes.
    fPictureHandles.ReleaseAll();
    fCanvas = std::move(Canvas);
    fBikeHost->SetCanvas(fCanvas.get());
    SetUpMouse();
    BikeViewFocusGoesTo(fRenderer ? fRenderer->Control() : nullptr);
  };
  host.Redraw = [this] { DrawQuivert(false); };
  host.AddDelayedAction = [this](const QString& n, std::function<void()> p, int d) {
    AddDelayedAction(n, p, d);
  };
  host.ShowWarning = [](const QString& Text) { ShowWarningDlg(Text); };
  host.AskForSoftwareRenderer = [this] {
    if (ValidWindow()) AskForSoftwareRenderer();
  };
  fRenderer = std::make_unique<TRendererGuard>(host, MakeRendererParts());
  host.TakeCanvas(fRenderer->CreateRenderer());
}

void TProjectWindow::BikeViewFocusGoesTo(QWidget* Panel) {
  // The panel of another back-end takes the focus in the view's place, where the layout has the
  // view: two stops would put the panel's at the end of the window, after the edit grid.
  const bool panel = Panel != nullptr && Panel != fBikeHost && Panel->focusPolicy() != Qt::NoFocus;
  fBikeHost->setFocusPolicy(panel ? Qt::NoFocus : Qt::StrongFocus);
  SetLayoutTabOrder(this);
}

bool TProjectWindow::ValidWindow() const {
  return !Closing && !AppClosing && IsProjectWindow(this);
}

// ---- loading

TProjectWindow* TProjectWindow::OpenFile(const QString& FileName, const QString& WindowSettings,
                                         QWidget* parent) {
  TProjectLoadResult r = LoadProjectFile(FileName);
  if (r.Missing) r.Error = MissingFileText(FileName);
  if (!ReportLoad(r, FileName)) return nullptr;
  auto* w = new TProjectWindow(parent);
  w->LoadedWindowSettings = WindowSettings;
  w->TakeBike(std::move(r.Bike));
  w->AfterLoadProcessing(false);
  return w;
}

TProjectWindow* TProjectWindow::OpenText(const QStringList& Text, const QString& NewFileName,
                                         QWidget* parent) {
  TProjectLoadResult r = LoadProjectText(Text, NewFileName);
  if (!ReportLoad(r, QString())) return nullptr;
  auto* w = new TProjectWindow(parent);
  w->TakeBike(std::move(r.Bike));
  w->AfterLoadProcessing(false);
  return w;
}

bool TProjectWindow::Load(const QString& FileName, const QString& WindowSettings) {
  TProjectLoadResult r = LoadProjectFile(FileName);
  if (r.Missing) return false;
  Loading = true;
  const bool ok = ReportLoad(r, FileName);
  if (ok) {
    LoadedWindowSettings = WindowSettings;
    TakeBike(std::move(r.Bike));
    AfterLoadProcessing(false);
  }
  Loading = false;
  return ok;
}

bool TProjectWindow::LoadStringList(const QStringList& SL, bool FromTemplate, const QString& NewFileName) {
  Loading = true;
  TProjectLoadResult r = LoadProjectText(SL, NewFileName);
  const bool ok = ReportLoad(r, QString());
  if (ok) {
    TakeBike(std::move(r.Bike));
    AfterLoadProcessing(FromTemplate);
  }
  Loading = false;
  return ok;
}

bool TProjectWindow::Reload() {
  const QString name = fBike->FileName;
  Loading = true;
  TProjectLoadResult r = LoadProjectFile(name);
  if (r.Missing) r.Error = MissingFileText(name);
  const bool ok = ReportLoad(r, name);
  if (ok) {
    TakeBike(std::move(r.Bike));
    AfterLoadProcessing(false);
  }
  Loading = false;
  return ok;
}

void TProjectWindow::TakeBike(std::unique_ptr<TFrameCalculator> NewBike) {
  // The views stop drawing until the new bike has been calculated.
  fRedraw.NoDrawAllowed = true;
  // The plots and the last frame's tables point into the old bike.
  DetachGraphs();
  fView.ForgetLastDraw();
  fBike = std::move(NewBike);
  fPictureHandles.Prune(*fBike);
  fShowsError = false;
  fErrorLabel->hide();
  // A freshly loaded project has no history, from the moment it is taken: a change the user makes
  // before the processing after the load has run is the new project's, and stays.
  if (fUndo) fUndo->Clear();
  fModified = false;
  fSavedWithHistory = false;
  UpdateName();
}

void TProjectWindow::AfterLoadProcessing(bool FromTemplate) {
  AddIdleTask(
      QStringLiteral("Project_AfterLoadProcessing"),
      [this, FromTemplate] { RunAfterLoadProcessing(FromTemplate); }, true, 0);
}

void TProjectWindow::RunAfterLoadProcessing(bool FromTemplate) {
  if (!ValidWindow()) return;
  fBgTask->AutoCreateFrameShow = true;
  fBgTask->BikeCommentShow = !AutoLoaded && !fBike->Comment.isEmpty();
  if (std::find(fView.Settings().Paths.begin(), fView.Settings().Paths.end(), piRW) ==
      fView.Settings().Paths.end())
    fView.Settings().Paths.push_back(piRW);
  if (!FromTemplate) {
    if (!LoadedWindowSettings.isEmpty()) {
      try {
        ProcessWndSettings(LoadedWindowSettings);
      } catch (const std::exception& e) {
        GetLogger()->Log(e, QStringLiteral("wndsettings"));
        ProcessWndSettings(fBike->WndSettings);
      }
      LoadedWindowSettings.clear();
    } else {
      ProcessWndSettings(fBike->WndSettings);
    }
  }
  UpdateName();
  UpdateAll(true);
  fView.SetRearPos(0);
  fView.SetFrontPos(0);
  ApplyLoadedLayout();
  // The commands as the loaded bike allows them, before its first frame shows: the window made
  // them for the empty bike it started with, and a click on the frame would find them off.
  DoUpdateControls();
  fRedraw.NoDrawAllowed = false;
  RedrawAll(true);
}

void TProjectWindow::UpdateName() {
  QString caption = fBike->GetName();
  if (!fBike->FileName.isEmpty())
    caption += QStringLiteral(" (") + QFileInfo(fBike->FileName).fileName() + ')';
  setWindowTitle(caption);
  UpdateFilesList();
}

// ---- update cycle host

void TProjectWindow::NewUndoLevel(int Info) {
  // A note beside a row is about the edit before this one.
  fEditGrid->DropNote();
  ++fUndoLevelCount;
  fModified = true;
  if (fUndo) fUndo->NewUndoLevel(Info);
}

void TProjectWindow::ProcessGrid() {
  KeepStepOutlines();
  fEditGrid->ProcessGrid();
  EditGridGridProcessed();
}

void TProjectWindow::EditGridGridProcessed() {
  // Outlines distorted by a moved pivot become the design; otherwise the next position drops them.
  if (!GlobalSettings().DistortPolysOnMove || !fBike) return;
  if (fView.RearPos() != 0) fBike->CalcPolygons(fView.RearPos(), 0);
  fBike->SaveCurrentPolysAsZeroPos();
}

void TProjectWindow::UpdateEditGrid() {
  fEditGrid->UpdateEditGrid();
}

void TProjectWindow::UpdateEditLists() {
  fEditGrid->UpdateEditLists();
}

void TProjectWindow::ShowCalcInfo(const QString& Text) {
  fInfo->setText(Text);
}

QString TProjectWindow::CalcInfoText() const {
  return fInfo->text();
}

void TProjectWindow::ResetTravel() {
  const bool held = fRedraw.NoDrawAllowed;
  fRedraw.NoDrawAllowed = true;
  fSettingBars = true;
  fRearBar->SetMax(TravelBarMax(fBike->CalcRTravel));
  fRearBar->SetPageSize(fRearBar->Max() / 10);
  fRearBar->SetPosition(TravelBarPosition(fRearBar->Max(), 0));
  fRearBar->ExactJump = GlobalSettings().ScrollBarExactJump;
  fFrontBar->SetMax(TravelBarMax(fBike->MaxFTravel));
  fFrontBar->SetPageSize(fFrontBar->Max() / 10);
  fFrontBar->SetPosition(TravelBarPosition(fFrontBar->Max(), 0));
  fFrontBar->ExactJump = GlobalSettings().ScrollBarExactJump;
  fSBH->ExactJump = fSBV->ExactJump = GlobalSettings().ScrollBarExactJump;
  fSettingBars = false;
  fView.SetRearPos(0);
  fView.SetFrontPos(0);
  fRedraw.NoDrawAllowed = held;
}

void TProjectWindow::ProgramSettingsChanged() {
  for (TATScrollbar* b : {fRearBar, fFrontBar, fSBH, fSBV})
    b->ExactJump = GlobalSettings().ScrollBarExactJump;
  // The axle path's caption names the length unit, which may have changed.
  fGraphs.LoadCaptions();
  fCycle.ShowAgain(false);
}

void TProjectWindow::DetachGraphs() {
  // A calculation or a restored snapshot frees the result tables the plots read.
  fGraphImage->SetGraph(nullptr);
  fGraphs.Clear();
  fGraphContent = {};
  fComparersStale = true;
}

void TProjectWindow::SetBusy(bool Busy) {
  if (Busy) DetachGraphs();
  if (Busy)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

// ---- drawing

void TProjectWindow::RedrawAll(bool ZoomExtents) {
  DrawQuivert(ZoomExtents);
  DrawGraphs();
}

void TProjectWindow::DrawGraphs() {
  fGraphsRequested = true;
  AddIdleTask(
      QStringLiteral("GDraw"),
      [this] {
        fGraphsRequested = false;
        if (ValidWindow()) UpdateGraphs(false);
      },
      false, 50);
}

bool TProjectWindow::Settled() const {
  return !fRedraw.DrawingDelayed && !fGraphsRequested && !fControlsTimer->isActive();
}

bool TProjectWindow::CanDraw() const {
  return fBike && fBike->Loaded && fBike->Calculated && !fBike->Calculating && ValidWindow() &&
         FullyShown() && !fRedraw.NoDrawAllowed;
}

void TProjectWindow::UpdateCurrentValues() {
  FCurrValueNames.clear();
  FCurrValues.clear();
  if (!fBike || !fBike->Loaded || !fBike->Calculated) return;
  TCurrentValuesInput in;
  in.RearPos = fView.RearPos();
  in.FrontPos = fView.FrontPos();
  in.PedalKBCaption = PedalKickbackCaption({.ShortTotal = true});
  in.HideDriveTrain = fView.Settings().GetOption(cbHideDriveTrain);
  in.ChosenForceMode = fView.ForceMode();
  BikeValues = EffectiveBikeValues(BikeValues, fView.ForceMode());
  try {
    TPointsStackGuard points = fBike->UseResultScoped(fView.RearPos(), fView.FrontPos(), false);
    fBike->AbsVertical = AbsVertical();
    // Centres and points read from the same reference point and ground axes as the grid.
    if (const TPointsCollection* c = fBike->Points(); c && c->HasPoint(GetRefPointIndex()))
      in.GridOrigin = c->Get3(GetRefPointIndex());
    in.GridXV = fEditGrid->GridXV;
    in.GridYV = fEditGrid->GridYV;
    RefreshCurrentValues(*fBike, BikeValues, in, FCurrValueNames, FCurrValues);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("currentvalues"));
  }
}

void TProjectWindow::DrawQuivertNow(bool ZoomExtents, QImage* Dst) {
  if (Dst == nullptr) UpdateCurrentValues();
  DrawFrame(ZoomExtents, Dst);
}

void TProjectWindow::DrawFrame(bool ZoomExtents, QImage* Dst) {
  if (!CanDraw()) return;
  if (fDrawing) {
    RedrawAll(false);
    return;
  }
  // A bike that failed to calculate is drawn as it now is (its design where no position solved),
  // with its error above it: the old picture would contradict the grid.
  fShowsError = fBike->Error();
  fErrorLabel->setVisible(fShowsError);
  if (fShowsError)
    fErrorLabel->setText(GetLanguageHandler()->GetString(QStringLiteral("BikeErroneous")) + QLatin1Char(' ') +
                         QString::number(fBike->ErrorPos));
  if (Dst == nullptr && !fRenderer->FrameMayDraw(*fCanvas)) return;
  const TAnalTimeSection section(tDraw);
  fRedraw.FrameStarted();
  ++fDrawCounter;
  fDrawing = true;
  const double t0 = GetTimeMs(true, false);
  const bool zoom = fRedraw.NeedZoomExtents || ZoomExtents;
  try {
    if (Dst != nullptr) {
      // An off-screen frame leaves the window's view and its mouse tables alone.
      TBikeViewState view = ViewState();
      view.VP.DrawWidth = std::max(1, Dst->width());
      view.VP.DrawHeight = std::max(1, Dst->height());
      view.DrawingOnScreen = false;
      // The canvas paints into its own picture and hands it to Dst at the end of the pass.
      QImage scratch;
      TDrawingGR32 off(&scratch);
      off.Resize(view.VP.DrawWidth, view.VP.DrawHeight);
      off.BGColor = -1;
      off.BeginDrawing(true, Dst);
      TBikeDrawResult result;
      DrawBike(off, view, zoom, result, nullptr);
      off.EndDrawing();
    } else {
      TDrawing& d = *fCanvas;
      TBikeViewState view = ViewState();
      view.VP.DrawWidth = std::max(1, fBikeHost->width());
      view.VP.DrawHeight = std::max(1, fBikeHost->height());
      d.Resize(view.VP.DrawWidth, view.VP.DrawHeight);
      d.BGColor = -1;  // opaque white
      d.BeginDrawing(true, nullptr);
      TakeValuesPanelFont();
      // A fitted bike keeps out from under the values panel, and the bike's labels always do.
      if (fCurrValuesVisible && !fShapes->Active())
        view.KeepClear = CurrentValuesRect(d, FCurrValueNames, FCurrValues, CurrValuesPanel,
                                           view.VP.DrawWidth, view.VP.DrawHeight);
      // The mouse tables of a broken pass would point at nothing the picture shows.
      fView.ForgetLastDraw();
      TBikeDrawResult result;
      DrawBike(d, view, zoom, result, &fPictureHandles);
      fView.FrameDrawn(view, std::move(result));
      if (zoom) fView.SetFitted();
      UpdateScrollers();
      DrawMouseModeOverlay(d, view.VP, fTool);
      fShapes->DrawOverlay(d, view.VP);
      // The shape tools take every press on the view: a panel there would hide what they edit.
      FCurrValuesRect = fCurrValuesVisible && !fShapes->Active()
                            ? PaintCurrentValues(d, FCurrValueNames, FCurrValues, CurrValuesPanel,
                                                 view.VP.DrawWidth, view.VP.DrawHeight, &fCurrValuesHints)
                            : QRect();
      if (FCurrValuesRect.isEmpty())
        fCurrValuesHints.clear();
      else
        CurrValuesPanel.ShownOpen = CurrentValuesOpen(d, FCurrValueNames, FCurrValues, CurrValuesPanel,
                                                      view.VP.DrawWidth, view.VP.DrawHeight);
      d.EndDrawing();
      fBikeHost->update();
      TFrameLog::Program().LogFrame(fBikeHost, fView.LastDraw().DrawPointsScreen.get());
      if (!fFirstFrameLogged && fBike->Loaded) {
        // The measuring scripts time the start and the hand-over by this line.
        fFirstFrameLogged = true;
        GetLogger()->Log(llInfo, QStringLiteral("first bike frame ") + fBike->GetName());
      }
    }
    const double ms = std::max(1.0, GetTimeMs(false, false) - t0);
    fLastFPS = static_cast<float>(1000.0 / ms);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("drawquivert"));
    if (Dst == nullptr) fRenderer->FrameFailed(*fCanvas);
  }
  if (Dst == nullptr) fRenderer->FrameEnded(*fCanvas);
  fDrawing = false;
  fRedraw.FrameEnded();
}

void TProjectWindow::TakeValuesPanelFont() {
  // The settings change the drawing font and its scale while the window is open.
  CurrValuesPanel.FontName = GlobalSettings().DrawingFont.family();
  CurrValuesPanel.FontSize = qRound(11 * GlobalSettings().FontScaleBike);
}

TBikeViewState TProjectWindow::ViewState() {
  TBikeViewState v = fView.FrameState(CurrentMonitorDPI());
  v.CalculateCurrentForces = [this](TFrameCalculator&) { CalculateCurrentForces(); };
  return v;
}

void TProjectWindow::DrawBike(TDrawing& D, TBikeViewState& View, bool ZoomExtents, TBikeDrawResult& Result,
                              TBikePictureHandles* Pictures) {
  try {
    Result = DrawQuivertC(D, *fBike, View, ZoomExtents, true, GhostBikes(), Pictures);
  } catch (...) {
    // The tables of a broken pass would point at nothing the picture shows.
    Result = TBikeDrawResult();
    throw;
  }
}

const QImage& TProjectWindow::BikePicture() const {
  return *fBikeHost->Picture();
}

int TProjectWindow::SelectedGraphKind() const {
  const int i = fGraphTabs->currentIndex();
  return i >= 0 && i < static_cast<int>(GraphTabs().size()) ? GraphTabs()[static_cast<size_t>(i)].Kind : 0;
}

TGraphKindChoice TProjectWindow::SelectedGraph() const {
  return GraphForKind(SelectedGraphKind(), GraphVariants, fBike && fBike->CanCalcAntiSquat(true));
}

void TProjectWindow::UpdateGraphs(bool OnlyChainGraphs, QImage* BM) {
  if (!fBike || !fBike->Loaded || !fBike->Calculated || !ValidWindow() || !FullyShown()) return;
  if (fDrawing) {
    RedrawAll(false);
    return;
  }
  fDrawing = true;
  try {
    TGraphContentOptions o;
    o.OnlyChainGraphs = OnlyChainGraphs;
    o.Gradients = GlobalSettings().GraphShowGradients;
    o.PedalKBCaption = PedalKickbackCaption({.ShortTotal = true});
    TGraphContentSet fresh = BuildGraphContent(*fBike, o);
    fGraphs.Apply(fresh, fBike->GetName());
    for (int i = 0; i < kGraphSlotCount; ++i)
      if (fresh[static_cast<size_t>(i)])
        fGraphContent[static_cast<size_t>(i)] = std::move(fresh[static_cast<size_t>(i)]);
    TGraphShowArgs args;
    args.Kind = SelectedGraphKind();
    // Without the chain's anti-squat there are no anti-squat forces to show.
    if (!fBike->CanCalcAntiSquat(true)) GraphVariants.ASDiagNo = std::min(GraphVariants.ASDiagNo, 1);
    args.Variants = GraphVariants;
    args.Exporting = fView.Settings().Exporting;
    args.TargetWidth = BM ? BM->width() : fGraphImage->width();
    args.RearPos = fView.RearPos();
    args.GraphOptions = GlobalSettings().GraphOptions;
    TGraphDraw* plot = fGraphs.Choose(*fBike, args);
    fGraphSelectVisible = false;
    const auto tr = [](const char* Key, const char* English) {
      return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromLatin1(English));
    };
    if (args.Kind == 0 && fBike->MaxForceCases() > 1 && !args.Exporting)
      ShowGraphSelect(GraphVariants.ForceGraphMode,
                      {QString::number(fBike->ForceDeg), tr("Tangential", "Tangential")});
    // The anti-squat and anti-rise tabs reach their force graphs through the selector.
    if (args.Kind == -3 && !args.Exporting && BM == nullptr) {
      QStringList caps{tr("AntiSquat", "Anti-squat"), tr("AntiSquatAllGears", "Anti-squat of every gear")};
      if (fBike->CanCalcAntiSquat(true)) caps << tr("Forces", "Forces");
      ShowGraphSelect(GraphVariants.ASDiagNo, caps);
    }
    if (args.Kind == -5 && !args.Exporting && BM == nullptr)
      ShowGraphSelect(GraphVariants.ARDiagNo, {tr("AntiRise", "Anti-rise"), tr("Forces", "Forces")});
    if (plot) {
      plot->FontDPI = CurrentMonitorDPI();
      // The selector stands in the picture's bottom right corner, below the axis labels.
      plot->CornerReserve = fGraphSelectVisible && BM == nullptr ? GraphSelectReserve() : QSize();
      const TGraphKindChoice choice = SelectedGraph();
      if (choice.Valid) AddCompareCurves(*plot, args.Kind, choice.CompareIDs);
    }
    ShowGraphSelectControls();
    if (BM == nullptr)
      ShowStrengthList(args.Exporting ? std::nullopt : StrengthListFor(SelectedGraph().Slot));
    if (BM != nullptr) {
      BM->fill(Qt::white);
      if (plot) plot->Draw(*BM, fView.Settings().Exporting);
    } else {
      fGraphImage->SetGraph(plot);
      if (fComparersStale) {
        fComparersStale = false;
        RedrawComparers();
      }
    }
    ++fGraphDrawCount;
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("updategraphs"));
  }
  fDrawing = false;
}

bool TProjectWindow::event(QEvent* e) {
  const bool shownNow = e->type() == kFullyShownEvent && !FullyShown();
  const bool handled = TBaseForm::event(e);
  // A frame asked for before the window counted as shown was refused; whatever came first (an idle
  // pass may run it before this event on a busy machine), it is drawn now.
  if (shownNow && fRedraw.DrawingDelayed && ValidWindow()) RedrawAll(false);
  return handled;
}

void TProjectWindow::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  StyleSplitters();
  if (fPanesSized) return;
  fPanesSized = true;
  SizePanesAsAtStart();
  ApplyEditFraction();
  ApplyPaneFractions();
  ApplyLeftMidFraction();
}

void TProjectWindow::resizeEvent(QResizeEvent* e) {
  TBaseForm::resizeEvent(e);
  if (!fPanesSized) return;
  // A loaded layout follows the window to its final size until the user moves a splitter.
  ApplyLeftMidFraction();
  if (fPaneFractions[0] > 0 || fPaneFractions[1] > 0) {
    ApplyPaneFractions();
    return;
  }
  KeepBikeShare();
  KeepPanesUsable();
}

void TProjectWindow::SizePanesAsAtStart() {
  // The grid wants 600 pixels at 96 DPI (500 at least); on a narrow window the bike keeps at least
  // half the width and the splitters give the rest.
  const int total = fSplitter->width();
  const int edit = std::min(std::max(ScaleToCurrentDPI(600), 500), total / 3);
  const int graphs = std::min(ScaleToCurrentDPI(300), total / 4);
  fSplitter->setSizes({graphs, std::max(total - graphs - edit, 0), edit});
  KeepBikeShare();
  KeepPanesUsable();
  fSplitter->Remember();
  RememberEditWidth();
}

void TProjectWindow::RememberUserPanes() {
  const QList<int> s = fSplitter->sizes();
  if (s.size() != 3) return;
  const double perPixel = 96.0 / CurrentMonitorDPI();
  fUserPaneWidths = std::array<double, 2>{s[0] * perPixel, s[2] * perPixel};
}

void TProjectWindow::SizePanesToScale() {
  if (!fPanesSized || fSplitter->count() != 3) return;
  if (fPaneFractions[0] > 0 || fPaneFractions[1] > 0) {
    ApplyPaneFractions();
    return;
  }
  if (!fUserPaneWidths) {
    SizePanesAsAtStart();
    return;
  }
  const QList<int> s = fSplitter->sizes();
  const int total = s[0] + s[1] + s[2];
  const double perDesign = CurrentMonitorDPI() / 96.0;
  // A closed pane stays closed.
  const int graphs = s[0] > 0 ? int(std::lround((*fUserPaneWidths)[0] * perDesign)) : 0;
  const int grid = s[2] > 0 ? int(std::lround((*fUserPaneWidths)[1] * perDesign)) : 0;
  // As with a loaded layout, the bike keeps what the user's widths leave it.
  std::array<int, 3> least = PaneMinimumWidths(total);
  least[1] = std::min(least[1], std::max(total - graphs - grid, 0));
  const std::array<int, 3> fit = FitPaneWidths({graphs, 0, grid}, least, total);
  fSplitter->setSizes({fit[0], fit[1], fit[2]});
  fSplitter->Remember();
  RememberEditWidth();
}

void TProjectWindow::KeepBikeShare() {
  QList<int> s = fSplitter->sizes();
  if (s.size() != 3) return;
  const int total = s[0] + s[1] + s[2];
  const int want = (total + 1) / 2;
  const int others = s[0] + s[2];
  if (s[1] >= want || others <= 0) return;
  // The graphs and the grid give up the missing width in proportion to their own.
  const int need = want - s[1];
  const int fromGraphs = need * s[0] / others;
  s[0] -= fromGraphs;
  s[2] -= need - fromGraphs;
  s[1] = want;
  fSplitter->setSizes(s);
}

void TProjectWindow::closeEvent(QCloseEvent* e) {
  GetIdleManager()->RemoveOnIdle(this, &TProjectWindow::BgProc);
  CancelAnimation();
  GetLogger()->Log(llDebug, QStringLiteral("project closeQ uninit start"));
  // The name the bike was last saved under, also a new bike's or one saved under another name.
  if (!Closing && fBike && !fBike->FileName.trimmed().isEmpty())
    ProjectWindowHost().AddToFileList(fBike->FileName, fBike->GetName());
  Closing = true;
  UnregisterProjectWindow(this);
  GetLogger()->Log(llDebug, QStringLiteral("project closeQ uninit end"));
  GetLogger()->Log(llDebug, QStringLiteral("project close start"));
  TBaseForm::closeEvent(e);
  GetLogger()->Log(llDebug, QStringLiteral("project close end"));
}
