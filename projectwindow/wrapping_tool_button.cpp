/*
 * Breaks a tool button's caption at spaces, filling each line as far as the given width allows.
 * Height calculation and painting both go through CaptionAt, so the height a layout reserves
 * matches the lines drawn at that width. When no caption shows, the base class's one-line sizes
 * apply.
 */
#include "projectwindow/wrapping_tool_button.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

TWrappingToolButton::TWrappingToolButton(QWidget* Parent) : QToolButton(Parent) {
  // Taller where the caption takes more lines.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

bool TWrappingToolButton::ShowsCaption() const {
  QStyleOptionToolButton o;
  initStyleOption(&o);
  return o.toolButtonStyle != Qt::ToolButtonIconOnly && !o.text.isEmpty();
}

int TWrappingToolButton::CaptionPadding() const {
  // The one-line hint less the text's width leaves whatever the style adds: a hint of 90 with 70
  // of text gives 20.
  return QToolButton::sizeHint().width() - fontMetrics().size(Qt::TextShowMnemonic, text()).width();
}

QSize TWrappingToolButton::sizeHint() const {
  return QToolButton::sizeHint();
}

QSize TWrappingToolButton::minimumSizeHint() const {
  const QSize hint = QToolButton::sizeHint();
  if (!ShowsCaption()) return hint;
  int widest = 0;
  for (const QString& word : text().split(u' ', Qt::SkipEmptyParts))
    widest = std::max(widest, fontMetrics().size(Qt::TextShowMnemonic, word).width());
  return {std::min(hint.width(), widest + CaptionPadding()), hint.height()};
}

bool TWrappingToolButton::hasHeightForWidth() const {
  return ShowsCaption();
}

QString TWrappingToolButton::CaptionAt(int Width) const {
  if (!ShowsCaption()) return text();
  const int room = Width - CaptionPadding();
  const QFontMetrics fm = fontMetrics();
  QString out;
  QString line;
  for (const QString& word : text().split(u' ', Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + u' ' + word;
    // An empty line takes its word even if too wide; otherwise a blank line would come out first.
    // With room for 50, words of 30 and 40 land on two lines.
    if (line.isEmpty() || fm.size(Qt::TextShowMnemonic, longer).width() <= room) {
      line = longer;
      continue;
    }
    out += line + u'\n';
    line = word;
  }
  return out + line;
}

int TWrappingToolButton::heightForWidth(int Width) const {
  const int height = QToolButton::sizeHint().height();
  if (!ShowsCaption()) return height;
  const int lines = int(CaptionAt(Width).count(u'\n')) + 1;
  // The hint's height already holds one line: 24 with a spacing of 15 makes 54 for three lines.
  return height + (lines - 1) * fontMetrics().lineSpacing();
}

void TWrappingToolButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionToolButton o;
  initStyleOption(&o);
  if (ShowsCaption()) o.text = CaptionAt(width());
  p.drawComplexControl(QStyle::CC_ToolButton, o);
}
