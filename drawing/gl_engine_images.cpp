// Textures from pictures and drawing them.

#include <GL/glu.h>

#include <QFile>

#include <algorithm>

#include "drawing/gl_engine.h"
#include "drawing/gl_functions.h"
#include "drawing/gl_picture_loaders.h"
#include "drawing/gl_sprite_batch.h"
#include "foundation/exceptions.h"
#include "foundation/message_box.h"

namespace {

// Turns pictures into OpenGL textures and draws them as textured quads or polygons with the
// fixed-function pipeline. The loading methods get pixels from a picture, pass them to
// CreateTexture and hand back a texture name, which the caller releases through FreeImage.
// DrawImage and its relatives bind a texture, place the model matrix, emit the corners and unbind
// again. SetCurrentImage and DrawCurrentImage split that path, so that one binding can serve
// several draws.
void PlaceModel(float x, float y, float angle) {
  glTranslatef(x, y, 0);
  glRotatef(angle, 0, 0, 1);
}

// Clears whatever texture matrix an earlier draw such as PolygonTexture left loaded. It ends in
// GL_MODELVIEW mode, because the glPushMatrix and PlaceModel calls that follow must act on the
// model matrix.
void ResetTextureMatrix() {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

void BindForDrawing(unsigned image) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, image);
}

void UnbindAfterDrawing() {
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

// Texture coordinates that repeat the bound texture at its own pixel size over w x h.
std::pair<float, float> TileCoordinates(float w, float h) {
  // The texture must be bound already. A 100 x 50 area with a 25 x 25 texture gives (4, 2): four
  // repeats across, two down. A size of 0, as for a texture without an image, counts as 1 to avoid
  // dividing by zero. Repeating rests on GL_REPEAT, OpenGL's default wrap mode, which
  // CreateTexture leaves alone.
  GLint tw = 1;
  GLint th = 1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
  return {w / static_cast<float>(std::max(tw, 1)), h / static_cast<float>(std::max(th, 1))};
}

}  // namespace

void TGLEngine::TexturedQuad(float x0, float y0, float w, float h, float u1, float v1, float u2, float v2) {
  // (u1, v1) lies at the quad's top-left corner (smaller y).
  glBegin(GL_QUADS);
  // The corners follow the outline: top left, top right, bottom right, bottom left. Swapping two
  // neighbours would cross the quad's edges.
  glTexCoord2f(u1, v1);
  glVertex3d(x0, y0, 0);
  glTexCoord2f(u2, v1);
  glVertex3d(x0 + w, y0, 0);
  glTexCoord2f(u2, v2);
  glVertex3d(x0 + w, y0 + h, 0);
  glTexCoord2f(u1, v2);
  glVertex3d(x0, y0 + h, 0);
  glEnd();
}

// pData must hold w * h * 4 bytes for GL_RGBA and w * h * 3 for any other Format, which is taken
// as RGB.
unsigned TGLEngine::CreateTexture(int w, int h, int Format, const void* pData) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Texels are multiplied by the current colour, so glColor tints a picture. This setting belongs
  // to the texture unit, not to the new texture.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // This filter reads mipmaps: without a full set of levels the texture would be incomplete, so
  // both branches below build them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  // Rows are tightly packed, also three-byte ones.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool rgba = Format == GL_RGBA;
  if (QOpenGLExtraFunctions* f = Fx()) {
    // The picture keeps its own size: the glu way would scale it to powers of two, so that a
    // texture no longer held the pixels it was made from.
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA : GL_RGB, w, h, 0, rgba ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, pData);
    f->glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    gluBuild2DMipmaps(GL_TEXTURE_2D, rgba ? GL_RGBA : 3, w, h, rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                      pData);
  }
  // Four is OpenGL's default. Under it a row of three RGB pixels, 9 bytes, would be read as 12 and
  // the picture would shear, hence the 1 during the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

unsigned TGLEngine::AddBMPImage(const QImage& Bmp) {
  return AddBMPImage(Bmp, brTopDown);
}

// A null picture gives 0, which FreeImage skips. Top-down pictures keep their alpha; bottom-up
// ones are made opaque and flipped.
unsigned TGLEngine::AddBMPImage(const QImage& Bmp, TBitmapRows Rows) {
  if (Bmp.isNull()) return 0;
  // Straight alpha: the blend function multiplies by alpha itself.
  QImage rgba = Bmp.convertToFormat(Rows == brTopDown ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
  if (Rows == brBottomUp) rgba.mirror(false, true);
  // CreateTexture expects rows without gaps. An image laid over a wider buffer may have a longer
  // stride, and copy() gives it packed rows of its own.
  if (rgba.bytesPerLine() != rgba.width() * 4) rgba = rgba.copy();
  return CreateTexture(rgba.width(), rgba.height(), GL_RGBA, rgba.constBits());
}

bool TGLEngine::LoadImage(const QString& Filename, unsigned& Texture) {
  return LoadImage(Filename, Texture, false);
}

// Texture is written only on success, so after false the caller still has its old name.
bool TGLEngine::LoadImage(const QString& Filename, unsigned& Texture, bool LoadFromRes) {
  const std::optional<TGLTexturePicture> p =
      LoadFromRes ? LoadTexturePictureFromResource(Filename) : LoadTexturePicture(Filename);
  if (!p) return false;
  Texture =
      CreateTexture(p->Width, p->Height, p->Format == GLPixelRGBA ? GL_RGBA : GL_RGB, p->Pixels.constData());
  return true;
}

// An EInOutError from LoadRAWPicture ends here as a message and false. For a plain file the
// message is the exception's own text, for a resource it names the resource.
bool TGLEngine::LoadRAWTexture(const QString& Filename, unsigned& Texture, bool LoadFromResource) {
  const QString path = LoadFromResource ? GLResourcePath(QStringLiteral("GL"), Filename) : Filename;
  if (LoadFromResource && !QFile::exists(path)) {
    ShowMessageBox(QStringLiteral("GL Texture"),
                   QStringLiteral("File not found in resource - ") + GLResourceName(Filename), mbError);
    return false;
  }
  try {
    const TGLTexturePicture p = LoadRAWPicture(path);
    Texture = CreateTexture(p.Width, p.Height, p.Format, p.Pixels.constData());
    return true;
  } catch (const EInOutError& e) {
    ShowMessageBox(QStringLiteral("GL Unit"),
                   LoadFromResource
                       ? QStringLiteral("Unable to read from resource - ") + GLResourceName(Filename)
                       : e.Message(),
                   mbError);
  }
  return false;
}

void TGLEngine::FreeImage(unsigned Texture) {
  // Texture is a copy, so the caller's variable still holds the deleted name, which OpenGL may
  // hand out again for another texture.
  if (Texture != 0) glDeleteTextures(1, &Texture);
}

void TGLEngine::DrawImage(float x, float y, float w, float h, float angle, bool Center, bool Tile,
                          unsigned image) {
  ResetTextureMatrix();
  BindForDrawing(image);
  glPushMatrix();
  PlaceModel(x, y, angle);
  // The matrix already holds place and angle, so the nested call gets zeros; passing x, y and
  // angle again would apply them twice.
  DrawCurrentImage(0, 0, w, h, 0, Center, Tile);
  glPopMatrix();
  UnbindAfterDrawing();
}

// Tx and Ty are fractions of the texture, not pixels: 0, 0, 0.5, 0.5 shows its first quarter
// stretched over w x h.
void TGLEngine::DrawImageArea(float x, float y, float w, float h, float Tx1, float Ty1, float Tx2, float Ty2,
                              unsigned image) {
  ResetTextureMatrix();
  BindForDrawing(image);
  TexturedQuad(x, y, w, h, Tx1, Ty1, Tx2, Ty2);
  UnbindAfterDrawing();
}

// Here u and v are the repeat counts themselves: 3 and 2 lay the texture three times across and
// twice down.
void TGLEngine::DrawTileImage(float x, float y, float w, float h, float u, float v, float angle,
                              unsigned image) {
  BindForDrawing(image);
  glPushMatrix();
  PlaceModel(x, y, angle);
  TexturedQuad(0, 0, w, h, 0, 0, u, v);
  glPopMatrix();
  UnbindAfterDrawing();
}

void TGLEngine::SetCurrentImage(unsigned image) {
  if (image == 0) {
    UnbindAfterDrawing();
    return;
  }
  BindForDrawing(image);
}

// Needs a texture bound by SetCurrentImage or DrawImage, since tiling asks the bound texture for
// its size.
void TGLEngine::DrawCurrentImage(float x, float y, float w, float h, float angle, bool Center, bool Tile) {
  const auto [u, v] = Tile ? TileCoordinates(w, h) : std::pair<float, float>{1.0f, 1.0f};
  glPushMatrix();
  PlaceModel(x, y, angle);
  // A centred 40 x 20 quad starts at (-20, -10), so it turns about its middle; otherwise it turns
  // about its top-left corner.
  TexturedQuad(Center ? -w / 2 : 0, Center ? -h / 2 : 0, w, h, 0, 0, u, v);
  glPopMatrix();
}

void TGLEngine::DrawCurrentImage2(float x, float y, float w, float h, float, bool, bool) {
  // Only queues the rectangle in the sprite batch; the angle and both flags are ignored, and
  // without a batch nothing happens.
  if (fSprites) fSprites->Add(x, y, w, h);
}

void TGLEngine::PolygonTexture(float x, float y, float AngleRotateDeg, float TexAngle, TGLPoint Trans,
                               TGLPoint Scale, const TGLPointArray& vertex, const TGLPointArray& Tex,
                               unsigned image) {
  BindForDrawing(image);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // OpenGL applies the last matrix first: a coordinate is scaled, shifted by Trans, then turned
  // about the texture's middle (0.5, 0.5). With Scale.x 2 and Trans.x 0.1, 0.25 becomes 0.6 before
  // the turn.
  glTranslatef(0.5f, 0.5f, 0);
  glRotatef(TexAngle, 0, 0, 1);
  glTranslatef(-0.5f, -0.5f, 0);
  glTranslatef(Trans.x, Trans.y, 0);
  glScalef(Scale.x, Scale.y, 0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  PlaceModel(x, y, AngleRotateDeg);
  glBegin(GL_POLYGON);
  // Points without a partner in the other array are dropped. GL_POLYGON needs the outline to be
  // convex.
  const size_t n = std::min(vertex.size(), Tex.size());
  for (size_t i = 0; i < n; ++i) {
    glTexCoord2f(Tex[i].x, Tex[i].y);
    glVertex3d(vertex[i].x, vertex[i].y, 0);
  }
  glEnd();
  glPopMatrix();
  UnbindAfterDrawing();
}

int TGLEngine::GetImageWidth(unsigned image) {
  return TextureSize(image).width();
}

int TGLEngine::GetImageHeight(unsigned image) {
  return TextureSize(image).height();
}

// Reads the size of level 0, which the glu path may have scaled away from the picture's own. It
// leaves no texture bound, so a call between SetCurrentImage and DrawCurrentImage drops the
// current image.
QSize TGLEngine::TextureSize(unsigned image) {
  GLint w = 0;
  GLint h = 0;
  glBindTexture(GL_TEXTURE_2D, image);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  glBindTexture(GL_TEXTURE_2D, 0);
  return {w, h};
}
