#include "appframe/gl_panel.h"

#include <QOpenGLContext>
#include <QResizeEvent>
#include <algorithm>

#include "appframe/canvas_input.h"
#include "foundation/globals.h"

using canvas_input::TMouseKind;

TGLPanel::TGLPanel(QWidget* parent) : QOpenGLWidget(parent) {
  QSurfaceFormat f = QSurfaceFormat::defaultFormat();
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setVersion(2, 1);
  f.setSamples(1 << std::clamp(GlobalSettings().RenderQuality, 0, 4));
  setFormat(f);
  // An expose shows the last frame instead of asking for a new one.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

TGLPanel::~TGLPanel() {
  ContextGoing();
}

void TGLPanel::initializeGL() {
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TGLPanel::ContextGoing,
          Qt::UniqueConnection);
  fReady = true;
  if (OnGLContextReady) OnGLContextReady();
}

void TGLPanel::ContextGoing() {
  if (!fReady) return;
  if (OnGLContextLost) OnGLContextLost();
  fReady = false;
}

void TGLPanel::GLMakeCurrent() {
  makeCurrent();
}

void TGLPanel::GLDoneCurrent() {
  doneCurrent();
}

unsigned TGLPanel::GLDefaultFramebuffer() const {
  return defaultFramebufferObject();
}

QSize TGLPanel::GLDevicePixelSize() const {
  return size() * devicePixelRatioF();
}

int TGLPanel::GLSamples() const {
  return context() != nullptr ? context()->format().samples() : format().samples();
}

void TGLPanel::GLPresent() {
  update();
}

QImage TGLPanel::GLGrab() {
  return grabFramebuffer();
}

void TGLPanel::resizeEvent(QResizeEvent* e) {
  QOpenGLWidget::resizeEvent(e);
  if (OnResized) OnResized();
}

void TGLPanel::mousePressEvent(QMouseEvent* e) {
  canvas_input::Mouse(Canvas, TMouseKind::Down, e);
}

void TGLPanel::mouseReleaseEvent(QMouseEvent* e) {
  canvas_input::Mouse(Canvas, TMouseKind::Up, e);
}

void TGLPanel::mouseMoveEvent(QMouseEvent* e) {
  canvas_input::Mouse(Canvas, TMouseKind::Move, e);
}

void TGLPanel::mouseDoubleClickEvent(QMouseEvent* e) {
  canvas_input::Mouse(Canvas, TMouseKind::DblClick, e);
}

void TGLPanel::wheelEvent(QWheelEvent* e) {
  e->setAccepted(canvas_input::Wheel(Canvas, e));
}

void TGLPanel::keyPressEvent(QKeyEvent* e) {
  if (canvas_input::Key(Canvas, true, e)) QOpenGLWidget::keyPressEvent(e);
}

void TGLPanel::keyReleaseEvent(QKeyEvent* e) {
  if (canvas_input::Key(Canvas, false, e)) QOpenGLWidget::keyReleaseEvent(e);
}

void TGLPanel::leaveEvent(QEvent* e) {
  QOpenGLWidget::leaveEvent(e);
  if (OnLeave) OnLeave();
}

void TGLPanel::GLSetSwapInterval(int Interval) {
  TGLHost::GLSetSwapInterval(Interval);
  // The format counts only until the context is made.
  if (fReady) return;
  QSurfaceFormat f = format();
  f.setSwapInterval(Interval);
  setFormat(f);
}
