#include "projectwindow/bike_view_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include "appframe/canvas_input.h"
#include "drawing/drawing.h"

using canvas_input::TMouseKind;

namespace {

// A see-through child on top of the bike that draws only the frame; a child rather than the host's
// own painting, as the OpenGL panel and the Skia paint box cover the host.
class TFocusFrame : public QWidget {
 public:
  explicit TFocusFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FocusFrame"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

}  // namespace

TBikeViewHost::TBikeViewHost(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BikeImage32"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fFocusFrame = new TFocusFrame(this);
  // The panel of another back-end may take the focus itself: any focus change is looked at.
  connect(qApp, &QApplication::focusChanged, this, &TBikeViewHost::UpdateFocusFrame);
}

void TBikeViewHost::UpdateFocusFrame() {
  // The focus the keyboard brought here shows; after a click the view shows none, as the other
  // controls show none then.
  const QWidget* focus = QApplication::focusWidget();
  const bool show = focus != nullptr && (focus == this || isAncestorOf(focus)) &&
                    window()->testAttribute(Qt::WA_KeyboardFocusChange);
  if (show) {
    fFocusFrame->setGeometry(rect());
    fFocusFrame->raise();
  }
  fFocusFrame->setVisible(show);
}

void TBikeViewHost::paintEvent(QPaintEvent*) {
  ++fPaintCount;
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!fPicture.isNull()) p.drawImage(0, 0, fPicture);
}

void TBikeViewHost::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  fFocusFrame->setGeometry(rect());
  if (OnResized) OnResized();
}

void TBikeViewHost::mousePressEvent(QMouseEvent* e) {
  canvas_input::Mouse(fCanvas, TMouseKind::Down, e);
}

void TBikeViewHost::mouseReleaseEvent(QMouseEvent* e) {
  canvas_input::Mouse(fCanvas, TMouseKind::Up, e);
}

void TBikeViewHost::mouseMoveEvent(QMouseEvent* e) {
  canvas_input::Mouse(fCanvas, TMouseKind::Move, e);
}

void TBikeViewHost::mouseDoubleClickEvent(QMouseEvent* e) {
  canvas_input::Mouse(fCanvas, TMouseKind::DblClick, e);
}

void TBikeViewHost::wheelEvent(QWheelEvent* e) {
  e->setAccepted(canvas_input::Wheel(fCanvas, e));
}

void TBikeViewHost::keyPressEvent(QKeyEvent* e) {
  if (canvas_input::Key(fCanvas, true, e)) QWidget::keyPressEvent(e);
}

void TBikeViewHost::keyReleaseEvent(QKeyEvent* e) {
  if (canvas_input::Key(fCanvas, false, e)) QWidget::keyReleaseEvent(e);
}

void TBikeViewHost::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnLeave) OnLeave();
}
