#pragma once
// How the element list of the elements tool draws its entries: a selected element (its check state
// Qt::Checked) in bold with a green tick in the square before its name; every name starts 3/5 of
// the entry's height and 2 pixels from its left edge, so that ticked and plain names line up.

#include <QFont>
#include <QStyledItemDelegate>

class TElementListDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

  // Where the name starts, from the entry's left edge.
  static int TextIndent(int ItemHeight) { return ItemHeight * 3 / 5 + 2; }
  // The side of the tick's square and the width of its pen.
  static int TickSide(int ItemHeight) { return ItemHeight * 3 / 5; }
  static int TickPenWidth(int ItemHeight);
  static QFont EntryFont(QFont Base, bool Selected);
  static bool Selected(const QModelIndex& Index);
};
