/*
 * Joins the mouse tool fTool and the outline tools fPolys to the project window. It builds the two
 * tool strips, shows the one that fits the view's ModeButton, and answers the calls that ask for
 * the bike, the view, coordinates, undo and redraws. Mouse events go through Press, Move and
 * Release to fTool, and Apply carries its reply out on the window. The mode and the selected
 * elements live in the view settings; UpdateControls copies them to the widgets, so it has to
 * follow a change. BuildPanels makes the widgets, and until it has run the list and strip methods
 * return early.
 */
#include "projectwindow/shape_editing.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/drawing.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/viewport_2d.h"
#include "geometry/display_units.h"
#include "projectwindow/element_list_delegate.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_window.h"

namespace {

// Element ids of the outline types beyond the link mode's elements.
constexpr int kFBCaliperElement = 106;
constexpr int kFBRodElement = 107;
constexpr int kShockElement = 108;

QString Tr(const char* Key, const char* English) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromLatin1(English));
}

}  // namespace

TShapeEditing::TShapeEditing(TProjectWindow& W) : QObject(&W), fWnd(W) {
  setObjectName(QStringLiteral("ShapeEditing"));
}

TShapeEditing::~TShapeEditing() = default;

// Parent must have its layout already; buttons stand on the strip in the order of these calls.
QToolButton* TShapeEditing::Button(QWidget* Parent, const char* Name, const QString& Text, bool Checkable) {
  auto* b = new QToolButton(Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setText(Text);
  b->setCheckable(Checkable);
  Parent->layout()->addWidget(b);
  return b;
}

void TShapeEditing::BuildPanels(QBoxLayout* Form) {
  // One row below the tool bar, shown while one of the strips is.
  fRow = new QWidget(Form->parentWidget());
  fRow->setObjectName(QStringLiteral("pnShapeTools"));
  auto* Bar = new QHBoxLayout(fRow);
  Bar->setContentsMargins(2, 0, 2, 2);
  fPolyPanel = new QWidget(fRow);
  fPolyPanel->setObjectName(QStringLiteral("pPolyEdit"));
  auto* pl = new QHBoxLayout(fPolyPanel);
  pl->setContentsMargins(4, 0, 0, 0);
  pl->setSpacing(1);
  auto* actions = new QButtonGroup(fPolyPanel);
  const struct {
    const char* Name;
    QString Text;
    TPolyAction Action;
  } kActions[] = {{"sbSelectPoly", Tr("SelectPoly", "Select"), paSelect},
                  {"sbRotatePoly", Tr("RotatePoly", "Rotate"), paRotate},
                  {"sbNewPoly", Tr("NewPoly", "New"), paNew},
                  {"sbPolyInsPoint", Tr("PolyInsPoint", "Insert point"), paInsPoint},
                  {"sbPolyDelPoint", Tr("PolyDelPoint", "Delete point"), paDelPoint}};
  for (const auto& a : kActions) {
    QToolButton* b = Button(fPolyPanel, a.Name, a.Text, true);
    actions->addButton(b);
    b->setChecked(a.Action == paSelect);
    // act is copied, as kActions ends with this function. The setChecked above emits toggled but
    // not clicked, so it starts no action.
    connect(b, &QToolButton::clicked, this, [this, act = a.Action] { SetPolyAction(act); });
  }
  connect(Button(fPolyPanel, "sbPolyDrawGroup", QStringLiteral("1"), false), &QToolButton::clicked, this,
          [this] { fPolys.DrawGroupClick(); });
  connect(Button(fPolyPanel, "sbPolyClosed", QStringLiteral("O"), true), &QToolButton::clicked, this,
          [this] { fPolys.ClosedClick(); });
  connect(Button(fPolyPanel, "sbPolySmooth", Tr("PolySmooth", "Smooth"), true), &QToolButton::clicked, this,
          [this] { fPolys.SmoothClick(); });
  fPolyType = new QComboBox(fPolyPanel);
  fPolyType->setObjectName(QStringLiteral("cbPolyType"));
  fPolyType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // activated comes from a choice by the user, not from setCurrentIndex, so refilling the list
  // does not change an outline.
  connect(fPolyType, &QComboBox::activated, this, [this](int i) { PolyTypeChosen(i); });
  pl->addWidget(fPolyType);
  connect(Button(fPolyPanel, "sbDelPoly", Tr("DelPoly", "Delete"), false), &QToolButton::clicked, this,
          [this] { fPolys.DeleteClick(); });
  connect(Button(fPolyPanel, "bCopyPoly", Tr("CopyPoly", "Copy"), false), &QToolButton::clicked, this,
          [this] { fPolys.CopyClick(); });
  connect(Button(fPolyPanel, "bPastePoly", Tr("PastePoly", "Paste"), false), &QToolButton::clicked, this,
          [this] { fPolys.PasteClick(); });
  fPolyPanel->hide();
  Bar->addWidget(fPolyPanel);

  fElemPanel = new QWidget(fRow);
  fElemPanel->setObjectName(QStringLiteral("pElements"));
  auto* el = new QHBoxLayout(fElemPanel);
  el->setContentsMargins(4, 0, 0, 0);
  el->setSpacing(1);
  fElements = new QComboBox(fElemPanel);
  fElements->setObjectName(QStringLiteral("cbPolyType2"));
  fElements->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  fElements->setItemDelegate(new TElementListDelegate(fElements));
  connect(fElements, &QComboBox::activated, this, [this](int i) { ElementChosen(i); });
  el->addWidget(fElements);
  auto* elemActions = new QButtonGroup(fElemPanel);
  QToolButton* move = Button(fElemPanel, "sbMoveElements", Tr("MoveElements", "Move"), true);
  QToolButton* rotate = Button(fElemPanel, "sbRotateElements", Tr("RotateElements", "Rotate"), true);
  elemActions->addButton(move);
  elemActions->addButton(rotate);
  move->setChecked(true);
  connect(move, &QToolButton::clicked, this, [this] { SetElemAction(eaMove); });
  connect(rotate, &QToolButton::clicked, this, [this] { SetElemAction(eaRotate); });
  fDistort = new QCheckBox(Tr("DistortPolys", "Distort outlines"), fElemPanel);
  fDistort->setObjectName(QStringLiteral("cbDistortPolys"));
  // The same switch as the edit panel's: the program-wide flag and the open bike's together.
  connect(fDistort, &QCheckBox::clicked, this, [this](bool on) {
    fWnd.cbDistortPolysClick(on);
    fWnd.UpdateControls();
  });
  el->addWidget(fDistort);
  fElemPanel->hide();
  Bar->addWidget(fElemPanel);
  Bar->addStretch();
  fRow->hide();
  Form->addWidget(fRow);
}

void TShapeEditing::FillElementLists() {
  TFrameCalculator* b = fWnd.Bike();
  if (!b || !fPolyType) return;
  // The outline types: the elements of the link mode, and the floating brake's caliper and rod
  // when the bike has one. The element list: the same without the frame, and the shock.
  std::vector<std::pair<QString, int>> types;
  // Each row carries its element id as item data. With four link elements and a floating brake the
  // types are 0, 1, 2, 3, 106, 107 and the elements 1, 2, 3, 106, 107, 108.
  for (int e = 0; e < b->ElemCount(); ++e) types.emplace_back(b->GetElementName(e, true), e);
  if (b->FloaterBrake) {
    types.emplace_back(Tr("FBCaliper", "Floating brake caliper"), kFBCaliperElement);
    types.emplace_back(Tr("FBRod", "Floating brake rod"), kFBRodElement);
  }
  // Skips row 0, the frame; the test for empty keeps the range from starting past its end.
  std::vector<std::pair<QString, int>> elements(types.begin() + (types.empty() ? 0 : 1), types.end());
  elements.emplace_back(Tr("Shock", "Shock"), kShockElement);
  const auto refill = [](QComboBox* c, const std::vector<std::pair<QString, int>>& Items) {
    // UpdateControls comes here each time, so a list with the same texts and ids is left alone and
    // keeps its current row.
    bool same = c->count() == int(Items.size());
    for (int i = 0; same && i < c->count(); ++i)
      same = c->itemText(i) == Items[size_t(i)].first && c->itemData(i).toInt() == Items[size_t(i)].second;
    if (same) return;
    const QSignalBlocker block(c);
    const int was = c->currentIndex();
    c->clear();
    for (const auto& [text, id] : Items) c->addItem(text, id);
    // The row is kept by position, not by id: with 4 items left, row 6 becomes 3, and -1 becomes
    // 0.
    c->setCurrentIndex(std::clamp(was, 0, c->count() - 1));
  };
  refill(fPolyType, types);
  refill(fElements, elements);
  // After the refill, since clear() drops the size hints with the items.
  if (fElementItemHeight > 0)
    for (int i = 0; i < fElements->count(); ++i)
      fElements->setItemData(i, QSize(0, fElementItemHeight), Qt::SizeHintRole);
}

void TShapeEditing::FitElementItems() {
  if (!fElemPanel) return;
  // Multiplied before the integer division: a height of 30 gives 24, while 4 / 5 taken first would
  // give 0.
  fElementItemHeight = fElemPanel->contentsRect().height() * 4 / 5;
  FillElementLists();
  // No current item: the face names the selected elements (see UpdateControls).
  fElements->update();
}

bool TShapeEditing::Active() const {
  const TToolbarButton1 b = fWnd.View().Settings().ModeButton;
  return b == bPolygons || b == bElements || b == bImages;
}

void TShapeEditing::ModeChanged(TToolbarButton1 B) {
  // A gesture or a half-drawn outline is cancelled while fTool.Tool still names the old mode. The
  // outline and image selections are cleared next; SelectedElements is not touched here.
  if (fTool.Mode() != mmNone || fPolys.NewPoly) fTool.Cancel();
  fPolys.ClearPolySelection();
  fPolys.PolyEdited = false;
  if (TFrameCalculator* b = fWnd.Bike())
    for (TFrameCalcImage& i : b->Images) i.Selected = false;
  fTool.Tool = B;
  if (B == bPolygons || B == bElements) {
    // The outlines are edited where the design has them.
    if (TFrameCalculator* b = fWnd.Bike(); b && b->OPoints()) {
      // CalcPolygons works on the points in force, so it must run while the guard holds the design
      // points; they are released at the closing brace.
      const TPointsStackGuard design = b->UseOPointsScoped();
      b->CalcPolygons();
    }
  }
  if (B == bPolygons) {
    if (fPolyPanel)
      if (auto* s = fPolyPanel->findChild<QToolButton*>(QStringLiteral("sbSelectPoly"))) s->setChecked(true);
    // Called directly because setChecked emits no clicked signal.
    SetPolyAction(paSelect);
  }
  UpdateControls();
}

void TShapeEditing::SetPolyAction(TPolyAction A) {
  // Cancelled while the old action is still set. Leaving New cancels whatever comes next; going
  // from Select to Insert point or Delete point cancels nothing.
  if (fTool.PolyAction == paNew || A == paSelect || A == paRotate) fTool.Cancel();
  fTool.PolyAction = A;
  if (A == paNew) fPolys.ClearPolySelection();
  fWnd.BikeImageControl()->setCursor(fTool.ToolCursor());
  UpdateControls();
  Redraw();
}

void TShapeEditing::SetElemAction(TElemAction A) {
  fTool.ElemAction = A;
  fWnd.BikeImageControl()->setCursor(fTool.ToolCursor());
}

void TShapeEditing::PolyTypeChosen(int Index) {
  if (!fPolyType || Index < 0) return;
  const int type = fPolyType->itemData(Index).toInt();
  const TElemPoly* p = fPolys.GetSelectedPoly();
  if (!p || p->GetType() == type) return;
  // After the list has closed: the change recalculates nothing, but redraws and refills the strip.
  fWnd.AddIdleTask(
      QStringLiteral("PolyTypeClick"),
      [this, type] {
        // The window may have closed between the choice and the idle task.
        if (fWnd.ValidWindow()) fPolys.SetType(type);
      },
      false, 0);
}

void TShapeEditing::ElementChosen(int Index) {
  if (!fElements || Index < 0) return;
  // Choosing an element that is already selected takes it out again, so a single-choice list
  // builds up a set.
  fPolys.ToggleElement(fElements->itemData(Index).toInt());
  fElements->clearFocus();
  UpdateControls();
}

void TShapeEditing::UpdateControls() {
  // The strips are all made in BuildPanels, so one null test covers fRow, fElemPanel and the
  // lists.
  if (!fPolyPanel) return;
  const TToolbarButton1 mode = fWnd.View().Settings().ModeButton;
  fPolyPanel->setVisible(mode == bPolygons);
  fElemPanel->setVisible(mode == bElements);
  fRow->setVisible(mode == bPolygons || mode == bElements);
  // FitElementItems measures the panel after it was made visible and then fills the lists itself.
  if (mode == bElements)
    FitElementItems();
  else
    FillElementLists();
  const TElemPoly* p = fPolys.GetSelectedPoly();
  auto button = [this](const char* Name) {
    return fPolyPanel->findChild<QToolButton*>(QString::fromLatin1(Name));
  };
  button("sbPolyInsPoint")->setEnabled(p);
  button("sbPolyDelPoint")->setEnabled(p);
  fPolyType->setEnabled(p || fTool.PolyAction == paNew);
  button("bPastePoly")->setEnabled(TPolyTools::ClipboardFilled());
  QToolButton* group = button("sbPolyDrawGroup");
  QToolButton* closed = button("sbPolyClosed");
  QToolButton* smooth = button("sbPolySmooth");
  group->setEnabled(p && !p->OpenEnd());
  closed->setEnabled(p);
  smooth->setEnabled(p);
  if (p) {
    // DrawGroup counts from 0 and the button from 1: group 0 shows "1".
    group->setText(QString::number(p->DrawGroup + 1));
    closed->setChecked(!p->OpenEnd());
    closed->setText(p->OpenEnd() ? QStringLiteral("/") : QStringLiteral("O"));
    smooth->setChecked(p->Smooth);
    // An outline with a negative type has no row to find, so the list stays where it is.
    if (p->GetType() >= 0) {
      const QSignalBlocker block(fPolyType);
      fPolyType->setCurrentIndex(fPolyType->findData(p->GetType()));
    }
  }
  // The element list ticks the selected elements; its face names them.
  const TByteSet& sel = fWnd.View().Settings().SelectedElements;
  // A QComboBox has a QStandardItemModel unless another model is set; the check state is stored in
  // its items.
  auto* model = qobject_cast<QStandardItemModel*>(fElements->model());
  QStringList names;
  for (int i = 0; i < fElements->count(); ++i) {
    const bool on = sel.Contains(fElements->itemData(i).toInt());
    if (model) model->item(i)->setData(on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    if (on) names << fElements->itemText(i);
  }
  // None selected gives an empty face, one gives its name, and three give "3 elements".
  fElements->setPlaceholderText(
      names.size() == 1 ? names.first()
      : names.isEmpty() ? QString()
                        : QStringLiteral("%1 %2").arg(names.size()).arg(Tr("elements", "elements")));
  const QSignalBlocker block(fElements);
  // Qt shows the placeholder only without a current item, and a refill above sets one, so the
  // index goes back to -1 last.
  fElements->setCurrentIndex(-1);
  fDistort->setChecked(GlobalSettings().DistortPolysOnMove);
}

void TShapeEditing::Apply(const TShapeReply& R, QPoint At) {
  Q_UNUSED(At);
  // The mode is copied to the view before a redraw is asked for, so the frame is drawn with the
  // new state.
  fWnd.View().Settings().MouseMode = fTool.Mode();
  fWnd.View().Settings().WheelMoving = fTool.WheelMoving();
  fWnd.BikeImageControl()->setToolTip(R.Hint);
  fWnd.BikeImageControl()->setCursor(R.Cursor);
  if (R.RunDblClick) DoubleClick();
  if (R.Redraw) Redraw();
}

void TShapeEditing::Press(const TToolEvent& E) {
  Apply(fTool.Press(E), E.Screen);
}

void TShapeEditing::Move(const TToolEvent& E) {
  Apply(fTool.Move(E), E.Screen);
}

void TShapeEditing::Release(const TToolEvent& E) {
  Apply(fTool.Release(E), E.Screen);
  UpdateControls();
}

void TShapeEditing::DoubleClick() {
  fTool.DoubleClick();
  // fTool is told at once, the action follows 100 ms later, and the window is tested again then.
  fWnd.AddDelayedAction(
      QStringLiteral("ImageDblClick"),
      [this] {
        if (fWnd.ValidWindow()) fTool.DblClickAction();
      },
      100);
}

void TShapeEditing::Cancel() {
  Apply(fTool.Cancel(), {});
}

void TShapeEditing::DrawOverlay(TDrawing& D, const TViewport2D& VP) const {
  // Returns before the pen is changed. Past this point the line style goes back to solid at the
  // end, while colour and width stay as set here.
  if (!Active()) return;
  // The marks of the mouse mode: dotted, blue, one pixel.
  D.SetColorF(0, 0, 1, 1);
  D.SetLineWidth(1);
  D.SetLineStyle(psDot);
  if (fTool.Mode() == mmElemRotate) {
    // A cross on the rotation's centre.
    const float arm = float(std::round(GlobalSettings().CrossSize));
    const QPoint c = fTool.PressScreen();
    D.Line(float(c.x()) - arm, float(c.y()), float(c.x()) + arm, float(c.y()));
    D.Line(float(c.x()), float(c.y()) - arm, float(c.x()), float(c.y()) + arm);
  }
  const TElemPoly* p = fPolys.NewPoly.get();
  if (p && p->Count() > 0) {
    // The outline being drawn, up to the mouse.
    QPointF last;
    // One round more than there are points: the last one takes the mouse. With 2 points it marks 3
    // places and draws 2 lines; round 0 draws none, as there is no earlier place.
    for (int i = 0; i <= p->Count(); ++i) {
      const QPointF w = i < p->Count() ? QPointF(p->X(i), p->Y(i)) : fTool.Mouse();
      const QPointF s(VP.GetX(w.x(), w.y()), VP.GetY(w.x(), w.y()));
      if (i > 0) D.Line(float(last.x()), float(last.y()), float(s.x()), float(s.y()));
      D.Point(float(s.x()), float(s.y()), 5, psRound);
      last = s;
    }
  }
  D.SetLineStyle(psSolid);
}

// ---- TShapeHost

TFrameCalculator& TShapeEditing::ShapeBike() {
  // No null test: a tool may call this only while the window has a bike.
  return *fWnd.Bike();
}

TBikeViewState& TShapeEditing::ShapeView() {
  return fWnd.View().Settings();
}

QPointF TShapeEditing::WorldToScreen(QPointF World) {
  const TViewport2D& vp = fWnd.View().Viewport();
  return {vp.GetX(World.x(), World.y()), vp.GetY(World.x(), World.y())};
}

QPointF TShapeEditing::ScreenToWorld(QPointF Screen) {
  return fWnd.View().ScreenToWorld(Screen);
}

double TShapeEditing::HitRadius() {
  return fWnd.ScaleToCurrentMonitorDPI(4);
}

void TShapeEditing::UndoLevel(int Info) {
  fWnd.NewUndoLevel(Info);
}

void TShapeEditing::PolysUpdated() {
  fWnd.UpdateBike(true, true);
  UpdateControls();
}

void TShapeEditing::Redraw() {
  fWnd.DrawQuivert(false);
}

void TShapeEditing::ControlsChanged() {
  UpdateControls();
  fWnd.UpdateControls();
}

namespace {

// The English text of a message key, where no translation is loaded.
QString Message(const QString& Key) {
  // Built once. A key that is not in the table falls back on the key itself.
  static const QHash<QString, QString> kEnglish = {
      {QStringLiteral("NoPolySelected"), QStringLiteral("No polygon selected.")},
      {QStringLiteral("PolyNotComplete"), QStringLiteral("A polygon needs at least two points.")}};
  return GetLanguageHandler()->GetString(Key, kEnglish.value(Key, Key));
}

}  // namespace

void TShapeEditing::Inform(const QString& Key) {
  ShowInfoDlg(Message(Key));
}

void TShapeEditing::Warn(const QString& Key) {
  ShowWarningDlg(Message(Key));
}

int TShapeEditing::NewPolyType() {
  // Type 0, the frame, serves until the strip is built and a row is current.
  if (!fPolyType || fPolyType->currentIndex() < 0) return 0;
  return fPolyType->currentData().toInt();
}

bool TShapeEditing::DistortConnected() {
  return GlobalSettings().DistortPolysOnMove;
}

// The step is tried on a copy, stored as the new design and then calculated; a bike that cannot be
// calculated gets its earlier points and outlines back. An empty result means the step held.
QString TShapeEditing::TransformElements(double dx, double dy, double RotDeg, QPointF Centre) {
  TFrameCalculator& b = ShapeBike();
  fWnd.DetachGraphs();
  // Taken before anything moves, as SaveCurrentAsOPoints overwrites the design points.
  const std::unique_ptr<TPointsCollection> goodPoints = b.OPoints()->Clone();
  std::unique_ptr<TElemPolyCollection> goodPolys;
  {
    const TPointsStackGuard moved = b.UseOPointsCopyScoped(true);
    b.TransformElements(dx, dy, RotDeg, Centre.x(), Centre.y(), ShapeView().SelectedElements, true,
                        DistortConnected());
    // The fork follows the moved head tube at front travel 0.
    b.CalcFrontShockPoints();
    // Both saves read the moved copy, so they run before the guard ends.
    b.SaveCurrentAsOPoints();
    if (b.CurrentPolys->Count() > 0) {
      // Moved out before the save below replaces them. goodPolys stays null when there are no
      // current outlines, and the way back then leaves ElemPolys alone.
      goodPolys = std::move(b.ElemPolys);
      b.SaveCurrentPolysAsZeroPos();
    }
  }
  b.CalcAll(0);
  QString why;
  if (b.Error() || !b.Calculated) {
    // The step goes back: the elements stay where the bike could last be calculated.
    why = Tr("BikeErroneous", "The linkage could not be solved at wheel travel (mm)") + QLatin1Char(' ') +
          QString::number(b.ErrorPos);
    // Points and outlines go back first, and CalcAll comes last so that the calculated values
    // match them again.
    b.OPoints()->Assign(goodPoints.get());
    if (goodPolys) b.ElemPolys = std::move(goodPolys);
    b.CalcAll(0);
    fWnd.fErrorLabel->setText(why);
    fWnd.fErrorLabel->show();
  } else {
    fWnd.fErrorLabel->hide();
  }
  {
    // Done after success and failure alike, once CalcAll is through, so the outlines are those of
    // the design position for the redraw below.
    const TPointsStackGuard design = b.UseOPointsScoped();
    b.CalcPolygons();
  }
  fWnd.UpdateCurrentValues();
  Redraw();
  return why;
}

void TShapeEditing::ElementsCommitted() {
  fWnd.UpdateAll(false);
  TFrameCalculator& b = ShapeBike();
  // After UpdateAll, so the outlines are last calculated on the design points, as in ModeChanged.
  const TPointsStackGuard design = b.UseOPointsScoped();
  b.CalcPolygons();
}

double TShapeEditing::Snap(double Length) {
  return SnapLength(Length);
}

TSnapPoint TShapeEditing::SnapPointAt(QPoint Screen, TPointIndex Except) {
  // The first entry decides when several points lie under the mouse; none gives a default
  // TSnapPoint.
  const std::vector<TPointIndex> under = fWnd.PointsAt(Screen, true, Except, false);
  if (under.empty()) return {};
  return {under.front(), fWnd.ShownPos(under.front())};
}

bool TShapeEditing::ImagesDisplayed() {
  return ShapeView().ImagesDisplay;
}

TImageScreenGeometry TShapeEditing::ImageGeometry(int Index) {
  return PlaceProjectImage(ShapeBike(), fWnd.ViewState(), Index);
}

void TShapeEditing::OpenImageProperties() {
  TProjectImages::Of(fWnd).mnImagePropertiesClick(true);
}

void TShapeEditing::ImagesMenu(QPoint Screen) {
  TProjectImages& images = TProjectImages::Of(fWnd);
  // Prepared before it opens; popup() takes global coordinates and returns without waiting for a
  // choice.
  images.pmImagesPopup();
  images.Menu()->popup(fWnd.BikeImageControl()->mapToGlobal(Screen));
}
