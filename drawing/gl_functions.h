#pragma once
// The OpenGL functions beyond 1.1 of the context current on this thread; nil without one.

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

inline QOpenGLExtraFunctions* Fx() {
  QOpenGLContext* c = QOpenGLContext::currentContext();
  return c != nullptr ? c->extraFunctions() : nullptr;
}
