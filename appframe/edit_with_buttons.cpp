/*
 * Builds a panel from one line edit and a row of tool buttons, and turns clicks, keys and menu
 * picks into OnClick calls. All buttons are created once and then only shown or hidden, while the
 * editor can be replaced at run time. Key events reach the panel through an event filter on the
 * editor, which offers them to the key handlers before the editor acts. Enter and menu picks go
 * through SimulateClick, which waits for the event loop; a real button click runs ButtonClick
 * directly.
 */
#include "appframe/edit_with_buttons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include "appframe/inch_edit.h"
#include "appframe/picture_provider.h"
#include "foundation/language_handler.h"
#include "foundation/str_util.h"
#include "foundation/str_values.h"

namespace {

struct TButtonInfo {
  const char* Icon;
  const char* Hint;
};
// Indexed by TEditButton, so the rows must keep the order of the enum. Row 0 stands for ewbNone
// and gets no button, which leaves fButtons[0] null.
constexpr TButtonInfo kButtonInfo[kEditButtonCount] = {
    {"", ""},       {"dropdown", ""},     {"apply", "Apply"},   {"ok", "OK"},     {"cancel", "Cancel"},
    {"set", "Set"}, {"change", "Change"}, {"delete", "Delete"}, {"copy", "Copy"}, {"paste", "Paste"},
    {"up", "+/-"},  {"down", ""},
};

}  // namespace

TEditWithButtons::TEditWithButtons(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  resize(100, 21);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = ewbComboList; i < kEditButtonCount; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("ewbutton%1").arg(i));
    const QImage img = GetLibPicture(QString::fromLatin1(kButtonInfo[i].Icon));
    // Without a picture the button shows its index, such as "B3" for ewbOK.
    if (img.isNull())
      b->setText(QStringLiteral("B%1").arg(i));
    else
      b->setIcon(QIcon(QPixmap::fromImage(img)));
    // A click leaves the keyboard focus in the editor.
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    connect(b, &QToolButton::clicked, this, [this, i] { ButtonClick(TEditButton(i)); });
    fButtons[size_t(i)] = b;
    layout->addWidget(b);
  }
  UpdateHints();
  // The buttons must exist by now, as SetButtons touches each of them. SetEditType then swaps this
  // plain edit for a TInchEdit, because fEditType starts as etText.
  SetEditor(new QLineEdit(this));
  SetEditType(etNumeric);
  SetButtons({ewbOK});
  fDefaultButton = ewbOK;
}

// The old text is read before the delete and replaces whatever e contained. It is set before
// textChanged is connected, so the swap itself emits no Changed.
void TEditWithButtons::SetEditor(QLineEdit* e) {
  if (!e || e == fEdit) return;
  const QString text = fEdit ? fEdit->text() : QString();
  delete fEdit;
  fEdit = e;
  fEdit->setParent(this);
  fEdit->setObjectName(QStringLiteral("Editor"));
  fEdit->setText(text);
  fEdit->installEventFilter(this);
  connect(fEdit, &QLineEdit::textChanged, this, &TEditWithButtons::Changed);
  static_cast<QHBoxLayout*>(layout())->insertWidget(0, fEdit, 1);
  setFocusProxy(fEdit);
}

void TEditWithButtons::SetEditType(TEditType t) {
  if (t == fEditType && fEdit) return;
  fEditType = t;
  if (t == etNumeric)
    SetEditor(new TInchEdit(this));
  else
    SetEditor(new QLineEdit(this));
}

void TEditWithButtons::SetButtons(std::initializer_list<TEditButton> b) {
  fShown.fill(false);
  for (TEditButton x : b)
    if (x != ewbNone) fShown[size_t(x)] = true;
  // A default that is still shown survives. With OK as default, {ewbSet, ewbApply} drops it and
  // picks Apply, whatever the order in the list; {ewbCancel} leaves ewbNone, and Enter then
  // presses nothing.
  if (!HasButton(fDefaultButton)) fDefaultButton = ewbNone;
  if (fDefaultButton == ewbNone) {
    for (TEditButton d : {ewbOK, ewbApply, ewbSet})
      if (HasButton(d)) {
        fDefaultButton = d;
        break;
      }
  }
  for (int i = ewbComboList; i < kEditButtonCount; ++i) fButtons[size_t(i)]->setVisible(fShown[size_t(i)]);
}

TNumMode TEditWithButtons::NumMode() const {
  auto* n = qobject_cast<TInchEdit*>(fEdit);
  return n ? n->Mode() : nmDefault;
}

void TEditWithButtons::SetNumMode(TNumMode m) {
  if (auto* n = qobject_cast<TInchEdit*>(fEdit)) n->SetMode(m);
}

double TEditWithButtons::Value() const {
  if (auto* n = qobject_cast<TInchEdit*>(fEdit)) return n->Value();
  return ParseFloatTolerant(fEdit->text());
}

void TEditWithButtons::SetValue(double v) {
  // The editor's class decides here, not fEditType, since SetEditor accepts any line edit. In a
  // plain one QString::number keeps six significant digits: 1234.567 becomes "1234.57".
  if (auto* n = qobject_cast<TInchEdit*>(fEdit))
    n->SetValue(v);
  else
    fEdit->setText(QString::number(v));
}

QString TEditWithButtons::Text() const {
  return fEdit->text();
}

void TEditWithButtons::SetText(const QString& s) {
  fEdit->setText(s);
}

void TEditWithButtons::SetComboValues(const QStringList& sl) {
  fComboValues = sl;
}

void TEditWithButtons::SetComboValuesS(const QString& s) {
  fComboValues.clear();
  // Splitting an empty text would give one empty part, and the drop-down would open a menu with a
  // blank entry.
  if (s.isEmpty()) return;
  for (const QString& part : s.split(QLatin1Char('|'))) fComboValues << part.trimmed();
}

void TEditWithButtons::UpdateHints() {
  for (int i = ewbComboList; i < kEditButtonCount; ++i) {
    const QString key = QString::fromLatin1(kButtonInfo[i].Hint);
    fButtons[size_t(i)]->setToolTip(key.isEmpty() ? QString() : GetLanguageHandler()->GetString(key, key));
  }
}

void TEditWithButtons::SimulateClick(TEditButton B) {
  if (!OnClick) return;
  QPointer<TEditWithButtons> self(this);
  QTimer::singleShot(0, this, [self, B] {
    // Checked again when the timer fires, because the buttons or the handler may have changed
    // since the call.
    if (self && B != ewbNone && self->HasButton(B) && self->OnClick) self->ButtonClick(B);
  });
}

void TEditWithButtons::ButtonClick(TEditButton b) {
  // With values the button opens the menu and OnClick is not told; with an empty list the press
  // goes on to OnClick like any other.
  if (b == ewbComboList && !fComboValues.isEmpty()) {
    if (!fMenu) fMenu = new QMenu(this);
    fMenu->clear();
    for (const QString& v : fComboValues) {
      QAction* a = fMenu->addAction(v);
      connect(a, &QAction::triggered, this, [this, a] {
        fEdit->setText(a->text().remove(QLatin1Char('&')));
        SimulateClick(fDefaultButton);
      });
    }
    fMenu->popup(mapToGlobal(QPoint(0, height())));
    return;
  }
  if (!OnClick) return;
  // The value is stepped first, so OnClick already reads the new one: 5 becomes 6 on up.
  if (fEditType == etNumeric) {
    if (b == ewbUpDownUP) SetValue(Value() + 1);
    if (b == ewbUpDownDOWN) SetValue(Value() - 1);
  }
  OnClick(b);
}

bool TEditWithButtons::eventFilter(QObject* o, QEvent* e) {
  if (o == fEdit && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      SimulateClick(fDefaultButton);
      return true;
    }
    if (key == Qt::Key_Down && HasButton(ewbComboList)) {
      ButtonClick(ewbComboList);
      return true;
    }
    // EditorKey answers whether the editor may have the key, while a filter returns true to
    // swallow it, hence the negation.
    return !EditorKey(static_cast<QKeyEvent*>(e));
  }
  if (o == fEdit && e->type() == QEvent::KeyRelease && OnKeyUp) {
    auto* k = static_cast<QKeyEvent*>(e);
    int key = k->key();
    OnKeyUp(this, key, k->modifiers());
    return key == 0;
  }
  return QWidget::eventFilter(o, e);
}

bool TEditWithButtons::EditorKey(QKeyEvent* e) {
  int key = e->key();
  if (OnKeyDown) {
    OnKeyDown(this, key, e->modifiers());
    // Only a cleared key counts; another nonzero value set by the handler changes nothing.
    if (key == 0) return false;
  }
  if (!OnKeyPress || e->text().isEmpty() || !e->text().at(0).isPrint()) return true;
  QChar typed = e->text().at(0);
  OnKeyPress(this, typed);
  if (typed == e->text().at(0)) return true;
  if (!typed.isNull()) {
    // The editor types the character the handler chose instead.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_unknown, e->modifiers(), QString(typed));
    // The filter is off during the send, or the replacement would run through OnKeyDown and
    // OnKeyPress again. If a handler turns "," into ".", the editor receives "." and the original
    // event is swallowed.
    fEdit->removeEventFilter(this);
    QCoreApplication::sendEvent(fEdit, &other);
    fEdit->installEventFilter(this);
  }
  return false;
}

void TEditWithButtons::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  fEdit->setFocus();
}
