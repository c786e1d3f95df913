#include "appframe/adv_grid_edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "appframe/dpi_aware_form.h"
#include "appframe/edit_with_buttons.h"

TAdvGridEdit::TAdvGridEdit(TAdvGridHost& Host, TAdvGridEditorHost& EditorHost, QWidget* parent)
    : QTableView(parent), fModel(Host, this), fDelegate(fModel, EditorHost, this) {
  setModel(&fModel);
  setItemDelegate(&fDelegate);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  setWordWrap(false);
  // Captions change with every refill (groups, language, units).
  connect(&fModel, &QAbstractItemModel::modelReset, this, &TAdvGridEdit::FitColumns);
  // A message about an edit is not left over what the user turns to next.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
    if (HasPart(Old) && !HasPart(Now)) HideCellMessage();
  });
  connect(&fModel, &QAbstractItemModel::rowsInserted, this, &TAdvGridEdit::FitColumns);
  // A group's header reads across the row: its value cell is always empty.
  connect(&fModel, &QAbstractItemModel::modelReset, this, &TAdvGridEdit::SpanHeaders);
  connect(&fModel, &QAbstractItemModel::layoutChanged, this, &TAdvGridEdit::SpanHeaders);
  connect(&fModel, &QAbstractItemModel::rowsInserted, this, &TAdvGridEdit::SpanHeaders);
  connect(&fModel, &QAbstractItemModel::rowsRemoved, this, &TAdvGridEdit::SpanHeaders);
  // New values (another unit, a longer number) may need a wider value column.
  connect(&fModel, &QAbstractItemModel::dataChanged, this, &TAdvGridEdit::FitColumns);
  connect(&fModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { fResetting = true; });
  connect(&fModel, &QAbstractItemModel::modelReset, this, [this] { fResetting = false; });
}

int TAdvGridEdit::WidestCaption() const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  int widest = 0;
  for (int r = 0; r < fModel.rowCount(); ++r) {
    const QModelIndex i = fModel.index(r, 0);
    if (i.data(TAdvGridModel::GroupRowRole).toBool()) continue;
    widest = std::max(widest, itemDelegate()->sizeHint(option, i).width());
  }
  return widest;
}

int TAdvGridEdit::WidestNumber() const {
  const int ppi = TDPIAwareForm::GetFormPPI(window());
  const QFontMetrics metrics(font());
  int widest = 0;
  for (int r = 0; r < fModel.rowCount(); ++r) {
    const QModelIndex i = fModel.index(r, 1);
    if (!TAdvGridDelegate::HoldsNumber(i)) continue;
    const QString text = i.data(Qt::DisplayRole).toString();
    widest = std::max(widest, fDelegate.NeededValueWidth(i, text, metrics, ppi, rowHeight(r)));
  }
  return widest;
}

QString TAdvGridEdit::ShownCellText(const QModelIndex& Index) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The cell as it is painted: its column less the grid line.
  option.rect = visualRect(Index);
  return fDelegate.ShownText(option, Index);
}

QString TAdvGridEdit::CellHint(const QModelIndex& Index) const {
  const QString text = Index.data(Qt::DisplayRole).toString();
  return ShownCellText(Index) == text ? QString() : text;
}

void TAdvGridEdit::FitColumns() {
  if (!CaptionColumnWidth) return;
  const int w = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
  const int number = WidestNumber();
  const int wanted = CaptionColumnWidth(w, WidestCaption());
  // Captions of a few letters no longer tell the rows apart: a grid too narrow for a dozen of
  // them beside its widest number scrolls sideways instead, its numbers still whole.
  const int least = std::min(wanted, fontMetrics().averageCharWidth() * 12);
  const int caption = std::max(least, std::min(wanted, w - number));
  if (caption <= 0) return;
  const int value = std::max({w - caption, number, fontMetrics().height()});
  // Both widths set here, so that they fill the grid without sideways scrolling where it has the
  // room: a stretched last column would not go below its default width.
  horizontalHeader()->setStretchLastSection(false);
  setHorizontalScrollBarPolicy(caption + value > w ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  horizontalHeader()->setMinimumSectionSize(fontMetrics().height());
  setColumnWidth(0, caption);
  setColumnWidth(1, value);
}

void TAdvGridEdit::SpanHeaders() {
  clearSpans();
  for (int r = 0; r < fModel.rowCount(); ++r)
    if (fModel.index(r, 0).data(TAdvGridModel::GroupRowRole).toBool()) setSpan(r, 0, 1, 2);
}

void TAdvGridEdit::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  FitColumns();
}

void TAdvGridEdit::changeEvent(QEvent* e) {
  QTableView::changeEvent(e);
  if (e->type() == QEvent::FontChange) FitColumns();
}

void TAdvGridEdit::EditRow(int Row) {
  EditCell(fModel.index(Row, 1));
}

void TAdvGridEdit::EditCell(const QModelIndex& i) {
  if (fChanging || fResetting) return;
  if (!i.isValid() || !(fModel.flags(i) & Qt::ItemIsEditable)) return;
  setCurrentIndex(i);
  scrollTo(i);
  if (state() != QAbstractItemView::EditingState) edit(i);
}

void TAdvGridEdit::EditNow(int aCol, int aRow) {
  const QModelIndex cell = fModel.index(aRow, aCol);
  if (!cell.isValid() || !(fModel.flags(cell) & Qt::ItemIsEditable)) {
    DropEditor();
    return;
  }
  EditCell(cell);
}

void TAdvGridEdit::ShowEditor() {
  if (QWidget* e = Editor()) {
    e->setEnabled(true);
    e->show();
  }
}

void TAdvGridEdit::HideEditorDelayed() {
  QMetaObject::invokeMethod(this, &TAdvGridEdit::DropEditor, Qt::QueuedConnection);
}

bool TAdvGridEdit::Editing() const {
  const QWidget* e = Editor();
  const QWidget* focus = window()->focusWidget();
  return e && focus && (focus == e || e->isAncestorOf(focus));
}

QColor TAdvGridEdit::GetCellColor(int c, int r) const {
  const QColor set = fModel.CellColor(c, r);
  return set.isValid() ? set : palette().color(QPalette::Text);
}

QColor TAdvGridEdit::GetCellBgColor(int c, int r) const {
  const QColor set = fModel.CellBgColor(c, r);
  return set.isValid() ? set : palette().color(QPalette::Base);
}

QImage TAdvGridEdit::GetCellImage(int c, int r) const {
  return fModel.CellImage(c, r);
}

void TAdvGridEdit::EditIDNow(int aID) {
  const int fi = fModel.IndexOfID(aID);
  if (fi < 0) return;
  if (fModel.RowOfID(aID) < 0) fModel.SetGroupExpanded(fModel.FieldGroup(aID), true);
  if (fModel.RowOfID(aID) < 0) return;
  EditRow(fModel.RowOfID(aID));
}

void TAdvGridEdit::EditGroup(int grID) {
  DropEditor();
  fModel.SetGroupExpanded(grID, true);
  const int header = fModel.GroupHeaderRow(grID);
  if (header < 0) return;
  scrollTo(fModel.index(header, 0), QAbstractItemView::PositionAtTop);
  EditRow(header + (fModel.ShowGroupHeader ? 1 : 0));
}

QWidget* TAdvGridEdit::Editor() const {
  return state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
}

void TAdvGridEdit::DropEditor() {
  QPointer<QWidget> e = Editor();
  if (!e) return;
  const bool was = e->blockSignals(true);
  closeEditor(e, QAbstractItemDelegate::RevertModelCache);
  if (e) e->blockSignals(was);
}

int TAdvGridEdit::CurrentID() const {
  if (!Editor()) return -1;
  return currentIndex().data(TAdvGridModel::FieldIdRole).toInt();
}

QString TAdvGridEdit::GetCurrentCell() const {
  return currentIndex().data(Qt::DisplayRole).toString();
}

void TAdvGridEdit::SetCurrentCell(const QString& s) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || current.column() != 1) return;
  const int i = fModel.IndexOfRow(current.row());
  if (i >= 0) fModel.SetCellText(fModel.FieldIdAt(i), s);
}

QModelIndex TAdvGridEdit::NextEditableCell(int Step) const {
  const int rows = fModel.rowCount();
  const int cols = fModel.columnCount();
  const QModelIndex current = currentIndex();
  // Cells in column order: down the first column, then down the next one.
  int cell = current.isValid() ? current.column() * rows + current.row() : (Step > 0 ? -1 : rows * cols);
  for (cell += Step; cell >= 0 && cell < rows * cols; cell += Step) {
    const QModelIndex i = fModel.index(cell % rows, cell / rows);
    if (fModel.flags(i) & Qt::ItemIsEditable) return i;
  }
  return {};
}

void TAdvGridEdit::CursorDown() {
  EditCell(NextEditableCell(1));
}

void TAdvGridEdit::CursorUp() {
  EditCell(NextEditableCell(-1));
}

namespace {

// The line edit a cell editor types into: the editor itself, or the one inside it.
QLineEdit* TypingLine(QWidget* Editor) {
  if (auto* le = qobject_cast<QLineEdit*>(Editor)) return le;
  if (!Editor) return nullptr;
  // An editor of several fields hands the focus to the one it starts on.
  if (auto* le = qobject_cast<QLineEdit*>(Editor->focusProxy())) return le;
  return Editor->findChild<QLineEdit*>();
}

}  // namespace

bool TAdvGridEdit::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (fChanging || fResetting) return false;
  const bool opened = state() != QAbstractItemView::EditingState;
  if (!QTableView::edit(index, trigger, event)) return false;
  if (opened && state() == QAbstractItemView::EditingState) {
    HideCellMessage();
    if (QWidget* ed = indexWidget(index)) {
      ed->installEventFilter(this);
      for (QWidget* part : ed->findChildren<QWidget*>()) part->installEventFilter(this);
    }
    // As in a spreadsheet: what the user types replaces the value, it is not appended to it. Once
    // the editor has the focus, which would put the cursor at the click.
    QPointer<QWidget> ed = indexWidget(index);
    QLineEdit* line = TypingLine(ed);
    if (!line) return true;
    line->selectAll();
    // Once more when the editor's focus has come, unless the text was changed in between.
    QMetaObject::invokeMethod(
        this,
        [ed, text = line->text()] {
          QLineEdit* le = ed ? TypingLine(ed) : nullptr;
          if (le && le->text() == text) le->selectAll();
        },
        Qt::QueuedConnection);
  }
  return true;
}

void TAdvGridEdit::ShowCellMessage(int ID, const QString& Text) {
  if (Text.isEmpty()) {
    HideCellMessage();
    return;
  }
  if (!fCellMessage) {
    fCellMessage = new QLabel(viewport());
    fCellMessage->setObjectName(QStringLiteral("GridCellMessage"));
    fCellMessage->setWordWrap(true);
    fCellMessage->setFrameShape(QFrame::Box);
    fCellMessage->setAutoFillBackground(true);
    fCellMessage->setTextFormat(Qt::PlainText);
    QPalette p = fCellMessage->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
    p.setColor(QPalette::WindowText, QColor(0x60, 0, 0));
    fCellMessage->setPalette(p);
  }
  const int row = fModel.RowOfID(ID) >= 0 ? fModel.RowOfID(ID) : currentIndex().row();
  const QRect cell = visualRect(fModel.index(std::max(0, row), 1));
  const int width = std::max(cell.width(), viewport()->width() * 2 / 3);
  const int left = std::max(0, std::min(cell.left(), viewport()->width() - width));
  fCellMessage->setText(Text);
  fCellMessage->setFixedWidth(std::min(width, viewport()->width()));
  fCellMessage->adjustSize();
  const int h = fCellMessage->heightForWidth(fCellMessage->width());
  int top = cell.bottom() + 1;
  if (top + h > viewport()->height()) top = std::max(0, cell.top() - h);
  fCellMessage->move(left, top);
  fCellMessage->show();
  fCellMessage->raise();
}

void TAdvGridEdit::HideCellMessage() {
  if (fCellMessage) fCellMessage->hide();
}

QLabel* TAdvGridEdit::CellMessage() const {
  return fCellMessage && fCellMessage->isVisible() ? fCellMessage.data() : nullptr;
}

bool TAdvGridEdit::HasPart(const QWidget* W) const {
  // Across windows: the open list of an editor is its own window.
  for (; W; W = W->parentWidget())
    if (W == this) return true;
  return false;
}

void TAdvGridEdit::scrollContentsBy(int dx, int dy) {
  HideCellMessage();
  QTableView::scrollContentsBy(dx, dy);
}

void TAdvGridEdit::keyPressEvent(QKeyEvent* e) {
  if (fChanging || fResetting) {
    e->ignore();
    return;
  }
  // The cursor keys go from editor to editor; a row without one is no place to stand on.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && mods == Qt::NoModifier) {
    if (e->key() == Qt::Key_Down)
      CursorDown();
    else
      CursorUp();
    return;
  }
  QTableView::keyPressEvent(e);
}

void TAdvGridEdit::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  if (e->reason() != Qt::TabFocusReason && e->reason() != Qt::BacktabFocusReason) return;
  if (fChanging || fResetting || state() == QAbstractItemView::EditingState) return;
  // Entered by the keyboard: the row the grid stands at, or the first one with an editor, is edited.
  const QModelIndex current = currentIndex();
  if (current.isValid() && (fModel.flags(fModel.index(current.row(), 1)) & Qt::ItemIsEditable))
    EditRow(current.row());
  else
    CursorDown();
}

void TAdvGridEdit::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
  // The view counts only the editor's focus proxy as its focus: with the focus in another field of
  // the editor (the second number of a point) the focus would go on to the next control of the
  // window as the editor goes.
  const QWidget* focus = window()->focusWidget();
  if (Editor && focus && Editor->isAncestorOf(focus) && !Editor->hasFocus()) setFocus(Qt::OtherFocusReason);
  // An edit given up takes its message along; a committed one keeps what was said about its text.
  if (Hint == QAbstractItemDelegate::RevertModelCache) HideCellMessage();
  QTableView::closeEditor(Editor, Hint);
}

bool TAdvGridEdit::MovesEditCell(QObject* Receiver, const QKeyEvent& Key) const {
  const Qt::KeyboardModifiers mods = Key.modifiers() & ~Qt::KeypadModifier;
  const int k = Key.key();
  if ((k != Qt::Key_Down && k != Qt::Key_Up && k != Qt::Key_PageDown && k != Qt::Key_PageUp) ||
      mods != Qt::NoModifier)
    return false;
  QWidget* editor = Editor();
  auto* w = qobject_cast<QWidget*>(Receiver);
  if (!editor || !w || (w != editor && !editor->isAncestorOf(w)) || w->window() != window()) return false;
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->view()->isVisible()) return false;
  if (auto* ew = qobject_cast<TEditWithButtons*>(editor);
      ew && Key.key() == Qt::Key_Down && ew->HasButton(ewbComboList))
    return false;
  return true;
}

bool TAdvGridEdit::eventFilter(QObject* Watched, QEvent* Event) {
  // A list would step to another item, a track bar to another value, though the user only moves
  // through the grid: the key is the grid's.
  if (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    if (MovesEditCell(Watched, *key)) {
      if (Event->type() == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Down)
          CursorDown();
        else if (key->key() == Qt::Key_Up)
          CursorUp();
        else
          QTableView::keyPressEvent(static_cast<QKeyEvent*>(Event));
      }
      Event->accept();
      return true;
    }
  }
  return QTableView::eventFilter(Watched, Event);
}

QItemSelectionModel::SelectionFlags TAdvGridEdit::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  if (fChanging || fResetting) return QItemSelectionModel::NoUpdate;
  return QTableView::selectionCommand(index, event);
}

void TAdvGridEdit::mousePressEvent(QMouseEvent* e) {
  if (fChanging || fResetting) return;
  const QModelIndex i = indexAt(e->position().toPoint());
  if (i.isValid() && i.data(TAdvGridModel::GroupRowRole).toBool()) {
    // The sign at the left of a header collapses or expands its group; the header itself takes no
    // selection.
    const QImage sign = TAdvGridModel::GroupSign(QStringLiteral("collapse"));
    const int signWidth = sign.isNull() ? TDPIAwareForm::ScaleToLastUsedMonitorDPI(16) : sign.width();
    if (e->button() == Qt::LeftButton && i.column() == 0 && e->position().x() < signWidth + 4)
      fModel.ToggleGroupAtRow(i.row());
    return;
  }
  QTableView::mousePressEvent(e);
  // The click that opens a cell's editor also works it: a drop-down list opens, a button is pressed.
  QWidget* editor = Editor();
  if (!editor || e->button() != Qt::LeftButton || !editor->geometry().contains(e->position().toPoint()))
    return;
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable())
    QMetaObject::invokeMethod(combo, &QComboBox::showPopup, Qt::QueuedConnection);
  else if (auto* button = qobject_cast<QPushButton*>(editor))
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
}

void TAdvGridEdit::SetWordWrap(bool On) {
  fDelegate.WordWrap = On;
  viewport()->update();
}

int TAdvGridEdit::GetNeededCellHeight(int ACol, int ARow) const {
  if (!fDelegate.WordWrap) return verticalHeader()->defaultSectionSize();
  const QModelIndex cell = fModel.index(ARow, ACol);
  QFont f = font();
  if (const QVariant own = cell.data(Qt::FontRole); own.isValid()) f = own.value<QFont>();
  const QFontMetrics metrics(f);
  // The cell as it is painted: its column less the grid line.
  const int width = columnWidth(ACol) - (showGrid() ? 1 : 0);
  const int lines =
      int(TAdvGridDelegate::CellLines(cell.data(Qt::DisplayRole).toString(), metrics, width).size());
  return lines * TAdvGridDelegate::LineHeight(metrics) + 3;
}

void TAdvGridEdit::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (current.isValid() && current.column() == 0 && fModel.IndexOfRow(current.row()) >= 0) {
    // A caption cell edits the value of its row.
    setCurrentIndex(fModel.index(current.row(), 1));
    return;
  }
  QTableView::currentChanged(current, previous);
}
