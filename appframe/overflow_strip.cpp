#include "appframe/overflow_strip.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

TOverflowStrip::TOverflowStrip(QWidget* Parent) : QWidget(Parent) {
  fMore = new QToolButton(this);
  fMore->setObjectName(QStringLiteral("sbOverflow"));
  fMore->setText(QStringLiteral("\u00BB"));
  fMore->setAutoRaise(true);
  fMenu = new QMenu(this);
  fMenu->setObjectName(QStringLiteral("pmOverflow"));
  connect(fMenu, &QMenu::aboutToShow, this, [this] { FillMenu(); });
  // A click or Space opens the menu under the button (a button menu would add an arrow of its own).
  connect(fMore, &QToolButton::clicked, this,
          [this] { fMenu->popup(fMore->mapToGlobal(QPoint(0, fMore->height()))); });
  fMore->hide();
}

void TOverflowStrip::AddControl(QWidget* Control, const QList<QAction*>& Actions) {
  fControls.push_back({Control, Actions, false});
  // A command shown or hidden takes its control onto the row or off it.
  for (QAction* a : Actions)
    connect(a, &QAction::visibleChanged, this, [this] {
      updateGeometry();
      Arrange();
    });
  // Tab meets the "»" button after the controls it stands for: put back into the strip, it goes to
  // the end of the window's focus chain.
  fMore->setParent(nullptr);
  fMore->setParent(this);
  updateGeometry();
  Arrange();
}

bool TOverflowStrip::IsFolded(const QWidget* Control) const {
  return std::any_of(fControls.begin(), fControls.end(),
                     [Control](const TControl& c) { return c.Widget == Control && c.Folded; });
}

std::optional<QPoint> TOverflowStrip::MenuPlace(const QWidget* Button) const {
  for (const TControl& c : fControls) {
    if (Button != c.Widget && !c.Widget->isAncestorOf(Button)) continue;
    if (c.Folded && Present(c)) return fMore->mapToGlobal(QPoint(0, fMore->height()));
    if (Button->isVisible()) return Button->mapToGlobal(QPoint(0, Button->height()));
    return std::nullopt;
  }
  return std::nullopt;
}

bool TOverflowStrip::Present(const TControl& C) {
  return C.Actions.isEmpty() ||
         std::any_of(C.Actions.begin(), C.Actions.end(), [](const QAction* a) { return a->isVisible(); });
}

int TOverflowStrip::FullWidth() const {
  int width = 0;
  for (const TControl& c : fControls)
    if (Present(c)) width += c.Widget->sizeHint().width();
  return width;
}

QSize TOverflowStrip::sizeHint() const {
  int height = fMore->sizeHint().height();
  for (const TControl& c : fControls)
    if (Present(c)) height = std::max(height, c.Widget->sizeHint().height());
  return {FullWidth(), height};
}

QSize TOverflowStrip::minimumSizeHint() const {
  // The whole row: the window is never made narrower than its tools. Only a window held narrower
  // still (maximised on a screen too small for the row) folds them.
  return sizeHint();
}

bool TOverflowStrip::event(QEvent* e) {
  // A control's size changed (a new font or icon size): measure and place again.
  if (e->type() == QEvent::LayoutRequest) {
    updateGeometry();
    Arrange();
  }
  return QWidget::event(e);
}

void TOverflowStrip::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Arrange();
}

void TOverflowStrip::Arrange() {
  // Showing and hiding controls asks for another arranging, which finds nothing to change.
  if (fArranging) return;
  fArranging = true;
  const bool fold = FullWidth() > width();
  const int limit = fold ? width() - fMore->sizeHint().width() : width();
  int x = 0;
  bool folding = false;
  for (TControl& c : fControls) {
    if (!Present(c)) {
      c.Folded = false;
      c.Widget->hide();
      continue;
    }
    const QSize hint = c.Widget->sizeHint();
    folding = folding || (fold && x + hint.width() > limit);
    c.Folded = folding;
    if (folding) {
      c.Widget->hide();
      continue;
    }
    c.Widget->setGeometry(x, (height() - hint.height()) / 2, hint.width(), hint.height());
    c.Widget->show();
    x += hint.width();
  }
  if (fold) {
    const QSize hint = fMore->sizeHint();
    fMore->setGeometry(x, (height() - hint.height()) / 2, hint.width(), hint.height());
  }
  fMore->setVisible(fold);
  fArranging = false;
}

void TOverflowStrip::FillMenu() {
  fMenu->clear();
  for (const TControl& c : fControls) {
    if (!c.Folded) continue;
    for (QAction* a : c.Actions)
      if (a->isVisible()) fMenu->addAction(a);
  }
}
