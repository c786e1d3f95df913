#include "appframe/named_widgets.h"

#include <QPushButton>

QPushButton* NamedButton(QWidget* Parent, const QString& Name, const QString& Caption, bool AutoDefault) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(Name);
  b->setAutoDefault(AutoDefault);
  return b;
}

QWidget* NamedPanel(QWidget* Parent, const QString& Name) {
  auto* p = new QWidget(Parent);
  p->setObjectName(Name);
  return p;
}
