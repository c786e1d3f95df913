#include "appframe/layout_tab_order.h"

#include <QLayout>
#include <QSet>
#include <QSplitter>
#include <QWidget>

namespace {

class TStopCollector {
 public:
  explicit TStopCollector(QList<QWidget*>& Out) : fOut(Out) {}

  void Widget(QWidget* W) {
    if (!W || W->isWindow() || fSeen.contains(W)) return;
    fSeen.insert(W);
    // A control that hands its focus to a part of its own (an edit with buttons) is one stop.
    const QWidget* proxy = W->focusProxy();
    if ((W->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && (!proxy || W->isAncestorOf(proxy))) {
      fOut << W;
      return;
    }
    Contents(W);
  }

  // The stops inside W: through its splitter's panes or its layout, then the children that neither
  // holds (placed by hand) in the order they were made.
  void Contents(QWidget* W) {
    if (auto* s = qobject_cast<QSplitter*>(W)) {
      for (int i = 0; i < s->count(); ++i) Widget(s->widget(i));
    } else if (W->layout()) {
      Layout(W->layout());
    }
    for (QObject* o : W->children())
      if (auto* child = qobject_cast<QWidget*>(o)) Widget(child);
  }

 private:
  void Layout(QLayout* L) {
    for (int i = 0; i < L->count(); ++i) {
      QLayoutItem* item = L->itemAt(i);
      if (QWidget* w = item->widget())
        Widget(w);
      else if (QLayout* inner = item->layout())
        Layout(inner);
    }
  }

  QList<QWidget*>& fOut;
  QSet<QWidget*> fSeen;
};

}  // namespace

QList<QWidget*> LayoutTabStops(QWidget* Root) {
  QList<QWidget*> stops;
  TStopCollector(stops).Contents(Root);
  return stops;
}

void SetLayoutTabOrder(QWidget* Root) {
  const QList<QWidget*> stops = LayoutTabStops(Root);
  for (qsizetype i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}
