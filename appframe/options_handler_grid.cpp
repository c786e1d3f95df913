/*
 * Shows a set of options as rows of an edit grid and takes the edited values back. An option's
 * position in the handler's key list is also its field ID in the grid, so everything here converts
 * between the two by index. ProcessKeyString parses the options and defines the rows; the Grid
 * methods then supply values, list entries and editors and store what was edited. FieldCommitted
 * reports single changes, while Valid stores the whole grid, checks the values and gathers all
 * messages in one text.
 */
#include "appframe/options_handler_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "appframe/inch_edit.h"
#include "appframe/qv_xy_edit.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/str_util.h"

namespace {

QString Sentence(const QString& s) {
  // Without a language handler the text is shown untranslated.
  const TLanguageHandler* lh = GetLanguageHandler();
  return lh ? lh->GetSentence(s) : s;
}

// caption:number items give both parts; a plain item is its own caption and has no number.
struct TListItem {
  QString Caption;
  QString Number;
  bool HasNumber = false;
};

TListItem SplitItem(const QString& Item) {
  // The first colon splits: "Large:20" gives the caption "Large" and the number "20". "Large:" has
  // an empty number but still counts as having one.
  const qsizetype colon = Item.indexOf(':');
  if (colon < 0) return {Item, QString(), false};
  return {Item.left(colon), Item.mid(colon + 1), true};
}

QString NumberText(double v) {
  // Twelve significant digits hide binary rounding noise: 0.1 + 0.2 is written as "0.3".
  return QString::number(v, 'g', 12);
}

}  // namespace

void AddFieldsToAdvGridEdit(const TOptionsHandler& Options, TAdvGridModel& G, int id0) {
  const QStringList& keys = Options.Keys();
  for (int i = 0; i < keys.size(); ++i) {
    const TOptionsHandlerRec r = Options.Rec(keys[i]);
    const TOptionDescr d = ParseOptionDescr(r.Descr);
    // A hidden option gets no row but still uses up its index, so the IDs of the options after it
    // keep matching their place in the key list, as KeyOfID needs.
    if (d.Hidden) continue;
    // A caption is taken as it is; only KeyText, or the key when that is empty, goes through
    // translation.
    G.AddField(r.Caption.isEmpty() ? Sentence(r.KeyText.isEmpty() ? keys[i] : r.KeyText) : r.Caption, id0 + i,
               false, TOptionsHandlerGrid::FieldType(d.Type), d.ReadOnly, d.HeaderBg);
  }
}

TOptionsHandlerGrid::TOptionsHandlerGrid(QWidget* Parent) : QObject(Parent) {
  fGrid = new TAdvGridEdit(*this, *this, Parent);
  fGrid->setObjectName(QStringLiteral("EditGrid"));
  fGrid->Model().Collapseable = false;
  fGrid->Model().ShowGroupHeader = false;
  fGrid->horizontalHeader()->hide();
  fGrid->verticalHeader()->hide();
  fValues.OnError = [this](const QString& Key, const QString&, const QString&, const QStringList* Limits,
                           const QString& Msg) { AddError(Key, Limits, Msg); };
  connect(&fGrid->Model(), &TAdvGridModel::FieldCommitted, this, &TOptionsHandlerGrid::FieldCommitted);
  // Kept until Valid reports it; a later error replaces an earlier one.
  connect(&fGrid->Model(), &TAdvGridModel::FieldError, this, [this](const QString& m) { fFieldError = m; });
}

TOptionsHandlerGrid::~TOptionsHandlerGrid() {
  // The callback holds this object, so it is dropped before the members are destroyed.
  fValues.OnError = nullptr;
}

TGridDataType TOptionsHandlerGrid::FieldType(QChar Type) {
  switch (Type.unicode()) {
    case 'A':
      return dtDeg;
    case 'B':
      return dtBoolean;
    case 'F':
      return dtFloat;
    case 'I':
      return dtInteger;
    case 'L':
      return dtCombo;
    case 'M':
      // Lengths, kept in millimetres; AddError converts their limits to the unit shown to the
      // user.
      return dtDefault;
    case 'U':
      return dtWord;
    case 'X':
      return dtXY;
    default:
      return dtString;
  }
}

QString TOptionsHandlerGrid::KeyOfID(int ID) const {
  const QStringList& keys = fValues.Keys();
  return ID >= 0 && ID < keys.size() ? keys[ID] : QString();
}

void TOptionsHandlerGrid::ProcessKeyString(const QString& GridTitle, const QString& s, bool aFillGrid) {
  fValues.ProcessKeyString(s, true, true);
  TAdvGridModel& m = fGrid->Model();
  // The old fields must go first: their IDs count positions in the previous key list.
  m.ClearFields();
  m.AddGroup(0, GridTitle, true);
  AddFieldsToAdvGridEdit(fValues, m, 0);
  if (!aFillGrid) return;
  m.Actualize();
  FillGrid();
}

void TOptionsHandlerGrid::SetDefaultRowHeight() {
  // An open editor gives the true height, which is remembered for later calls. Until one has been
  // seen, a temporary line edit is measured instead.
  if (const QWidget* editor = fGrid->Editor()) fRowHeight = editor->height();
  const int h = fRowHeight > 0 ? fRowHeight : QLineEdit(fGrid).sizeHint().height();
  fGrid->verticalHeader()->setDefaultSectionSize(h);
}

void TOptionsHandlerGrid::FillGrid() {
  fGrid->Model().FillGrid();
  // These texts are the baseline FieldCommitted compares with; without them, leaving a cell
  // untouched could count as a change.
  fCells.clear();
  for (int i = 0; i < fGrid->Model().FieldCount(); ++i) {
    const int id = fGrid->Model().FieldIdAt(i);
    fCells[id] = fGrid->Model().CellText(id);
  }
}

QStringList TOptionsHandlerGrid::ListCaptions(const QString& Key) const {
  QStringList out;
  // Tildes become underscores before the translation is looked up, so sentences are searched for
  // in that form.
  for (const QString& item : fValues.GetLimits(Key))
    out << Sentence(SplitItem(item).Caption.replace('~', '_'));
  return out;
}

// Finds the item a value names, by the item's number if it has a readable one, otherwise by its
// position. With "Small:10" and "Large:20", the value "20" or "20:Large" gives index 1. The value
// "1" matches neither number and falls back to position 1. The result is -1 when nothing fits.
int TOptionsHandlerGrid::ListIndex(const QString& Key) const {
  const QString value = fValues.GetOption(Key);
  const qsizetype colon = value.indexOf(':');
  int n = 0;
  if (!TryStrToInt(QStringView(colon < 0 ? value : value.left(colon)).trimmed(), n)) return -1;
  const QStringList items = fValues.GetLimits(Key);
  for (int i = 0; i < items.size(); ++i) {
    const TListItem it = SplitItem(items[i]);
    int num = 0;
    if (it.HasNumber && TryStrToInt(QStringView(it.Number).trimmed(), num) ? num == n : i == n) return i;
  }
  return n >= 0 && n < items.size() ? n : -1;
}

TFieldValue TOptionsHandlerGrid::GridFieldValue(int ID) {
  const QString key = KeyOfID(ID);
  TFieldValue v;
  const TGridDataType t = fGrid->Model().DataType(ID);
  const QString text = fValues.GetOption(key);
  if (IsNumberDataType(t)) {
    v.Value = t == dtInteger || t == dtWord ? fValues.GetOptionInt(key) : fValues.GetOptionFloat(key);
    // Lets a blank value be told from a stored 0.
    v.OK = !text.trimmed().isEmpty();
  } else if (t == dtBoolean) {
    v.Value = StrToBoolTolerant(text) ? 1 : 0;
  } else if (t == dtCombo) {
    const int i = ListIndex(key);
    // A value that names no item is offered as an extra last entry.
    v.Value = i >= 0 ? i : fValues.GetLimits(key).size();
  } else if (t == dtXY) {
    const qsizetype sep = text.indexOf(';');
    // Without a semicolon sep is -1, and left(-1) returns the whole text: "12.5" gives 12.5 and 0.
    v.Value = ParseFloatTolerant(text.left(sep));
    v.Value2 = sep < 0 ? 0 : ParseFloatTolerant(text.mid(sep + 1));
  } else {
    v.StringValue = text;
  }
  return v;
}

QStringList TOptionsHandlerGrid::GridComboItems(int ID) {
  const QString key = KeyOfID(ID);
  QStringList items = ListCaptions(key);
  // The extra entry comes last, at the index GridFieldValue returns for a value outside the list.
  if (ListIndex(key) < 0 && !fValues.GetOption(key).trimmed().isEmpty()) items << fValues.GetOption(key);
  return items;
}

void TOptionsHandlerGrid::GridStoreField(int ID, const TFieldValue& V) {
  const QString key = KeyOfID(ID);
  switch (fGrid->Model().DataType(ID)) {
    case dtBoolean:
      fValues.SetOptionBool(key, V.Value != 0);
      return;
    case dtInteger:
    case dtWord:
      // Halves round away from zero: 2.5 is stored as "3".
      fValues.SetOption(key, QString::number(std::lround(V.Value)));
      return;
    case dtDefault:  // millimetres
    case dtFloat:
    case dtDeg:
      fValues.SetOption(key, NumberText(V.Value));
      return;
    case dtCombo: {
      const QStringList items = fValues.GetLimits(key);
      const int i = static_cast<int>(std::lround(V.Value));
      if (i < 0 || i >= items.size()) return;  // the extra entry: the value stays as it is
      const TListItem it = SplitItem(items[i]);
      // For "Large:20" the number "20" is stored, so the setting does not depend on the translated
      // caption.
      fValues.SetOption(key, !it.HasNumber ? items[i] : (it.Number.isEmpty() ? it.Caption : it.Number));
      return;
    }
    case dtXY:
      // 12.5 and 3 are stored as "12.5 ; 3"; GridFieldValue splits at the semicolon again.
      fValues.SetOption(key, NumberText(V.Value) + QStringLiteral(" ; ") + NumberText(V.Value2));
      return;
    default:
      fValues.SetOption(key, V.StringValue);
  }
}

QWidget* TOptionsHandlerGrid::GridGetEditor(int ID, QWidget* Parent) {
  QWidget* editor = nullptr;
  const TGridDataType t = fGrid->Model().DataType(ID);
  if (IsNumberDataType(t)) {
    editor = new TInchEdit(Parent);
    editor->setObjectName(QStringLiteral("EIE"));
  } else if (t == dtBoolean) {
    editor = new QCheckBox(Parent);
    editor->setObjectName(QStringLiteral("ECB"));
  } else if (t == dtXY) {
    editor = new TQvXYEdit(Parent);
    editor->setObjectName(QStringLiteral("EXY"));
  } else if (t == dtCombo) {
    auto* c = new QComboBox(Parent);
    c->addItems(GridComboItems(ID));
    c->setObjectName(QStringLiteral("ECombo"));
    editor = c;
  } else {
    editor = new QLineEdit(Parent);
    editor->setObjectName(QStringLiteral("EE"));
  }
  // The editor already has its name and, for a list, its entries, so the handler can tell the
  // kinds apart and adjust them.
  if (OnEditorCreated) OnEditorCreated(editor);
  return editor;
}

void TOptionsHandlerGrid::FieldCommitted(int ID) {
  const QString now = fGrid->Model().CellText(ID);
  QString& before = fCells[ID];
  if (now == before) return;
  // before refers to the entry in fCells itself, so the old text must be copied out before the
  // next line overwrites it.
  const QString old = before;
  before = now;
  // A number written anew in its display form ("300" as "300.0") is no change.
  TAdvGridModel& m = fGrid->Model();
  if (IsNumberDataType(m.DataType(ID)) && m.ReadFieldValue(old, ID).Value == m.ReadFieldValue(now, ID).Value)
    return;
  const QString key = KeyOfID(ID);
  // The editor is still closing: the handler runs once the grid is settled.
  QPointer<TOptionsHandlerGrid> self(this);
  // The key and texts are captured by value because this call is over when the timer fires. With
  // this object as context, the call is dropped if the object is deleted first.
  QTimer::singleShot(0, this, [self, key, old, now] {
    if (self && self->OnFieldChanged) self->OnFieldChanged(key, old, now);
  });
}

void TOptionsHandlerGrid::StoreValues() {
  fGrid->Model().ProcessGrid();
}

// Adds one line to the error text. Exactly two limits read as a range, "Width : 1 .. 10", and
// other counts as a list parted by commas. Without limits the message follows the name in
// brackets, or stands alone when there is no key.
void TOptionsHandlerGrid::AddError(const QString& Key, const QStringList* Limits, const QString& Msg) {
  const QString keyText = fValues.Rec(Key).KeyText;
  const QString name = Sentence(keyText.isEmpty() ? Key : keyText);
  QString line;
  if (Limits) {
    QStringList shown = *Limits;
    // Length limits in the unit the user reads them in.
    if (ParseOptionDescr(fValues.Rec(Key).Descr).Type == 'M')
      for (QString& s : shown) s = LengthToStr(false, true, ParseFloatTolerant(s));
    line = name + QStringLiteral(" : ") + shown.join(shown.size() == 2 ? QStringLiteral(" .. ") : ", ");
  } else {
    line = Key.isEmpty() ? Msg : name + QStringLiteral(" (") + Msg + ')';
  }
  if (line.isEmpty()) return;
  // The separator goes in front of each line but the first, so the text never ends in one.
  if (!fErrStr.isEmpty()) fErrStr += '\r';
  fErrStr += line;
}

bool TOptionsHandlerGrid::Valid(bool CheckRulesToo) {
  fErrStr.clear();
  // An open editor's text counts as typed.
  if (QWidget* e = fGrid->Editor())
    fGrid->Model().setData(fGrid->currentIndex(), TAdvGridDelegate::EditorText(e), Qt::EditRole);
  // Writing the open editor's text above may itself raise a field error, so the error is picked up
  // only now. Clearing it keeps it out of the next call.
  if (!fFieldError.isEmpty()) {
    fErrStr = fFieldError;
    fFieldError.clear();
  }
  // Every value is checked below, once.
  fValues.CheckValues = false;
  StoreValues();
  fValues.CheckValues = true;
  for (const QString& key : fValues.Keys()) {
    const TOptionsHandlerRec r = fValues.Rec(key);
    // Hidden options are passed over: they have no row in which the user could correct the value.
    if (ParseOptionDescr(r.Descr).Hidden || TOptionsHandler::ValueValid(r.Value, r.Descr)) continue;
    const QStringList limits = fValues.GetLimits(key);
    AddError(key, &limits, QString());
  }
  // Rule errors reach fErrStr through OnError and AddError, so the result can be read only after
  // this call.
  if (CheckRulesToo) fValues.CheckRules();
  return fErrStr.isEmpty();
}

void TOptionsHandlerGrid::EditIDNow(const QString& Key) {
  // The index in the key list is the field ID; a key that is not in the list leaves the grid as it
  // is.
  const int i = static_cast<int>(fValues.Keys().indexOf(OptionKey(Key)));
  if (i >= 0) fGrid->EditIDNow(i);
}
