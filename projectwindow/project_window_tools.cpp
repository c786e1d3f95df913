// The project window's travel positions, tool bar, control state, mouse editing of the
// bike view and saving.

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <cmath>

#include "appframe/at_scrollbar.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/drawing_gr32.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/project_window.h"
#include "projectwindow/shock_curve_command.h"

namespace {

// One command of the tool bar: id (also the object name of its action and button), caption,
// checkable, handler.
struct TCommand {
  const char* Id;
  const char* Caption;
  bool Checkable;
  void (*Handler)(TProjectWindow& W, bool Checked);
};

const TCommand kCommands[] = {
    {"sbPan", "Pan", true, [](TProjectWindow& W, bool) { W.SetModeButton(bPan); }},
    {"sbTravel", "Travel", true, [](TProjectWindow& W, bool) { W.SetModeButton(bTravel); }},
    {"sbMove", "Move", true, [](TProjectWindow& W, bool) { W.SetModeButton(bMove); }},
    {"sbRuler", "Ruler", true, [](TProjectWindow& W, bool) { W.SetModeButton(bRuler); }},
    {"bMotion", "Move!", true, [](TProjectWindow& W, bool Checked) { W.bMotionClick(Checked); }},
    {"bAnimFaster", "+", false, [](TProjectWindow& W, bool) { W.Motion().Faster(); }},
    {"bAnimSlower", "-", false, [](TProjectWindow& W, bool) { W.Motion().Slower(); }},
    {"bTopR", "Top", false, [](TProjectWindow& W, bool) { W.bTopRClick(); }},
    {"bBottomR", "Bottom", false, [](TProjectWindow& W, bool) { W.bBottomRClick(); }},
    {"bZeroPos", "Sag", false, [](TProjectWindow& W, bool) { W.bZeroPosClick(0); }},
    {"bUndo", "Undo", false, [](TProjectWindow& W, bool) { W.Undo(); }},
    {"bRedo", "Redo", false, [](TProjectWindow& W, bool) { W.Redo(); }},
    {"sbGridVisible", "Grid", true,
     [](TProjectWindow& W, bool Checked) {
       W.ViewSettings.GridVisible = Checked;
       W.DrawQuivert(false);
     }},
    {"bSave", "Save", false, [](TProjectWindow& W, bool) { W.Save(); }},
    {"bSaveAs", "Save As...", false, [](TProjectWindow& W, bool) { W.SaveAs(); }},
    {"bShockEdit", "Shock curve...", false, [](TProjectWindow& W, bool) { EditShockCurve(W); }},
};

constexpr TToolbarButton1 kToolButtons[] = {bPan, bTravel, bMove, bRuler};
const char* const kToolIds[] = {"sbPan", "sbTravel", "sbMove", "sbRuler"};

// The command of a tool; nil for the shape tools, which have none here.
const char* ToolId(TToolbarButton1 B) {
  for (size_t i = 0; i < std::size(kToolButtons); ++i)
    if (kToolButtons[i] == B) return kToolIds[i];
  return nullptr;
}

// The bar position of a travel position: the top of a bar is full travel.
int BarPos(const TATScrollbar& Bar, int Mm) {
  return Bar.Max() - 10 * Mm;
}

}  // namespace

QWidget* TProjectWindow::BuildToolBar(QWidget* Parent) {
  auto* bar = new QWidget(Parent);
  bar->setObjectName(QStringLiteral("pnTools"));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  auto* tools = new QActionGroup(this);
  tools->setExclusive(true);
  for (const TCommand& c : kCommands) {
    const QString id = QString::fromLatin1(c.Id);
    auto* a = new QAction(GetLanguageHandler()->GetString(id, QString::fromLatin1(c.Caption)), this);
    a->setObjectName(id);
    a->setCheckable(c.Checkable);
    connect(a, &QAction::triggered, this, [this, h = c.Handler](bool checked) { h(*this, checked); });
    for (const char* t : kToolIds)
      if (id == QLatin1String(t)) tools->addAction(a);
    auto* b = new QToolButton(bar);
    b->setObjectName(id);
    b->setDefaultAction(a);
    layout->addWidget(b);
    fCommands[id] = a;
  }
  fCommands[QStringLiteral("sbPan")]->setChecked(true);
  fCommands[QStringLiteral("sbGridVisible")]->setChecked(ViewSettings.GridVisible);
  fAnimTimer = new QTimer(this);
  fAnimTimer->setInterval(TMotionAnimation::kTickMs);
  connect(fAnimTimer, &QTimer::timeout, this, [this] { AnimTimerTimer(false); });
  fControlsTimer = new QTimer(this);
  fControlsTimer->setSingleShot(true);
  fControlsTimer->setInterval(100);
  connect(fControlsTimer, &QTimer::timeout, this, [this] {
    if (ValidWindow()) DoUpdateControls();
  });
  return bar;
}

QAction* TProjectWindow::Command(const QString& Id) const {
  const auto it = fCommands.find(Id);
  return it == fCommands.end() ? nullptr : it->second;
}

// ---- control state

void TProjectWindow::UpdateControls() {
  fControlsTimer->start();
}

TControlSnapshot TProjectWindow::ControlSnapshot() const {
  TControlSnapshot s;
  s.Protection = fBike->Protection;
  s.CanUndo = fUndo && fUndo->Undoable();
  s.CanRedo = fUndo && fUndo->Redoable();
  s.ModeButton = ViewSettings.ModeButton;
  s.Animating = AnimationRunning();
  s.GridVisible = ViewSettings.GridVisible;
  s.Loaded = fBike->Loaded;
  return s;
}

void TProjectWindow::DoUpdateControls() {
  if (!ValidWindow()) return;
  const TControlState state = ComputeControlState(ControlSnapshot());
  for (const TControlItem& i : state.Items) {
    if (QAction* a = Command(i.Id)) {
      a->setEnabled(i.Enabled);
      if (a->isCheckable()) a->setChecked(i.Checked);
      a->setVisible(i.Visible);
    } else if (auto* w = findChild<QWidget*>(i.Id)) {
      w->setEnabled(i.Enabled);
      w->setVisible(i.Visible);
    }
  }
  // A tool the project no longer allows falls back to panning.
  const char* id = ToolId(ViewSettings.ModeButton);
  const QAction* tool = id ? Command(QString::fromLatin1(id)) : nullptr;
  if (tool && !tool->isEnabled()) SetModeButton(bPan);
}

void TProjectWindow::SetModeButton(TToolbarButton1 B) {
  if (fTool.Mode() != mmNone) Apply(fTool.Cancel(), {});
  ViewSettings.ModeButton = B;
  fTool.Tool = B;
  if (const char* id = ToolId(B)) fCommands[QString::fromLatin1(id)]->setChecked(true);
  fBikeHost->setCursor(fTool.ToolCursor());
  DrawQuivert(false);
}

// ---- travel

void TProjectWindow::SetBar(TATScrollbar* Bar, int Position) {
  Bar->SetPosition(Position);
}

bool TProjectWindow::SetRearPos(int i, bool Redraw) {
  const int v = BarPos(*fRearBar, i);
  if (i == RearPos && fRearBar->Position() == v) return false;
  RearPos = i;
  SetBar(fRearBar, v);
  if (Redraw) DrawQuivert(false);
  return true;
}

bool TProjectWindow::SetFrontPos(int i, bool Redraw) {
  const int v = BarPos(*fFrontBar, i);
  if (i == FrontPos && fFrontBar->Position() == v) return false;
  FrontPos = i;
  SetBar(fFrontBar, v);
  if (Redraw) DrawQuivert(false);
  return true;
}

void TProjectWindow::TravelBarChanged(bool Front) {
  if (fSettingBars) return;
  TATScrollbar* bar = Front ? fFrontBar : fRearBar;
  const int mm = (bar->Max() - bar->Position() + 5) / 10;
  (Front ? FrontPos : RearPos) = mm;
  // Points are edited at the design position only.
  if ((RearPos != DesignRearPos() || FrontPos != DesignFrontPos()) && ViewSettings.IsEditMode() &&
      !fAnimating && !AnimationRunning())
    SetModeButton(bPan);
  if (fAnimating) return;  // the tick draws once itself
  UpdateCurrentValues();
  DrawQuivert(false);
}

void TProjectWindow::bTopRClick() {
  SetModeButton(bPan);
  SetBar(fRearBar, 0);
}

void TProjectWindow::bBottomRClick() {
  SetModeButton(bPan);
  SetBar(fRearBar, fRearBar->Max());
}

void TProjectWindow::bZeroPosClick(int Sender) {
  SetModeButton(bPan);
  const bool held = fRedraw.NoDrawAllowed;
  fRedraw.NoDrawAllowed = true;
  if (Sender == 1) {
    SetBar(fRearBar, 0);
    SetBar(fFrontBar, 0);
  } else if (Sender == 2) {
    SetBar(fRearBar, fRearBar->Max());
    SetBar(fFrontBar, fFrontBar->Max());
  } else {
    SetBar(fRearBar, fRearBar->Max() - 10 * fBike->GetRZeroPosition());
    SetBar(fFrontBar, fFrontBar->Max() - 10 * fBike->GetFZeroPosition());
  }
  fRedraw.NoDrawAllowed = held;
  UpdateCurrentValues();
  DrawQuivert(false);
}

void TProjectWindow::ResetTravelPositions() {
  SetBar(fFrontBar, fFrontBar->Max());
  SetBar(fRearBar, fRearBar->Max());
}

void TProjectWindow::SetRefPointIndex(TPointIndex Value) {
  ViewSettings.RefPointIndex = Value;
  if (Value < 0 || !fBike->OPoints() || !fBike->OPoints()->HasPoint(Value)) ViewSettings.RefPointIndex = piRW;
}

TPointIndex TProjectWindow::GetRefPointIndex() {
  SetRefPointIndex(ViewSettings.RefPointIndex);
  return ViewSettings.RefPointIndex;
}

// ---- mouse editing

void TProjectWindow::SetUpMouse() {
  fBikeHost->OnLeave = [this] {
    fCoords->clear();
    QToolTip::hideText();
  };
  auto event = [this](const TDrawingMouse& m) {
    TToolEvent e;
    e.Screen = {m.X, m.Y};
    e.World = {VP.InvGetX(float(m.X), float(m.Y)), VP.InvGetY(float(m.X), float(m.Y))};
    e.Button = m.Button;
    e.Buttons = m.Buttons;
    e.Modifiers = m.Modifiers;
    return e;
  };
  fCanvas->SetupMouseEvents(
      [this, event](const TDrawingMouse& m) {
        if (!CanDraw() || AnimationRunning()) return;
        fTool.CommonMouseTravel = GlobalSettings().CommonMouseTravel;
        Apply(fTool.Press(event(m)), {m.X, m.Y});
      },
      [this, event](const TDrawingMouse& m) {
        Apply(fTool.Release(event(m)), {m.X, m.Y});
        UpdateControls();
      },
      [this, event](const TDrawingMouse& m) {
        // A window behind the active one ignores the mouse passing over it.
        if (CanDraw() && IsActive()) Apply(fTool.Move(event(m)), {m.X, m.Y});
      },
      nullptr,
      [this] {
        fTool.DoubleClick();
        // Finishing a new outline and the picture properties hang on this; these tools need nothing.
        AddDelayedAction(
            QStringLiteral("ImageDblClick"), [this] { (void)ValidWindow(); }, 100);
      },
      [this](TDrawingKey& k) {
        if (k.Key == Qt::Key_Escape) {
          Apply(fTool.Cancel(), {});
          CancelAnimation();
          k.Key = 0;
        }
      },
      nullptr);
}

void TProjectWindow::Apply(const TToolReply& R, QPoint At) {
  fBikeHint = R.Hint;
  QString shown = R.Hint;
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  fBikeHost->setToolTip(shown);
  if (R.HintNow)
    QToolTip::showText(fBikeHost->mapToGlobal(At), shown, fBikeHost);
  else if (shown.isEmpty())
    QToolTip::hideText();
  fBikeHost->setCursor(R.Cursor);
  if (R.SetCoords) fCoords->setText(R.Coords);
  // The drawing follows the drag: the view keeps still under a dragged wheel.
  ViewSettings.MouseMode = fTool.Mode();
  ViewSettings.MovePtIndex = fTool.MovePtIndex();
  ViewSettings.WheelMoving = fTool.WheelMoving();
  ViewSettings.FWMoving = fTool.FWMoving();
  if (R.Redraw) DrawQuivert(false);
}

std::vector<TPointIndex> TProjectWindow::PointsAt(QPoint Screen, bool EditOnly, TPointIndex Except,
                                                  bool Alt) {
  std::vector<TPointIndex> found;
  const TPointsCollection* shown = fLastDraw.DrawPointsScreen.get();
  if (!shown) return found;
  const int half = ViewState().ScaleToCurrentMonitorDPI(6);
  std::vector<std::pair<int, TPointIndex>> hits;
  for (int i = 0; i < shown->Limit(); ++i) {
    const auto p = static_cast<TPointIndex>(i);
    if (p == Except || !shown->HasPoint(p)) continue;
    if (static_cast<size_t>(p) < fLastDraw.LastPtDrawHidden.size() && fLastDraw.LastPtDrawHidden[p]) continue;
    if (EditOnly && TFrameCalculator::IsNoEditPoint(p)) continue;
    const TQvPoint s = shown->Get3(p);
    const int dx = int(std::lround(std::abs(s.X - Screen.x())));
    const int dy = int(std::lround(std::abs(s.Y - Screen.y())));
    if (dx < half && dy < half) hits.push_back({dx * dx + dy * dy, p});
  }
  std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
  if (Alt && hits.size() >= 2) std::swap(hits[0], hits[1]);
  for (const auto& h : hits) found.push_back(h.second);
  return found;
}

QPointF TProjectWindow::PointPos(TPointIndex P) {
  const TQvPoint p = fBike->OPoints()->Get3(P);
  return {p.X, p.Y};
}

QPointF TProjectWindow::DrawnPos(TPointIndex P) const {
  const TPointsCollection* drawn = fLastDraw.DrawPointsRealCoord.get();
  if (!drawn || P < 0 || !drawn->HasPoint(P)) return {};
  const TQvPoint p = drawn->Get3(P);
  return {p.X, p.Y};
}

QPointF TProjectWindow::ShownPos(TPointIndex P) {
  // The drawn positions are along the view's axes; turn them back.
  const QPointF v = DrawnPos(P);
  const double det = VP.XAxle[0] * VP.YAxle[1] - VP.XAxle[1] * VP.YAxle[0];
  if (std::abs(det) < 1e-12) return v;
  return {(v.x() * VP.YAxle[1] - v.y() * VP.XAxle[1]) / det,
          (v.y() * VP.XAxle[0] - v.x() * VP.YAxle[0]) / det};
}

bool TProjectWindow::CanDragPoint(TPointIndex P) {
  // Worked-out points (instant centres, contact points) are shown but not designed.
  return fBike->Protection == plNone && !TFrameCalculator::IsNoEditPoint(P) && fBike->OPoints() &&
         fBike->OPoints()->HasPoint(P);
}

void TProjectWindow::FrontWheelDragArmed() {
  SetFrontPos(0, true);
}

void TProjectWindow::BeginPointDrag(TPointIndex) {
  // The whole drag is one undo step.
  NewUndoLevel(0);
  fDragGood = fBike->OPoints()->Clone();
}

bool TProjectWindow::DragPointTo(TPointIndex P, QPointF World, QString& Why) {
  TQvPoint target = fBike->OPoints()->Get3(P);
  target.X = World.x();
  target.Y = World.y();
  DetachGraphs();
  fBike->ModifyOPoint(P, target);
  fBike->CalcAll(0);
  if (fBike->Error() || !fBike->Calculated) {
    // Back to the last position that calculated.
    Why = GetLanguageHandler()->GetString(QStringLiteral("BikeErroneous")) + QLatin1Char(' ') +
          QString::number(fBike->ErrorPos);
    fBike->OPoints()->Assign(fDragGood.get());
    fBike->CalcAll(0);
    fErrorLabel->setText(Why);
    fErrorLabel->show();
    DrawQuivert(false);
    return false;
  }
  fDragGood = fBike->OPoints()->Clone();
  fErrorLabel->hide();
  UpdateCurrentValues();
  DrawQuivert(false);
  DrawGraphs();
  return true;
}

void TProjectWindow::EndPointDrag(TPointIndex, bool) {
  fDragGood.reset();
  UpdateAll(false);
}

void TProjectWindow::PanBy(QPoint Offset) {
  if (Offset.isNull()) {
    fPanCentre = {VP.xc, VP.yc};
    return;
  }
  VP.xc = fPanCentre.x() - Offset.x() / VP.Zoom;
  VP.yc = fPanCentre.y() + Offset.y() / VP.Zoom;
}

TTravelBar TProjectWindow::TravelBar(bool Front) {
  const TATScrollbar* bar = Front ? fFrontBar : fRearBar;
  return {bar->Position(), bar->Max()};
}

void TProjectWindow::SetTravelBar(bool Front, int Position) {
  SetBar(Front ? fFrontBar : fRearBar, Position);
}

double TProjectWindow::Snap(double Length) {
  return SnapLength(Length);
}

bool TProjectWindow::ShownForHints(TPointIndex P) {
  if (P < 0 || TPointsCollection::PointHidden(P)) return false;
  if (static_cast<size_t>(P) < fLastDraw.LastPtDrawHidden.size() && fLastDraw.LastPtDrawHidden[P])
    return false;
  if (P == piIC || P == piIFC || P == piARIC || P == piFBIC || P == piCC) return ViewSettings.GetOption(cbIC);
  if (P == piCR || P == piCF) return ViewSettings.GetOption(cbCPs);
  return (fBike->OPoints() && fBike->OPoints()->HasPoint(P)) ||
         TPointsCollection::PointFlags(P).Has(fGeometry);
}

THintPoint TProjectWindow::HintPoint(TPointIndex P) {
  THintPoint h;
  const QString shortName = TPointsCollection::PointIndexToShortName(P);
  h.Name = GetLanguageHandler()->GetPointName(shortName, fBike->LinkMode(), shortName);
  h.Own = ShownPos(P);
  h.DrawnOffset = DrawnPos(P) - DrawnPos(GetRefPointIndex());
  return h;
}

bool TProjectWindow::HideValues() {
  return fBike->Protection == plHideValues;
}

QString TProjectWindow::DimLineHint(QPoint Screen) {
  if (!ViewSettings.GetOption(cbFrameGeometry)) return {};
  for (const TDimLineRec& d : fLastDraw.DimLines)
    if (d.Rect.contains(Screen) && !d.Hint.isEmpty()) return d.Hint;
  return {};
}

QPointF TProjectWindow::RefPoint() {
  return ShownPos(GetRefPointIndex());
}

QPointF TProjectWindow::ViewDir(QPointF d) {
  return {VP.GetVectX(d.x(), d.y()), VP.GetVectY(d.x(), d.y())};
}

QString TProjectWindow::DistanceCaption() {
  return GetLanguageHandler()->GetString(QStringLiteral("Distance"));
}

QSize TProjectWindow::ViewSize() {
  return fBikeHost->size();
}

// ---- saving

bool TProjectWindow::Save() {
  if (fBike->FileName.isEmpty()) return SaveAs();
  try {
    if (WriteProject)
      WriteProject(*fBike, fBike->FileName);
    else
      fBike->SaveToFile(fBike->FileName, false);
  } catch (const std::exception& e) {
    const QString msg = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                           : QString::fromLocal8Bit(e.what());
    GetLogger()->Log(e, QStringLiteral("save"));
    ShowErrorDlg(msg);
    return false;
  }
  fModified = false;
  UpdateName();
  return true;
}

bool TProjectWindow::SaveAs(const QString& FileName) {
  QString name = FileName;
  if (name.isEmpty()) {
    name = AskFileName ? AskFileName(fBike->FileName)
                       : QFileDialog::getSaveFileName(this, QString(), fBike->FileName,
                                                      QStringLiteral("Quivert (*.qvk)"));
    if (name.isEmpty()) return false;
  }
  const QString old = fBike->FileName;
  fBike->FileName = name;
  if (Save()) return true;
  fBike->FileName = old;
  return false;
}
