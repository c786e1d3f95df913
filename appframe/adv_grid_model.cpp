/*
 * Keeps a list of groups and typed fields and turns it into the rows of a two-column table,
 * captions on the left and values as text on the right. AddGroup and AddField collect the entries,
 * Actualize builds the rows with empty cells, and FillGrid then asks the host for the values.
 * Edits arrive through setData and CommitText, which change a cell's text; ProcessGrid later reads
 * the cells back and hands changed ones to the host. ShownText, the text FillGrid last put in, is
 * what a change is measured against. Rows hold indexes into both lists, so changing a list calls
 * for Actualize again.
 */
#include "appframe/adv_grid_model.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <cmath>
#include <map>
#include <utility>

#include "appframe/dpi_aware_form.h"
#include "appframe/picture_provider.h"
#include "appframe/qv_xy_edit.h"
#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "foundation/str_util.h"

namespace {

QColor HeaderColor() {
  const QColor w = QGuiApplication::palette().color(QPalette::Base);
  // Scaling would leave black at 0, so a black base gets a fixed dark grey to keep headers
  // distinct.
  if (w.red() == 0 && w.green() == 0 && w.blue() == 0) return QColor(0x20, 0x20, 0x20);
  // A dark base is made lighter and a light one darker: white 255 becomes 230, a grey of 100
  // becomes 110. The cap at 255 matters for a bright channel in a colour whose average is dark.
  const double f = (w.red() + w.green() + w.blue()) / 3 < 128 ? 1.1 : 0.9;
  auto s = [f](int v) { return std::min(255, static_cast<int>(std::lround(v * f))); };
  return QColor(s(w.red()), s(w.green()), s(w.blue()));
}

QString YesText() {
  return YesNoStr(1);
}

// An attribute that was not set gives an invalid QVariant, which leaves the choice to the caller
// or the view.
QVariant CellLook(const auto& Cell, int Role) {
  if (Role == Qt::ForegroundRole && Cell.TextColor.isValid()) return Cell.TextColor;
  if (Role == Qt::BackgroundRole && Cell.BgColor.isValid()) return Cell.BgColor;
  if (Role == Qt::DecorationRole && !Cell.Image.isNull()) return Cell.Image;
  return {};
}

}  // namespace

bool IsNumberDataType(TGridDataType t) {
  switch (t) {
    case dtDefault:
    case dtFloat:
    case dtDeg:
    case dtInteger:
    case dtWord:
    case dtPct:
      return true;
    default:
      return false;
  }
}

// The exact match goes first so that items differing only in outer blanks stay distinct: with the
// items "a " and "a", the text "a" gives 1, not 0. The second pass is needed because cell texts
// are trimmed while the items may not be. Returns -1 when nothing matches.
int GridItemIndex(const QStringList& Items, const QString& Text) {
  if (const qsizetype exact = Items.indexOf(Text); exact >= 0) return int(exact);
  const QString trimmed = Text.trimmed();
  for (qsizetype i = 0; i < Items.size(); ++i)
    if (Items[i].trimmed() == trimmed) return int(i);
  return -1;
}

TNumMode GridNumMode(TGridDataType t) {
  switch (t) {
    case dtFloat:
      return nmFloat;
    case dtDeg:
      return nmDeg;
    case dtInteger:
      return nmInteger;
    case dtWord:
      return nmWord;
    case dtPct:
      return nmPercent;
    default:
      return nmDefault;
  }
}

TAdvGridModel::TAdvGridModel(TAdvGridHost& Host, QObject* parent)
    : QAbstractTableModel(parent), fHost(Host) {}

// The group is current before the host is called, so fields the host adds from GridAddGroup land
// in it. No row appears until Actualize.
void TAdvGridModel::AddGroup(int grID, const QString& Caption, bool Expanded) {
  fGroups.push_back({grID, 0, -1, Caption, Expanded});
  fCurrentGroup = grID;
  fHost.GridAddGroup(grID);
}

void TAdvGridModel::AddField(const QString& Text, int ID, bool MouseValue, TGridDataType DataType,
                             bool ReadOnly, bool IsHeaderBg) {
  // Lookups by ID stop at the first match, so a second field with the same ID could never be
  // reached.
  if (IndexOfID(ID) >= 0) throw EInvalidOperation(QStringLiteral("Multiple insertion of a field."));
  TFieldInfo f;
  f.ID = ID;
  f.Group = fCurrentGroup;
  f.Text = Text;
  f.MouseValue = MouseValue;
  f.ReadOnly = ReadOnly;
  f.IsHeaderBg = IsHeaderBg;
  f.DataType = DataType;
  fFields.push_back(f);
  if (!fGroups.empty()) ++fGroups.back().FieldCount;
}

// Fields go by their group's ID. The rows still hold the old indexes until Actualize rebuilds
// them, which also empties the visible cells, so a FillGrid has to follow to show values again.
void TAdvGridModel::DeleteGroup(int grID) {
  std::erase_if(fFields, [grID](const TFieldInfo& f) { return f.Group == grID; });
  std::erase_if(fGroups, [grID](const TGroupInfo& g) { return g.ID == grID; });
  Actualize();
}

QImage TAdvGridModel::GroupSign(const QString& Name) {
  // Loaded once for all grids, at the size of the monitor a form was last scaled to; until the
  // icon library is there (a tool, a test) the grid asks again.
  static std::map<QString, QImage> signs;
  if (const auto kept = signs.find(Name); kept != signs.end()) return kept->second;
  const QImage picture = GetLibPicture(Name);
  if (picture.isNull()) return {};
  const int size = TDPIAwareForm::ScaleToLastUsedMonitorDPI(16);
  QImage sign = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  signs.emplace(Name, sign);
  return sign;
}

// All three lists go inside one reset, since a row left behind would index a field or group that
// is gone.
void TAdvGridModel::ClearFields() {
  beginResetModel();
  fFields.clear();
  fGroups.clear();
  fRows.clear();
  endResetModel();
}

QString TAdvGridModel::GroupCaption(const TGroupInfo& g) const {
  // The first word is a translation key; the rest is shown as it is.
  const qsizetype blank = g.Caption.indexOf(QLatin1Char(' '));
  // "Mast 2" looks up "Mast" and appends " 2"; a caption without a blank is looked up whole.
  const QString key = blank < 0 ? g.Caption : g.Caption.left(blank);
  QString s = GetLanguageHandler()->GetString(key, key);
  if (blank >= 0) s += QLatin1Char(' ') + g.Caption.mid(blank + 1);
  return s;
}

QString TAdvGridModel::Caption(int ID) const {
  const int i = IndexOfID(ID);
  if (i < 0) return {};
  const QString& t = fFields[size_t(i)].Text;
  // A leading double quote marks text that is not translated: the quote is dropped and at most the
  // next 100 characters are shown.
  if (t.startsWith(QLatin1Char('"'))) return t.mid(1, 100);
  return GetLanguageHandler()->GetSentence(t, t);
}

// Rebuilds the rows group by group, so fields of one group stand together whatever order they were
// added in. With headers shown, an open group of 2 fields and a collapsed one of 3 give rows 0 to
// 3 as header, field, field, header, and the three hidden fields get Row -1. Colours and images
// set on cells are lost, because they live in the rows.
void TAdvGridModel::Actualize() {
  beginResetModel();
  fRows.clear();
  const QColor header = HeaderColor();
  for (size_t gi = 0; gi < fGroups.size(); ++gi) {
    TGroupInfo& g = fGroups[gi];
    // Set even when headers are off; it is then the row where the group's first visible field
    // would go.
    g.HeaderRow = int(fRows.size());
    if (ShowGroupHeader) {
      // A row has either a group index or a field index, the other being -1; data and IndexOfRow
      // tell header rows from field rows by this.
      TRowInfo r{int(gi), -1, {}};
      const bool foldable = Collapseable && g.FieldCount > 0;
      r.Cells[0].Image =
          GroupSign(foldable ? (g.Expanded ? QStringLiteral("collapse") : QStringLiteral("expand"))
                             : QStringLiteral("emptyrow"));
      r.Cells[0].BgColor = r.Cells[1].BgColor = header;
      fRows.push_back(r);
    }
    for (size_t fi = 0; fi < fFields.size(); ++fi) {
      TFieldInfo& f = fFields[fi];
      if (f.Group != g.ID) continue;
      if (g.Expanded || !Collapseable) {
        f.Row = int(fRows.size());
        f.Cell.clear();
        TRowInfo r{-1, int(fi), {}};
        if (!ShowGroupHeader && f.IsHeaderBg) r.Cells[0].BgColor = r.Cells[1].BgColor = header;
        fRows.push_back(r);
      } else {
        f.Row = -1;
      }
    }
  }
  endResetModel();
}

// Asks the host for the value and formats it by the field's type. An unknown ID, a value that is
// not OK and a NaN number all give an empty text.
QString TAdvGridModel::MakeFieldStr(int ID) {
  const int i = IndexOfID(ID);
  if (i < 0) return {};
  const TFieldValue v = fHost.GridFieldValue(ID);
  if (!v.OK) return {};
  const TGridDataType t = fFields[size_t(i)].DataType;
  if (IsNumberDataType(t)) return std::isnan(v.Value) ? QString() : NumModeText(v.Value, GridNumMode(t));
  switch (t) {
    case dtCombo: {
      if (!fHost.GridComboIsList(ID)) return v.StringValue;
      const QStringList items = fHost.GridComboItems(ID);
      // For a list the value is the item's index, rounded so that 1.9999 picks item 2 instead of
      // being cut to 1. An index outside the list shows nothing.
      const int k = static_cast<int>(std::lround(v.Value));
      return k >= 0 && k < items.size() ? items[k] : QString();
    }
    case dtBoolean:
      return YesNoStr(std::lround(v.Value) != 0 ? 1 : 0);
    case dtXY:
      return TQvXYEdit::XYText(v.Value, v.Value2);
    default:
      return v.StringValue;
  }
}

// The reverse of MakeFieldStr. A value is returned even when the text is unreadable, so callers
// that care must pass Readable. Reason is written for number types only and otherwise keeps what
// the caller had in it.
TFieldValue TAdvGridModel::ReadFieldValue(const QString& Text, int ID, bool* Readable, QString* Reason) {
  TFieldValue v;
  bool ok = true;
  const TGridDataType t = DataType(ID);
  if (IsNumberDataType(t)) {
    TNumReading r;
    // The host may read the text its own way first; the general reader steps in when it declines.
    if (!fHost.GridReadNumber(ID, Text, r)) r = ReadNumber(Text, GridNumMode(t));
    v.Value = r.Value;
    // An empty text never counts as a number, whatever the reader said.
    ok = r.Readable && !Text.trimmed().isEmpty();
    if (Reason) *Reason = r.Reason;
  } else if (t == dtCombo) {
    if (fHost.GridComboIsList(ID)) {
      // A text that is not in the list gives -1 and is unreadable.
      v.Value = GridItemIndex(fHost.GridComboItems(ID), Text);
      ok = v.Value >= 0;
    } else {
      v.Value = -1;
      v.StringValue = Text;
    }
  } else if (t == dtBoolean) {
    // Compared with the same words MakeFieldStr shows; other text gives 0 but is reported as
    // unreadable.
    v.Value = Text == YesText() ? 1 : 0;
    ok = Text == YesText() || Text == YesNoStr(0);
  } else if (t == dtXY) {
    ok = TQvXYEdit::ParseXY(Text, v.Value, v.Value2);
  } else {
    v.StringValue = Text;
  }
  if (Readable) *Readable = ok;
  return v;
}

// Needs the rows from Actualize; hidden fields are skipped.
void TAdvGridModel::FillGrid() {
  fHost.GridFillStarted();
  FillMouseValues();
  for (TFieldInfo& f : fFields) {
    if (f.Row < 0 || f.MouseValue) continue;
    f.Cell = MakeFieldStr(f.ID).trimmed();
    // Records the starting text that CommitText and StoreField compare with. Mouse values are
    // filled apart and do not set it.
    f.ShownText = f.Cell;
  }
  // Without rows there is no valid index to report.
  if (!fRows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

// Can run on its own to refresh just these fields, leaving the other cells, and edits in them,
// alone.
void TAdvGridModel::FillMouseValues() {
  for (TFieldInfo& f : fFields) {
    if (f.Row < 0 || !f.MouseValue) continue;
    f.Cell = MakeFieldStr(f.ID);
    emit dataChanged(index(f.Row, 1), index(f.Row, 1));
  }
}

void TAdvGridModel::StoreField(int ID, const TFieldValue& V) {
  const int i = IndexOfID(ID);
  if (i < 0 || fFields[size_t(i)].ReadOnly) return;
  const TFieldInfo& f = fFields[size_t(i)];
  TFieldValue v = V;
  // For a visible string field the cell's text wins over the string passed in.
  if (f.Row >= 0 && f.DataType == dtString) v.StringValue = f.Cell.trimmed();
  // Only a changed text reaches the host. If 1.23456 is shown as "1.23" and left alone, the host
  // keeps its full value instead of getting 1.23 back.
  if (f.Cell.trimmed() != f.ShownText) fHost.GridStoreField(ID, v);
}

void TAdvGridModel::ProcessGrid() {
  fHost.GridProcessStarted();
  // A store may rebuild nothing here: the rows are read first.
  std::vector<int> ids;
  // An empty cell means no value and is skipped, except for strings, where empty is a value of its
  // own.
  for (const TFieldInfo& f : fFields)
    if (f.Row >= 0 && (!f.Cell.trimmed().isEmpty() || f.DataType == dtString)) ids.push_back(f.ID);
  for (int id : ids) {
    bool readable = true;
    // Should a store have removed this field, its text reads as empty and its type as a number,
    // which is unreadable, so it is skipped.
    const TFieldValue v = ReadFieldValue(CellText(id).trimmed(), id, &readable);
    if (readable || DataType(id) == dtString) StoreField(id, v);
  }
  fHost.GridProcessed();
}

// Returns false when the row has no field, the field is read-only or the text is refused; the cell
// then keeps its old text. Accepted text goes into the cell only: the host gets it through
// ProcessGrid.
bool TAdvGridModel::CommitText(int Row, const QString& Text) {
  const int fi = IndexOfRow(Row);
  if (fi < 0) return false;
  TFieldInfo& f = fFields[size_t(fi)];
  if (f.ReadOnly) return false;
  const QString text = Text.trimmed();
  // Going back to the filled-in text needs no check and sends no FieldCommitted, so a text the
  // host supplied itself is never refused here.
  if (text == f.ShownText) {
    f.Cell = text;
    return true;
  }
  bool readable = true;
  QString reason;
  const TFieldValue v = ReadFieldValue(text, f.ID, &readable, &reason);
  QString error;
  if (!readable && f.DataType != dtString && f.DataType != dtCustom) {
    error =
        GetLanguageHandler()
            ->GetString(QStringLiteral("InvalidValue"), QStringLiteral("\"%1\" is not a valid value for %2."))
            .arg(text, Caption(f.ID));
    if (!reason.isEmpty()) error += QLatin1Char(' ') + reason;
    if (const QString range = fHost.GridRangeHint(f.ID); !range.isEmpty()) error += QLatin1Char(' ') + range;
  } else
    error = fHost.GridCheckField(f.ID, v);
  if (!error.isEmpty()) {
    emit FieldError(error);
    return false;
  }
  // The cell is set before the signals so that their receivers read the new text. ShownText stays
  // as it was, which lets StoreField still see the change.
  f.Cell = text;
  emit dataChanged(index(Row, 1), index(Row, 1));
  emit FieldCommitted(f.ID);
  return true;
}

int TAdvGridModel::IndexOfID(int ID) const {
  for (size_t i = 0; i < fFields.size(); ++i)
    if (fFields[i].ID == ID) return int(i);
  return -1;
}

int TAdvGridModel::GroupIndexOfID(int ID) const {
  for (size_t i = 0; i < fGroups.size(); ++i)
    if (fGroups[i].ID == ID) return int(i);
  return -1;
}

// Gives -1 for a group header as well as for a row outside the grid.
int TAdvGridModel::IndexOfRow(int Row) const {
  return Row >= 0 && Row < int(fRows.size()) ? fRows[size_t(Row)].Field : -1;
}

int TAdvGridModel::RowOfID(int ID) const {
  const int i = IndexOfID(ID);
  return i < 0 ? -1 : fFields[size_t(i)].Row;
}

// -1 for an unknown group. With headers switched off this is no header but the position where the
// group's rows start.
int TAdvGridModel::GroupHeaderRow(int grID) const {
  const int g = GroupIndexOfID(grID);
  return g < 0 ? -1 : fGroups[size_t(g)].HeaderRow;
}

int TAdvGridModel::FieldGroup(int ID) const {
  const int i = IndexOfID(ID);
  return i < 0 ? -1 : fFields[size_t(i)].Group;
}

// An unknown ID reads as dtDefault, which counts as a number type.
TGridDataType TAdvGridModel::DataType(int ID) const {
  const int i = IndexOfID(ID);
  return i < 0 ? dtDefault : fFields[size_t(i)].DataType;
}

bool TAdvGridModel::ReadOnly(int ID) const {
  const int i = IndexOfID(ID);
  // An unknown ID counts as read-only.
  return i < 0 || fFields[size_t(i)].ReadOnly;
}

QString TAdvGridModel::CellText(int ID) const {
  const int i = IndexOfID(ID);
  return i < 0 ? QString() : fFields[size_t(i)].Cell;
}

QString TAdvGridModel::ShownText(int ID) const {
  const int i = IndexOfID(ID);
  return i < 0 ? QString() : fFields[size_t(i)].ShownText;
}

// Reads the text now in the cell, edits included, not the host's value. Unknown and hidden fields
// give 0; a list field gives the item's index, or -1 when the text is no item.
double TAdvGridModel::GetCellValueByID(int ID) {
  const int i = IndexOfID(ID);
  if (i < 0 || fFields[size_t(i)].Row < 0) return 0;
  return ReadFieldValue(fFields[size_t(i)].Cell, ID).Value;
}

double TAdvGridModel::GetCellValue(int aRow) {
  const int i = IndexOfRow(aRow);
  return i < 0 ? 0 : GetCellValueByID(fFields[size_t(i)].ID);
}

// Puts text into a visible cell without the checks and the FieldCommitted of CommitText. ShownText
// is left alone, so a later ProcessGrid treats a differing text as a change.
void TAdvGridModel::SetCellText(int ID, const QString& Text) {
  const int i = IndexOfID(ID);
  if (i < 0 || fFields[size_t(i)].Row < 0) return;
  fFields[size_t(i)].Cell = Text;
  const int r = fFields[size_t(i)].Row;
  emit dataChanged(index(r, 1), index(r, 1));
}

bool TAdvGridModel::GroupExpanded(int grID) const {
  const int g = GroupIndexOfID(grID);
  return g >= 0 && fGroups[size_t(g)].Expanded;
}

void TAdvGridModel::SetGroupExpanded(int grID, bool Expanded) {
  const int g = GroupIndexOfID(grID);
  if (g < 0 || fGroups[size_t(g)].Expanded == Expanded) return;
  fGroups[size_t(g)].Expanded = Expanded;
  // Actualize empties the cells, so FillGrid must follow it. Texts not yet handed to the host are
  // replaced by the host's values.
  Actualize();
  FillGrid();
}

void TAdvGridModel::ToggleGroupAtRow(int Row) {
  // Rows outside the grid and field rows are ignored.
  if (!Collapseable || Row < 0 || Row >= int(fRows.size()) || fRows[size_t(Row)].Group < 0) return;
  const TGroupInfo& g = fGroups[size_t(fRows[size_t(Row)].Group)];
  SetGroupExpanded(g.ID, !g.Expanded);
}

int TAdvGridModel::rowCount(const QModelIndex& parent) const {
  // A valid parent has no rows, as Qt expects of a table without a tree.
  return parent.isValid() ? 0 : int(fRows.size());
}

int TAdvGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TAdvGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(fRows.size())) return {};
  const TRowInfo& r = fRows[size_t(index.row())];
  if (r.Group >= 0) {
    const TGroupInfo& g = fGroups[size_t(r.Group)];
    switch (role) {
      case Qt::DisplayRole:
        // The header's text sits in the first column only; the second stays empty.
        return index.column() == 0 ? GroupCaption(g) : QString();
      case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
      }
      case Qt::ForegroundRole:
      case Qt::BackgroundRole:
      case Qt::DecorationRole:
        return CellLook(r.Cells[size_t(index.column() & 1)], role);
      case GroupRowRole:
        return true;
      case GroupIndexRole:
        // Despite the role's name this is the group's ID, not its position in the list.
        return g.ID;
      case FieldIdRole:
        return -1;
      default:
        return {};
    }
  }
  const TFieldInfo& f = fFields[size_t(r.Field)];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return index.column() == 0 ? Caption(f.ID) : f.Cell;
    case Qt::ForegroundRole:
      // A colour set on the cell wins over the grey of a read-only value.
      if (const QVariant own = CellLook(r.Cells[size_t(index.column() & 1)], role); own.isValid()) return own;
      if (index.column() == 1 && f.ReadOnly)
        return QGuiApplication::palette().color(QPalette::PlaceholderText);
      return {};
    case Qt::BackgroundRole:
    case Qt::DecorationRole:
      return CellLook(r.Cells[size_t(index.column() & 1)], role);
    case FieldIdRole:
      return f.ID;
    case DataTypeRole:
      return int(f.DataType);
    case ReadOnlyRole:
      return f.ReadOnly;
    case GroupRowRole:
      return false;
    default:
      return {};
  }
}

TAdvGridModel::TCellAttrib* TAdvGridModel::Cell(int c, int r) {
  // The cast is sound because this overload runs on a non-const model. The pointer lasts until the
  // rows are next rebuilt.
  return const_cast<TCellAttrib*>(std::as_const(*this).Cell(c, r));
}

const TAdvGridModel::TCellAttrib* TAdvGridModel::Cell(int c, int r) const {
  // Out-of-range cells give null, which makes the getters return empty looks and the setters do
  // nothing.
  if (c < 0 || c > 1 || r < 0 || r >= int(fRows.size())) return nullptr;
  return &fRows[size_t(r)].Cells[size_t(c)];
}

QColor TAdvGridModel::CellColor(int c, int r) const {
  const TCellAttrib* a = Cell(c, r);
  return a ? a->TextColor : QColor();
}

QColor TAdvGridModel::CellBgColor(int c, int r) const {
  const TCellAttrib* a = Cell(c, r);
  return a ? a->BgColor : QColor();
}

QImage TAdvGridModel::CellImage(int c, int r) const {
  const TCellAttrib* a = Cell(c, r);
  return a ? a->Image : QImage();
}

void TAdvGridModel::CellChanged(int c, int r) {
  // Cells are named column first here, while Qt's index takes the row first.
  emit dataChanged(index(r, c), index(r, c));
}

void TAdvGridModel::SetCellColor(int c, int r, const QColor& Color) {
  if (TCellAttrib* a = Cell(c, r)) {
    a->TextColor = Color;
    CellChanged(c, r);
  }
}

void TAdvGridModel::SetCellBgColor(int c, int r, const QColor& Color) {
  if (TCellAttrib* a = Cell(c, r)) {
    // Black is kept as the colour next to it: a background of 0 would read as the grid's own.
    const bool black = Color.isValid() && (Color.rgb() & 0xFFFFFFu) == 0;
    // An invalid colour passes through unchanged and so removes the cell's own background.
    a->BgColor = black ? QColor(1, 0, 0) : Color;
    CellChanged(c, r);
  }
}

void TAdvGridModel::SetCellImage(int c, int r, const QImage& Image) {
  if (TCellAttrib* a = Cell(c, r)) {
    a->Image = Image;
    CellChanged(c, r);
  }
}

// Covers header rows too, whose background returns with the next Actualize.
void TAdvGridModel::ClearCellColors() {
  for (TRowInfo& r : fRows)
    for (TCellAttrib& a : r.Cells) a.TextColor = a.BgColor = QColor();
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

// Also removes the signs of the group headers until the next Actualize.
void TAdvGridModel::ClearCellImages() {
  for (TRowInfo& r : fRows)
    for (TCellAttrib& a : r.Cells) a.Image = QImage();
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

bool TAdvGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the value column can be written; captions belong to the fields. A refused text makes
  // CommitText return false, which is passed on.
  if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
  return CommitText(index.row(), value.toString());
}

Qt::ItemFlags TAdvGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const int fi = IndexOfRow(index.row());
  // Group headers stay enabled but can be neither selected nor edited.
  if (fi < 0) return Qt::ItemIsEnabled;
  Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Caption cells and read-only values can be selected but not edited.
  if (index.column() == 1 && !fFields[size_t(fi)].ReadOnly) fl |= Qt::ItemIsEditable;
  return fl;
}
