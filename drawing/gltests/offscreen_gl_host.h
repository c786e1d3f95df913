/*
 * Gives the tests a GL context that needs no window. The constructor makes the surface, the
 * context and then the framebuffer; a user calls GLMakeCurrent, draws, and reads the result with
 * GLGrab, which leaves no context current. On destruction OnGLContextLost runs first, while the GL
 * objects still exist.
 */
#pragma once
// An OpenGL host without a widget for the tests: a compatibility context on an offscreen surface
// drawing into a multisampled framebuffer object of a given size.

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <memory>

#include "drawing/gl_host.h"

class TOffscreenGLHost : public QObject, public TGLHost {
 public:
  TOffscreenGLHost(int w, int h, int samples = 4) : fSize(w, h), fSamples(samples) {
    QSurfaceFormat f;
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setVersion(2, 1);
    f.setSamples(samples);
    fSurface.setFormat(f);
    fSurface.create();
    fContext.setFormat(f);
    fContext.create();
    // A framebuffer object can only be made while a context is current.
    fContext.makeCurrent(&fSurface);
    QOpenGLFramebufferObjectFormat ff;
    ff.setSamples(samples);
    ff.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    fFbo = std::make_unique<QOpenGLFramebufferObject>(fSize, ff);
    fContext.doneCurrent();
  }
  ~TOffscreenGLHost() override {
    if (OnGLContextLost) OnGLContextLost();
    fContext.makeCurrent(&fSurface);
    // Released by hand: as a member it would go after this body, when the context is no longer
    // current.
    fFbo.reset();
    fContext.doneCurrent();
  }

  // Tells a canvas made before the context that it exists now.
  void Announce() {
    if (OnGLContextReady) OnGLContextReady();
  }

  bool GLContextReady() const override { return fReady; }
  void SetReady(bool r) { fReady = r; }
  void GLMakeCurrent() override {
    fContext.makeCurrent(&fSurface);
    // Bound on each call, so drawing lands here even if another framebuffer was bound meanwhile.
    fFbo->bind();
  }
  void GLDoneCurrent() override { fContext.doneCurrent(); }
  unsigned GLDefaultFramebuffer() const override { return fFbo->handle(); }
  QSize GLDevicePixelSize() const override { return fSize; }
  // The count the framebuffer really got, which may differ from the one asked for.
  int GLSamples() const override { return fFbo->format().samples(); }
  void GLPresent() override { ++Presented; }
  QImage GLGrab() override {
    fContext.makeCurrent(&fSurface);
    // toImage resolves the multisampled buffer into plain pixels.
    QImage picture = fFbo->toImage();
    fContext.doneCurrent();
    return picture.convertToFormat(QImage::Format_ARGB32);
  }
  bool Valid() const { return fContext.isValid(); }
  int Presented = 0;

 private:
  QSize fSize;
  int fSamples;
  bool fReady = true;
  QOffscreenSurface fSurface;
  QOpenGLContext fContext;
  std::unique_ptr<QOpenGLFramebufferObject> fFbo;
};
