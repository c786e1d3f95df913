#include "appframe/work_area.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace {

constexpr char kPlacedByProgram[] = "quivertPlacedByProgram";

bool HasFrame(const QWidget* W) {
  const Qt::WindowFlags f = W->windowFlags();
  const Qt::WindowType type = W->windowType();
  return !(f & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip &&
         type != Qt::SplashScreen && type != Qt::Desktop;
}

// None while the frame is not yet known: a native window made anew can report a frame smaller
// than its client area until the window manager has framed it.
QMargins MarginsBetween(const QRect& Frame, const QRect& Client) {
  const QMargins m(Client.left() - Frame.left(), Client.top() - Frame.top(), Frame.right() - Client.right(),
                   Frame.bottom() - Client.bottom());
  if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0) return {};
  return m;
}

QScreen* NearestScreen(const QPoint& P) {
  if (QScreen* s = QGuiApplication::screenAt(P)) return s;
  QScreen* best = QGuiApplication::primaryScreen();
  qint64 bestDistance = std::numeric_limits<qint64>::max();
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    const qint64 dx = std::max({g.left() - P.x(), 0, P.x() - g.right()});
    const qint64 dy = std::max({g.top() - P.y(), 0, P.y() - g.bottom()});
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = s;
    }
  }
  return best;
}

}  // namespace

QRect WorkAreaAt(const QPoint& P) {
  const QScreen* s = NearestScreen(P);
  return s ? s->availableGeometry() : QRect();
}

QRect FitIntoArea(QRect Frame, const QRect& Area) {
  if (Area.isEmpty()) return Frame;
  Frame.setWidth(std::min(Frame.width(), Area.width()));
  Frame.setHeight(std::min(Frame.height(), Area.height()));
  Frame.moveLeft(std::clamp(Frame.left(), Area.left(), Area.left() + Area.width() - Frame.width()));
  Frame.moveTop(std::clamp(Frame.top(), Area.top(), Area.top() + Area.height() - Frame.height()));
  return Frame;
}

QMargins FrameMarginsOf(const QWidget* W) {
  if (!W || !HasFrame(W)) return {};
  if (W->isVisible()) return MarginsBetween(W->frameGeometry(), W->geometry());
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == W || !other->isVisible() || !HasFrame(other)) continue;
    const QMargins m = MarginsBetween(other->frameGeometry(), other->geometry());
    if (!m.isNull()) return m;
  }
  return {};
}

namespace {

// The top-left that puts Frame within Area, or its title bar and left edge on Area when it is larger.
QPoint TopLeftWithin(const QRect& Frame, const QRect& Area) {
  const QRect fitted = FitIntoArea(Frame, Area);
  return {Frame.width() > Area.width() ? Area.left() : fitted.left(),
          Frame.height() > Area.height() ? Area.top() : fitted.top()};
}

}  // namespace

void PlaceWindow(QWidget* W, const QRect& Frame) {
  if (!W || !W->isWindow()) return;
  W->setProperty(kPlacedByProgram, true);
  const QRect area = WorkAreaAt(Frame.center());
  const QMargins m = FrameMarginsOf(W);
  const QSize client = FitIntoArea(Frame, area).marginsRemoved(m).size().expandedTo(W->minimumSize());
  if (W->size() != client) W->resize(client);
  // The size the window took: its least size may be more than the area. For a window, move() places
  // the frame, known or not.
  W->move(TopLeftWithin(QRect(Frame.topLeft(), W->size().grownBy(m)), area));
}

void CentreWindow(QWidget* W, const QPoint& Center) {
  if (!W) return;
  QRect frame(QPoint(0, 0), W->size().grownBy(FrameMarginsOf(W)));
  frame.moveCenter(Center);
  PlaceWindow(W, frame);
}

void KeepWithinWorkArea(QWidget* W) {
  if (!W || !W->isWindow() || (W->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  const QRect frame = W->geometry().marginsAdded(FrameMarginsOf(W));
  const QRect area = WorkAreaAt(frame.center());
  if (area.isEmpty() || area.contains(frame)) return;
  // A window the program sized to the area before its frame was known is fitted again.
  if (W->property(kPlacedByProgram).toBool())
    PlaceWindow(W, frame);
  else
    W->move(TopLeftWithin(frame, area));
}

void CentreWindowKeepingSize(QWidget* W, const QRect& Area) {
  if (!W || !W->isWindow()) return;
  QRect frame(QPoint(0, 0), W->size().grownBy(FrameMarginsOf(W)));
  frame.moveCenter(Area.center());
  W->move(TopLeftWithin(frame, Area));
}
