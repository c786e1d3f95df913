// Frame animations of the OpenGL engine from a sheet of frames.

#include <QtGui/qopengl.h>

#include "drawing/gl_engine.h"

bool TGLEngine::LoadAnimation(const QString& Filename, int w, int h, int dw, int dh, TGLAnim& An,
                              bool LoadFromRes) {
  if (!LoadImage(Filename, An.Tex, LoadFromRes)) return false;
  An.curFrame = 0;
  An.dw = dw;
  An.dh = dh;
  An.Width = w;
  An.Height = h;
  An.cols = dw > 0 ? w / dw : 0;
  An.rows = dh > 0 ? h / dh : 0;
  An.count = An.cols * An.rows;
  An.AnimX = An.AnimY = An.AnimPos = 0.0f;
  return true;
}

void TGLEngine::DrawAniFrame(float x, float y, float angle, TGLAnim& An) {
  if (An.cols <= 0 || An.rows <= 0) return;
  const float fw = 1.0f / static_cast<float>(An.cols);
  const float fh = 1.0f / static_cast<float>(An.rows);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, An.Tex);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(angle, 0, 0, 1);
  const float side = static_cast<float>(An.dw);
  TexturedQuad(-side / 2, -side / 2, side, side, An.AnimX, An.AnimY, An.AnimX + fw, An.AnimY + fh);
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  // Every call shows the next frame, along the row, then the next row, then from the start. The
  // corner comes from the frame number, so that no sum of fractions drifts off the grid.
  An.curFrame = (An.curFrame + 1) % (An.cols * An.rows);
  An.AnimX = static_cast<float>(An.curFrame % An.cols) * fw;
  An.AnimY = static_cast<float>(An.curFrame / An.cols) * fh;
  An.AnimPos = 0.0f;
}
