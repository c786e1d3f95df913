/*
 * Paints and measures menu entries whose text holds a tab as two texts side by side, the file name
 * directly after the bike name. Both drawControl and sizeFromContents ask RecentEntry whether an
 * entry is of that sort and leave the rest to QProxyStyle. Both take their positions from
 * RecentItemLayout, so the drawn gap and the reserved width agree.
 */
#include "mainwindow/recent_files_menu.h"

#include <QPainter>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace {

constexpr int kMargin = 2;
constexpr int kGap = 14;
const QColor kFileColor(128, 128, 128);

// An entry of the recent files: a menu item whose text has the file name after a tab.
const QStyleOptionMenuItem* RecentEntry(const QStyleOption* Option) {
  // The cast gives null for a null option and for one of another type, so both callers may pass
  // whatever they were given.
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (!item || item->menuItemType != QStyleOptionMenuItem::Normal || !item->text.contains(u'\t'))
    return nullptr;
  return item;
}

// Menu text writes a literal ampersand as two. The painter gets no mnemonic flag and would show
// both, so "A && B" becomes "A & B".
QString Unescaped(QString Text) {
  return Text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace

TRecentItemLayout RecentItemLayout(const QString& MenuText, const QFontMetrics& Metrics) {
  TRecentItemLayout l;
  const qsizetype tab = MenuText.indexOf(u'\t');
  l.Name = Unescaped(tab < 0 ? MenuText : MenuText.left(tab)).trimmed();
  l.File = tab < 0 ? QString() : Unescaped(MenuText.mid(tab + 1));
  l.NameX = kMargin;
  l.Top = kMargin;
  // A name 100 pixels wide puts the file name at 2 + 100 + 14 = 116.
  l.FileX = l.NameX + Metrics.horizontalAdvance(l.Name) + kGap;
  return l;
}

TRecentFilesMenuStyle::TRecentFilesMenuStyle() = default;

void TRecentFilesMenuStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                                        const QWidget* Widget) const {
  const QStyleOptionMenuItem* item = Element == CE_MenuItem ? RecentEntry(Option) : nullptr;
  if (!item) return QProxyStyle::drawControl(Element, Option, Painter, Widget);
  const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
  if (selected) Painter->fillRect(item->rect, item->palette.brush(QPalette::Highlight));
  const TRecentItemLayout l = RecentItemLayout(item->text, QFontMetrics(item->font));
  const QRect r = item->rect;
  Painter->save();
  Painter->setFont(item->font);
  Painter->setPen(item->palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  Painter->drawText(QRect(r.x() + l.NameX, r.y() + l.Top, r.width() - l.NameX, r.height() - l.Top), flags,
                    l.Name);
  Painter->setPen(kFileColor);
  Painter->drawText(
      QRect(r.x() + l.FileX, r.y() + l.Top, std::max(0, r.width() - l.FileX), r.height() - l.Top), flags,
      l.File);
  Painter->restore();
}

QSize TRecentFilesMenuStyle::sizeFromContents(ContentsType Type, const QStyleOption* Option,
                                              const QSize& Size, const QWidget* Widget) const {
  QSize s = QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
  const QStyleOptionMenuItem* item = Type == CT_MenuItem ? RecentEntry(Option) : nullptr;
  if (!item) return s;
  // The menu adds the widest file name to every entry (and the style's own measure may add it once
  // more): the entry's own part is its name and the gap after it.
  const QFontMetrics fm(item->font);
  // With FileX at 116 the width is 118, whatever the base style measured; the height only grows.
  return {RecentItemLayout(item->text, fm).FileX + kMargin, std::max(s.height(), fm.height() + 2 * kMargin)};
}
