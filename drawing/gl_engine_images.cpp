// Textures from pictures and drawing them.

#include "drawing/gl_engine.h"
#include "drawing/gl_picture_loaders.h"

#include <GL/glu.h>

#include <algorithm>

unsigned TGLEngine::CreateTexture(int w, int h, int Format, const void* pData) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  // Rows are tightly packed, also three-byte ones.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool rgba = Format == GL_RGBA;
  gluBuild2DMipmaps(GL_TEXTURE_2D, rgba ? GL_RGBA : 3, w, h, rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                    pData);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

unsigned TGLEngine::AddBMPImage(const QImage& Bmp) {
  if (Bmp.isNull()) return 0;
  // Straight alpha: the blend function multiplies by alpha itself.
  const QImage rgba = Bmp.convertToFormat(QImage::Format_RGBA8888);
  return CreateTexture(rgba.width(), rgba.height(), GL_RGBA, rgba.constBits());
}

bool TGLEngine::LoadImage(const QString& Filename, unsigned& Texture) {
  const std::optional<TGLTexturePicture> p = LoadTexturePicture(Filename);
  if (!p) return false;
  Texture =
      CreateTexture(p->Width, p->Height, p->Format == GLPixelRGBA ? GL_RGBA : GL_RGB, p->Pixels.constData());
  return true;
}

void TGLEngine::FreeImage(unsigned Texture) {
  if (Texture != 0) glDeleteTextures(1, &Texture);
}

void TGLEngine::DrawImage(float x, float y, float w, float h, float angle, bool Center, bool Tile,
                          unsigned image) {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, image);
  float u = 1.0f;
  float v = 1.0f;
  if (Tile) {
    GLint tw = 1;
    GLint th = 1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    u = w / static_cast<float>(std::max(tw, 1));
    v = h / static_cast<float>(std::max(th, 1));
  }
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(angle, 0, 0, 1);
  const float x0 = Center ? -w / 2 : 0;
  const float y0 = Center ? -h / 2 : 0;
  // The texture's first row lies at the quad's top edge.
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3d(x0, y0, 0);
  glTexCoord2f(u, 0);
  glVertex3d(x0 + w, y0, 0);
  glTexCoord2f(u, v);
  glVertex3d(x0 + w, y0 + h, 0);
  glTexCoord2f(0, v);
  glVertex3d(x0, y0 + h, 0);
  glEnd();
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}
