#pragma once
// Picture files for the OpenGL engine's textures: BMP, JPEG and PNG through Qt's readers, TGA and
// the engine's raw format through decoders of their own. Every loader checks the size a file
// declares against the picture limits before it allocates; a file it cannot use is reported to
// the user through the message service and gives no picture. Needs no OpenGL context.

#include <QByteArray>
#include <QString>
#include <optional>

// Pixel formats of texture data, as OpenGL numbers them.
inline constexpr int GLPixelRGB = 0x1907;
inline constexpr int GLPixelRGBA = 0x1908;

// The pixels of one texture, rows from the picture's top row down, tightly packed.
struct TGLTexturePicture {
  int Width = 0;
  int Height = 0;
  int Format = GLPixelRGBA;
  QByteArray Pixels;
};

// By the file's ending (".BMP", ".JPG", ".TGA" or ".PNG", any case); none for any other ending
// and for a file that cannot be used (after its message).
std::optional<TGLTexturePicture> LoadTexturePicture(const QString& FileName);
std::optional<TGLTexturePicture> LoadTGAPicture(const QString& FileName);
// The program's own pictures: a resource's name is the file name (without folders) up to its first
// ".", and the resource of kind Kind ("BMP", "JPEG", "TGA", "GL") and that name is the Qt resource
// ":/gl/<Kind>/<name>".
QString GLResourceName(const QString& FileName);
QString GLResourcePath(const QString& Kind, const QString& FileName);
// The resource of the kind the file's ending names; PNG pictures come from the file itself.
std::optional<TGLTexturePicture> LoadTexturePictureFromResource(const QString& FileName);
// The engine's raw format: the pixel bytes, then width, height and format as 16-bit little-endian
// numbers. Raises EInOutError when the file cannot be read or does not hold what it declares.
TGLTexturePicture LoadRAWPicture(const QString& FileName);
QByteArray RAWTextureBytes(const TGLTexturePicture& Picture);
