#pragma once
// The control the OpenGL back-end draws on: a plain widget with an OpenGL context of its own
// (compatibility profile: immediate mode, display lists and GLU work) on an offscreen surface,
// drawing into a framebuffer of the panel's size with 2^RenderQuality samples. A finished frame is
// read back once and the widget paints that picture, so the window around it stays a raster window
// (no OpenGL composition of the whole window, no window-sized textures). It never draws the bike
// itself: frames come from the canvas between its make-current and present, and a repaint shows
// the last frame. A hidden panel gives its framebuffer back and keeps only its last picture. Mouse,
// wheel and key events go to the canvas's handlers.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "drawing/gl_host.h"

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

class TGLPanel : public QWidget, public TGLHost {
  Q_OBJECT

 public:
  explicit TGLPanel(QWidget* parent = nullptr);
  ~TGLPanel() override;

  // Makes the panel's context; false when the display offers none (the panel then draws nothing).
  bool CreateContext();

  bool GLContextReady() const override { return fContext != nullptr; }
  void GLMakeCurrent() override;
  void GLDoneCurrent() override;
  unsigned GLDefaultFramebuffer() const override;
  QSize GLDevicePixelSize() const override;
  int GLSamples() const override;
  void GLPresent() override;
  QImage GLGrab() override { return fFrame; }
  // Frames are shown by the widget's own repaint: there is no buffer swap to wait for.
  void GLSetSwapInterval(int Interval) override { TGLHost::GLSetSwapInterval(Interval); }

  // Whether the panel holds a framebuffer now.
  bool HoldsFramebuffer() const { return fFbo != nullptr; }

  std::function<void()> OnResized;
  std::function<void()> OnLeave;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void hideEvent(QHideEvent* e) override;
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
  // The framebuffer made again when the panel's size changed; the context must be current.
  void FitFramebuffer();
  void ReleaseFramebuffer();
  // The finished frame, its samples resolved, into fFrame; the context must be current.
  void ReadFrame();

  int fSamples = 0;
  bool fGoing = false;
  std::unique_ptr<QOffscreenSurface> fSurface;
  std::unique_ptr<QOpenGLContext> fContext;
  std::unique_ptr<QOpenGLFramebufferObject> fFbo;
  // Single-sampled copy of a multisampled frame, for reading it back.
  std::unique_ptr<QOpenGLFramebufferObject> fResolved;
  QImage fFrame;
};
