#include "appframe/hint_window2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

#include "appframe/dpi_aware_form.h"

namespace {

QPointer<THintWindow2>& Window() {
  static QPointer<THintWindow2> w;
  return w;
}

// The hint of the item under the mouse when w is the viewport of a list, a tree or a table.
QString ItemHint(const QWidget* w, const QPoint& pos) {
  const auto* view = w ? qobject_cast<const QAbstractItemView*>(w->parentWidget()) : nullptr;
  if (!view || view->viewport() != w) return {};
  return view->indexAt(pos).data(Qt::ToolTipRole).toString();
}

}  // namespace

THintWindow2::THintWindow2() : QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget) {
  setObjectName(QStringLiteral("THintWindow2"));
  // Showing a hint never takes the activation from the window under it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setPalette(QToolTip::palette());
  setFont(QToolTip::font());
  setAutoFillBackground(true);
  setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
  setFrameStyle(QFrame::StyledPanel);
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
  fHide.setSingleShot(true);
  connect(&fHide, &QTimer::timeout, this, &QWidget::hide);
}

void THintWindow2::Install() {
  if (Window() || !qApp) return;
  Window() = new THintWindow2();
  // Gone with the application; the application outlives every hint.
  QObject::connect(qApp, &QObject::destroyed, [] { delete Window().data(); });
  qApp->installEventFilter(Window());
}

void THintWindow2::Uninstall() {
  delete Window().data();
}

bool THintWindow2::Installed() {
  return !Window().isNull();
}

bool THintWindow2::IsHintMsg(QEvent::Type Type) {
  switch (Type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::Wheel:
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

void THintWindow2::ShowText(const QPoint& GlobalPos, const QString& Text, QWidget* Widget, int Ms) {
  if (!Window()) {
    QToolTip::showText(GlobalPos, Text, Widget, QRect(), Ms);
    return;
  }
  if (Text.isEmpty()) {
    HideText();
    return;
  }
  Window()->Show(GlobalPos, Text, Widget, Ms);
}

void THintWindow2::HideText() {
  if (Window())
    Window()->hide();
  else
    QToolTip::hideText();
}

bool THintWindow2::IsShown() {
  return Window() ? Window()->isVisible() : QToolTip::isVisible();
}

QString THintWindow2::ShownText() {
  return Window() ? (Window()->isVisible() ? Window()->text() : QString()) : QToolTip::text();
}

void THintWindow2::Show(const QPoint& GlobalPos, const QString& Text, QWidget* Widget, int Ms) {
  fWidget = Widget;
  fItemHint = false;
  // The monitor may have changed since the last hint.
  setFont(TDPIAwareForm::DPIHandlingOn() ? TDPIAwareForm::HintFont() : QToolTip::font());
  setText(Text);
  adjustSize();
  // Below right of the mouse, kept on its screen.
  QPoint at = GlobalPos + QPoint(2, 16);
  if (const QScreen* s = QGuiApplication::screenAt(GlobalPos)) {
    const QRect area = s->availableGeometry();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() - width())));
    if (at.y() + height() > area.bottom()) at.setY(GlobalPos.y() - height() - 4);
  }
  move(at);
  show();
  raise();
  fHide.start(Ms > 0 ? Ms : kDefaultShowMs);
}

bool THintWindow2::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::ToolTip) {
    // Every control's hint comes here, and every item's of a list; controls that show their own
    // hints call ShowText.
    const auto* help = static_cast<QHelpEvent*>(event);
    QString tip = w->toolTip();
    const bool itemHint = tip.isEmpty();
    if (itemHint) tip = ItemHint(w, help->pos());
    if (tip.isEmpty()) {
      // An item without a hint of the list whose item hint shows. A control that shows its own
      // hints (a plot's values) keeps them while the mouse rests.
      if (w == fWidget && fItemHint) hide();
      return false;
    }
    ShowText(help->globalPos(), tip, w);
    fItemHint = itemHint;
    return true;
  }
  if (!isVisible() || w == this) return false;
  // Another hint window going away (one the toolkit showed) is no reason for this one to.
  if (event->type() == QEvent::Close && w->windowType() == Qt::ToolTip) return false;
  if (IsHintMsg(event->type()) || (event->type() == QEvent::Leave && w == fWidget)) hide();
  return false;
}
