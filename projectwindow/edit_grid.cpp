/*
 * Shows the bike's data as grouped, editable rows under a bar of group tabs, taking row
 * definitions from the field table and serving the grid control's calls for rows, values, lists
 * and editors. A rebuild or list reload first records the edited row and the note, then drops the
 * editor, renews the rows and puts back what still fits. The editor itself returns through a short
 * timer. Tabs and current row follow each other, with signals blocked so that neither sets off the
 * other again. Point rows are shown in a ground-based frame whose origin and axes are read when a
 * fill starts, and typed coordinates are turned back with that same frame.
 */
#include "projectwindow/edit_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "appframe/edit_with_buttons.h"
#include "appframe/hinted_combo_box.h"
#include "appframe/inch_edit.h"
#include "appframe/qv_xy_edit.h"
#include "appframe/wide_combo_box.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/language_handler.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "foundation/str_util.h"
#include "projectwindow/editor_actions.h"
#include "projectwindow/wheel_size_hint.h"

namespace {

QString Tr(const QString& key) {
  return GetLanguageHandler()->GetString(key, key);
}

// Both ends are included, so 4 to 50 gives 47 entries; a start above the end gives an empty list.
QStringList NumberItems(int from, int to) {
  QStringList r;
  for (int i = from; i <= to; ++i) r << QString::number(i);
  return r;
}

// Indexed by TEditGroup, so the names must stand in the enum's order. The order on screen comes
// from kGroupOrder instead, and a group left out there gets neither rows nor a tab.
constexpr const char* kGroupKeys[kEditGroupCount] = {
    "Titles", "General", "Geometry", "DriveTrain", "Points", "Shock", "Fork", "Wheels", "Rider", "Cockpit"};
// The order in which the groups are listed.
constexpr TEditGroup kGroupOrder[] = {egTitles, egGeneral, egGeometry, egPoints, egShock,
                                      egFork,   egWheels,  egDrive,    egRider,  egCockpit};

// Tells the edit grid that its control changed size.
class TGridResizeWatch : public QObject {
 public:
  TGridResizeWatch(TEditGrid& Grid, QObject* Parent) : QObject(Parent), fGrid(Grid) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // The event is only observed: it still goes on to the base class, so the grid handles its own
    // resize as usual.
    if (Event->type() == QEvent::Resize) fGrid.EditGridResize();
    return QObject::eventFilter(Watched, Event);
  }

 private:
  TEditGrid& fGrid;
};

}  // namespace

// The connections use fGrid as their context object, so Qt cuts them when the grid control is
// destroyed and no lambda runs after that.
TEditGrid::TEditGrid(std::function<TFrameCalculator*()> Bike, QWidget* Parent) : fBike(std::move(Bike)) {
  fTabs = new QTabBar(Parent);
  fTabs->setObjectName(QStringLiteral("tabEditJump"));
  fTabs->setExpanding(false);
  fGrid = new TAdvGridEdit(*this, *this, Parent);
  fGrid->setObjectName(QStringLiteral("EditGrid"));
  fGrid->CaptionColumnWidth = EditGridCaptionWidth;
  fGrid->installEventFilter(new TGridResizeWatch(*this, fGrid));
  fReopenTimer = new QTimer(fGrid);
  fReopenTimer->setObjectName(QStringLiteral("ReopenEditorTimer"));
  fReopenTimer->setSingleShot(true);
  fReopenTimer->setInterval(250);
  QObject::connect(fReopenTimer, &QTimer::timeout, fGrid, [this] {
    // A row opened during the wait has a current ID of 0 or more and wins over the remembered one.
    if (fGrid->CurrentID() < 0) fGrid->EditIDNow(fReopenID);
  });
  // A tab pressed with the mouse jumps to its group and edits its first row, the tab already
  // selected too. One chosen with the keyboard shows the group and keeps the focus, so that the
  // next arrow key goes on to the next tab.
  QObject::connect(fTabs, &QTabBar::tabBarClicked, fGrid, [this](int i) {
    // Pressing the selected tab causes no currentChanged, so the jump is made here. For another
    // tab the press arrives before the change, and its index is kept for the handler below.
    if (i == fTabs->currentIndex())
      JumpToTab(i, true);
    else
      fClickedTab = i;
  });
  QObject::connect(fTabs, &QTabBar::currentChanged, fGrid, [this](int i) {
    const bool clicked = i == fClickedTab;
    // Cleared after one use; otherwise a later keyboard move to the same tab would count as a
    // click and open an editor.
    fClickedTab = -1;
    JumpToTab(i, clicked);
  });
  // The tab names the group of the row the grid is at, however it got there.
  QObject::connect(fGrid->selectionModel(), &QItemSelectionModel::currentChanged, fGrid,
                   [this](const QModelIndex& Current) { TabFollowsRow(Current); });
  // A committed row is stored after the editor's event has finished.
  QObject::connect(
      &Model(), &TAdvGridModel::FieldCommitted, fGrid,
      [this](int id) {
        if (OnCommitted) OnCommitted(id);
      },
      Qt::QueuedConnection);
  QObject::connect(&Model(), &TAdvGridModel::FieldError, fGrid,
                   [this](const QString& msg) { ReportError(msg); });
}

// The list ends two years after the system clock's year, so it grows by one entry each year.
QStringList TEditGrid::YearItems() {
  return NumberItems(1997, QDate::currentDate().year() + 2);
}

QStringList TEditGrid::DriveSetupItems() {
  return {Tr(QStringLiteral("Custom")), QStringLiteral("1 x 1"),  QStringLiteral("1 x 9"),
          QStringLiteral("1 x 10"),     QStringLiteral("1 x 11"), QStringLiteral("1 x 12"),
          QStringLiteral("2 x 9"),      QStringLiteral("2 x 10"), QStringLiteral("2 x 11"),
          QStringLiteral("3 x 9"),      QStringLiteral("3 x 10"), QStringLiteral("3 x 11")};
}

// Six letter sizes, then eight inch sizes. 20 and 22 are not listed, but the editor made for this
// list is editable, so they can be typed.
QStringList TEditGrid::FrameSizeItems() {
  QStringList r = {QStringLiteral("XS"), QStringLiteral("S"),  QStringLiteral("M"),
                   QStringLiteral("L"),  QStringLiteral("XL"), QStringLiteral("XXL")};
  for (int s : {14, 15, 16, 17, 18, 19, 21, 23}) r << QString::number(s) + QLatin1Char('"');
  return r;
}

// Rebuilds groups, tabs and rows. The edited ID, current row, selection and note state must be
// read before ClearFields, because the old indexes mean nothing afterwards. Without a bike, both
// groups and tabs stay empty.
void TEditGrid::UpdateEditGrid() {
  TFrameCalculator* b = fBike();
  const int editing = fGrid->CurrentID();
  // The grid's row (a field's, or a group's header) and its group, to stand at again afterwards;
  // without a row, the group the tab names.
  const QModelIndex current = fGrid->currentIndex();
  const int rowID = current.isValid() ? current.data(TAdvGridModel::FieldIdRole).toInt() : -1;
  const bool selected = current.isValid() && fGrid->selectionModel()->isSelected(current);
  int shownGroup = GroupOfRow(current);
  // This must run while fTabGroups still matches the old tabs; it is cleared further down.
  if (const int t = fTabs->currentIndex(); shownGroup < 0 && t >= 0 && t < int(fTabGroups.size()))
    shownGroup = fTabGroups[size_t(t)];
  // The new rows may scroll the grid, which puts the note away.
  const bool noteShown = fGrid->CellMessage() != nullptr;
  fGrid->DropEditor();
  Model().ClearFields();
  fTabGroups.clear();
  if (b) {
    for (TEditGroup g : kGroupOrder) {
      if (!GroupShown[g]) continue;
      // Entry i of fTabGroups belongs to tab i. Tabs are added from this list in the same order,
      // and the jumps rely on that match.
      fTabGroups.push_back(g);
      Model().AddGroup(g, QString::fromLatin1(kGroupKeys[g]), true);
    }
  }
  // Removing and adding tabs changes the current one, which would start jumps in the half-built
  // grid. The block lasts to the end of the method, so it covers choosing the tab and standing at
  // the row too.
  const QSignalBlocker block(fTabs);
  while (fTabs->count() > 0) fTabs->removeTab(0);
  for (int g : fTabGroups) fTabs->addTab(Tr(QString::fromLatin1(kGroupKeys[g])));
  Model().Actualize();
  const auto tab = std::find(fTabGroups.begin(), fTabGroups.end(), shownGroup);
  // A group that is no longer shown falls back to the first tab.
  fTabs->setCurrentIndex(tab == fTabGroups.end() ? 0 : int(tab - fTabGroups.begin()));
  StandAtRow(rowID >= 0 ? Model().RowOfID(rowID) : Model().GroupHeaderRow(shownGroup), selected);
  KeepOrDropNote(noteShown);
  ReopenEditorLater(editing);
}

// Reloads the names of the elements a shock can attach to from the link mode's comma-separated
// IDs, then refills the rows. With no bike or an invalid link mode, both lists end up empty.
void TEditGrid::UpdateEditLists() {
  fShockAttach.clear();
  if (TFrameCalculator* b = fBike(); b && IsValidLinkMode(b->LinkMode())) {
    const QStringList ids = ElementIDsByMode(b->LinkMode()).split(QLatin1Char(','));
    for (const QString& id : ids) {
      // A blank ID ends the list rather than being skipped: "A,B,,C" gives A and B.
      if (id.trimmed().isEmpty()) break;
      fShockAttach << GetLanguageHandler()->GetElemName(id.trimmed());
    }
  }
  // All names but the last two: five give three. The clamp matters for a single name, where the
  // length would be -1, which mid() takes as "everything to the end".
  fShockLinkAttach = fShockAttach.mid(0, std::max<qsizetype>(0, fShockAttach.size() - 2));
  // An open editor would keep the lists it was made with: it is made anew once the texts are in.
  const int editing = fGrid->CurrentID();
  const bool noteShown = fGrid->CellMessage() != nullptr;
  if (editing >= 0) fGrid->DropEditor();
  Model().FillGrid();
  KeepOrDropNote(noteShown);
  ReopenEditorLater(editing);
}

// With Edit set, the grid control opens the group itself; otherwise any open editor is dropped and
// the row is only marked. An index outside the tabs, such as the -1 of an empty bar, is ignored.
void TEditGrid::JumpToTab(int Tab, bool Edit) {
  if (Tab < 0 || Tab >= int(fTabGroups.size())) return;
  const int group = fTabGroups[size_t(Tab)];
  if (Edit) {
    fGrid->EditGroup(group);
    return;
  }
  fGrid->DropEditor();
  Model().SetGroupExpanded(group, true);
  const int header = Model().GroupHeaderRow(group);
  if (header < 0) return;
  // Scrolled explicitly, because StandAtRow turns automatic scrolling off. With the header in row
  // 12, the row marked next is 13, or 12 itself when headers are not shown.
  fGrid->scrollTo(Model().index(header, 0), QAbstractItemView::PositionAtTop);
  StandAtRow(header + (Model().ShowGroupHeader ? 1 : 0), true);
}

bool TEditGrid::CancelEdit() {
  if (!fGrid->Editor()) return false;
  // Asked before the editor goes, as the answer depends on it. The grid takes the focus only if
  // the edit had it, so focus elsewhere is left alone.
  const bool hadFocus = fGrid->Editing();
  fGrid->DropEditor();
  if (hadFocus) fGrid->setFocus(Qt::OtherFocusReason);
  return true;
}

void TEditGrid::ReportError(const QString& Message) {
  if (Message.isEmpty()) return;
  ShowNote(-1, Message);
  if (OnError) OnError(Message);
}

void TEditGrid::ReportNote(int ID, const QString& Message) {
  if (Message.isEmpty()) return;
  ShowNote(ID, Message);
  if (OnNote) OnNote(ID, Message);
}

void TEditGrid::ShowNote(int ID, const QString& Text) {
  if (Text.isEmpty()) {
    DropNote();
    return;
  }
  // A negative ID means the row being edited. If there is none either, the note belongs to no row
  // and its value is not compared later.
  fNoteID = ID >= 0 ? ID : fGrid->CurrentID();
  fNoteText = Text;
  fNoteValue = fNoteID >= 0 ? Model().MakeFieldStr(fNoteID) : QString();
  fGrid->ShowCellMessage(fNoteID, Text);
}

void TEditGrid::DropNote() {
  fNoteID = -1;
  fNoteText.clear();
  fGrid->HideCellMessage();
}

// Asks the control whether the message is still up, since it can put the message away without
// fNoteID being reset.
int TEditGrid::NoteID() const {
  return fGrid->CellMessage() ? fNoteID : -1;
}

// WasShown must be read before the rows are renewed, as the renewal may itself hide the message. A
// note without a row is left as it stands.
void TEditGrid::KeepOrDropNote(bool WasShown) {
  if (fNoteText.isEmpty()) return;
  // Put away before (a new edit started, the grid scrolled): nothing to keep.
  if (!WasShown) {
    DropNote();
    return;
  }
  if (fNoteID < 0) return;
  // The note was about the value shown then. If the cell read 65 and now reads 66, or the row is
  // gone, the note no longer applies.
  if (Model().RowOfID(fNoteID) < 0 || Model().MakeFieldStr(fNoteID) != fNoteValue) {
    DropNote();
    return;
  }
  fGrid->ShowCellMessage(fNoteID, fNoteText);
}

// Header rows carry their group directly, while field rows are looked up by field ID. No row gives
// -1, which matches no tab.
int TEditGrid::GroupOfRow(const QModelIndex& Row) {
  if (!Row.isValid()) return -1;
  return Row.data(TAdvGridModel::GroupRowRole).toBool()
             ? Row.data(TAdvGridModel::GroupIndexRole).toInt()
             : Model().FieldGroup(Row.data(TAdvGridModel::FieldIdRole).toInt());
}

void TEditGrid::TabFollowsRow(const QModelIndex& Row) {
  const int group = GroupOfRow(Row);
  const auto tab = std::find(fTabGroups.begin(), fTabGroups.end(), group);
  if (tab == fTabGroups.end()) return;
  // Only the header follows: a jump from here would move the grid again.
  const QSignalBlocker block(fTabs);
  fTabs->setCurrentIndex(int(tab - fTabGroups.begin()));
}

void TEditGrid::StandAtRow(int Row, bool Selected) {
  // A row that has vanished in a rebuild gives an invalid index, and the grid is then left without
  // a new position.
  const QModelIndex cell = Model().index(Row, 1);
  if (!cell.isValid()) return;
  // A grid without a row takes its first one when it gets the focus back (from a message, say),
  // and the tab would follow it there. The row is only marked, selected as it was (a click on a
  // selected row opens its editor): no editor opens now, nothing scrolls.
  const bool scroll = fGrid->hasAutoScroll(), changing = fGrid->Changing();
  fGrid->setAutoScroll(false);
  fGrid->SetChanging(true);
  fGrid->selectionModel()->setCurrentIndex(
      cell, Selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
  // The earlier values are put back rather than fixed ones, so a caller that had already set
  // either flag keeps its setting.
  fGrid->SetChanging(changing);
  fGrid->setAutoScroll(scroll);
}

void TEditGrid::ReopenEditorLater(int ID) {
  // The row being edited gets its editor back once the window has settled, unless the user has
  // opened another row meanwhile; a later rebuild's row replaces an earlier one.
  if (ID < 0) return;
  // Starting the timer again restarts its 250 ms: requests at 0 and 100 ms open one editor at
  // about 350 ms. A rebuild during the wait finds no row in edit and returns above, so the pending
  // row is still reopened.
  fReopenID = ID;
  fReopenTimer->start();
}

void TEditGrid::GridAddGroup(int GroupID) {
  if (TFrameCalculator* b = fBike()) AddGroupFields(static_cast<TEditGroup>(GroupID), *b);
}

// Sets the origin and axes that both coordinate conversions use, so it has to run before point
// rows are read or stored. Without the reference point the origin is 0, 0.
void TEditGrid::GridFillStarted() {
  TFrameCalculator* b = fBike();
  if (!b || !b->OPoints() || b->OPoints()->CountPoints() == 0) return;
  if (fShockAttach.isEmpty() && IsValidLinkMode(b->LinkMode())) {
    // Loading the lists also fills the grid, so this call ends here instead of going on with its
    // own calculation.
    UpdateEditLists();
    return;
  }
  auto guard = b->UseOPointsCopyScoped(false);
  b->CalcFrontShockPoints(0, false, true, nullptr);
  const TPointsCollection* c = b->Points();
  GridX0 = GridY0 = 0;
  if (const TPointIndex ref = RefPointIndex(); c && c->HasPoint(ref)) {
    GridX0 = c->Get3(ref).X;
    GridY0 = c->Get3(ref).Y;
  }
  Vect3 dx, dy, p;
  b->GetFlatGround(dx, dy, p);
  GridXV = dx;
  GridYV = dy;
}

// Projects the offset from the origin onto the two axes. With origin (100, 50) and axes (1, 0) and
// (0, 1), the point (130, 90) gives u = 30 and v = 40. A missing point returns false with both
// values at 0.
bool TEditGrid::GetPointGridCoords(TPointIndex Index, double& u, double& v) const {
  u = v = 0;
  TFrameCalculator* b = fBike();
  if (!b || !b->OPoints() || !b->OPoints()->HasPoint(Index)) return false;
  const TQvPoint p = b->OPoints()->Get3(Index);
  const double dx = p.X - GridX0, dy = p.Y - GridY0;
  u = GridXV[0] * dx + GridXV[1] * dy;
  v = GridYV[0] * dx + GridYV[1] * dy;
  return true;
}

void TEditGrid::SetPointFromGridCoords(TPointIndex Index, double u, double v) {
  TFrameCalculator* b = fBike();
  if (!b || !b->OPoints() || !b->OPoints()->HasPoint(Index)) return;
  auto guard = b->UseOPointsScoped();
  // Inverts the projection of GetPointGridCoords. With axes (0.8, 0.6) and (-0.6, 0.8) the
  // determinant is 1, and u = 4.8, v = 1.4 lead back to the offset (3, 4). The test below avoids
  // dividing by almost zero when the axes are nearly parallel.
  const double det = GridXV[0] * GridYV[1] - GridXV[1] * GridYV[0];
  double dx = 0, dy = 0;
  if (std::abs(det) > 1e-9) {
    dx = (GridYV[1] * u - GridXV[1] * v) / det;
    dy = (GridXV[0] * v - GridYV[0] * u) / det;
  }
  b->ModifyOPoint(Index, TQvPoint::Create(GridX0 + dx, GridY0 + dy));
}

TFieldValue TEditGrid::GridFieldValue(int ID) {
  TFrameCalculator* b = fBike();
  if (!b) {
    TFieldValue r;
    r.OK = false;
    return r;
  }
  return FieldValue(*b, ID);
}

QStringList TEditGrid::GridComboItems(int ID) {
  const TEditFieldRow* r = FindEditField(ID);
  return r && r->Items ? r->Items(*this) : QStringList();
}

bool TEditGrid::GridComboIsList(int ID) {
  // The wheel sizes and the gear box ratio have no list and take free text.
  return !GridComboItems(ID).isEmpty();
}

// Creates the bare widget for a row; null means that the row has no editor. Point IDs are tested
// first, as they have no table row. Cog and wheel size lists are filled later in PrepareEditor,
// the others here.
QWidget* TEditGrid::GridGetEditor(int ID, QWidget* Parent) {
  if (ID >= kPointFieldBase) {
    auto* e = new TQvXYEdit(Parent);
    e->setObjectName(QStringLiteral("XYEdit1"));
    return e;
  }
  const TEditFieldRow* r = FindEditField(ID);
  if (!r) return nullptr;
  auto combo = [&](const char* name, bool wide) -> QComboBox* {
    QComboBox* c = wide ? new TWideComboBox(Parent) : new QComboBox(Parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };
  switch (r->Editor) {
    case feNone:
      return nullptr;
    case feNumber:
    case feText:
    case feGearBox: {
      auto* e = new TEditWithButtons(Parent);
      e->setObjectName(r->Editor == feGearBox ? QStringLiteral("ewbGearboxrate") : QStringLiteral("EditWB1"));
      return e;
    }
    case feYesNo: {
      auto* c = new QCheckBox(Parent);
      c->setObjectName(QStringLiteral("cbYesNo"));
      return c;
    }
    case feCogs:
      return combo("cbCogs", false);
    case feFrameSize: {
      QComboBox* c = combo("cbFrameSize", true);
      c->setEditable(true);
      c->addItems(FrameSizeItems());
      return c;
    }
    case feWheelSize: {
      auto* c = new THintedComboBox(Parent);
      c->setObjectName(QStringLiteral("cbWheelSize"));
      c->setEditable(true);
      // Otherwise pressing Enter on a typed size would add it to the list.
      c->setInsertPolicy(QComboBox::NoInsert);
      AttachWheelSizeHints(c);
      return c;
    }
    case feButton: {
      auto* button = new QPushButton(Parent);
      button->setObjectName(QStringLiteral("btnGridCustom"));
      return button;
    }
    case feList: {
      // The year list is short enough for the row's width.
      QComboBox* c = combo(r->EditorName, ID != fldModelYear);
      c->addItems(GridComboItems(ID));
      return c;
    }
  }
  return nullptr;
}

void TEditGrid::GridPrepareEdit(int ID, QWidget* Editor) {
  PrepareEditor(ID, Editor);
  // Called last, so a handler finds the editor with its buttons and lists already in place.
  if (OnEditorReady) OnEditorReady(ID, Editor);
}

void TEditGrid::PrepareEditor(int ID, QWidget* Editor) {
  TFrameCalculator* b = fBike();
  if (auto* xy = qobject_cast<TQvXYEdit*>(Editor)) {
    const TPointIndex n = ID - kPointFieldBase;
    if (n == piSHK1 || n == piSHK2)
      xy->SetButtons({xyOK, xyCopy, xyPaste, xyCalc});
    else
      xy->SetButtons({xyOK, xyCopy, xyPaste});
    // The number under the mouse gets the focus.
    const QString first = Model().CellText(ID).section(QLatin1Char(';'), 0, 0).trimmed();
    const QPoint m = fGrid->viewport()->mapFromGlobal(QCursor::pos());
    const int left = fGrid->columnViewportPosition(1);
    xy->SetActiveEditField(
        m.x() > left && m.x() < left + fGrid->fontMetrics().horizontalAdvance(first) ? efXEdit : efYEdit);
    // With the mouse outside the view, as when the row is opened by keyboard, its position says
    // nothing and X is taken.
    if (!fGrid->viewport()->rect().contains(m)) xy->SetActiveEditField(efXEdit);
    return;
  }
  const TEditFieldRow* r = FindEditField(ID);
  if (!r) return;
  if (auto* cb = qobject_cast<QComboBox*>(Editor); cb && r->Editor == feCogs) {
    const QSignalBlocker block(cb);
    cb->clear();
    cb->addItems(r->Limited ? NumberItems(int(r->Lo), int(r->Hi)) : NumberItems(4, 50));
    const int count = b ? int(std::lround(r->Get(*this, *b).Value)) : 0;
    // A count that is not in the list gives index -1, so nothing is selected. That is also the
    // case for the 0 used without a bike and the default range 4 to 50.
    cb->setCurrentIndex(cb->findText(QString::number(count)));
    return;
  }
  if (auto* cb = qobject_cast<QComboBox*>(Editor); cb && r->Editor == feWheelSize) {
    const QString text = Model().CellText(ID);
    const QSignalBlocker block(cb);
    cb->clear();
    cb->addItems(WheelSizeItems(TyreSizes));
    // Filling an empty box selects its first entry, and clearing that selection empties the text.
    // The row's own text is therefore set last.
    cb->setCurrentIndex(-1);
    cb->setEditText(text);
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(Editor); button && b) {
    button->setText(r->Get(*this, *b).StringValue.trimmed());
    return;
  }
  auto* ew = qobject_cast<TEditWithButtons*>(Editor);
  if (!ew) return;
  ew->SetComboValues({});
  // The text is held across the change of edit type and set again, so the editor goes on with what
  // it already contained.
  const QString text = ew->Text();
  ew->SetEditType(r->Editor == feNumber ? etNumeric : etText);
  ew->SetText(text);
  switch (r->Buttons) {
    case fbOK:
      ew->SetButtons({ewbOK});
      break;
    case fbChange:
      // Its only button: Enter presses it, as OK elsewhere.
      ew->SetButtons({ewbChange});
      ew->SetDefaultButton(ewbChange);
      break;
    case fbOKChange:
      ew->SetButtons({ewbOK, ewbChange});
      break;
    case fbComboSet:
      ew->SetButtons({ewbComboList, ewbSet});
      ew->SetComboValuesS(QStringLiteral("0|-2|-1.5|-1|-0.5|0.5|1|1.5|2"));
      break;
    case fbUpDown:
      ew->SetButtons({ewbOK, ewbUpDownUP, ewbUpDownDOWN});
      break;
    case fbSet:
      ew->SetButtons({ewbSet});
      break;
  }
  ew->SetNumMode(GridNumMode(Model().DataType(ID)));
}

// The caption column gets 60% of the width less 4, or more for wide captions, up to three
// quarters. At width 400 that is at least 236: a widest caption of 280 gets 280, and one of 350 is
// cut to 300, leaving a quarter for the values.
int EditGridCaptionWidth(int GridWidth, int WidestCaption) {
  const int share = GridWidth * 12 / 20 - 4;
  return std::max(share, std::min(WidestCaption, GridWidth * 3 / 4));
}
