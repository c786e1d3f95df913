#pragma once
// The mouse over a curve of the plot as shown, and the value hint it brings up read as
// "<curve>: <value>[%|°][ <unit>]", for the window tests that check what a hint says.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <cmath>

#include "appframe/graph_widget.h"
#include "appframe/hint_window2.h"
#include "drawing/graph_draw.h"

namespace projectwindowtests {

struct TCurveHint {
  QString Text;       // the whole hint
  bool Read = false;  // the curve's line was found in it
  double Value = 0;
  QString Mark;  // "%", "°" or nothing
  QString Unit;  // the unit after the value, without its blank
  double X = 0;  // the travel hovered, inside the curve away from its ends
  // The travel at the pixel the mouse is on, a whole millimetre as the hint reads it.
  double PixelX = 0;
};

// Moves the mouse over Item's curve at 40 % of its travel on View, which shows G painted.
inline TCurveHint HoverCurve(TGraphWidget* View, const TGraphDraw& G, const TGraphItem& Item) {
  TCurveHint h;
  const auto items = Item.Values->Items();
  h.X = items.front().x + 0.4 * (items.back().x - items.front().x);
  const double ratio = View->devicePixelRatioF();
  const QPointF at = QPointF(G.XToPixel(h.X), G.YToPixel(Item.Group, Item.GetY(h.X))) / ratio;
  QMouseEvent move(QEvent::MouseMove, at, View->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(View, &move);
  h.PixelX = std::round(G.PixelToX(int(at.x() * ratio), 0));
  h.Text = THintWindow2::ShownText();
  // A curve without an axis caption is named by its plot's title.
  const QString name = Item.YAxle.trimmed().isEmpty() ? Item.Owner->Name.section('\r', 0, 0) : Item.YAxle;
  const QRegularExpression line(QRegularExpression::escape(name) +
                                QStringLiteral(": (-?[0-9]+(?:\\.[0-9]+)?)([%\u00B0]?)( [^ \\n;)]+)?"));
  const QRegularExpressionMatch m = line.match(h.Text);
  h.Read = !name.trimmed().isEmpty() && m.hasMatch();
  if (h.Read) {
    h.Value = m.captured(1).toDouble();
    h.Mark = m.captured(2);
    h.Unit = m.captured(3).trimmed();
  }
  return h;
}

}  // namespace projectwindowtests
