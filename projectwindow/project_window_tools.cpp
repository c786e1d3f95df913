// The project window's travel positions, tool bar, control state, mouse editing of the
// bike view and saving.

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "appframe/at_scrollbar.h"
#include "appframe/dpi_metrics_style.h"
#include "appframe/flow_layout.h"
#include "appframe/hint_window2.h"
#include "appframe/message_dialogs.h"
#include "appframe/no_scroll_check_list_box.h"
#include "appframe/overflow_strip.h"
#include "appframe/picture_provider.h"
#include "appframe/save_file_dialog.h"
#include "appframe/skin.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/drawing_gr32.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/measure_time.h"
#include "foundation/pt_index.h"
#include "foundation/system_font.h"
#include "geometry/display_units.h"
#include "projectwindow/bike_mouse_texts.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/cog_strip.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/project_window.h"
#include "projectwindow/ref_point_list.h"
#include "projectwindow/save_as_path.h"
#include "projectwindow/shape_editing.h"
#include "projectwindow/shock_curve_command.h"
#include "projectwindow/wrapping_tool_button.h"

namespace {

std::unique_ptr<TElemPolyCollection> CopyOutlines(const TElemPolyCollection& Src) {
  auto copy = std::make_unique<TElemPolyCollection>(50, 0, true);
  for (const auto& p : Src)
    if (p) copy->Add(std::shared_ptr<TElemPoly>(TElemPoly::CreateFromPoly(*p)));
  return copy;
}

}  // namespace

QWidget* TProjectWindow::BuildToolBar(QWidget* Parent) {
  // The buttons draw their own margins; a gap between them would cost the row a 1280-pixel screen.
  // Where the window is narrower than the row (a large display scale on a small screen), the last
  // tools fold into the row's "»" menu.
  auto* bar = new TOverflowStrip(Parent);
  bar->setObjectName(QStringLiteral("pnTools"));
  auto* tools = new QActionGroup(this);
  tools->setExclusive(true);
  fEditButtons = new QWidget(Parent);
  fEditButtons->setObjectName(QStringLiteral("pnEditButtons"));
  // Three buttons a row filling the panel; where a caption is longer than its share (a large
  // scale, a narrow panel), it takes more lines, broken at its words; fewer a row only where a
  // word would not fit.
  auto* editLayout = new TFlowLayout(fEditButtons);
  editLayout->setContentsMargins(0, 0, 0, 0);
  editLayout->setSpacing(1);
  editLayout->SetColumns(3);
  for (const TProjectCommand& c : ProjectCommands()) {
    const QString name = QString::fromLatin1(c.Name);
    auto* a = new QAction(ProjectCommandCaption(c), this);
    a->setObjectName(name);
    a->setCheckable(c.Checkable);
    // The window's key handler runs the keys; the hint only names them.
    if (c.KeyCommand)
      a->setToolTip(WithShortcut(ProjectShortcuts(), a->text(), QString::fromLatin1(c.KeyCommand)));
    connect(a, &QAction::triggered, this, [this, h = c.Handler](bool checked) { h(*this, checked); });
    if (c.ToolGroup) tools->addAction(a);
    fCommands[c.Id] = a;
    const auto button = [&name, a](QWidget* Owner) {
      auto* b = new QToolButton(Owner);
      b->setObjectName(name);
      b->setDefaultAction(a);
      return b;
    };
    if (c.EditPanel) {
      auto* b = new TWrappingToolButton(fEditButtons);
      b->setObjectName(name);
      b->setDefaultAction(a);
      editLayout->addWidget(b);
      continue;
    }
    if (c.Id != pcImages) {
      bar->AddControl(button(bar), {a});
      continue;
    }
    // The images tool and its menu button fold as one.
    auto* images = new QWidget(bar);
    images->setObjectName(QStringLiteral("pnImages"));
    auto* imagesLayout = new QHBoxLayout(images);
    imagesLayout->setContentsMargins(0, 0, 0, 0);
    imagesLayout->setSpacing(0);
    QToolButton* b = button(images);
    imagesLayout->addWidget(b);
    // The images tool opens its menu by a right click or by the small button beside it.
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QToolButton::customContextMenuRequested, this,
            [this] { sbImagesMouseDown(Qt::RightButton); });
    auto* menu = new QToolButton(images);
    menu->setObjectName(QStringLiteral("sbImagesMenu"));
    menu->setArrowType(Qt::DownArrow);
    menu->setAutoRaise(true);
    const QString imagesDots =
        GetLanguageHandler()->GetString(QStringLiteral("Images")) + QStringLiteral("...");
    menu->setToolTip(WithShortcut(ProjectShortcuts(), imagesDots, QStringLiteral("Images")));
    connect(menu, &QToolButton::clicked, this, [this] { sbImagesMenuClick(); });
    imagesLayout->addWidget(menu);
    auto* imagesMenu = new QAction(imagesDots, this);
    imagesMenu->setObjectName(QStringLiteral("mnImagesMenu"));
    connect(imagesMenu, &QAction::triggered, this, [this] { sbImagesMenuClick(); });
    bar->AddControl(images, {a, imagesMenu});
  }
  fAnimTimer = new QTimer(this);
  fAnimTimer->setInterval(TMotionAnimation::kTickMs);
  connect(fAnimTimer, &QTimer::timeout, this, [this] { AnimTimerTimer(false); });
  fControlsTimer = new QTimer(this);
  fControlsTimer->setSingleShot(true);
  fControlsTimer->setInterval(100);
  connect(fControlsTimer, &QTimer::timeout, this, [this] {
    if (!ValidWindow()) return;
    // A tool the project no longer allows falls back to panning.
    TProjectCommandId tool{};
    if (ToolCommand(fView.Settings().ModeButton, tool) &&
        !ComputeControlState(ControlSnapshot()).Get(tool).Enabled)
      SetModeButton(bPan);
    DoUpdateControls();
  });
  return bar;
}

void TProjectWindow::SetIcons(bool Force) {
  const int dpi = CurrentMonitorDPI();
  const QString skin = IsSkinActive() ? GetActiveSkinName() : QString();
  if (!Force && dpi == fIconLastDPI && skin == fIconLastSkin) return;
  GetLogger()->Log(llInfo, QStringLiteral("PrjWnd SetIcons"), dpi);
  fIconLastDPI = dpi;
  fIconLastSkin = skin;
  const int height = ScaleToCurrentMonitorDPI(28);
  for (const TProjectCommand& c : ProjectCommands()) {
    if (c.Icon == nullptr) continue;
    const QImage picture = GetLibPicture(QString::fromLatin1(c.Icon));
    if (picture.isNull()) continue;
    const int side = c.IconEighths > 0 ? height * c.IconEighths / 8 : height * 4 / 6;
    fCommands[c.Id]->setIcon(QIcon(QPixmap::fromImage(picture)));
    if (auto* b = findChild<QToolButton*>(QString::fromLatin1(c.Name))) b->setIconSize(QSize(side, side));
  }
}

void TProjectWindow::SkinChanged(const QString& SkinName, bool Active) {
  TBaseForm::SkinChanged(SkinName, Active);
  SetIcons(false);
  UpdateControls();
}

void TProjectWindow::DPIChanged(int NewDPI, int OldPPI, float Ratio) {
  TBaseForm::DPIChanged(NewDPI, OldPPI, Ratio);
  SetIcons(false);
  StyleSplitters();
  fShapes->FitElementItems();
  // The small texts of the side panels: never below what the forms allow, nor below the largest
  // size seen before.
  static int smallSize = 7;
  smallSize = std::max(smallSize, TDPIAwareForm::MinFontSize());
  GetLogger()->Log(llInfo, QStringLiteral("Small font size ") + QString::number(smallSize));
  // Qt draws points at its own 96 DPI, so the size follows the form's DPI as the form's font does.
  const int scaledSize = std::max(1, int(std::nearbyint(double(smallSize) * NewDPI / 96)));
  for (const QString& name :
       QStringLiteral("clOptions,clPaths,clFrames,lbForce,lbRefPoint,lbForceAngle,lbShowPointPaths,"
                      "sbShowOtherCurves,bPathNone,bPathAll,cbDistortPolys,bUndo,bRedo,eForceDeg,Label16,"
                      "Label17,bDelPolys,bRestore,bDuplicate,bScale,bMirrorFrame,bSetLinkLength")
           .split(QLatin1Char(','))) {
    for (QWidget* w : findChildren<QWidget*>(name)) {
      QFont f;
      SetSystemUIFont(f);
      f.setPointSize(scaledSize);
      w->setFont(f);
      if (auto* list = qobject_cast<TNoScrollCheckListBox*>(w)) FitCheckListToFont(list);
    }
  }
  FitGraphLeastSize();
  // The read-out keeps room for its longest text in the new font, so that moving the mouse
  // neither shifts nor wraps the bar.
  fCoords->setMinimumWidth(fCoords->fontMetrics().horizontalAdvance(LongestCoordsText()));
  // Every option shows, at the item height of its new font.
  fOptions->SetRowsShown(kDisplayOptionCount);
  // The panes from the window laid out in its new fonts, as a start has it.
  if (layout()) layout()->activate();
  SizePanesToScale();
}

QAction* TProjectWindow::Command(TProjectCommandId Id) const {
  return fCommands.at(Id);
}

QPoint TProjectWindow::ToolMenuPlace(const char* Name) const {
  const auto* row = findChild<TOverflowStrip*>(QStringLiteral("pnTools"));
  const auto* button = findChild<QToolButton*>(QString::fromLatin1(Name));
  if (row && button)
    if (const std::optional<QPoint> at = row->MenuPlace(button)) return *at;
  return QCursor::pos();
}

// ---- images tool

void TProjectWindow::sbImagesMenuClick() {
  sbImagesMouseDown(Qt::RightButton);
}

void TProjectWindow::sbImagesMouseDown(Qt::MouseButton Button) {
  if (Button == Qt::RightButton) {
    if (fView.Settings().ModeButton != bImages) Command(pcImages)->trigger();
    // The mode change may have asked for a first picture and been cancelled.
    if (fView.Settings().ModeButton == bImages) PopupImagesMenu(true);
  } else if (Button == Qt::LeftButton) {
    if (fView.Settings().ModeButton == bImages && !fBike->Images.empty()) PopupImagesMenu(true);
  }
}

void TProjectWindow::PopupImagesMenu(bool AtButton) {
  TProjectImages& images = TProjectImages::Of(*this);
  images.pmImagesPopup();
  images.Menu()->popup(AtButton ? ToolMenuPlace("sbImages") : QCursor::pos());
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
  s.ModeButton = fView.Settings().ModeButton;
  s.Animating = AnimationRunning();
  s.GridVisible = fView.Settings().GridVisible;
  s.Loaded = fBike->Loaded;
  s.CustomShockCurve = fBike->Shock.ShockType == stCustom;
  s.HasPolys = fBike->ElemPolys && fBike->ElemPolys->Count() > 0;
  s.DistortPolys = GlobalSettings().DistortPolysOnMove;
  s.EditVisible = EditVisible();
  s.SyncRear = GlobalSettings().SyncRearTravel;
  s.SyncFront = GlobalSettings().SyncFrontTravel;
  return s;
}

void TProjectWindow::DoUpdateControls() {
  const TAnalTimeSection section(tUpdateControls);
  const TControlState state = ComputeControlState(ControlSnapshot());
  for (const TProjectCommand& c : ProjectCommands()) {
    const TControlItem& i = state.Get(c.Id);
    QAction* a = fCommands[c.Id];
    a->setEnabled(i.Enabled);
    if (a->isCheckable()) a->setChecked(i.Checked);
    a->setVisible(i.Visible);
  }
  fCoords->setVisible(state.CoordsVisible);
  fShapes->UpdateControls();
  UpdateCombos();
  if (fCogStrip) {
    fCogStrip->setVisible(state.CogsVisible);
    fCogStrip->UpdateFromBike();
  }
  UpdateOtherFramesList();
  // Qt's tab bar has no second row: with "multi-line" tabs every caption stays whole and the bar
  // scrolls; on one line the captions are shortened so that more tabs fit. The bar never widens
  // the graph column.
  fGraphTabs->setUsesScrollButtons(true);
  fGraphTabs->setElideMode(GlobalSettings().MultiLineTabs ? Qt::ElideNone : Qt::ElideRight);
  fGhostButton->setChecked(fView.Settings().ShowGhostBikes);
  fBWButton->setChecked(fView.Settings().BWGhost);
  UpdateMoveRateControls();
  UpdateStrengthLists();
  UpdateTravelScrollHints();
  SetOptionEnabled(cbIC, fBike && ShowsInstantCentre(*fBike));
  // The main window's list of open files; it keeps the window it shows selected.
  UpdateFilesList();
}

bool TProjectWindow::ShowsInstantCentre(const TFrameCalculator& Bike) {
  // A floating brake always has its centre; otherwise the results tell, and before any result the
  // link mode.
  if (Bike.FloaterBrake) return true;
  const TPointsCollectionCollection* results = Bike.ResultPoints();
  if (results && results->Count() > 0 && results->At(0)) return results->At(0)->HasPoint(piIC);
  return Bike.HasIC();
}

void TProjectWindow::UpdateCombos() {
  if (!fRefPoint) return;
  FillPathsList();
  const QSignalBlocker block(fRefPoint);
  fRefPoint->clear();
  if (fBike) {
    for (const TRefPointItem& i : RefPointItems(*fBike)) fRefPoint->addItem(i.Name, int(i.Index));
    fRefPoint->setCurrentIndex(fRefPoint->findData(int(GetRefPointIndex())));
  }
  FitRefPointBox();
}

void TProjectWindow::FitRefPointBox() {
  const QFontMetrics fm = fRefPoint->fontMetrics();
  // The list that opens shows whole names, however narrow the box is.
  int longest = 0;
  for (int i = 0; i < fRefPoint->count(); ++i)
    longest = std::max(longest, fm.horizontalAdvance(fRefPoint->itemText(i)));
  fRefPoint->view()->setMinimumWidth(longest + ScaleToCurrentDPI(24));
  QStyleOptionComboBox opt;
  opt.initFrom(fRefPoint);
  const auto boxFor = [&](int TextWidth) {
    return fRefPoint->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(TextWidth, fm.height()), fRefPoint)
        .width();
  };
  // The chosen point's name shows whole up to 14 letters; a longer one may be cut on a small screen
  // rather than push the window past it (the list that opens shows it whole).
  const int current = std::min(fm.horizontalAdvance(fRefPoint->currentText()), 14 * fm.averageCharWidth());
  fRefPoint->setMinimumWidth(boxFor(current + fm.averageCharWidth()));
}

void TProjectWindow::cRefPointChange(int Item) {
  if (Item < 0) return;
  SetRefPointIndex(static_cast<TPointIndex>(fRefPoint->itemData(Item).toInt()));
  FitRefPointBox();
  // Grid rows, values and read-out all measure from the new point.
  UpdateEditLists();
  UpdateCurrentValues();
  DrawQuivert(false);
}

void TProjectWindow::SetModeButton(TToolbarButton1 B) {
  if (fTool.Mode() != mmNone) Apply(fTool.Cancel(), {});
  fView.Settings().ModeButton = B;
  fTool.Tool = B;
  fShapes->ModeChanged(B);
  DoUpdateControls();
  fBikeHost->setCursor(fShapes->Active() ? fShapes->Tool().ToolCursor() : fTool.ToolCursor());
  DrawQuivert(false);
}

void TProjectWindow::SetGridVisible(bool Visible) {
  fView.Settings().GridVisible = Visible;
  DoUpdateControls();
  DrawQuivert(false);
}

// ---- travel

void TProjectWindow::SetBar(TATScrollbar* Bar, int Position) {
  Bar->SetPosition(Position);
}

bool TProjectWindow::SetRearPos(int i, bool Redraw) {
  const int v = TravelBarPosition(fRearBar->Max(), i);
  if (i == fView.RearPos() && fRearBar->Position() == v) return false;
  fView.SetRearPos(i);
  SetBar(fRearBar, v);
  if (Redraw) DrawQuivert(false);
  return true;
}

bool TProjectWindow::SetFrontPos(int i, bool Redraw) {
  const int v = TravelBarPosition(fFrontBar->Max(), i);
  if (i == fView.FrontPos() && fFrontBar->Position() == v) return false;
  fView.SetFrontPos(i);
  SetBar(fFrontBar, v);
  if (Redraw) DrawQuivert(false);
  return true;
}

void TProjectWindow::TravelBarChanged(bool Front) {
  if (fSettingBars) return;
  TATScrollbar* bar = Front ? fFrontBar : fRearBar;
  fView.SetTravel(Front, Front ? TravelBarMillimetres(bar->Max(), bar->Position())
                               : TravelBarMillimetresDown(bar->Max(), bar->Position()));
  // Whoever moves the bar meanwhile draws the new position when done.
  if (!fBike->Loaded || !fBike->Calculated || fBike->Calculating || UpdatingBike() || fDrawing ||
      fView.Settings().Exporting || (!Front && AnimationRunning()))
    return;
  // Points are edited at the design position only.
  if ((fView.RearPos() != DesignRearPos() || fView.FrontPos() != DesignFrontPos()) &&
      fView.Settings().IsEditMode() && !fAnimating && !AnimationRunning() && !fInMouseModeSet)
    SetModeButton(bPan);
  if (fAnimating) return;  // the tick draws once itself
  UpdateCurrentValues();
  DrawQuivert(false);
  TravelPosChanged();
}

void TProjectWindow::LeavePointEditing() {
  // The ruler and the compress tool stay: they measure the new position as well.
  if (fView.Settings().IsEditMode()) SetModeButton(bPan);
}

void TProjectWindow::bTopRClick() {
  LeavePointEditing();
  SetBar(fRearBar, TravelBarPosition(fRearBar->Max(), fRearBar->Max() / kBarStepsPerMm));
}

void TProjectWindow::bBottomRClick() {
  LeavePointEditing();
  SetBar(fRearBar, TravelBarPosition(fRearBar->Max(), 0));
}

void TProjectWindow::bRZeroPosClick() {
  LeavePointEditing();
  SetBar(fRearBar, TravelBarPosition(fRearBar->Max(), fBike->GetRZeroPosition()));
}

void TProjectWindow::bFZeroPosClick() {
  LeavePointEditing();
  SetBar(fFrontBar, TravelBarPosition(fFrontBar->Max(), fBike->GetFZeroPosition()));
}

void TProjectWindow::bZeroPosClick(int Sender) {
  LeavePointEditing();
  const bool held = fRedraw.NoDrawAllowed;
  fRedraw.NoDrawAllowed = true;
  auto both = [this](int Rear, int Front) {
    SetBar(fRearBar, TravelBarPosition(fRearBar->Max(), Rear));
    SetBar(fFrontBar, TravelBarPosition(fFrontBar->Max(), Front));
  };
  if (Sender == 1)
    both(fRearBar->Max() / kBarStepsPerMm, fFrontBar->Max() / kBarStepsPerMm);
  else if (Sender == 2)
    both(0, 0);
  else
    both(fBike->GetRZeroPosition(), fBike->GetFZeroPosition());
  fRedraw.NoDrawAllowed = held;
  UpdateCurrentValues();
  DrawQuivert(false);
}

void TProjectWindow::ResetTravelPositions() {
  SetBar(fFrontBar, TravelBarPosition(fFrontBar->Max(), 0));
  SetBar(fRearBar, TravelBarPosition(fRearBar->Max(), 0));
}

void TProjectWindow::SetRefPointIndex(TPointIndex Value) {
  // A negative value -k-1 names item k of the list.
  if (Value < 0) {
    const int k = -Value - 1;
    Value =
        fRefPoint && k < fRefPoint->count() ? static_cast<TPointIndex>(fRefPoint->itemData(k).toInt()) : piRW;
  }
  fView.Settings().RefPointIndex = Value;
  if (Value < 0 || !fBike->OPoints() || !fBike->OPoints()->HasPoint(Value))
    fView.Settings().RefPointIndex = piRW;
}

TPointIndex TProjectWindow::GetRefPointIndex() {
  SetRefPointIndex(fView.Settings().RefPointIndex);
  return fView.Settings().RefPointIndex;
}

// ---- mouse editing

void TProjectWindow::SetUpMouse() {
  fBikeHost->OnLeave = [this] {
    fCoords->clear();
    THintWindow2::HideText();
  };
  auto event = [this](const TDrawingMouse& m) {
    TToolEvent e;
    e.Screen = {m.X, m.Y};
    e.World = fView.ScreenToWorld(QPointF(m.X, m.Y));
    e.Button = m.Button;
    e.Buttons = m.Buttons;
    e.Modifiers = m.Modifiers;
    return e;
  };
  // The middle button pans with every tool: the shape tools leave it to the point tool, whose pan
  // leaves their own state alone.
  auto pans = [this](const TDrawingMouse& m) {
    return !fShapes->Active() || m.Button == Qt::MiddleButton || fTool.Panning();
  };
  auto apply = [this](const TToolReply& R, QPoint At) {
    if (!fShapes->Active()) return Apply(R, At);
    fBikeHost->setCursor(fTool.Panning() ? R.Cursor : fShapes->Tool().ToolCursor());
    if (R.Redraw) DrawQuivert(false);
  };
  fCanvas->SetupMouseEvents(
      [this, event, pans, apply](const TDrawingMouse& m) {
        if (!CanDraw() || AnimationRunning()) return;
        if (!pans(m)) return fShapes->Press(event(m));
        fTool.CommonMouseTravel = GlobalSettings().CommonMouseTravel;
        apply(fTool.Press(event(m)), {m.X, m.Y});
      },
      [this, event, pans, apply](const TDrawingMouse& m) {
        if (pans(m))
          apply(fTool.Release(event(m)), {m.X, m.Y});
        else
          fShapes->Release(event(m));
        UpdateControls();
      },
      [this, event, pans, apply](const TDrawingMouse& m) {
        // A window behind the active one ignores the mouse passing over it.
        if (!CanDraw() || !IsActive()) return;
        if (pans(m))
          apply(fTool.Move(event(m)), {m.X, m.Y});
        else
          fShapes->Move(event(m));
      },
      [this](const TDrawingMouse& m) {
        if (!CanDraw()) return false;
        BikeImageMouseWheel({m.X, m.Y}, m.WheelDelta);
        return true;
      },
      [this] {
        // Finishing a new outline and the picture properties hang on this; the other tools need nothing.
        if (fShapes->Active())
          fShapes->DoubleClick();
        else
          fTool.DoubleClick();
      },
      [this](TDrawingKey& k) {
        if (k.Key == Qt::Key_Escape) {
          if (fShapes->Active()) fShapes->Cancel();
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
    THintWindow2::ShowText(fBikeHost->mapToGlobal(At), shown, fBikeHost);
  else if (shown.isEmpty())
    THintWindow2::HideText();
  fBikeHost->setCursor(R.Cursor);
  if (R.SetCoords) fCoords->setText(R.Coords);
  // The drawing follows the drag: the view keeps still under a dragged wheel.
  fView.Settings().MouseMode = fTool.Mode();
  fView.Settings().MovePtIndex = fTool.MovePtIndex();
  fView.Settings().WheelMoving = fTool.WheelMoving();
  fView.Settings().FWMoving = fTool.FWMoving();
  if (R.Redraw) DrawQuivert(false);
  ValuesCornerMaybeMoved();
}

std::vector<TPointIndex> TProjectWindow::PointsAt(QPoint Screen, bool EditOnly, TPointIndex Except,
                                                  bool Alt) {
  return fView.PointsAt(Screen, ScaleToCurrentMonitorDPI(6), EditOnly, Except, Alt);
}

QPointF TProjectWindow::PointPos(TPointIndex P) {
  const TQvPoint p = fBike->OPoints()->Get3(P);
  return {p.X, p.Y};
}

QPointF TProjectWindow::ShownPos(TPointIndex P) {
  return fView.ShownPos(P);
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
  // The whole drag is one undo step, entered when the drag ends: one called off leaves none.
  if (fUndo) fUndo->HoldUndoLevel(0);
  fDragGood = fBike->OPoints()->Clone();
  fDragGoodPolys = CopyOutlines(*fBike->ElemPolys);
  fDragStart = fBike->OPoints()->Clone();
  fDragStartPolys = CopyOutlines(*fBike->ElemPolys);
  fDragRefusedAtStart.clear();
  for (const auto& [id, why] : fEditGrid->RefusedValues()) fDragRefusedAtStart.push_back(id);
}

QString TProjectWindow::DragRefusedValue() {
  // A row the drag found outside its limits may stay there; no other may go there.
  for (const auto& [id, why] : fEditGrid->RefusedValues())
    if (std::find(fDragRefusedAtStart.begin(), fDragRefusedAtStart.end(), id) == fDragRefusedAtStart.end())
      return why;
  return {};
}

bool TProjectWindow::DragPointTo(TPointIndex P, QPointF World, QString& Why) {
  TQvPoint target = fBike->OPoints()->Get3(P);
  target.X = World.x();
  target.Y = World.y();
  DetachGraphs();
  fBike->ModifyOPoint(P, target);
  // The outlines the move distorted are kept now: the next frame builds them anew from the design.
  EditGridGridProcessed();
  fBike->CalcAll(0);
  const bool failed = fBike->Error() || !fBike->Calculated;
  // A position whose values a typed value could not reach (a shock that grows over the travel has
  // a negative stroke) is refused like one that does not calculate.
  const QString refused = failed ? QString() : DragRefusedValue();
  if (failed || !refused.isEmpty()) {
    // Back to the last good position.
    Why = failed ? GetLanguageHandler()->GetString(QStringLiteral("BikeErroneous")) + QLatin1Char(' ') +
                       QString::number(fBike->ErrorPos)
                 : refused;
    fBike->OPoints()->Assign(fDragGood.get());
    fBike->ElemPolys = CopyOutlines(*fDragGoodPolys);
    fBike->CalcAll(0);
    fErrorLabel->setText(Why);
    fErrorLabel->show();
    DrawQuivert(false);
    return false;
  }
  fDragGood = fBike->OPoints()->Clone();
  fDragGoodPolys = CopyOutlines(*fBike->ElemPolys);
  fErrorLabel->hide();
  UpdateCurrentValues();
  DrawQuivert(false);
  DrawGraphs();
  return true;
}

namespace {

bool SameDesign(const TPointsCollection& A, const TPointsCollection& B) {
  // A typed coordinate comes back to a twentieth of a millimetre.
  constexpr double kTyped = 0.05;
  if (A.CountPoints() != B.CountPoints()) return false;
  for (int i = 0; i < A.CountPoints(); ++i) {
    const int n = A.IndexAt(i);
    if (n < 0) continue;
    if (!B.HasPoint(n)) return false;
    const TQvPoint a = A.Get3(n), b = B.Get3(n);
    if (a.IsNIL() != b.IsNIL()) return false;
    if (!a.IsNIL() && (std::abs(a.X - b.X) > kTyped || std::abs(a.Y - b.Y) > kTyped)) return false;
  }
  return true;
}

}  // namespace

void TProjectWindow::KeepStepOutlines() {
  fStepPoints.reset();
  fStepPolys.reset();
  if (!GlobalSettings().DistortPolysOnMove || !fBike || !fBike->OPoints() || !fBike->ElemPolys) return;
  fStepPoints = fBike->OPoints()->Clone();
  fStepPolys = CopyOutlines(*fBike->ElemPolys);
}

void TProjectWindow::BikeCalculated() {
  const auto step = std::move(fStepPolys);
  const auto stepPoints = std::move(fStepPoints);
  if (!fBike || !fBike->OPoints()) return;
  if (fBike->Error() || !fBike->Calculated) {
    // A linkage that does not solve stretches no outline: the pivots stand where no position
    // takes them. The design before the step is kept for the way back.
    if (step && stepPoints) {
      fBike->ElemPolys = CopyOutlines(*step);
      if (!fFailedStepPolys) {
        fFailedStepPolys = CopyOutlines(*step);
        fFailedStepPoints = stepPoints->Clone();
      }
    }
    return;
  }
  // Typed back to where it stood before it failed, the design gets its outlines back as they were.
  if (fFailedStepPolys && fFailedStepPoints && SameDesign(*fFailedStepPoints, *fBike->OPoints()))
    fBike->ElemPolys = CopyOutlines(*fFailedStepPolys);
  fFailedStepPolys.reset();
  fFailedStepPoints.reset();
}

void TProjectWindow::EndPointDrag(TPointIndex, bool Cancelled) {
  if (Cancelled) {
    // The design as the drag found it, to the last digit of the points it pushed along.
    if (fUndo) fUndo->DropUndoLevel();
    if (fDragStart) {
      DetachGraphs();
      fBike->OPoints()->Assign(fDragStart.get());
      fBike->ElemPolys = CopyOutlines(*fDragStartPolys);
    }
  } else {
    // A stored drag is another edit: a note beside a row was about the one before.
    fEditGrid->DropNote();
    ++fUndoLevelCount;
    fModified = true;
    if (fUndo) fUndo->CommitUndoLevel();
  }
  fDragGood.reset();
  fDragGoodPolys.reset();
  fDragStart.reset();
  fDragStartPolys.reset();
  fDragRefusedAtStart.clear();
  UpdateAll(false);
}

void TProjectWindow::PanBy(QPoint Offset) {
  fView.PanBy(Offset);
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
  return fView.ShownForHints(P, *fBike);
}

THintPoint TProjectWindow::HintPoint(TPointIndex P) {
  THintPoint h;
  const QString shortName = TPointsCollection::PointIndexToShortName(P);
  h.Name = GetLanguageHandler()->GetPointName(shortName, fBike->LinkMode(), shortName);
  h.Own = ShownPos(P);
  h.DrawnOffset = fView.DrawnPos(P) - fView.DrawnPos(GetRefPointIndex());
  return h;
}

bool TProjectWindow::HideValues() {
  return fBike->Protection == plHideValues;
}

QString TProjectWindow::DimLineHint(QPoint Screen) {
  return fView.DimLineHint(Screen);
}

QString TProjectWindow::ValuesHint(QPoint Screen) {
  for (const TValuesPanelHint& h : fCurrValuesHints)
    if (h.Rect.contains(Screen)) return h.Text;
  return {};
}

QPointF TProjectWindow::RefPoint() {
  return ShownPos(GetRefPointIndex());
}

QPointF TProjectWindow::ViewDir(QPointF d) {
  return fView.ViewDir(d);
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
  // The file brings the window's layout back with it.
  fBike->WndSettings = SaveWndSettings();
  try {
    if (WriteProject)
      WriteProject(*fBike, fBike->FileName);
    else
      fBike->SaveToFile(fBike->FileName, true);
  } catch (const std::exception& e) {
    const QString msg = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                           : QString::fromLocal8Bit(e.what());
    GetLogger()->Log(e, QStringLiteral("save"));
    ShowErrorDlg(msg);
    return false;
  }
  // Saving is no reason to lose the way back: Undo and Redo keep their steps.
  MarkSaved();
  UpdateName();
  return true;
}

bool TProjectWindow::SaveAs(const QString& FileName) {
  QString name = FileName;
  if (name.isEmpty()) {
    // A new bike is proposed under its own name in the bike folder.
    const QString start = SaveAsStartPath(fBike->FileName, fBike->GetName(), GlobalSettings().OpenDir);
    name = AskFileName ? AskFileName(start)
                       : ExecSaveDialog(this, QStringLiteral("SaveDialog1"), QFileInfo(start).absolutePath(),
                                        QFileInfo(start).fileName(), {QStringLiteral("Quivert (*.qvk)")});
    if (name.isEmpty()) return false;
  }
  const QString old = fBike->FileName;
  fBike->FileName = name;
  if (Save()) {
    UpdateEditLists();  // the "File" row shows the new path
    return true;
  }
  fBike->FileName = old;
  return false;
}
