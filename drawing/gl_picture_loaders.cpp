/*
 * Reads pictures from files or Qt resources into a TGLTexturePicture, packed RGB or RGBA bytes
 * with size and format. The file ending picks the reader: BMP, JPG and PNG are decoded by Qt
 * through LoadWithQt, while TGA and raw files are parsed here. Expected failures of the first
 * group and of TGA data show a message and give no picture; a TGA file that exists but does not
 * open, and a raw file that is unreadable or damaged, raise EInOutError. RAWTextureBytes writes
 * the layout that LoadRAWPicture reads.
 */
#include "drawing/gl_picture_loaders.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include "bikemodel/picture_stream.h"
#include "bikemodel/picture_text_filter.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"
#include "foundation/message_box.h"

namespace {

// The 64-bit parameters keep w * h from overflowing for the 16-bit sides both parsers pass in.
// Zero sides are refused too.
bool WithinLimits(qint64 w, qint64 h) {
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

TGLTexturePicture FromImage(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  TGLTexturePicture p;
  p.Width = rgba.width();
  p.Height = rgba.height();
  p.Format = GLPixelRGBA;
  p.Pixels.resize(static_cast<qsizetype>(p.Width) * p.Height * 4);
  // Copied row by row, because a QImage may have a longer stride while Pixels must have no gaps.
  for (int y = 0; y < p.Height; ++y)
    memcpy(p.Pixels.data() + static_cast<qsizetype>(y) * p.Width * 4, rgba.constScanLine(y),
           static_cast<size_t>(p.Width) * 4);
  return p;
}

// Only EReadError becomes a message and an empty result; other exceptions pass through to the
// caller.
std::optional<TGLTexturePicture> LoadWithQt(const QString& FileName, const char* Format,
                                            const QString& Failure, const QString& Caption) {
  // A picture's texts are left out while it is read.
  TPictureFileReader file(FileName, Format);
  try {
    return FromImage(ReadPicture(file.Reader(), FileName, true));
  } catch (const EReadError&) {
    ShowMessageBox(Caption, Failure, mbError);
  }
  return std::nullopt;
}

void TGAError(const QString& Text) {
  ShowMessageBox(QStringLiteral("TGA File Error"), Text, mbError);
}

}  // namespace

std::optional<TGLTexturePicture> LoadTexturePicture(const QString& FileName) {
  // Compares just the last four characters, in any case. A name ending in ".jpeg" yields "JPEG",
  // matches nothing and returns no picture without a message.
  const QString ending = FileName.right(4).toUpper();
  if (ending == QLatin1String(".BMP")) {
    if (!QFile::exists(FileName)) {
      ShowMessageBox(QStringLiteral("BMP Unit"), QStringLiteral("Error opening ") + FileName, mbError);
      return std::nullopt;
    }
    return LoadWithQt(FileName, "bmp", QStringLiteral("Error reading bitmap data"),
                      QStringLiteral("BMP Unit"));
  }
  if (ending == QLatin1String(".JPG"))
    return LoadWithQt(FileName, "jpeg", QStringLiteral("Couldn't load JPG - \"%1\"").arg(FileName),
                      QStringLiteral("BMP Unit"));
  if (ending == QLatin1String(".PNG"))
    return LoadWithQt(FileName, "png", QStringLiteral("Couldn't load PNG - \"%1\"").arg(FileName),
                      QStringLiteral("PNG Unit"));
  if (ending == QLatin1String(".TGA")) return LoadTGAPicture(FileName);
  return std::nullopt;
}

QString GLResourceName(const QString& FileName) {
  // Cuts at the first dot: "textures/wood.old.bmp" gives "wood".
  return QFileInfo(FileName).fileName().section(QLatin1Char('.'), 0, 0);
}

QString GLResourcePath(const QString& Kind, const QString& FileName) {
  // Kind "BMP" and "wood.bmp" give ":/gl/BMP/wood"; the ending is not part of the resource path,
  // so Kind has to tell the formats apart.
  return QStringLiteral(":/gl/%1/%2").arg(Kind, GLResourceName(FileName));
}

std::optional<TGLTexturePicture> LoadTexturePictureFromResource(const QString& FileName) {
  struct TKind {
    const char* ending;
    const char* kind;
    const char* caption;
  };
  static constexpr TKind kinds[] = {
      {".BMP", "BMP", "BMP Texture"}, {".JPG", "JPEG", "JPG Texture"}, {".TGA", "TGA", "TGA Texture"}};
  const QString ending = FileName.right(4).toUpper();
  const QString name = GLResourceName(FileName);
  for (const TKind& k : kinds) {
    if (ending != QLatin1String(k.ending)) continue;
    const QString path = GLResourcePath(QLatin1String(k.kind), FileName);
    if (!QFile::exists(path)) {
      ShowMessageBox(QLatin1String(k.caption), QStringLiteral("File not found in resource - ") + name,
                     mbError);
      return std::nullopt;
    }
    if (ending == QLatin1String(".TGA")) return LoadTGAPicture(path);
    if (ending == QLatin1String(".JPG"))
      return LoadWithQt(path, "jpeg", QStringLiteral("Couldn't load JPG Resource - \"%1\"").arg(name),
                        QStringLiteral("BMP Unit"));
    return LoadWithQt(path, "bmp", QStringLiteral("Unable to read from resource - ") + name,
                      QStringLiteral("BMP Unit"));
  }
  // Endings not in the table, PNG among them, are read from FileName as it stands, not from a
  // resource path.
  return LoadTexturePicture(FileName);
}

// Handles true-colour pictures of 24 or 32 bits, plain or run-length packed. Each header field is
// checked before the code relies on it.
std::optional<TGLTexturePicture> LoadTGAPicture(const QString& FileName) {
  QFile f(FileName);
  if (!f.exists()) {
    ShowMessageBox(QStringLiteral("TGA Texture"), QStringLiteral("File not found  - ") + FileName, mbError);
    return std::nullopt;
  }
  if (!f.open(QIODevice::ReadOnly)) throw EInOutError(QStringLiteral("Cannot open ") + FileName);
  const QByteArray header = f.read(18);
  const QString shortData = QStringLiteral("Couldn't read file \"%1\".").arg(FileName);
  if (header.size() < 18) {
    TGAError(shortData);
    return std::nullopt;
  }
  // h points into header's bytes, which are read again near the end for the row order, so header
  // must stay unchanged until then.
  const auto* h = reinterpret_cast<const uchar*>(header.constData());
  if (h[1] != 0) {
    TGAError(QStringLiteral("Couldn't load \"%1\". Colormapped TGA files not supported.").arg(FileName));
    return std::nullopt;
  }
  // In the TGA format 2 is plain true colour and 10 the same with run-length packing.
  const int type = h[2];
  if (type != 2 && type != 10) {
    TGAError(QStringLiteral("Couldn't load \"%1\". Only 24 and 32bit TGA supported.").arg(FileName));
    return std::nullopt;
  }
  const int w = qFromLittleEndian<quint16>(h + 12);
  const int ht = qFromLittleEndian<quint16>(h + 14);
  const int depth = h[16];
  if (depth != 24 && depth != 32) {
    TGAError(QStringLiteral("Couldn't load \"%1\". Only 24 and 32 bit TGA files supported.").arg(FileName));
    return std::nullopt;
  }
  // Checked before the pixel buffer is allocated, so that a header alone cannot ask for a huge
  // one.
  if (!WithinLimits(w, ht)) {
    TGAError(QStringLiteral("Couldn't load \"%1\". The picture is too large.").arg(FileName));
    return std::nullopt;
  }
  // The image identification field comes before the pixels.
  f.skip(h[0]);
  const int bpp = depth / 8;
  const qsizetype count = static_cast<qsizetype>(w) * ht;
  // Left uninitialized, since both branches below either fill every byte or return without a
  // picture.
  QByteArray pixels(count * bpp, Qt::Uninitialized);
  if (type == 2) {
    if (f.read(pixels.data(), pixels.size()) != pixels.size()) {
      TGAError(shortData);
      return std::nullopt;
    }
  } else {
    const QByteArray packed = f.readAll();
    qsizetype in = 0;
    qsizetype out = 0;
    while (out < count) {
      if (in >= packed.size()) {
        TGAError(shortData);
        return std::nullopt;
      }
      // A head above 127 repeats one pixel, a lower one is followed by separate pixels: 130 stands
      // for three copies of one pixel, 2 for three pixels in a row.
      const int head = static_cast<uchar>(packed[in++]);
      const bool run = head > 127;
      // Cut to the pixels still missing, so a packet that runs past the picture's end cannot write
      // beyond the buffer.
      const qsizetype n = std::min<qsizetype>(run ? head - 127 : head + 1, count - out);
      // A run stores one pixel however long it is. The check that follows keeps the copy from
      // reading past the packed data.
      const qsizetype need = run ? bpp : n * bpp;
      if (in + need > packed.size()) {
        TGAError(shortData);
        return std::nullopt;
      }
      for (qsizetype i = 0; i < n; ++i)
        memcpy(pixels.data() + (out + i) * bpp, packed.constData() + in + (run ? 0 : i * bpp),
               static_cast<size_t>(bpp));
      in += need;
      out += n;
    }
  }
  // Blue and red trade places; rows go top first whatever the file's origin.
  for (qsizetype i = 0; i < count; ++i) std::swap(pixels[i * bpp], pixels[i * bpp + 2]);
  TGLTexturePicture p;
  p.Width = w;
  p.Height = ht;
  p.Format = depth == 32 ? GLPixelRGBA : GLPixelRGB;
  // This bit of the header's descriptor byte says that the file starts with the top row. Otherwise
  // rows are reversed: in a picture of 4 rows, output row 0 comes from file row 3.
  const bool topFirst = (h[17] & 0x20) != 0;
  if (topFirst) {
    p.Pixels = pixels;
  } else {
    p.Pixels.resize(pixels.size());
    const qsizetype row = static_cast<qsizetype>(w) * bpp;
    for (int y = 0; y < ht; ++y)
      memcpy(p.Pixels.data() + y * row, pixels.constData() + (ht - 1 - y) * row, row);
  }
  return p;
}

TGLTexturePicture LoadRAWPicture(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) throw EInOutError(QStringLiteral("Cannot open ") + FileName);
  const qint64 size = f.size();
  if (size < 6) throw EInOutError(QStringLiteral("Not a texture file: ") + FileName);
  // Width, height and format stand in the last six bytes, after the pixels, as little-endian
  // 16-bit values. A 2 x 2 RGBA picture is 16 bytes of pixels plus 6, 22 in all.
  f.seek(size - 6);
  const QByteArray trailer = f.read(6);
  const auto* t = reinterpret_cast<const uchar*>(trailer.constData());
  TGLTexturePicture p;
  p.Width = qFromLittleEndian<quint16>(t);
  p.Height = qFromLittleEndian<quint16>(t + 2);
  p.Format = qFromLittleEndian<quint16>(t + 4);
  // Zero marks an unknown format, which the next check refuses together with bad sizes and files
  // too short for their pixels. Extra bytes before the trailer are accepted.
  const int bpp = p.Format == GLPixelRGBA ? 4 : p.Format == GLPixelRGB ? 3 : 0;
  if (bpp == 0 || !WithinLimits(p.Width, p.Height) ||
      static_cast<qint64>(p.Width) * p.Height * bpp > size - 6)
    throw EInOutError(QStringLiteral("Damaged texture file: ") + FileName);
  f.seek(0);
  p.Pixels = f.read(static_cast<qint64>(p.Width) * p.Height * bpp);
  return p;
}

// Width, height and format must each fit in 16 bits, and Pixels must be packed without gaps,
// because the reader works out the pixel length from these three values.
QByteArray RAWTextureBytes(const TGLTexturePicture& Picture) {
  QByteArray out = Picture.Pixels;
  uchar trailer[6];
  qToLittleEndian<quint16>(static_cast<quint16>(Picture.Width), trailer);
  qToLittleEndian<quint16>(static_cast<quint16>(Picture.Height), trailer + 2);
  qToLittleEndian<quint16>(static_cast<quint16>(Picture.Format), trailer + 4);
  out.append(reinterpret_cast<const char*>(trailer), 6);
  return out;
}
