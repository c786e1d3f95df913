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

QSize TFlowLayout::sizeHint() const {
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
  const QMargins m = contentsMargins();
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
  int x = area.x();
  for (size_t i = 0; i < fItems.size(); ++i) {
    if (fItems[i]->isEmpty()) continue;
    const QSize hint = fItems[i]->sizeHint();
    if (lines.empty() || (x + hint.width() > area.right() + 1 && x > area.x())) {
      lines.push_back({i, i, 0});
      x = area.x();
    }
    lines.back().End = i + 1;
    lines.back().Height = std::max(lines.back().Height, hint.height());
    x += hint.width() + gap;
  }
  int y = area.y();
  for (const TLine& line : lines) {
    x = area.x();
    for (size_t i = line.First; i < line.End; ++i) {
      if (fItems[i]->isEmpty()) continue;
      const QSize hint = fItems[i]->sizeHint();
      // A control wider than the whole row gets the row's width.
      const int width = std::min(hint.width(), std::max(area.width(), 0));
      if (Place)
        fItems[i]->setGeometry(QRect(x, y + (line.Height - hint.height()) / 2, width, hint.height()));
      x += width + gap;
    }
    y += line.Height + (&line == &lines.back() ? 0 : gap);
  }
  const QMargins m = contentsMargins();
  return y - area.y() + m.top() + m.bottom();
}
