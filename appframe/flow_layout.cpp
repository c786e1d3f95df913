#include "appframe/flow_layout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

TFlowLayout::TFlowLayout(QWidget* Parent) : QLayout(Parent) {}

TFlowLayout::~TFlowLayout() = default;

void TFlowLayout::addItem(QLayoutItem* Item) {
  fItems.emplace_back(Item);
}

int TFlowLayout::count() const {
  return static_cast<int>(fItems.size());
}

QLayoutItem* TFlowLayout::itemAt(int Index) const {
  return Index >= 0 && Index < count() ? fItems[static_cast<size_t>(Index)].get() : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int Index) {
  if (Index < 0 || Index >= count()) return nullptr;
  QLayoutItem* item = fItems[static_cast<size_t>(Index)].release();
  fItems.erase(fItems.begin() + Index);
  return item;
}

Qt::Orientations TFlowLayout::expandingDirections() const {
  return {};
}

bool TFlowLayout::hasHeightForWidth() const {
  return true;
}

int TFlowLayout::heightForWidth(int Width) const {
  return DoLayout(QRect(0, 0, Width, 0), false);
}

QSize TFlowLayout::minimumSize() const {
  QSize size;
  for (const auto& item : fItems)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TFlowLayout::SetColumns(int Most) {
  fColumns = std::max(0, Most);
  invalidate();
}

int TFlowLayout::WidestItem() const {
  int widest = 0;
  for (const auto& item : fItems)
    if (!item->isEmpty()) widest = std::max(widest, item->sizeHint().width());
  return widest;
}

int TFlowLayout::ColumnsFor(int Width) const {
  const int gap = std::max(0, Spacing());
  const int fit = std::min((Width + gap) / std::max(1, WidestItem() + gap), fColumns);
  // A single column would give each control a line of its own: flowing at their own widths
  // keeps the short ones side by side and the panel low.
  return fit >= 2 ? fit : 0;
}

QSize TFlowLayout::sizeHint() const {
  const QMargins m = contentsMargins();
  if (fColumns > 0) {
    // The most columns, each as wide as the widest control.
    const int shown =
        int(std::count_if(fItems.begin(), fItems.end(), [](const auto& i) { return !i->isEmpty(); }));
    const int columns = std::clamp(shown, 1, fColumns);
    const int width = columns * WidestItem() + (columns - 1) * std::max(0, Spacing());
    return {width + m.left() + m.right(), heightForWidth(width + m.left() + m.right())};
  }
  // All on one line.
  int width = 0;
  int height = 0;
  int shown = 0;
  for (const auto& item : fItems) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++shown;
  }
  return {width + std::max(0, shown - 1) * Spacing() + m.left() + m.right(), height + m.top() + m.bottom()};
}

void TFlowLayout::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  DoLayout(Rect, true);
}

int TFlowLayout::Spacing() const {
  if (spacing() >= 0) return spacing();
  QWidget* parent = parentWidget();
  return parent ? parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, parent) : 0;
}

int TFlowLayout::DoLayout(const QRect& Rect, bool Place) const {
  const QRect area = Rect.marginsRemoved(contentsMargins());
  const int gap = std::max(0, Spacing());
  // Lines first, so that each item can be centred on its line's height.
  struct TLine {
    size_t First = 0, End = 0;
    int Height = 0;
  };
  std::vector<TLine> lines;
  const int columns = fColumns > 0 ? ColumnsFor(area.width()) : 0;
  int x = area.x();
  int inLine = 0;
  for (size_t i = 0; i < fItems.size(); ++i) {
    if (fItems[i]->isEmpty()) continue;
    const QSize hint = fItems[i]->sizeHint();
    const bool full = columns > 0 ? inLine == columns : x + hint.width() > area.right() + 1 && x > area.x();
    if (lines.empty() || full) {
      lines.push_back({i, i, 0});
      x = area.x();
      inLine = 0;
    }
    lines.back().End = i + 1;
    lines.back().Height = std::max(lines.back().Height, hint.height());
    x += hint.width() + gap;
    ++inLine;
  }
  int y = area.y();
  for (const TLine& line : lines) {
    x = area.x();
    int column = 0;
    for (size_t i = line.First; i < line.End; ++i) {
      if (fItems[i]->isEmpty()) continue;
      const QSize hint = fItems[i]->sizeHint();
      // A control wider than the whole row gets the row's width; in columns, each column's share
      // of the width, the pixels left over going to the first columns.
      int width = std::min(hint.width(), std::max(area.width(), 0));
      if (columns > 0) {
        const int room = std::max(0, area.width() - (columns - 1) * gap);
        width = room / columns + (column < room % columns ? 1 : 0);
      }
      if (Place)
        fItems[i]->setGeometry(QRect(x, y + (line.Height - hint.height()) / 2, width, hint.height()));
      x += width + gap;
      ++column;
    }
    y += line.Height + (&line == &lines.back() ? 0 : gap);
  }
  const QMargins m = contentsMargins();
  return y - area.y() + m.top() + m.bottom();
}
