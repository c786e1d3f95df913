#include "appframe/inch_edit.h"

#include <QKeyEvent>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/str_util.h"

namespace {

const QColor kUnreadableBase(0x80, 0, 0);  // maroon
const QColor kUnreadableText(0xFF, 0xFF, 0);

}  // namespace

TInchEdit::TInchEdit(QWidget* parent) : QLineEdit(parent) {
  // Every change of the text, typed, pasted or set, shows at once whether it can be read.
  connect(this, &QLineEdit::textChanged, this, &TInchEdit::Evaluate);
}

void TInchEdit::SetMode(TNumMode mode) {
  fMode = mode;
  Evaluate();
}

void TInchEdit::SetReader(TNumberReader Reader) {
  fReader = std::move(Reader);
  Evaluate();
}

double TInchEdit::Value() {
  Evaluate();
  return fValue;
}

void TInchEdit::SetValue(double v) {
  setText(std::isnan(v) ? QString() : GetText(v, fMode));
  Evaluate();
}

double TInchEdit::ValueWithNANIfEmpty() {
  if (TrimStr(text()).isEmpty()) return std::numeric_limits<double>::quiet_NaN();
  return Value();
}

void TInchEdit::Evaluate() {
  const TNumReading r =
      fReader ? (TrimStr(text()).isEmpty() ? TNumReading{} : fReader(text())) : ReadNumber(text(), fMode);
  fReadable = r.Readable;
  fReason = r.Reason;
  if (r.Readable) fValue = r.Value;
  Colorize();
}

void TInchEdit::Colorize() {
  // Only the roles set here differ from the inherited colours, so a new skin still reaches the rest.
  QPalette p;
  if (!isEnabled()) {
    p.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Disabled, QPalette::Button));
  } else if (!fReadable) {
    p.setColor(QPalette::Base, kUnreadableBase);
    p.setColor(QPalette::Text, kUnreadableText);
  }
  setPalette(p);
}

void TInchEdit::Canonicalize() {
  // A text that cannot be read stays as typed, red, for the user to mend: rewriting it would put a
  // number in its place that the user never typed ("48 furlongs" is not 48).
  Evaluate();
  if (fReadable && !TrimStr(text()).isEmpty()) SetValue(fValue);
}

void TInchEdit::keyReleaseEvent(QKeyEvent* e) {
  Evaluate();
  const QString before = text();
  emit KeyUp(e->key(), e->modifiers());
  QLineEdit::keyReleaseEvent(e);
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return;
  // A text the owner rewrote is settled; otherwise the user types the next value over the old.
  if (fReadable && text() != before && !TrimStr(text()).isEmpty()) {
    SetValue(Value());
  } else {
    selectAll();
  }
}

void TInchEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // Tab and Shift+Tab select the whole text so that typing replaces the old number; rewriting the
  // text must not drop that selection, or the typed digits would be added to the old ones.
  const bool wholeSelected = hasSelectedText() && selectedText() == text();
  Canonicalize();
  if (wholeSelected) selectAll();
}

void TInchEdit::focusOutEvent(QFocusEvent* e) {
  Canonicalize();
  QLineEdit::focusOutEvent(e);
}

void TInchEdit::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) Colorize();
}
