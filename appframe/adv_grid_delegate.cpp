/*
 * Gives grid cells their editors and paints them, reading everything it needs about a cell from
 * the model's roles. An edit runs from createEditor, which wires the editor's commit signals,
 * through setEditorData, which loads the text and then lets the host adjust the editor, to a
 * commit, which sends EditorText back to the model. Painting and measuring share TextInset,
 * ComboSignRect and the line metrics, so a column or row sized by the measuring methods fits what
 * paint draws. The kind of each row's editor is kept in fKinds until the model is reset or its
 * layout changes.
 */
#include "appframe/adv_grid_delegate.h"

#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <memory>

#include "appframe/adv_grid_model.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/edit_with_buttons.h"
#include "appframe/inch_edit.h"
#include "appframe/qv_xy_edit.h"
#include "foundation/str_util.h"

// Model and Host are held by reference, so both must outlive the delegate.
TAdvGridDelegate::TAdvGridDelegate(TAdvGridModel& Model, TAdvGridEditorHost& Host, QObject* parent)
    : QStyledItemDelegate(parent), fModel(Model), fHost(Host) {
  // The owner names editors per row: a new layout may give a row another one.
  connect(&Model, &QAbstractItemModel::modelReset, this, [this] { fKinds.clear(); });
  connect(&Model, &QAbstractItemModel::layoutChanged, this, [this] { fKinds.clear(); });
}

// Whatever is neither a combo box nor a push button counts as gekEdit, check boxes and sliders
// included; these get no sign in paint.
TGridEditorKind GridEditorKindOf(const QWidget* Editor) {
  if (!Editor) return gekNone;
  if (qobject_cast<const QComboBox*>(Editor)) return gekCombo;
  if (qobject_cast<const QPushButton*>(Editor)) return gekButton;
  return gekEdit;
}

TGridEditorKind TAdvGridDelegate::CellEditorKind(const QModelIndex& Index) const {
  const int id = Index.data(TAdvGridModel::FieldIdRole).toInt();
  // These refusals are not kept in fKinds, so a field that turns read-only loses its sign at the
  // next paint.
  if (Index.column() != 1 || id < 0 || Index.data(TAdvGridModel::ReadOnlyRole).toBool()) return gekNone;
  const auto kept = fKinds.find(Index.row());
  if (kept != fKinds.end()) return kept->second;
  // The owner's editor itself tells: made, looked at and dropped, never shown.
  const std::unique_ptr<QWidget> editor(fHost.GridGetCellEditor(1, Index.row(), id, nullptr));
  // gekNone is kept too, so a field without an editor is asked for only once per layout. The host
  // gets a null parent here and must be able to make the editor without one.
  return fKinds[Index.row()] = GridEditorKindOf(editor.get());
}

QWidget* TAdvGridEditorHost::GridGetCellEditor(int Col, int, int ID, QWidget* Parent) {
  return Col == 1 ? GridGetEditor(ID, Parent) : nullptr;
}

void TAdvGridEditorHost::GridPrepareCellEdit(int, int, int ID, QWidget* Editor) {
  GridPrepareEdit(ID, Editor);
}

namespace {

// The view an editor lies in (on its viewport); nil for an editor outside one.
QAbstractItemView* ViewOf(const QWidget* Editor) {
  // A view makes its editors children of its viewport, so the view itself is the grandparent.
  const QWidget* viewport = Editor->parentWidget();
  return viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
}

}  // namespace

QString TAdvGridDelegate::EditorText(QWidget* Editor) {
  if (auto* ew = qobject_cast<TEditWithButtons*>(Editor)) return ew->Text();
  // The separator must stay the one setEditorData splits at: fields "12" and "30" give "12 ; 30".
  if (auto* xy = qobject_cast<TQvXYEdit*>(Editor))
    return xy->XEditor()->text().trimmed() + QStringLiteral(" ; ") + xy->YEditor()->text().trimmed();
  if (auto* cb = qobject_cast<QComboBox*>(Editor)) return cb->currentText();
  if (auto* ck = qobject_cast<QCheckBox*>(Editor)) return YesNoStr(ck->isChecked() ? 1 : 0);
  // A track bar's steps are hundredths of the value.
  if (auto* slider = qobject_cast<QSlider*>(Editor)) return QString::number(slider->value() / 100.0);
  if (auto* button = qobject_cast<QPushButton*>(Editor)) return button->text();
  if (auto* le = qobject_cast<QLineEdit*>(Editor)) return le->text();
  // An editor of another type gives an empty text, and setModelData hands that on, so a new editor
  // type needs a branch here as well as in setEditorData.
  return {};
}

QWidget* TAdvGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
  const int id = index.data(TAdvGridModel::FieldIdRole).toInt();
  // Without an editor from here the view does not start an edit.
  if (id < 0 || index.data(TAdvGridModel::ReadOnlyRole).toBool()) return nullptr;
  QWidget* editor = fHost.GridGetCellEditor(index.column(), index.row(), id, parent);
  if (editor) {
    editor->setAutoFillBackground(true);
    // The signals are live before setEditorData loads the value, which is why the loading blocks
    // them.
    WireCommit(editor);
  }
  return editor;
}

// The view calls this when an edit opens and again when the cell's data changes under an open
// editor, so loading must not count as a user's change.
void TAdvGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const int id = index.data(TAdvGridModel::FieldIdRole).toInt();
  const auto type = static_cast<TGridDataType>(index.data(TAdvGridModel::DataTypeRole).toInt());
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* ew = qobject_cast<TEditWithButtons*>(editor)) {
    if (IsNumberDataType(type)) ew->SetNumMode(GridNumMode(type));
    ew->SetText(text);
  } else if (auto* xy = qobject_cast<TQvXYEdit*>(editor)) {
    // The number under the mouse is the one edited: the right half of the cell holds the second.
    // The cell, not the editor, which may have grown over the caption.
    if (auto* view = ViewOf(editor)) {
      const QRect cell = view->visualRect(index);
      const int x = view->viewport()->mapFromGlobal(QCursor::pos()).x();
      // A cell at left 100 and 80 wide gives the second field for x from 140 to 180. A mouse
      // outside the cell, as when the edit was opened by key, gives the first field.
      xy->SetActiveEditField(x >= cell.left() + cell.width() / 2.0 && x <= cell.right() + 1 ? efYEdit
                                                                                            : efXEdit);
    } else {
      xy->DetermineXYByMouse();
    }
    // In "12 ; 30" the separator is at 2, so the first field takes "12" and the second what
    // follows from position 5, "30". A text without a separator goes whole into the first field
    // and empties the second.
    const qsizetype sep = text.indexOf(QStringLiteral(" ; "));
    xy->XEditor()->setText(sep < 0 ? text : text.left(sep).trimmed());
    xy->YEditor()->setText(sep < 0 ? QString() : text.mid(sep + 3).trimmed());
  } else if (auto* cb = qobject_cast<QComboBox*>(editor)) {
    const QSignalBlocker block(cb);
    if (cb->isEditable())
      cb->setEditText(text);
    else {
      QStringList items;
      for (int i = 0; i < cb->count(); ++i) items << cb->itemText(i);
      // A fixed list can only show one of its own items, so the text is turned into an item index
      // instead of being set.
      cb->setCurrentIndex(GridItemIndex(items, text));
    }
  } else if (auto* ck = qobject_cast<QCheckBox*>(editor)) {
    // Without the block setChecked would emit toggled, which WireCommit has tied to Commit, and
    // the edit would close while it opens.
    const QSignalBlocker block(ck);
    // Any text other than the yes text loads as unchecked; EditorText writes back with the same
    // YesNoStr.
    ck->setChecked(text == YesNoStr(1));
    ck->setText(text);
  } else if (auto* slider = qobject_cast<QSlider*>(editor)) {
    const QSignalBlocker block(slider);
    // Rounded, not cut off: 0.29 * 100 can come out just under 29 and would otherwise load as step
    // 28.
    slider->setValue(qRound(ParseFloatTolerant(text) * 100));
  } else if (auto* button = qobject_cast<QPushButton*>(editor)) {
    button->setText(text);
  } else if (auto* ie = qobject_cast<TInchEdit*>(editor)) {
    if (IsNumberDataType(type)) ie->SetMode(GridNumMode(type));
    ie->setText(text);
  } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
    le->setText(text);
  }
  fHost.GridPrepareCellEdit(index.column(), index.row(), id, editor);
  // The width follows the value and the buttons the owner chose.
  if (auto* view = ViewOf(editor)) editor->setGeometry(EditorRect(editor, view->visualRect(index)));
}

void TAdvGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  model->setData(index, EditorText(editor), Qt::EditRole);
}

namespace {

// The width a line edit needs to show Text whole, as the line edit lays its text out.
int LineWidthFor(const QLineEdit* Line, const QString& Text) {
  // QLineEdit's own initStyleOption is protected, so the option is filled in by hand.
  QStyleOptionFrame opt;
  opt.initFrom(Line);
  opt.lineWidth = Line->hasFrame() ? Line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, Line) : 0;
  opt.midLineWidth = 0;
  opt.state |= QStyle::State_Sunken;
  const QMargins tm = Line->textMargins();
  // The line edit's own margin of 2 on either side, and the cursor after the last digit.
  const int text = Line->fontMetrics().horizontalAdvance(Text) + 2 * 2 + tm.left() + tm.right() + 2;
  // The style adds its frame to the contents: a text 50 wide without text margins asks for 50 + 4
  // + 2 = 56 plus the frame.
  return Line->style()
      ->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, Line->height()), Line)
      .width();
}

int ComboWidthFor(const QComboBox* Combo) {
  // The arrow of an editable combo box is reckoned as a square as wide as the box is high. Only an
  // editable one has a lineEdit to measure.
  if (Combo->isEditable()) return LineWidthFor(Combo->lineEdit(), Combo->currentText()) + Combo->height();
  QStyleOptionComboBox opt;
  opt.initFrom(Combo);
  opt.editable = false;
  opt.frame = Combo->hasFrame();
  opt.currentText = Combo->currentText();
  const QSize text(Combo->fontMetrics().horizontalAdvance(opt.currentText) + 4, Combo->height());
  return Combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, Combo).width();
}

}  // namespace

int TAdvGridDelegate::EditorWidthFor(const QWidget* Editor, int Height) {
  if (auto* xy = qobject_cast<const TQvXYEdit*>(Editor)) {
    // The two fields share the room left of the buttons evenly, each square.
    int buttons = 0;
    // isVisibleTo asks whether a button would show with its editor; isVisible would be false for
    // all of them while the editor itself is not yet shown.
    for (TXYButton b : {xyOK, xyCopy, xyPaste, xyCalc})
      if (xy->Button(b)->isVisibleTo(xy)) buttons += Height;
    const int field = std::max(LineWidthFor(xy->XEditor(), xy->XEditor()->text()),
                               LineWidthFor(xy->YEditor(), xy->YEditor()->text()));
    // The wider field counts twice because both get the same width: needs of 40 and 60 with two
    // buttons at Height 20 make 2 * 60 + 40 = 160.
    return 2 * field + buttons;
  }
  if (auto* ew = qobject_cast<const TEditWithButtons*>(Editor)) {
    int buttons = 0;
    for (int b = ewbComboList; b < kEditButtonCount; ++b)
      if (ew->HasButton(TEditButton(b))) buttons += ew->Button(TEditButton(b))->sizeHint().width();
    return LineWidthFor(ew->Editor(), ew->Text()) + buttons;
  }
  if (auto* cb = qobject_cast<const QComboBox*>(Editor)) return ComboWidthFor(cb);
  if (auto* le = qobject_cast<const QLineEdit*>(Editor)) return LineWidthFor(le, le->text());
  if (qobject_cast<const QAbstractButton*>(Editor)) return Editor->sizeHint().width();
  // Sliders and other widgets end here, and with 0 EditorRect leaves them exactly over the cell.
  return 0;
}

QRect TAdvGridDelegate::EditorRect(const QWidget* Editor, const QRect& Cell) {
  QRect r = Cell;
  const int needed = EditorWidthFor(Editor, Cell.height());
  // The right edge stays put and only the left one moves. A cell at left 100, 60 wide, with 90
  // needed starts at 160 - 90 = 70; with 200 needed it stops at 0. The inner min keeps a cell
  // already scrolled past the left edge, say at -20, from being cut to start at 0.
  if (needed > r.width()) r.setLeft(std::max(std::min(0, r.left()), r.right() + 1 - needed));
  return r;
}

void TAdvGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
  editor->setGeometry(EditorRect(editor, option.rect));
}

// The order matters: commitData makes the view read the editor through setModelData, and
// closeEditor then lets the editor go. The signals are not const while the callers are, hence the
// cast.
void TAdvGridDelegate::Commit(QWidget* Editor) const {
  auto* self = const_cast<TAdvGridDelegate*>(this);
  emit self->commitData(Editor);
  emit self->closeEditor(Editor, QAbstractItemDelegate::NoHint);
}

void TAdvGridDelegate::Cancel(QWidget* Editor) const {
  // No commitData goes out, so the model keeps its old text; the hint also tells
  // TAdvGridEdit::closeEditor to hide the cell's message.
  emit const_cast<TAdvGridDelegate*>(this)->closeEditor(Editor, QAbstractItemDelegate::RevertModelCache);
}

// Plain line edits need no wiring: Enter and loss of focus are handled by the event filter of
// QStyledItemDelegate.
void TAdvGridDelegate::WireCommit(QWidget* Editor) const {
  // The callbacks hold the editor through a QPointer, which turns null when the widget is
  // destroyed, so a late call does nothing.
  QPointer<QWidget> ed(Editor);
  if (auto* ew = qobject_cast<TEditWithButtons*>(Editor)) {
    ew->OnClick = [this, ed](TEditButton b) {
      if (!ed) return;
      // Opening the drop-down list must leave the edit running; every button besides that and
      // cancel ends it with a commit.
      if (b == ewbCancel)
        Cancel(ed);
      else if (b != ewbComboList)
        Commit(ed);
    };
  } else if (auto* xy = qobject_cast<TQvXYEdit*>(Editor)) {
    xy->OnButtonPressed = [this, ed](TXYButton b, TXYField) {
      // The other buttons of the point editor work on its fields and leave the edit open.
      if (ed && b == xyOK) Commit(ed);
    };
    connect(xy, &TQvXYEdit::Accepted, this, [this, ed] {
      if (ed) Commit(ed);
    });
  } else if (auto* cb = qobject_cast<QComboBox*>(Editor)) {
    // activated comes only from the user, and also when the current item is picked again, so that
    // closes the edit too.
    connect(cb, &QComboBox::activated, this, [this, ed] {
      if (ed) Commit(ed);
    });
  } else if (auto* ck = qobject_cast<QCheckBox*>(Editor)) {
    connect(ck, &QCheckBox::toggled, this, [this, ed] {
      if (ed) Commit(ed);
    });
  } else if (auto* slider = qobject_cast<QSlider*>(Editor)) {
    // A drag ends with the release; keys move the value one step at a time.
    connect(slider, &QSlider::sliderReleased, this, [this, ed] {
      if (ed) Commit(ed);
    });
    // Outside a drag each change is stored at once but the editor stays open, so the keys can go
    // on stepping. During a drag nothing is stored until the release.
    connect(slider, &QSlider::valueChanged, this, [this, ed] {
      if (ed && !static_cast<QSlider*>(ed.data())->isSliderDown())
        emit const_cast<TAdvGridDelegate*>(this)->commitData(ed);
    });
  }
}

// Fills each line greedily. With room for ten equally wide characters, "front wheel size" becomes
// "front" and "wheel size". Runs of blanks count as one.
QStringList TAdvGridDelegate::WrapLines(const QString& Text, const QFontMetrics& Metrics, int Width) {
  QStringList lines;
  QString line;
  for (const QString& word : Text.split(u' ', Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + u' ' + word;
    // A single word wider than Width stays whole on a line of its own; the empty check keeps it
    // from leaving a blank line before it.
    if (!line.isEmpty() && Metrics.horizontalAdvance(longer) > Width) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  // The last line is still open here; for an empty text it is the one empty line callers rely on.
  lines << line;
  return lines;
}

QRect TAdvGridDelegate::ComboSignRect(const QRect& Cell, int FormPPI) {
  const int h = Cell.height() - 2;
  // In a cell 22 high the sign is 17 wide at 96 PPI; at 144 PPI it would be 26 and is held to 22,
  // so it never gets wider than the cell is high.
  const int w = std::min(Cell.height(), int(std::lround(17.0 * FormPPI / 96)));
  return QRect(Cell.right() - w, Cell.top() + 1, w, h);
}

// Both paint and TAdvGridEdit::GetNeededCellHeight break lines through here; with separate rules
// rows would be too low or too high for their text.
QStringList TAdvGridDelegate::CellLines(const QString& Text, const QFontMetrics& Metrics, int CellWidth) {
  return WrapLines(Text, Metrics, CellWidth - 2);
}

int TAdvGridDelegate::TextInset() {
  // Worked out at the first call and then kept, so painting and measuring use the same inset.
  static const int inset = TDPIAwareForm::ScaleToLastUsedMonitorDPI(5) + 1;
  return inset;
}

bool TAdvGridDelegate::HoldsNumber(const QModelIndex& Index) {
  if (Index.column() != 1 || Index.data(TAdvGridModel::GroupRowRole).toBool()) return false;
  const auto type = static_cast<TGridDataType>(Index.data(TAdvGridModel::DataTypeRole).toInt());
  if (IsNumberDataType(type) || type == dtXY) return true;
  // Lists of years, tooth counts, wheel sizes and ratios: their texts begin with a number.
  if (type != dtCombo) return false;
  const QString text = Index.data(Qt::DisplayRole).toString().trimmed();
  // "26 in" and "-5" count as numbers, "- none" and an empty text do not.
  return !text.isEmpty() && (text[0].isDigit() || (text.size() > 1 && text[0] == u'-' && text[1].isDigit()));
}

namespace {

int SignRoom(TGridEditorKind Kind, const QRect& Cell, int FormPPI) {
  // One more than the sign's width, for the pixel ComboSignRect leaves free at the right: in a
  // cell from 0 to 99 a sign 17 wide covers 82 to 98.
  return Kind == gekCombo ? TAdvGridDelegate::ComboSignRect(Cell, FormPPI).width() + 1 : 0;
}

int FormPPIOf(const QStyleOptionViewItem& Option) {
  return Option.widget ? TDPIAwareForm::GetFormPPI(Option.widget->window()) : 96;
}

}  // namespace

int TAdvGridDelegate::TextRoom(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  const QImage picture = Index.data(Qt::DecorationRole).value<QImage>();
  const int sign = DrawComboSign ? SignRoom(CellEditorKind(Index), Option.rect, FormPPIOf(Option)) : 0;
  // A cell 120 wide with an inset of 6, no picture and 18 for the sign leaves 120 - 6 - 18 - 1 =
  // 95. In a very narrow cell the result can be negative.
  return Option.rect.width() - TextInset() - picture.width() - sign - 1;
}

int TAdvGridDelegate::NeededValueWidth(const QModelIndex& Index, const QString& Text,
                                       const QFontMetrics& Metrics, int FormPPI, int RowHeight) const {
  const int h = RowHeight;
  // Only a list has a sign; asking the owner makes an editor, which the other rows need not.
  const bool list = Index.data(TAdvGridModel::DataTypeRole).toInt() == dtCombo;
  // The sign's width depends only on the cell's height, so a square of the row height stands in
  // for the cell.
  const int sign = DrawComboSign && list ? SignRoom(CellEditorKind(Index), QRect(0, 0, h, h), FormPPI) : 0;
  // The grid line, the pixel the text keeps from the sign or the edge, and one to spare.
  return TextInset() + Metrics.horizontalAdvance(Text) + sign + 3;
}

QString TAdvGridDelegate::ShownText(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QStyleOptionViewItem o(Option);
  // Brings in the cell's own font from the model, so the text is measured in the font it is
  // painted with.
  initStyleOption(&o, Index);
  const QString text = Index.data(Qt::DisplayRole).toString();
  const QFontMetrics metrics(o.font);
  const int room = TextRoom(o, Index);
  if (metrics.horizontalAdvance(text) <= room) return text;
  return metrics.elidedText(text, Qt::ElideRight, std::max(0, room));
}

bool TAdvGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event && event->type() == QEvent::ToolTip && index.isValid() && !WordWrap) {
    const QString text = index.data(Qt::DisplayRole).toString();
    // ShownText returns the full text unchanged when it fits, so any difference means it was
    // shortened.
    if (ShownText(option, index) != text) {
      QToolTip::showText(event->globalPos(), text, view, option.rect);
      return true;
    }
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void TAdvGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  // The cell's own look whether it is selected or not: the edited cell is under its editor.
  QStyleOptionViewItem o(option);
  // The base class paint is not called, so whatever a cell should show has to be drawn below.
  initStyleOption(&o, index);
  const QRect cell = o.rect;
  const QVariant background = index.data(Qt::BackgroundRole);
  const QColor brush = background.isValid() ? background.value<QColor>() : o.palette.color(QPalette::Base);
  painter->save();
  painter->setClipRect(cell);
  painter->fillRect(cell, brush);
  int left = cell.left();
  const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
  if (!picture.isNull()) {
    painter->drawImage(QPoint(left, cell.top()), picture);
    left += picture.width();
  }
  const QVariant foreground = index.data(Qt::ForegroundRole);
  painter->setPen(foreground.isValid() ? foreground.value<QColor>() : o.palette.color(QPalette::Text));
  painter->setFont(o.font);
  const QFontMetrics metrics(o.font);
  const int x = left + TextInset();
  // A line that does not fit ends in "…" before the sign of a list, never under it.
  const QStringList lines = WordWrap
                                ? CellLines(index.data(Qt::DisplayRole).toString(), metrics, cell.width())
                                : QStringList{ShownText(o, index)};
  int y = cell.top() + kTextTop;
  for (const QString& line : lines) {
    // Wrapped lines that would start at or below the cell's last pixel row are left out; the clip
    // cuts one that only partly fits.
    if (y >= cell.bottom()) break;
    // drawText at a point takes the baseline, hence the ascent added to the top of the line.
    painter->drawText(x, y + metrics.ascent(), line);
    y += LineHeight(metrics);
  }
  painter->restore();
  if (!DrawComboSign) return;
  // The first paint of a row may have the host make an editor just to learn its kind, so making
  // one must not change the grid or its data.
  const TGridEditorKind kind = CellEditorKind(index);
  const QPalette& pal = option.palette;
  painter->save();
  if (kind == gekCombo) {
    const int ppi = option.widget ? TDPIAwareForm::GetFormPPI(option.widget->window()) : 96;
    const QRect r = ComboSignRect(option.rect, ppi);
    qDrawShadePanel(painter, r, pal, false, 1, &pal.brush(QPalette::Button));
    const QPoint c = r.center();
    const QPolygon triangle(
        {QPoint(c.x() - 4, c.y() - 2), QPoint(c.x() + 4, c.y() - 2), QPoint(c.x(), c.y() + 2)});
    painter->setPen(Qt::black);
    painter->setBrush(Qt::black);
    painter->drawPolygon(triangle);
  } else if (kind == gekButton) {
    // No fill brush is passed, so the frame goes around the text already painted.
    qDrawShadePanel(painter, option.rect.adjusted(0, 0, -1, -1), pal, false, 2);
  }
  painter->restore();
}
