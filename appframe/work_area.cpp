#include "appframe/work_area.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "appframe/control_utils.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/x11_input_focus.h"

namespace {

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

// The frame of the last window seen framed by a window manager: a window's own frame is not known
// before the window manager framed it.
QMargins& LastFrame() {
  static QMargins frame;
  return frame;
}

// The frame the window manager said it puts around a window not yet framed (empty: no answer).
constexpr char kAskedFrame[] = "quivertAskedFrame";

// The name of the scroll area a form's content moves into when it needs more than the work area.
constexpr char kContentScroller[] = "quivertContentScroller";

constexpr char kPlacedByProgram[] = "quivertPlacedByProgram";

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
  if (W->isVisible()) {
    const QMargins own = MarginsBetween(W->frameGeometry(), W->geometry());
    // Shown but not yet framed by the window manager: framed as the others are.
    if (!own.isNull()) return LastFrame() = own;
  }
  // Made but not framed yet: the frame the window manager says it will put around it, asked once.
  // Another window's frame may be another kind's, or none at all on a busy machine.
  if (W->testAttribute(Qt::WA_WState_Created)) {
    auto* w = const_cast<QWidget*>(W);
    QVariant asked = w->property(kAskedFrame);
    if (!asked.isValid()) {
      const std::optional<QMargins> m = AskX11FrameExtents(W);
      asked = m ? QVariantList{m->left(), m->top(), m->right(), m->bottom()} : QVariantList{};
      w->setProperty(kAskedFrame, asked);
    }
    if (const QVariantList m = asked.toList(); m.size() == 4)
      return QMargins(m[0].toInt(), m[1].toInt(), m[2].toInt(), m[3].toInt());
  }
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == W || !other->isVisible() || !HasFrame(other)) continue;
    const QMargins m = MarginsBetween(other->frameGeometry(), other->geometry());
    if (!m.isNull()) return LastFrame() = m;
  }
  return X11WindowManagerRuns() ? LastFrame() : QMargins();
}

void MoveFrameTo(QWidget* W, const QPoint& TopLeft) {
  // A window not made yet is placed by its frame once it is; a made one by the frame the toolkit
  // knows: one it does not know yet would put the client at the point and the title bar above it.
  if (!W->testAttribute(Qt::WA_WState_Created)) {
    W->move(TopLeft);
    return;
  }
  const QMargins m = FrameMarginsOf(W);
  const QPoint known = W->geometry().topLeft() - W->pos();
  W->move(TopLeft + QPoint(m.left(), m.top()) - known);
}

void ScrollWhatDoesNotFit(QWidget* F, const QSize& Room) {
  QLayout* content = F->layout();
  const auto* form = qobject_cast<TDPIAwareForm*>(F);
  if (!content || !HasFrame(F) || !form || !form->ScrollsContentThatDoesNotFit() ||
      F == ApplicationMainForm() || F->findChild<QScrollArea*>(QLatin1String(kContentScroller)))
    return;
  // Measured as laid out for the new fonts: a layout not yet redone after a scale change asks a few
  // pixels more, enough to scroll a content that fits.
  content->activate();
  QSize least = content->totalMinimumSize().expandedTo(F->minimumSize());
  if (content->hasHeightForWidth())
    least.setHeight(
        std::max(least.height(), content->totalHeightForWidth(std::min(F->width(), Room.width()))));
  if (least.width() <= Room.width() && least.height() <= Room.height()) return;
  const bool fixed = content->sizeConstraint() == QLayout::SetFixedSize;
  auto* scroller = new QScrollArea(F);
  scroller->setObjectName(QLatin1String(kContentScroller));
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);  // the controls in it keep their Tab order
  scroller->setWidgetResizable(true);
  auto* inner = new QWidget(scroller);
  inner->setLayout(content);  // takes the layout from F with the controls it holds
  scroller->setWidget(inner);
  auto* outer = new QVBoxLayout(F);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroller);
  if (fixed) F->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  F->setMinimumSize(F->minimumSize().boundedTo(Room));
  scroller->show();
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
  // The size the window took: its least size may be more than the area.
  MoveFrameTo(W, TopLeftWithin(QRect(Frame.topLeft(), W->size().grownBy(m)), area));
}

void CentreWindow(QWidget* W, const QPoint& Center) {
  if (!W) return;
  QRect frame(QPoint(0, 0), W->size().grownBy(FrameMarginsOf(W)));
  frame.moveCenter(Center);
  PlaceWindow(W, frame);
}

namespace {

// A window whose size the program gives (sized to the area before its frame was known) or whose
// content scrolls: fitting it into the area costs nobody a size they chose.
bool FittedBySize(const QWidget* W) {
  return W->property(kPlacedByProgram).toBool() ||
         W->findChild<QScrollArea*>(QLatin1String(kContentScroller));
}

}  // namespace

void KeepWithinWorkArea(QWidget* W) {
  if (!W || !W->isWindow() || (W->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  const QMargins m = FrameMarginsOf(W);
  const QRect frame = W->geometry().marginsAdded(m);
  const QRect area = WorkAreaAt(frame.center());
  if (area.isEmpty()) return;
  ScrollWhatDoesNotFit(W, area.size().shrunkBy(m));
  if (area.contains(frame)) return;
  // Made as small as the area, down to its least size: a window the program sized to the area before
  // its frame was known, or one whose content now scrolls. A size the user gave is kept; a window
  // without a frame draws its own outline.
  if (HasFrame(W) && FittedBySize(W))
    PlaceWindow(W, frame);
  else
    MoveFrameTo(W, TopLeftWithin(frame, area));
}

void KeepGrownWithinWorkArea(QWidget* W, const QSize& Before) {
  if (!W || !W->isWindow() || !HasFrame(W) ||
      (W->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return;
  const QMargins m = FrameMarginsOf(W);
  const QRect frame = W->geometry().marginsAdded(m);
  const QRect area = WorkAreaAt(frame.center());
  if (area.isEmpty()) return;
  const QSize room = area.size().shrunkBy(m);
  QSize least = W->minimumSize();
  if (const QLayout* l = W->layout()) least = least.expandedTo(l->totalMinimumSize());
  const QSize most = W->size().expandedTo(least);
  const bool tooLarge = most.width() > room.width() || most.height() > room.height();
  const bool grew = W->width() > Before.width() || W->height() > Before.height();
  if (!tooLarge && !(grew && !area.contains(frame))) return;
  ScrollWhatDoesNotFit(W, room);
  // Fitted in: a window the program sized, one whose content now scrolls, and any form whose size is
  // its content's (a dialog the window manager placed grows with its content as well). A window that
  // lays out its own panes for any size keeps the size its code or the user gave.
  const auto* form = qobject_cast<const TDPIAwareForm*>(W);
  if (FittedBySize(W) || (form && form->ScrollsContentThatDoesNotFit())) PlaceWindow(W, frame);
}

void CentreWindowKeepingSize(QWidget* W, const QRect& Area) {
  if (!W || !W->isWindow()) return;
  QRect frame(QPoint(0, 0), W->size().grownBy(FrameMarginsOf(W)));
  frame.moveCenter(Area.center());
  MoveFrameTo(W, TopLeftWithin(frame, Area));
}
