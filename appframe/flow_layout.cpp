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
  const int room = std::max(area.width(), 0);
  struct TPlaced {
    QLayoutItem* Item;
    int Width = 0, Height = 0;
  };
  struct TLine {
    std::vector<TPlaced> Items;
    int Used = 0;  // the widths the line's controls take, with the gaps between them
    int Height = 0;
  };
  // Lines first: flowing, the controls at their own widths; in columns, at most so many a line,
  // each at its least width.
  std::vector<TLine> lines;
  for (const auto& item : fItems) {
    if (item->isEmpty()) continue;
    const int width = std::min(fColumns > 0 ? item->minimumSize().width() : item->sizeHint().width(), room);
    if (lines.empty() || (fColumns > 0 && int(lines.back().Items.size()) == fColumns) ||
        (!lines.back().Items.empty() && lines.back().Used + gap + width > room)) {
      lines.emplace_back();
    }
    TLine& line = lines.back();
    line.Used += (line.Items.empty() ? 0 : gap) + width;
    line.Items.push_back({item.get(), width, 0});
  }
  for (TLine& line : lines) {
    const int n = int(line.Items.size());
    if (fColumns > 0) {
      // The line fills the width: in equal shares where each control has room in its share, the
      // pixels left over going to the first; otherwise each its least width and a share of the rest.
      const int free = room - (n - 1) * gap;
      const bool equal = std::all_of(line.Items.begin(), line.Items.end(),
                                     [&](const TPlaced& p) { return p.Width <= free / n; });
      const int spread = equal ? free : free - (line.Used - (n - 1) * gap);
      for (int i = 0; i < n; ++i)
        line.Items[size_t(i)].Width =
            (equal ? 0 : line.Items[size_t(i)].Width) + spread / n + (i < spread % n ? 1 : 0);
    }
    for (TPlaced& p : line.Items) {
      // A control narrower than it asks for may take more lines of text.
      const QSize hint = p.Item->sizeHint();
      p.Height = hint.height();
      if (p.Width < hint.width() && p.Item->hasHeightForWidth())
        p.Height = std::max(p.Item->heightForWidth(p.Width), p.Item->minimumSize().height());
      line.Height = std::max(line.Height, p.Height);
    }
  }
  int y = area.y();
  for (const TLine& line : lines) {
    int x = area.x();
    for (const TPlaced& p : line.Items) {
      // In columns the controls of a line are as high as the line, as far as they may grow;
      // flowing, each keeps its height, centred on its line.
      const int height =
          fColumns > 0 ? std::max(p.Height, std::min(line.Height, p.Item->maximumSize().height())) : p.Height;
      if (Place) p.Item->setGeometry(QRect(x, y + (line.Height - height) / 2, p.Width, height));
      x += p.Width + gap;
    }
    y += line.Height + (&line == &lines.back() ? 0 : gap);
  }
  const QMargins m = contentsMargins();
  return y - area.y() + m.top() + m.bottom();
}
