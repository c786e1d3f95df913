#include "appframe/gl_panel.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "appframe/canvas_input.h"
#include "foundation/globals.h"

using canvas_input::TMouseKind;

TGLPanel::TGLPanel(QWidget* parent) : QWidget(parent) {
  fSamples = 1 << std::clamp(GlobalSettings().RenderQuality, 0, 4);
  // The last frame covers the panel: nothing behind it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

TGLPanel::~TGLPanel() {
  fGoing = true;
  if (fContext == nullptr) return;
  if (OnGLContextLost) OnGLContextLost();
  fContext->makeCurrent(fSurface.get());
  ReleaseFramebuffer();
  fContext->doneCurrent();
}

bool TGLPanel::CreateContext() {
  if (fContext != nullptr) return true;
  QSurfaceFormat f = QSurfaceFormat::defaultFormat();
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setVersion(2, 1);
  // The samples belong to the framebuffer; the surface itself is never shown.
  f.setSamples(0);
  auto surface = std::make_unique<QOffscreenSurface>();
  surface->setFormat(f);
  surface->create();
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(f);
  if (!surface->isValid() || !context->create() || !context->makeCurrent(surface.get())) return false;
  if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
    context->doneCurrent();
    return false;
  }
  GLint most = 0;
  context->functions()->glGetIntegerv(GL_MAX_SAMPLES, &most);
  context->doneCurrent();
  fSamples = std::min(fSamples, std::max(most, 0));
  fSurface = std::move(surface);
  fContext = std::move(context);
  if (OnGLContextReady) OnGLContextReady();
  return true;
}

void TGLPanel::GLMakeCurrent() {
  if (fContext == nullptr) return;
  fContext->makeCurrent(fSurface.get());
  if (!fGoing) FitFramebuffer();
  if (fFbo != nullptr) fFbo->bind();
}

void TGLPanel::GLDoneCurrent() {
  if (fContext != nullptr) fContext->doneCurrent();
}

unsigned TGLPanel::GLDefaultFramebuffer() const {
  return fFbo != nullptr ? fFbo->handle() : 0;
}

QSize TGLPanel::GLDevicePixelSize() const {
  return size() * devicePixelRatioF();
}

int TGLPanel::GLSamples() const {
  return fFbo != nullptr ? fFbo->format().samples() : fSamples;
}

void TGLPanel::FitFramebuffer() {
  const QSize want = GLDevicePixelSize().expandedTo(QSize(1, 1));
  if (fFbo != nullptr && fFbo->size() == want) return;
  ReleaseFramebuffer();
  // Colour only: the engine draws with the depth test off and never uses the stencil, so a depth
  // and stencil buffer would change no pixel, only double the memory and the clearing.
  QOpenGLFramebufferObjectFormat f;
  f.setAttachment(QOpenGLFramebufferObject::NoAttachment);
  f.setSamples(fSamples);
  fFbo = std::make_unique<QOpenGLFramebufferObject>(want, f);
}

void TGLPanel::ReleaseFramebuffer() {
  fFbo.reset();
  fResolved.reset();
}

void TGLPanel::GLPresent() {
  if (fContext != nullptr && fFbo != nullptr) {
    fContext->makeCurrent(fSurface.get());
    ReadFrame();
    fContext->doneCurrent();
  }
  update();
}

void TGLPanel::ReadFrame() {
  const QSize size = fFbo->size();
  QOpenGLFramebufferObject* source = fFbo.get();
  if (fFbo->format().samples() > 0) {
    if (fResolved == nullptr || fResolved->size() != size)
      fResolved = std::make_unique<QOpenGLFramebufferObject>(size);
    QOpenGLFramebufferObject::blitFramebuffer(fResolved.get(), fFbo.get());
    source = fResolved.get();
  }
  source->bind();
  QOpenGLFunctions* gl = fContext->functions();
  GLint alignment = 4;
  gl->glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The framebuffer's own byte order is read without a conversion pass in the driver; the one
  // swap to the widget's order happens below, once per frame. The last frame's buffer is read into
  // again while the size holds: no allocation per frame.
  if (fFrame.size() != size || fFrame.format() != QImage::Format_ARGB32_Premultiplied)
    fFrame = QImage(size, QImage::Format_ARGB32_Premultiplied);
  fFrame.reinterpretAsFormat(QImage::Format_RGBA8888_Premultiplied);
  gl->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, fFrame.bits());
  gl->glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  fFbo->bind();
  // The framebuffer's first row is the picture's bottom row; both passes work in place.
  fFrame.mirror();
  fFrame.convertTo(QImage::Format_ARGB32_Premultiplied);
  fFrame.setDevicePixelRatio(devicePixelRatioF());
}

void TGLPanel::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  if (!fFrame.isNull()) p.drawImage(0, 0, fFrame);
  // Beyond the last frame (before the first one, or grown since): the canvas's background.
  QRegion rest(e->rect());
  if (!fFrame.isNull()) rest -= QRect(QPoint(0, 0), fFrame.deviceIndependentSize().toSize());
  for (const QRect& r : rest) p.fillRect(r, Qt::white);
}

void TGLPanel::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // The next frame makes it again; until then the last picture is all a hidden panel needs.
  if (fContext == nullptr || fFbo == nullptr) return;
  fContext->makeCurrent(fSurface.get());
  ReleaseFramebuffer();
  fContext->doneCurrent();
}

void TGLPanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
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
  if (canvas_input::Key(Canvas, true, e)) QWidget::keyPressEvent(e);
}

void TGLPanel::keyReleaseEvent(QKeyEvent* e) {
  if (canvas_input::Key(Canvas, false, e)) QWidget::keyReleaseEvent(e);
}

void TGLPanel::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (OnLeave) OnLeave();
}
