// The project window's view tools: zoom, fill mode, view scroll bars, mouse-mode buttons, front
// travel, move rates, force display, the reference-point queries and the wheel zoom.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSlider>
#include <QToolButton>
#include <cmath>

#include "appframe/at_scrollbar.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/drawing.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/points_collection.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/motion_animation.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_window.h"
#include "projectwindow/view_navigation.h"

namespace {

constexpr int kScrollMax = 1000;
constexpr int kMoveRateMax = 20;

struct TModeButtonName {
  const char* Name;
  TToolbarButton1 Button;
};

// MouseModeClick finds the pressed button by its Qt object name, so a renamed button that no
// longer matches its entry here falls back to bPan without an error.
constexpr TModeButtonName kModeButtons[] = {
    {"sbPan", bPan},           {"sbTravel", bTravel},     {"sbMove", bMove},    {"sbRuler", bRuler},
    {"sbElements", bElements}, {"sbPolygons", bPolygons}, {"sbImages", bImages}};

// Leaves B untouched when it returns false, for a null sender as well as an unlisted name, so the
// caller must supply its own default.
bool ModeButtonOf(const QObject* Sender, TToolbarButton1& B) {
  if (Sender == nullptr) return false;
  for (const TModeButtonName& m : kModeButtons)
    if (Sender->objectName() == QLatin1String(m.Name)) {
      B = m.Button;
      return true;
    }
  return false;
}

// A null collection and a missing point both give (0, 0), which a caller cannot tell from a real
// point at the origin.
QPointF PointOr0(const TPointsCollection* C, TPointIndex P) {
  if (C == nullptr || !C->HasPoint(P)) return {};
  const TQvPoint p = C->Get3(P);
  return {p.X, p.Y};
}

}  // namespace

QWidget* TProjectWindow::BuildViewTools(QWidget* Parent) {
  auto* box = new QWidget(Parent);
  box->setObjectName(QStringLiteral("pnViewTools"));
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  fMoveRate = new QSlider(Qt::Horizontal, box);
  fMoveRate->setObjectName(QStringLiteral("tbMoveRate"));
  fMoveRate->setRange(0, kMoveRateMax);
  // Range and value are set before the signal is connected. The other way round, building the
  // slider would run tbMoveRateChange and overwrite the stored AnimRate.
  fMoveRate->setValue(kMoveRateMax / 2);
  // Short enough to leave the reference list room for a whole name on a 1280-pixel screen.
  fMoveRate->setFixedWidth(ScaleToCurrentDPI(64));
  connect(fMoveRate, &QSlider::valueChanged, this, [this] { tbMoveRateChange(); });
  layout->addWidget(fMoveRate);
  fSameFRMove = new QToolButton(box);
  fSameFRMove->setObjectName(QStringLiteral("bSameFRMove"));
  fSameFRMove->setText(QStringLiteral("="));
  fSameFRMove->setCheckable(true);
  fSameFRMove->setToolTip(GetLanguageHandler()->GetString(QStringLiteral("FRTravelSamePct")));
  // Uses clicked, which setChecked does not emit, so UpdateMoveRateControls can set the button
  // without coming back into bSameFRMoveClick.
  connect(fSameFRMove, &QToolButton::clicked, this, [this](bool Down) { bSameFRMoveClick(Down); });
  layout->addWidget(fSameFRMove);
  return box;
}

// ---- zoom and fill

void TProjectWindow::bZoomInClick() {
  TViewport2D vp = fView.Viewport();
  vp.Zoom = ZoomStep(vp.Zoom, 2, fView.ZoomMax());
  fView.SetViewport(vp);
  DrawQuivert(false);
}

void TProjectWindow::bZoomOutClick() {
  TViewport2D vp = fView.Viewport();
  vp.Zoom = ZoomStep(vp.Zoom, 0.5, fView.ZoomMax());
  fView.SetViewport(vp);
  DrawQuivert(false);
}

void TProjectWindow::bZoomExtentsClick(bool RearOnly) {
  fView.Settings().ZoomRearOnly = RearOnly;
  DrawQuivert(true);
}

void TProjectWindow::sbFillModeClick() {
  // A reference into the view settings, so the assignment below is what changes the mode. Without
  // a canvas, simple 3D fill counts as unsupported.
  TPolyFillMode2& m = fView.Settings().PolyFillMode;
  m = NextFillMode(m, fCanvas && fCanvas->Supports(canFillSimple3D));
  DrawQuivert(false);
}

void TProjectWindow::BikeImageMouseWheel(QPoint MousePos, int WheelDelta) {
  // Drops a wheel step that arrives while an earlier one is still being handled. Being static, the
  // flag is shared by all project windows.
  static bool busy = false;
  if (busy || WheelDelta == 0) return;
  busy = true;
  TViewport2D vp = fView.Viewport();
  WheelZoom(vp, MousePos, WheelDelta, fView.ZoomMax());
  fView.SetViewport(vp);
  // Reads the viewport back from fView, so the zoomed one has to be stored first.
  UpdateScrollers();
  DrawQuivert(false);
  busy = false;
}

bool TProjectWindow::FormMouseWheel(int WheelDelta, const QPoint& GlobalPos) {
  // Some devices report single steps.
  if (WheelDelta == 1 || WheelDelta == -1) WheelDelta *= 120;
  if (WheelDelta == 0 || !isVisible()) return false;
  // Over the bike view the wheel zooms and never scrolls: when nothing can be drawn the event is
  // reported as unhandled instead of being passed on to ScrollByWheel.
  if (const QPoint at = fBikeHost->mapFromGlobal(GlobalPos);
      fBikeHost->isVisible() && fBikeHost->rect().contains(at)) {
    if (!CanDraw()) return false;
    BikeImageMouseWheel(at, WheelDelta);
    return true;
  }
  QWidget* under = QApplication::widgetAt(GlobalPos);
  if (!under || !isAncestorOf(under)) return false;
  ScrollByWheel(under, WheelDelta, GlobalPos.x(), GlobalPos.y());
  return true;
}

// ---- view scroll bars

void TProjectWindow::SBHChange() {
  // fSettingScrollers is set while SetScrollerPositions moves the bars; without this test those
  // moves would be taken for the user's scrolling and change the view again.
  if (fDrawing || fSettingScrollers) return;
  TViewport2D vp = fView.Viewport();
  CentreFromScrollBars(vp, fSBH->Position(), fSBH->Max(), fSBV->Position(), fSBV->Max());
  fView.SetViewport(vp);
  DrawQuivert(false);
}

void TProjectWindow::UpdateScrollers() {
  if (!fSBH || !fBike || !fBike->Loaded) return;
  // The bars reach one bike length beyond each side of the bike.
  double xm = 0, ym = 0, xx = 0, yx = 0;
  fBike->GetBounds(xm, ym, xx, yx, true, false);
  TViewport2D vp = fView.Viewport();
  // At least 1, so that empty or flat bounds still give the bars some reach. Bounds from 0 to 1700
  // give w = 1700, a start of -1700 and a span of 5100, thus -1700 to 3400.
  const double w = std::max(xx - xm, 1.0), h = std::max(yx - ym, 1.0);
  vp.xm1 = xm - w;
  vp.xs = 3 * w;
  vp.ym1 = ym - h;
  vp.ys = 3 * h;
  // The bars' reach is no change of the view: a fitted bike stays fitted.
  const bool fitted = fView.Fitted();
  fView.SetViewport(vp);
  if (fitted) fView.SetFitted();
  SetScrollerPositions();
}

void TProjectWindow::SetScrollerPositions() {
  int h = fSBH->Position(), v = fSBV->Position();
  ScrollBarsFromCentre(fView.Viewport(), fSBH->Max(), fSBV->Max(), h, v);
  fSettingScrollers = true;
  // The view centre can lie outside the bars' reach; the bar then rests at its end while the view
  // stays where it is.
  fSBH->SetPosition(std::clamp(h, 0, fSBH->Max()));
  fSBV->SetPosition(std::clamp(v, 0, fSBV->Max()));
  fSettingScrollers = false;
}

// ---- mouse modes

void TProjectWindow::MouseModeClick(QObject* Sender) {
  if (fInMouseModeSet) return;
  fInMouseModeSet = true;
  // The earlier value is put back at the end, not simply false, so a caller that already holds
  // drawing off keeps it off.
  const bool heldDraw = fRedraw.NoDrawAllowed;
  fRedraw.NoDrawAllowed = true;
  try {
    TToolbarButton1 b = bPan;
    // A sender that is not in the table selects pan.
    if (!ModeButtonOf(Sender, b)) b = bPan;
    fView.Settings().SelectedPolyTag = -1;
    if (fTool.Mode() != mmNone) Apply(fTool.Cancel(), {});
    for (TFrameCalcImage& img : fBike->Images) img.Selected = false;
    SetModeButton(b);
    if (fView.Settings().IsEditMode()) {
      StopAnimation();
      // Points are edited at top-out.
      if (!fCancelingEdit) {
        SetBar(fFrontBar, fFrontBar->Max());
        SetBar(fRearBar, fRearBar->Max());
      }
      if (b == bPolygons) {
        // fInMouseModeSet is still set here, so if the action leads back to MouseModeClick, that
        // inner call returns at once.
        if (auto* select = findChild<QAction*>(QStringLiteral("sbSelectPoly"))) select->trigger();
      } else if (b == bImages && fBike->Images.empty()) {
        TProjectImages::Of(*this).mnImageAddClick();
      }
    }
  } catch (...) {
    // Both flags must be reset here just as on the normal path; otherwise one failure would block
    // later mode changes and leave drawing held off.
    fInMouseModeSet = false;
    fRedraw.NoDrawAllowed = heldDraw;
    throw;
  }
  fInMouseModeSet = false;
  fRedraw.NoDrawAllowed = heldDraw;
  // Drawn only after NoDrawAllowed is restored, so the whole switch ends in a single redraw.
  DrawQuivert(false);
  UpdateControls();
}

void TProjectWindow::CancelEditMode() {
  if (fCancelingEdit || !fView.Settings().IsEditMode()) return;
  fCancelingEdit = true;
  // A failed switch must not leave every later one refused.
  const auto cleared = qScopeGuard([this] { fCancelingEdit = false; });
  MouseModeClick(Command(pcPan));
}

// ---- front travel and animation speed

void TProjectWindow::bTopFClick() {
  // Edit mode is left before the bar moves, because points are edited with the bar at its maximum
  // and 0 is the opposite end.
  CancelEditMode();
  SetBar(fFrontBar, 0);
}

void TProjectWindow::bBottomFClick() {
  CancelEditMode();
  SetBar(fFrontBar, fFrontBar->Max());
}

// The free function takes Front before Rear, the reverse of this method. Both are doubles, so a
// mix-up would compile silently.
void TProjectWindow::GetMoveRates(double& Rear, double& Front) const {
  ::GetMoveRates(fMoveRate->value(), fMoveRate->maximum(), Front, Rear);
}

void TProjectWindow::tbMoveRateChange() {
  // Stored as position plus one, 1 to 21, which leaves 0 free to mean "same motion".
  GlobalSettings().AnimRate = float(fMoveRate->value() + 1);
  fMotion.SameMove = false;
  UpdateMoveRateHint();
}

// Besides the tooltip, this hands the rates to fMotion, so SameMove must be set before the call.
// With SameMove on, the rear rate is 1.0 whatever the slider says.
void TProjectWindow::UpdateMoveRateHint() {
  double rear = 1, front = 1;
  GetMoveRates(rear, front);
  fMotion.RearRate = fMotion.SameMove ? 1.0 : rear;
  fMotion.FrontRate = front;
  const auto tr = [](const char* k) { return GetLanguageHandler()->GetString(QString::fromLatin1(k)); };
  fMoveRate->setToolTip(tr("_R") + QStringLiteral(":%1% ").arg(std::lround(rear * 100)) + tr("_F") +
                        QStringLiteral(":%1%").arg(std::lround(front * 100)));
}

void TProjectWindow::bSameFRMoveClick(bool Down) {
  // A rate of 0 keeps "same motion" for the next start of the program too.
  GlobalSettings().AnimRate = Down ? 0.0f : float(fMoveRate->value() + 1);
  // Takes its state from AnimRate, so the setting has to be written first. Switching on parks the
  // slider at 10; switching off again therefore stores 11, not the rate used before.
  UpdateMoveRateControls();
  UpdateControls();
}

void TProjectWindow::UpdateMoveRateControls() {
  const float rate = GlobalSettings().AnimRate;
  const bool same = std::abs(rate) <= 1e-5f;
  fSameFRMove->setChecked(same);
  fMoveRate->setEnabled(!same);
  {
    // Unblocked, setValue could run tbMoveRateChange: a stored 0 would become 11 and "same motion"
    // would be lost.
    const QSignalBlocker block(fMoveRate);
    // Undoes the plus one of tbMoveRateChange: a stored 11 gives position 10.
    fMoveRate->setValue(same ? fMoveRate->maximum() / 2 : int(std::lround(rate)) - 1);
  }
  fMotion.SameMove = same;
  UpdateMoveRateHint();
}

// ---- force display

void TProjectWindow::cbForceCaseChange() {
  // Only what is shown changes: the project keeps its parameters.
  if (!fBike->Calculated || Loading) return;
  fView.SetForceMode(GetForceDisplayMode());
  RedrawAll(false);
}

void TProjectWindow::cbForceModeClick(int Item) {
  if (!fBike->Calculated || Loading) return;
  // Items 1 to 3 become modes 0 to 2; any other item gives -1. Unlike cbForceCaseChange, this
  // choice marks the parameters as modified.
  fView.SetForceMode(Item >= 1 && Item <= 3 ? Item - 1 : -1);
  RedrawAll(false);
  ParamsModified = true;
}

// ---- reference point

void TProjectWindow::GetRefPoint(double& X, double& Y) {
  const QPointF p = PointOr0(fBike->Points(), GetRefPointIndex());
  X = p.x();
  Y = p.y();
}

void TProjectWindow::GetORefPoint(double& X, double& Y) {
  // Zeroed first, so both values are defined even when there is no collection or no such point.
  X = Y = 0;
  TPointsCollection* o = fBike->OPoints();
  if (o == nullptr) return;
  if (const TQvPoint* p = o->Get(GetRefPointIndex(), false, true)) {
    X = p->X;
    Y = p->Y;
  }
}

void TProjectWindow::GetDrawnRefPoint(double& X, double& Y) {
  // Takes the point from the last drawing's own collection, not from the bike's current points;
  // before such a collection exists the result is (0, 0).
  const QPointF p = PointOr0(LastDraw().DrawPointsRealCoord.get(), GetRefPointIndex());
  X = p.x();
  Y = p.y();
}
