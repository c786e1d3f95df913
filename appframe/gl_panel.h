#pragma once
// The control the OpenGL back-end draws on: an OpenGL widget with a compatibility-profile context
// (immediate mode, display lists and GLU work) and 2^RenderQuality samples. It never draws the bike
// itself: frames come from the canvas between its make-current and present, and a repaint shows
// the last frame. Mouse, wheel and key events go to the canvas's handlers.

#include <QOpenGLWidget>
#include <functional>

#include "drawing/gl_host.h"

class TGLPanel : public QOpenGLWidget, public TGLHost {
  Q_OBJECT

 public:
  explicit TGLPanel(QWidget* parent = nullptr);
  ~TGLPanel() override;

  bool GLContextReady() const override { return fReady; }
  void GLMakeCurrent() override;
  void GLDoneCurrent() override;
  unsigned GLDefaultFramebuffer() const override;
  QSize GLDevicePixelSize() const override;
  int GLSamples() const override;
  void GLPresent() override;
  QImage GLGrab() override;
  void GLSetSwapInterval(int Interval) override;

  std::function<void()> OnResized;
  std::function<void()> OnLeave;

 protected:
  void initializeGL() override;
  void paintGL() override {}
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void ContextGoing();
  bool fReady = false;
};
