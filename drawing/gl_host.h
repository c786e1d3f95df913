#pragma once
// What the OpenGL engine needs of the control it draws on. The control (a widget above this
// library) owns the context and the framebuffer; the engine only makes it current, draws and asks
// for the result to be shown.

#include <QImage>
#include <QSize>
#include <functional>

class TDrawing;

class TGLHost {
 public:
  virtual ~TGLHost() = default;

  // Whether the control's context exists yet.
  virtual bool GLContextReady() const = 0;
  // Makes the context current with the control's framebuffer bound.
  virtual void GLMakeCurrent() = 0;
  virtual void GLDoneCurrent() = 0;
  // The framebuffer that stands for the window; drawing that leaves a texture binds it again.
  virtual unsigned GLDefaultFramebuffer() const = 0;
  virtual QSize GLDevicePixelSize() const = 0;
  // Samples per pixel of the format the context got (0 or 1: none).
  virtual int GLSamples() const = 0;
  // Shows the last finished frame.
  virtual void GLPresent() = 0;
  // The last finished frame, multisampling resolved.
  virtual QImage GLGrab() = 0;
  // Frames wait for the screen's refresh (1) or not (0). A control whose context exists already
  // keeps the refresh wait it was made with.
  virtual void GLSetSwapInterval(int Interval) { SwapInterval = Interval; }
  // The last wish of GLSetSwapInterval; -1 before any.
  int SwapInterval = -1;

  // The canvas that draws on the control and receives its mouse and key events; set and cleared by
  // the canvas.
  TDrawing* Canvas = nullptr;
  // Set by the canvas: called once the context exists, and before it goes away.
  std::function<void()> OnGLContextReady;
  std::function<void()> OnGLContextLost;
};
