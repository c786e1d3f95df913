/*
 * Turns a QImage into one stored picture in a QIODevice and back. Writing converts to ARGB32, then
 * either uses Qt's PNG writer or emits a colour JPEG block, a flag byte and, if needed, an alpha
 * block. Reading peeks at four bytes to choose between the same two routes, and both give ARGB32.
 * The JPEG helpers report failure as false plus a message; their callers turn that into an
 * exception, except for the alpha block, where it is only logged.
 */
#include "bikemodel/picture_stream.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bikemodel/jpeg_error.h"
#include "bikemodel/picture_text_filter.h"
#include "foundation/exceptions.h"
#include "foundation/logger.h"

namespace {

// Four characters without a terminating null, so each use has to give the length 4.
constexpr char kJpegMagic[4] = {'J', 'P', 'X', '2'};
constexpr int kJpegQuality = 90;
constexpr int kPngQuality = 75;  // Qt's PNG writer: about zlib level 2

// ARGB32 in memory, per byte.
constexpr J_COLOR_SPACE kArgb32ColorSpace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Decodes into Out (Grey: Grayscale8, else ARGB32 with alpha 255). False with Message on failure.
bool DecodeJpeg(const QByteArray& data, bool grey, qint64 maxPixels, QImage& out, TJpegError& err) {
  jpeg_decompress_struct cinfo;
  jpeg_progress_mgr progress;
  InitJpegError(err);
  cinfo.err = &err.pub;
  // Errors raised inside libjpeg come back here by longjmp, so this is armed before
  // jpeg_create_decompress, the first call that can fail.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Has to follow jpeg_create_decompress, which clears the struct apart from err and client_data.
  LimitJpegDecode(cinfo, progress);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  const qint64 w = cinfo.image_width;
  const qint64 h = cinfo.image_height;
  // Checked before jpeg_start_decompress, so a declared size has cost no pixel memory yet. With
  // the default limit of 14745600 pixels, 16384 x 900 just passes and 16384 x 901 is refused.
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide || w * h > maxPixels) {
    std::snprintf(err.message, sizeof err.message, "JPEG picture of %lld x %lld pixels is too large",
                  static_cast<long long>(w), static_cast<long long>(h));
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // jpeg_read_header puts a default here and jpeg_start_decompress acts on it, so the choice only
  // works between the two.
  cinfo.out_color_space = grey ? JCS_GRAYSCALE : kArgb32ColorSpace;
  jpeg_start_decompress(&cinfo);
  out = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
               grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32);
  if (out.isNull()) {
    std::snprintf(err.message, sizeof err.message, "no memory for the picture");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    // QImage pads rows to a multiple of four bytes, so the address of a grey row cannot be worked
    // out from the width alone.
    JSAMPROW row = out.scanLine(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Encodes Image (ARGB32: its colour; Grayscale8: grey) at quality 90. False with Message on failure.
bool EncodeJpeg(const QImage& image, QByteArray& out, TJpegError& err) {
  jpeg_compress_struct cinfo;
  // Given a null buffer, jpeg_mem_dest allocates one with malloc. jpeg_destroy_compress does not
  // release it, so both exits free it.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  InitJpegError(err);
  cinfo.err = &err.pub;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  const bool grey = image.format() == QImage::Format_Grayscale8;
  cinfo.image_width = static_cast<JDIMENSION>(image.width());
  cinfo.image_height = static_cast<JDIMENSION>(image.height());
  cinfo.input_components = grey ? 1 : 4;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : kArgb32ColorSpace;
  // Derives its defaults from in_color_space, so that is set first; it also resets the quality, so
  // jpeg_set_quality comes after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg does not write through the row pointers of its input.
    JSAMPROW row = const_cast<uchar*>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The buffer and its size are final only once jpeg_finish_compress has flushed the last bytes.
  out = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  std::free(buffer);
  return true;
}

void WriteBytes(QIODevice& stream, const char* data, qint64 n) {
  if (stream.write(data, n) != n)
    throw EWriteError(QStringLiteral("Picture stream write error: ") + stream.errorString());
}

void WriteJpegBlock(QIODevice& stream, const QImage& image) {
  TJpegError err;
  QByteArray jpeg;
  // The JPEG is built in memory first: its length goes ahead of it in the stream, and an encoder
  // failure leaves this block unwritten.
  if (!EncodeJpeg(image, jpeg, err))
    throw EWriteError(QStringLiteral("JPEG encoder: ") + QString::fromLocal8Bit(err.message));
  if (jpeg.size() > 0xFFFFFFFFLL) throw EWriteError(QStringLiteral("JPEG data too long"));
  uchar len[4];
  // A JPEG of 70000 bytes, 0x00011170, gets the length bytes 70 11 01 00.
  qToLittleEndian(static_cast<quint32>(jpeg.size()), len);
  WriteBytes(stream, kJpegMagic, 4);
  WriteBytes(stream, reinterpret_cast<const char*>(len), 4);
  WriteBytes(stream, jpeg.constData(), jpeg.size());
}

// Rows are read as QRgb, so the image has to be in a 32-bit format. The scan stops at the first
// pixel below 255.
bool HasTransparentPixel(const QImage& argb) {
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) < 255) return true;
  }
  return false;
}

QImage AlphaPlane(const QImage& argb) {
  QImage grey(argb.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uchar* dst = grey.scanLine(y);
    for (int x = 0; x < argb.width(); ++x) dst[x] = static_cast<uchar>(qAlpha(src[x]));
  }
  return grey;
}

// A sequential device has no end to measure from, so the bytes it has available are taken instead.
qint64 Remaining(QIODevice& stream) {
  return stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
}

bool ReadLength(QIODevice& stream, quint32& len) {
  const QByteArray b = stream.read(4);
  if (b.size() != 4) return false;
  len = qFromLittleEndian<quint32>(b.constData());
  return true;
}

[[noreturn]] void ReadFail(const QString& what) {
  throw EReadError(QStringLiteral("Picture stream: ") + what);
}

void ReadAlphaBlock(QIODevice& stream, QImage& image) {
  // Anything wrong here leaves the picture opaque.
  const QByteArray flag = stream.read(1);
  // A zero flag ends the picture, and the stream then stands right behind it.
  if (flag.size() != 1 || flag[0] == 0) return;
  if (stream.read(4) != QByteArray(kJpegMagic, 4)) return;
  quint32 len = 0;
  // The length is compared before the read, so a false one cannot ask for a buffer of up to 4 GiB.
  if (!ReadLength(stream, len) || len > Remaining(stream)) {
    GetLogger()->Log(llWarning, QStringLiteral("Picture stream: alpha block beyond the data"));
    return;
  }
  const QByteArray data = stream.read(len);
  QImage alpha;
  TJpegError err;
  // The colour picture's pixel count is the limit, so the alpha plane cannot be larger than it. A
  // 100 x 200 plane for a 200 x 100 picture still meets that limit, hence the comparison of sizes.
  if (!DecodeJpeg(data, true, static_cast<qint64>(image.width()) * image.height(), alpha, err) ||
      alpha.size() != image.size()) {
    GetLogger()->Log(llWarning, QStringLiteral("Picture stream: alpha block ignored"),
                     QString::fromLocal8Bit(err.message));
    return;
  }
  // The decoder left alpha at 255; here 0xFF336699 with the alpha byte 0x80 becomes 0x80336699.
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const uchar* a = alpha.constScanLine(y);
    for (int x = 0; x < image.width(); ++x)
      line[x] = (line[x] & 0x00FFFFFFu) | (static_cast<QRgb>(a[x]) << 24);
  }
}

QImage ReadPng(QIODevice& stream, qint64 maxPixels) {
  // The picture's texts are left out: a project keeps only its pixels.
  TPictureTextFilter picture(stream);
  QImageReader reader(&picture, "png");
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  // Comes from the PNG header, so the limits apply before the pixels are decoded.
  const QSize size = reader.size();
  if (!size.isValid()) ReadFail(QStringLiteral("neither a PNG nor a JPX2 picture"));
  const qint64 w = size.width();
  const qint64 h = size.height();
  if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > maxPixels)
    ReadFail(QStringLiteral("PNG picture of %1 x %2 pixels is too large").arg(w).arg(h));
  QImage image;
  if (!reader.read(&image) || image.isNull()) ReadFail(QStringLiteral("PNG: ") + reader.errorString());
  // The PNG reader picks a format to suit the file, such as an indexed one, while ReadAlphaBlock's
  // route already gives ARGB32.
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

void WriteBitmap32Image(const QImage& image, QIODevice& stream, bool asJPEG) {
  // EncodeJpeg, HasTransparentPixel and AlphaPlane all rely on this pixel layout.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (!asJPEG) {
    QImageWriter writer(&stream, "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(argb)) throw EWriteError(QStringLiteral("PNG: ") + writer.errorString());
    return;
  }
  WriteJpegBlock(stream, argb);
  const bool hasAlpha = HasTransparentPixel(argb);
  const char flag = hasAlpha ? 1 : 0;
  // Written for an opaque picture too, since the reader takes this byte before it decides about a
  // second block.
  WriteBytes(stream, &flag, 1);
  if (hasAlpha) WriteJpegBlock(stream, AlphaPlane(argb));
}

QImage ReadBitmap32Image(QIODevice& stream, qint64 maxPixels) {
  // A caller can lower the limit but not raise it; zero or less refuses every picture.
  maxPixels = qMin(maxPixels, kMaxPicturePixels);
  const qint64 start = stream.pos();
  // Peeking leaves the bytes for ReadPng, whose decoder needs the signature. A stream with fewer
  // than four bytes compares unequal as well and fails there.
  if (stream.peek(4) != QByteArray(kJpegMagic, 4)) {
    if (!stream.isSequential() && stream.pos() != start) stream.seek(start);
    return ReadPng(stream, maxPixels);
  }
  stream.read(4);
  quint32 len = 0;
  if (!ReadLength(stream, len)) ReadFail(QStringLiteral("JPX2 length missing"));
  if (len > Remaining(stream)) ReadFail(QStringLiteral("JPX2 length beyond the data"));
  const QByteArray data = stream.read(len);
  QImage image;
  TJpegError err;
  if (!DecodeJpeg(data, false, maxPixels, image, err))
    ReadFail(QStringLiteral("JPEG: ") + QString::fromLocal8Bit(err.message));
  ReadAlphaBlock(stream, image);
  return image;
}
