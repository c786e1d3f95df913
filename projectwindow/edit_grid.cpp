#include "projectwindow/edit_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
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
#include "foundation/str_util.h"

namespace {

QString Tr(const QString& key) {
  return GetLanguageHandler()->GetString(key, key);
}

QStringList TrList(std::initializer_list<const char*> keys) {
  QStringList r;
  for (const char* k : keys) r << Tr(QString::fromLatin1(k));
  return r;
}

QStringList NumberItems(int from, int to) {
  QStringList r;
  for (int i = from; i <= to; ++i) r << QString::number(i);
  return r;
}

constexpr const char* kGroupKeys[kEditGroupCount] = {
    "Titles", "General", "Geometry", "DriveTrain", "Points", "Shock", "Fork", "Wheels", "Rider", "Cockpit"};
// The order in which the groups are listed.
constexpr TEditGroup kGroupOrder[] = {egTitles, egGeneral, egGeometry, egPoints, egShock,
                                      egFork,   egWheels,  egDrive,    egRider,  egCockpit};

bool IsOneOf(int id, std::initializer_list<int> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

TEditGrid::TEditGrid(std::function<TFrameCalculator*()> Bike, QWidget* Parent) : fBike(std::move(Bike)) {
  fTabs = new QTabBar(Parent);
  fTabs->setObjectName(QStringLiteral("tabEditJump"));
  fTabs->setExpanding(false);
  fGrid = new TAdvGridEdit(*this, *this, Parent);
  fGrid->setObjectName(QStringLiteral("EditGrid"));
  fGrid->CaptionColumnWidth = EditGridCaptionWidth;
  QObject::connect(fTabs, &QTabBar::tabBarClicked, fGrid, [this](int i) {
    if (i >= 0 && i < int(fTabGroups.size())) fGrid->EditGroup(fTabGroups[size_t(i)]);
  });
  // A committed row is stored after the editor's event has finished.
  QObject::connect(
      &Model(), &TAdvGridModel::FieldCommitted, fGrid,
      [this](int id) {
        if (OnCommitted) OnCommitted(id);
      },
      Qt::QueuedConnection);
  QObject::connect(&Model(), &TAdvGridModel::FieldError, fGrid, [this](const QString& msg) {
    if (OnError) OnError(msg);
  });
}

QStringList TEditGrid::YearItems() {
  return NumberItems(1997, QDate::currentDate().year() + 2);
}

QStringList TEditGrid::DriveSetupItems() {
  return {Tr(QStringLiteral("Custom")), QStringLiteral("1 x 1"),  QStringLiteral("1 x 9"),
          QStringLiteral("1 x 10"),     QStringLiteral("1 x 11"), QStringLiteral("1 x 12"),
          QStringLiteral("2 x 9"),      QStringLiteral("2 x 10"), QStringLiteral("2 x 11"),
          QStringLiteral("3 x 9"),      QStringLiteral("3 x 10"), QStringLiteral("3 x 11")};
}

QStringList TEditGrid::FrameSizeItems() {
  QStringList r = {QStringLiteral("XS"), QStringLiteral("S"),  QStringLiteral("M"),
                   QStringLiteral("L"),  QStringLiteral("XL"), QStringLiteral("XXL")};
  for (int s : {14, 15, 16, 17, 18, 19, 21, 23}) r << QString::number(s) + QLatin1Char('"');
  return r;
}

void TEditGrid::UpdateEditGrid() {
  TFrameCalculator* b = fBike();
  const int editing = fGrid->CurrentID();
  if (QWidget* e = fGrid->Editor()) fGrid->closePersistentEditor(fGrid->currentIndex()), Q_UNUSED(e);
  Model().ClearFields();
  fTabGroups.clear();
  if (b) {
    for (TEditGroup g : kGroupOrder) {
      if (!GroupShown[g]) continue;
      fTabGroups.push_back(g);
      Model().AddGroup(g, QString::fromLatin1(kGroupKeys[g]), true);
    }
  }
  const QSignalBlocker block(fTabs);
  while (fTabs->count() > 0) fTabs->removeTab(0);
  for (int g : fTabGroups) fTabs->addTab(Tr(QString::fromLatin1(kGroupKeys[g])));
  Model().Actualize();
  fTabs->setCurrentIndex(0);
  if (editing >= 0) {
    // The row being edited gets its editor back once the window has settled.
    QTimer::singleShot(250, fGrid, [this, editing] { fGrid->EditIDNow(editing); });
  }
}

void TEditGrid::UpdateEditLists() {
  fShockAttach.clear();
  if (TFrameCalculator* b = fBike(); b && IsValidLinkMode(b->LinkMode())) {
    const QStringList ids = ElementIDsByMode(b->LinkMode()).split(QLatin1Char(','));
    for (const QString& id : ids) {
      if (id.trimmed().isEmpty()) break;
      fShockAttach << GetLanguageHandler()->GetElemName(id.trimmed());
    }
  }
  fShockLinkAttach = fShockAttach.mid(0, std::max<qsizetype>(0, fShockAttach.size() - 2));
  Model().FillGrid();
}

void TEditGrid::GridAddGroup(int GroupID) {
  if (TFrameCalculator* b = fBike()) AddGroupFields(static_cast<TEditGroup>(GroupID), *b);
}

void TEditGrid::GridFillStarted() {
  TFrameCalculator* b = fBike();
  if (!b || !b->OPoints() || b->OPoints()->CountPoints() == 0) return;
  if (fShockAttach.isEmpty() && IsValidLinkMode(b->LinkMode())) {
    UpdateEditLists();
    return;
  }
  auto guard = b->UseOPointsCopyScoped(false);
  b->CalcFrontShockPoints(0, false, true, nullptr);
  const TPointsCollection* c = b->Points();
  GridX0 = GridY0 = 0;
  if (c && c->HasPoint(piRW)) {
    GridX0 = c->Get3(piRW).X;
    GridY0 = c->Get3(piRW).Y;
  }
  Vect3 dx, dy, p;
  b->GetFlatGround(dx, dy, p);
  GridXV = dx;
  GridYV = dy;
}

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
  switch (ID) {
    case 1: {
      QStringList r;
      for (int m : LinkModeListOrder()) r << GetLinkModeName(m);
      return r;
    }
    case 11: {
      QStringList r;
      for (int p = ppUnknown; p <= ppManufacturer; ++p)
        r << TFrameCalculator::GetPrecisionString(static_cast<TProjectPrecision>(p), false);
      return r;
    }
    case 17:
      return {TFrameCalculator::GetProtectionString(plNone),
              TFrameCalculator::GetProtectionString(plReadOnly),
              TFrameCalculator::GetProtectionString(plHideValues)};
    case 13:
      return YearItems();
    case 9:
    case 22:
    case 44:
    case 51:
    case 205:
    case 206:
      return fShockAttach;
    case 10:
    case 24:
      return fShockLinkAttach;
    case 19:
      return TrList({"None", "ChainGuide_Simple", "JackShaft", "GearBox"});
    case 20:
      return TrList({"Top", "Bottom"});
    case 47:
      return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    case 53:
      return DriveSetupItems();
    case 57:
      return TrList({"HeadTube_Default", "1 1/8\"", "Integrated", "Tapered", "1.5\""});
    case 207:
      return TrList({"Coil", "Air"});
    case 304:
      return TrList({"SingleCrown", "DoubleCrown"});
    default:
      return {};
  }
}

bool TEditGrid::GridComboIsList(int ID) {
  // The wheel sizes and the gear box ratio take free text.
  return !IsOneOf(ID, {27, 401, 402}) && !GridComboItems(ID).isEmpty();
}

QWidget* TEditGrid::GridGetEditor(int ID, QWidget* Parent) {
  auto combo = [&](const char* name, bool wide) -> QComboBox* {
    QComboBox* c = wide ? new TWideComboBox(Parent) : new QComboBox(Parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };
  if (ID >= kPointFieldBase) {
    auto* e = new TQvXYEdit(Parent);
    e->setObjectName(QStringLiteral("XYEdit1"));
    return e;
  }
  if (IsOneOf(ID, {0,   14,  16,  2,   3,   4,   5,   28,  29,  30,  31,  32,  33,  34, 35, 37,
                   41,  45,  46,  49,  55,  56,  58,  59,  61,  62,  63,  64,  65,  67, 68, 69,
                   200, 217, 221, 222, 223, 224, 225, 226, 300, 301, 302, 303, 501, 505})) {
    auto* e = new TEditWithButtons(Parent);
    e->setObjectName(QStringLiteral("EditWB1"));
    return e;
  }
  if (ID == 27) {
    auto* e = new TEditWithButtons(Parent);
    e->setObjectName(QStringLiteral("ewbGearboxrate"));
    return e;
  }
  if (IsOneOf(ID, {36, 42, 48, 50, 203, 204, 216, 218, 220, 227, 229, 305})) {
    auto* c = new QCheckBox(Parent);
    c->setObjectName(QStringLiteral("cbYesNo"));
    return c;
  }
  if (IsOneOf(ID, {21, 25, 38, 39, 52})) return combo("cbCogs", false);
  if (ID == 54) {
    QComboBox* c = combo("cbFrameSize", true);
    c->setEditable(true);
    c->addItems(FrameSizeItems());
    return c;
  }
  if (ID == 401 || ID == 402) {
    auto* c = new THintedComboBox(Parent);
    c->setObjectName(QStringLiteral("cbWheelSize"));
    c->setEditable(true);
    return c;
  }
  static const std::pair<int, const char*> kCombos[] = {
      {1, "cbFrameMode"},        {9, "cbShockAttach"},     {22, "cbShockAttach"},  {44, "cbShockAttach"},
      {51, "cbShockAttach"},     {205, "cbShockAttach"},   {206, "cbShockAttach"}, {10, "cbShockLinkAttach"},
      {24, "cbShockLinkAttach"}, {11, "cbPrecision"},      {13, "cbYear"},         {17, "cbProtection"},
      {19, "cbChainGuide"},      {20, "cbChainGuideRoll"}, {47, "cbDiscStyle"},    {53, "cbDriveSetup"},
      {57, "cbHeadtubeType"},    {207, "cbShockType"},     {304, "cbForkCrown"}};
  for (const auto& [id, name] : kCombos)
    if (id == ID) {
      QComboBox* c = combo(name, ID != 13);
      c->addItems(GridComboItems(ID));
      return c;
    }
  return nullptr;  // 15, 18, 237 and the button row have no editor here
}

void TEditGrid::GridPrepareEdit(int ID, QWidget* Editor) {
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
    if (!fGrid->viewport()->rect().contains(m)) xy->SetActiveEditField(efXEdit);
    return;
  }
  if (auto* cb = qobject_cast<QComboBox*>(Editor); cb && IsOneOf(ID, {21, 25, 38, 39, 52})) {
    const QSignalBlocker block(cb);
    cb->clear();
    cb->addItems(ID == 38 || ID == 39 ? NumberItems(4, 16) : NumberItems(4, 50));
    int count = 0;
    if (b)
      count = ID == 38   ? b->RDCogsUp
              : ID == 39 ? b->RDCogsDown
              : ID == 21 ? b->ChainGuideCogs
              : ID == 25 ? b->ChainGuideCogs2
                         : b->LowerChainGuideCogs;
    cb->setCurrentIndex(cb->findText(QString::number(count)));
    return;
  }
  if (auto* cb = qobject_cast<QComboBox*>(Editor); cb && (ID == 401 || ID == 402)) {
    const QString text = Model().CellText(ID);
    cb->addItem(text);
    cb->setEditText(text);
    return;
  }
  auto* ew = qobject_cast<TEditWithButtons*>(Editor);
  if (!ew) return;
  ew->SetComboValues({});
  const QString text = ew->Text();
  ew->SetEditType(IsOneOf(ID, {0, 14, 15, 16, 18, 27, 224}) ? etText : etNumeric);
  ew->SetText(text);
  if (IsOneOf(ID, {4, 302, 200, 217, 300}))
    ew->SetButtons({ewbChange});
  else if (ID == 27)
    ew->SetButtons({ewbOK, ewbChange});
  else if (ID == 30) {
    ew->SetButtons({ewbComboList, ewbSet});
    ew->SetComboValuesS(QStringLiteral("0|-2|-1.5|-1|-0.5|0.5|1|1.5|2"));
  } else if (ID == 224 || ID == 226)
    ew->SetButtons({ewbOK, ewbUpDownUP, ewbUpDownDOWN});
  else if (ID == 301 || ID == 303)
    ew->SetButtons({ewbSet});
  else
    ew->SetButtons({ewbOK});
  ew->SetNumMode(GridNumMode(Model().DataType(ID)));
}

int EditGridCaptionWidth(int GridWidth, int WidestCaption) {
  const int share = GridWidth * 12 / 20 - 4;
  return std::max(share, std::min(WidestCaption, GridWidth * 3 / 4));
}
