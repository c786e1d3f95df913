// Saving the OpenGL engine's textures as files, each written whole or not at all.

#include <QtGui/qopengl.h>
#include <QBuffer>

#include "drawing/gl_engine.h"
#include "drawing/gl_picture_loaders.h"
#include "foundation/whole_file_writer.h"

namespace {

// Reads a texture's pixels back from OpenGL and turns them into the bytes of a BMP, a PNG or the
// raw format. The three save methods share one path: TextureRowsAsRead fetches the rows, a null
// image ends the save through Fail, and otherwise the finished bytes go to WriteWholeFile. The
// engine's context must be current, and a read leaves texture 0 bound.
bool Fail(QString* Error, const QString& reason) {
  if (Error != nullptr) *Error = reason;
  return false;
}

QString NoTexture(unsigned Texture) {
  return QStringLiteral("Texture %1 holds no picture.").arg(Texture);
}

// Encodes into memory first, so a picture that cannot be encoded returns before the file is
// touched.
bool SavePicture(const QString& Filename, const QImage& picture, const char* format, QString* Error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, format))
    return Fail(Error,
                QStringLiteral("The picture could not be made into a %1 file.").arg(QLatin1String(format)));
  return WriteWholeFile(Filename, bytes, Error);
}

}  // namespace

QImage TGLEngine::TextureRowsAsRead(unsigned Texture) {
  const QSize size = TextureSize(Texture);
  if (size.isEmpty()) return QImage();
  QImage rows(size, QImage::Format_RGBA8888);
  glBindTexture(GL_TEXTURE_2D, Texture);
  // At four bytes a pixel, rows need no padding and match the image's scan lines: 3 pixels take 12
  // bytes in both.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.bits());
  glBindTexture(GL_TEXTURE_2D, 0);
  return rows;
}

bool TGLEngine::SaveImage(const QString& Filename, unsigned Texture, QString* Error) {
  const QImage rows = TextureRowsAsRead(Texture);
  if (rows.isNull()) return Fail(Error, NoTexture(Texture));
  // A bitmap keeps its bottom row first, as the texture does.
  return SavePicture(Filename, rows.mirrored(false, true).convertToFormat(QImage::Format_ARGB32), "BMP",
                     Error);
}

bool TGLEngine::SaveImageAsPNG(const QString& Filename, unsigned Im, QString* Error) {
  const QImage rows = TextureRowsAsRead(Im);
  if (rows.isNull()) return Fail(Error, NoTexture(Im));
  // The vertical flip puts the texture's last row at the top; ARGB32 keeps the alpha.
  return SavePicture(Filename, rows.mirrored(false, true).convertToFormat(QImage::Format_ARGB32), "PNG",
                     Error);
}

bool TGLEngine::SaveRAWTexture(const QString& Filename, unsigned Texture, QString* Error) {
  const QImage rows = TextureRowsAsRead(Texture);
  if (rows.isNull()) return Fail(Error, NoTexture(Texture));
  TGLTexturePicture picture;
  picture.Width = rows.width();
  picture.Height = rows.height();
  picture.Format = GLPixelRGBA;
  // Copies the rows unflipped, width x height x 4 bytes: 24 for a 2 x 3 texture.
  picture.Pixels = QByteArray(reinterpret_cast<const char*>(rows.constBits()), rows.sizeInBytes());
  return WriteWholeFile(Filename, RAWTextureBytes(picture), Error);
}
