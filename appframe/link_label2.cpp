/*
 * Hovering recolours and underlines the label and leaving it restores the palette saved on entry,
 * while a left-button release hands a non-empty link to the shell and reports success with a
 * signal.
 */
#include "appframe/link_label2.h"

#include <QMouseEvent>

#include "appframe/shell_open.h"

TLinkLabel2::TLinkLabel2(QWidget* parent) : QLabel(parent) {}

void TLinkLabel2::SetUnderline(bool On) {
  QFont f = font();
  f.setUnderline(On);
  setFont(f);
}

void TLinkLabel2::enterEvent(QEnterEvent* e) {
  QLabel::enterEvent(e);
  fHovered = true;
  setToolTip(Link);
  // Saved before the colour changes, so that leaveEvent can put back what the label had.
  fSavedPalette = palette();
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ActiveColor);
  setPalette(p);
  SetUnderline(true);
  setCursor(Qt::PointingHandCursor);
}

void TLinkLabel2::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  fHovered = false;
  setPalette(fSavedPalette);
  SetUnderline(false);
  unsetCursor();
}

void TLinkLabel2::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (!ClickEnabled || e->button() != Qt::LeftButton || Link.isEmpty()) return;
  // Only web and mail links reach the desktop.
  if (OpenLinkWithShell(Link)) emit LinkOpened(Link);
}
