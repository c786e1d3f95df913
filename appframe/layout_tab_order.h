#pragma once
// Tab walks a form as its layout reads: the widgets in the order of their layouts and splitters,
// top to bottom and left to right, not in the order the code happened to create them.

#include <QList>

class QWidget;

// The widgets Tab stops at under Root, in the order of the layouts. A widget that takes the focus by
// Tab is one stop, also when it hands the focus on to a part of its own: what lies inside it is its
// own business. A container is walked through its layout or its splitter's panes, then through the
// children placed by hand.
QList<QWidget*> LayoutTabStops(QWidget* Root);
// Sets the Tab order of Root's widgets to LayoutTabStops(Root).
void SetLayoutTabOrder(QWidget* Root);
