#include "appframe/radio_button.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>

namespace {

// The widgets of L and of the layouts inside it, in their order.
void AddLaidOut(const QLayout* L, QList<QWidget*>& Out) {
  for (int i = 0; i < L->count(); ++i) {
    QLayoutItem* item = L->itemAt(i);
    if (QWidget* w = item->widget())
      Out << w;
    else if (const QLayout* inner = item->layout())
      AddLaidOut(inner, Out);
  }
}

bool Exclusive(const QAbstractButton* B) {
  return B->group() ? B->group()->exclusive() : B->autoExclusive();
}

}  // namespace

TRadioButton::TRadioButton(QWidget* parent) : TRadioButton(QString(), parent) {}

TRadioButton::TRadioButton(const QString& Text, QWidget* parent) : QRadioButton(Text, parent) {
  connect(this, &QAbstractButton::toggled, this, [this] { KeepTabStopOnTicked(); });
}

QList<QAbstractButton*> TRadioButton::GroupOf(QAbstractButton* B) {
  if (!Exclusive(B)) return {B};
  if (B->group()) return B->group()->buttons();
  QWidget* parent = B->parentWidget();
  if (!parent) return {B};
  // The toolkit keeps auto-exclusive buttons exclusive over all of the parent's descendants.
  QList<QAbstractButton*> members;
  for (QAbstractButton* b : parent->findChildren<QAbstractButton*>())
    if (b->autoExclusive() && !b->group()) members << b;
  QList<QWidget*> laidOut;
  if (parent->layout()) AddLaidOut(parent->layout(), laidOut);
  QList<QAbstractButton*> ordered;
  for (QWidget* w : laidOut)
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && members.contains(b)) ordered << b;
  for (QAbstractButton* b : members)
    if (!ordered.contains(b)) ordered << b;
  return ordered;
}

bool TRadioButton::event(QEvent* e) {
  // Polished once all of a group is made, before it shows: a button made after the ticked one is no
  // Tab stop.
  if (e->type() == QEvent::Polish) KeepTabStopOnTicked();
  return QRadioButton::event(e);
}

void TRadioButton::KeepTabStopOnTicked() {
  const QList<QAbstractButton*> group = GroupOf(this);
  if (group.size() < 2) return;
  QAbstractButton* ticked = nullptr;
  for (QAbstractButton* b : group)
    if (b->isChecked()) ticked = b;
  // With none ticked, Tab stops at the first button it meets.
  for (QAbstractButton* b : group) {
    const Qt::FocusPolicy policy = b->focusPolicy();
    b->setFocusPolicy(!ticked || b == ticked ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                             : Qt::FocusPolicy(policy & ~Qt::TabFocus));
  }
}

void TRadioButton::keyPressEvent(QKeyEvent* e) {
  int step = 0;
  switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
      step = 1;
      break;
    case Qt::Key_Left:
    case Qt::Key_Up:
      step = -1;
      break;
    default:
      break;
  }
  QList<QAbstractButton*> group = step != 0 ? GroupOf(this) : QList<QAbstractButton*>();
  group.removeIf(
      [this](const QAbstractButton* b) { return b != this && (!b->isEnabled() || b->isHidden()); });
  if (group.size() < 2) {
    QRadioButton::keyPressEvent(e);
    return;
  }
  const qsizetype n = group.size();
  QPointer<QAbstractButton> next = group.at((group.indexOf(this) + step + n) % n);
  if (!next->isChecked()) next->click();
  if (next) next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
