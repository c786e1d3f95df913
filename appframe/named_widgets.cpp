/*
 * Creates named widgets under the parent passed in and lays out rows of buttons; a row from
 * ButtonRow has no parent until the caller adds it to a layout or sets it on a widget.
 */
#include "appframe/named_widgets.h"

#include <QHBoxLayout>
#include <QPushButton>

QPushButton* NamedButton(QWidget* Parent, const QString& Name, const QString& Caption, bool AutoDefault) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(Name);
  b->setAutoDefault(AutoDefault);
  return b;
}

QWidget* NamedPanel(QWidget* Parent, const QString& Name, const QColor& Background) {
  auto* p = new QWidget(Parent);
  p->setObjectName(Name);
  if (Background.isValid()) {
    p->setAutoFillBackground(true);
    // Only the Window colour of the copied palette is changed; the other colours stay as they
    // were.
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Background);
    p->setPalette(pal);
  }
  return p;
}

QHBoxLayout* ButtonRow(const QList<QWidget*>& Leading, const QList<QWidget*>& Trailing) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : Leading) row->addWidget(w);
  // The stretch takes the spare width, which pushes Trailing to the right edge even when Leading
  // is empty.
  row->addStretch(1);
  for (QWidget* w : Trailing) row->addWidget(w);
  return row;
}

QWidget* ButtonRowPanel(QWidget* Parent, const QString& Name, const QList<QWidget*>& Leading,
                        const QList<QWidget*>& Trailing, const QColor& Background) {
  QWidget* panel = NamedPanel(Parent, Name, Background);
  panel->setLayout(ButtonRow(Leading, Trailing));
  return panel;
}
