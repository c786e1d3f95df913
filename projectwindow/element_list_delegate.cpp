/*
 * Paints a list entry in two passes: the style draws the background from an option stripped of
 * text and check box, then the tick and the name go on top. The model's check state decides tick
 * and bold, while the view's selection state decides only the text colour. sizeHint uses the same
 * indent and font helpers as paint, so the space it asks for matches what is drawn.
 */
#include "projectwindow/element_list_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>

int TElementListDelegate::TickPenWidth(int ItemHeight) {
  // The pen grows with the entry but stays at least 2 wide: height 20 gives side 12 and pen 2,
  // height 40 gives side 24 and pen 4.
  return std::max(2, TickSide(ItemHeight) / 6);
}

QFont TElementListDelegate::EntryFont(QFont Base, bool Selected) {
  Base.setBold(Selected);
  return Base;
}

bool TElementListDelegate::Selected(const QModelIndex& Index) {
  // An entry without a check state reads as 0, which is unchecked; a partially checked one does
  // not count as selected either.
  return Index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TElementListDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) const {
  QStyleOptionViewItem o = Option;
  initStyleOption(&o, Index);
  const QString text = o.text;
  // The style draws the entry's background (the highlight under the mouse); the name and the tick
  // are drawn here.
  o.text.clear();
  // Otherwise the style would draw its own check box as well as the tick.
  o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &o, Painter, o.widget);

  const QRect r = Option.rect;
  const int h = r.height();
  const bool selected = Selected(Index);
  Painter->save();
  Painter->setRenderHint(QPainter::Antialiasing, true);
  if (selected) {
    const int side = TickSide(h);
    // Dividing by 2.0 keeps half pixels: height 21 has side 12 and a top offset of 4.5.
    const QRectF box(r.left() + 1, r.top() + (h - side) / 2.0, side, side);
    QPainterPath tick;
    tick.moveTo(box.left() + 0.2 * side, box.top() + 0.55 * side);
    tick.lineTo(box.left() + 0.42 * side, box.top() + 0.78 * side);
    tick.lineTo(box.left() + 0.82 * side, box.top() + 0.22 * side);
    QPen pen(QColor(0, 128, 0), TickPenWidth(h));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    Painter->setPen(pen);
    Painter->drawPath(tick);
  }
  // The font must be set before the name is elided below, because the painter's metrics follow its
  // current font.
  Painter->setFont(EntryFont(o.font, selected));
  const bool highlighted = Option.state.testFlag(QStyle::State_Selected);
  Painter->setPen(
      o.palette.color(QPalette::Active, highlighted ? QPalette::HighlightedText : QPalette::Text));
  const QRect textRect = r.adjusted(TextIndent(h), 0, 0, 0);
  Painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                    Painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  // Gives the painter back without this entry's pen, font and antialiasing.
  Painter->restore();
}

QSize TElementListDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QStyleOptionViewItem o = Option;
  initStyleOption(&o, Index);
  const QFontMetrics bold(EntryFont(o.font, true));
  const QVariant given = Index.data(Qt::SizeHintRole);
  // Only the height of the model's size hint is used; a missing or non-positive one gives way to
  // the bold font's height plus 4.
  const int h = given.isValid() && given.toSize().height() > 0 ? given.toSize().height() : bold.height() + 4;
  // Room for the bold name, so that ticking an element never cuts it.
  return {TextIndent(h) + bold.horizontalAdvance(o.text) + 6, h};
}
