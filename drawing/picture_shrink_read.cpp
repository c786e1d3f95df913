// Large pictures read shrunk: PNG row by row through libpng, each target row the average of the
// source rows that fall on it (an interlaced PNG, whose passes each span the whole picture, whole
// first); JPEG through Qt's reader at a reduced scale, once libjpeg has found all its data there.

#include <png.h>

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "bikemodel/picture_stream.h"
#include "bikemodel/picture_text_filter.h"
#include "drawing/jpeg_data_check.h"
#include "drawing/picture_file.h"
#include "foundation/exceptions.h"

namespace {

[[noreturn]] void Refuse(const QString& reason) {
  throw EReadError(reason);
}

QString TooLarge(qint64 w, qint64 h) {
  return QStringLiteral("picture too large: %1 x %2").arg(w).arg(h);
}

// libpng reports errors by calling the error function, which must not return: it jumps back to
// the setjmp of the function that made the call. Those functions hold no C++ objects.
struct TPngJump {
  std::jmp_buf Jump;
  char Message[256];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* jump = static_cast<TPngJump*>(png_get_error_ptr(png));
  std::snprintf(jump->Message, sizeof jump->Message, "%s", message);
  std::longjmp(jump->Jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct TPngHeader {
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  int Interlace = 0;
  png_size_t RowBytes = 0;
  png_byte Channels = 0;
};

// Reads the header and sets the picture up as 8-bit RGBA; false with the jump's message on error.
bool ReadPngHeader(png_structp png, png_infop info, TPngJump& jump, TPngHeader& header) {
  if (setjmp(jump.Jump)) return false;
  png_read_info(png, info);
  header.Width = png_get_image_width(png, info);
  header.Height = png_get_image_height(png, info);
  header.Interlace = png_get_interlace_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Rows of an interlaced picture come out whole only once every pass has been read.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header.RowBytes = png_get_rowbytes(png, info);
  header.Channels = png_get_channels(png, info);
  return true;
}

// Averages source pixels onto the target picture: alpha-weighted colour sums per target pixel of
// the current target row, written out when the source moves on to the next target row.
class TRowShrinker {
 public:
  TRowShrinker(QSize Source, QImage& Target)
      : fSource(Source), fTarget(Target), fColumn(size_t(Source.width())), fSums(size_t(Target.width()) * 5) {
    for (int x = 0; x < Source.width(); ++x)
      fColumn[size_t(x)] = int(qint64(x) * Target.width() / Source.width());
  }
  void Add(int y, const png_byte* rgba) {
    const int row = int(qint64(y) * fTarget.height() / fSource.height());
    if (row != fRow) Flush();
    fRow = row;
    for (int x = 0; x < fSource.width(); ++x, rgba += 4) {
      quint64* s = &fSums[size_t(fColumn[size_t(x)]) * 5];
      const quint64 a = rgba[3];
      s[0] += rgba[0] * a;
      s[1] += rgba[1] * a;
      s[2] += rgba[2] * a;
      s[3] += a;
      s[4] += 1;
    }
  }
  void Flush() {
    if (fRow < 0) return;
    auto* out = reinterpret_cast<QRgb*>(fTarget.scanLine(fRow));
    for (int x = 0; x < fTarget.width(); ++x) {
      quint64* s = &fSums[size_t(x) * 5];
      const quint64 n = std::max<quint64>(s[4], 1);
      // Premultiplied: the colour sums already carry the alpha.
      out[x] = qRgba(int(s[0] / (n * 255)), int(s[1] / (n * 255)), int(s[2] / (n * 255)), int(s[3] / n));
      std::fill(s, s + 5, 0);
    }
    fRow = -1;
  }

 private:
  QSize fSource;
  QImage& fTarget;
  std::vector<int> fColumn;
  std::vector<quint64> fSums;
  int fRow = -1;
};

bool ReadPngRows(png_structp png, TPngJump& jump, png_byte* row, png_uint_32 height, TRowShrinker& sink) {
  if (setjmp(jump.Jump)) return false;
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row, nullptr);
    sink.Add(int(y), row);
  }
  return true;
}

// Reads every pass of an interlaced picture into rows, one per source row.
bool ReadPngWhole(png_structp png, TPngJump& jump, png_bytepp rows) {
  if (setjmp(jump.Jump)) return false;
  png_read_image(png, rows);
  return true;
}

class TPngRead {
 public:
  TPngRead() {
    fPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &fJump, OnPngError, OnPngWarning);
    if (fPng) fInfo = png_create_info_struct(fPng);
  }
  ~TPngRead() { png_destroy_read_struct(&fPng, fInfo ? &fInfo : nullptr, nullptr); }
  TPngRead(const TPngRead&) = delete;
  TPngRead& operator=(const TPngRead&) = delete;

  png_structp fPng = nullptr;
  png_infop fInfo = nullptr;
  TPngJump fJump{};
};

struct TFileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// declared is the size the file gave when it was first looked at; target what it shrinks to.
QImage ReadPngShrunk(const QString& fileName, QSize declared, QSize target) {
  std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(QFile::encodeName(fileName).constData(), "rb"));
  if (!file) Refuse(QStringLiteral("cannot be opened"));
  TPngRead read;
  if (!read.fPng || !read.fInfo) Refuse(QStringLiteral("out of memory"));
  png_init_io(read.fPng, file.get());
  png_set_user_limits(read.fPng, kMaxPictureFileSide, kMaxPictureFileSide);
  // Texts, Exif and ICC profiles are skipped unread rather than kept until the picture is done.
  static constexpr png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0eXIf";
  png_set_keep_unknown_chunks(read.fPng, PNG_HANDLE_CHUNK_NEVER, kUnused, 5);
  TPngHeader header;
  if (!ReadPngHeader(read.fPng, read.fInfo, read.fJump, header))
    Refuse(QStringLiteral("damaged: %1").arg(QString::fromLocal8Bit(read.fJump.Message)));
  const QSize source(int(header.Width), int(header.Height));
  if (source != declared || header.Channels != 4 || header.RowBytes != png_size_t(header.Width) * 4)
    Refuse(QStringLiteral("damaged: the picture changed while it was read"));
  // Interlaced pictures come in passes over the whole picture, so they are read whole before they
  // are shrunk: only up to the size a picture may have in memory.
  const bool interlaced = header.Interlace != PNG_INTERLACE_NONE;
  if (interlaced && qint64(header.Width) * header.Height > kMaxPicturePixels)
    Refuse(TooLarge(header.Width, header.Height) + " (interlaced)");
  QImage out(target, QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) Refuse(QStringLiteral("out of memory"));
  TRowShrinker sink(source, out);
  std::vector<png_byte> pixels;
  std::vector<png_bytep> rows;
  try {
    pixels.resize(interlaced ? size_t(header.Height) * header.RowBytes : header.RowBytes);
    rows.resize(interlaced ? header.Height : 1);
  } catch (const std::bad_alloc&) {
    Refuse(QStringLiteral("out of memory"));
  }
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * header.RowBytes;
  const bool complete = interlaced ? ReadPngWhole(read.fPng, read.fJump, rows.data())
                                   : ReadPngRows(read.fPng, read.fJump, rows[0], header.Height, sink);
  if (!complete) Refuse(QStringLiteral("damaged: %1").arg(QString::fromLocal8Bit(read.fJump.Message)));
  if (interlaced)
    for (png_uint_32 y = 0; y < header.Height; ++y) sink.Add(int(y), rows[y]);
  sink.Flush();
  return out;
}

}  // namespace

QSize LimitedPictureSize(QSize Size, qint64 MaxPixels) {
  const qint64 w = Size.width();
  const qint64 h = Size.height();
  if (w <= 0 || h <= 0 || MaxPixels <= 0) return Size;
  qint64 q = 4;
  while (w * h * 4 / q > MaxPixels) ++q;
  if (q == 4) return Size;
  const double f = std::sqrt(q / 4.0);
  qint64 tw = std::max<qint64>(1, std::lrint(w / f));
  qint64 th = std::max<qint64>(1, std::lrint(h / f));
  // Sides rounded up may hold a few pixels too many; the result must be a size that stays as it is.
  if (tw * th > MaxPixels) {
    tw = std::max<qint64>(1, qint64(w / f));
    th = std::max<qint64>(1, qint64(h / f));
  }
  return {int(tw), int(th)};
}

QImage ReadPictureFileShrunk(const QString& fileName, qint64 MaxPixels) {
  // A picture's texts are left out while it is read.
  TPictureFileReader file(fileName);
  QImageReader& reader = file.Reader();
  if (!reader.canRead()) {
    if (!QFile::exists(fileName)) Refuse(QStringLiteral("file not found"));
    Refuse(QStringLiteral("not a picture or damaged (%1)").arg(reader.errorString()));
  }
  const QByteArray format = reader.format();
  const QSize declared = reader.supportsOption(QImageIOHandler::Size) ? reader.size() : QSize();
  if (declared.isValid()) {
    const qint64 w = declared.width(), h = declared.height();
    if (w > kMaxPictureFileSide || h > kMaxPictureFileSide || w * h > kMaxPictureFilePixels)
      Refuse(TooLarge(w, h));
  }
  // Qt's decoder fills what a JPEG lacks with grey and takes the picture; libpng refuses a short PNG.
  if (format == "jpeg" && JpegDataCutShort(fileName))
    Refuse(QStringLiteral("damaged: Not enough image data"));
  const QSize target = declared.isValid() ? LimitedPictureSize(declared, MaxPixels) : QSize();
  QImage image;
  if (declared.isValid() && target != declared) {
    if (format == "png") return ReadPngShrunk(fileName, declared, target);
    // JPEG decodes straight at a reduced scale; other formats that know a scaled size do likewise.
    const qint64 w = declared.width(), h = declared.height();
    if (format != "jpeg" && !reader.supportsOption(QImageIOHandler::ScaledSize) && w * h > kMaxPicturePixels)
      Refuse(TooLarge(w, h));
    reader.setScaledSize(target);
  } else if (!declared.isValid()) {
    // Without a declared size the decoder's allocation limit keeps the picture bounded.
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
  }
  if (!reader.read(&image) || image.isNull())
    Refuse(QStringLiteral("damaged (%1)").arg(reader.errorString()));
  if (image.size() != LimitedPictureSize(image.size(), MaxPixels)) {
    const QSize s = LimitedPictureSize(image.size(), MaxPixels);
    image = image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}
