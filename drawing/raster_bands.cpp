#include "drawing/raster_bands.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

constexpr int kMinBandRows = 64;
constexpr std::size_t kMinCommandsToSplit = 64;
constexpr int kFewThreads = 4;

// image is only read here: its non-const members count detaches, which the bands must not race on.
void PaintBand(const QImage& image, uchar* bits, const std::vector<TRasterCommand>& commands, int top,
               int bottom) {
  const int rows = bottom - top;
  if (rows <= 0) return;
  QImage band(bits + qsizetype(top) * image.bytesPerLine(), image.width(), rows, image.bytesPerLine(),
              image.format());
  band.setDotsPerMeterX(image.dotsPerMeterX());
  band.setDotsPerMeterY(image.dotsPerMeterY());
  QPainter painter(&band);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The view moves the band's rows to the top; commands set their own world transforms on top.
  painter.setWindow(0, top, image.width(), rows);
  painter.setViewport(0, 0, image.width(), rows);
  for (const TRasterCommand& command : commands) {
    if (command.Bottom < top || command.Top >= bottom) continue;
    painter.setWorldTransform(QTransform());
    painter.setOpacity(1.0);
    painter.setClipping(false);
    command.Paint(painter);
  }
}

}  // namespace

QPainterPath RasterBandPath(const QPainterPath& path) {
  QPainterPath copy;
  copy.setFillRule(path.fillRule());
  copy.addPath(path);
  return copy;
}

QRect RasterBandRows(const QPainter& painter) {
  return painter.window();
}

void PaintRasterCommands(QImage& image, const std::vector<TRasterCommand>& commands) {
  if (commands.empty() || image.isNull()) return;
  uchar* const bits = image.bits();
  PaintBand(image, bits, commands, 0, image.height());
}

int RasterBandCount(int height, std::size_t commandCount) {
  if (commandCount < kMinCommandsToSplit) return 1;
  // Twice as many bands as threads share the work out evenly when some threads are held up. On a
  // few threads every band costs its shapes' set-up again, more than an uneven share loses.
  const int threads = std::max(QThreadPool::globalInstance()->maxThreadCount(), 1);
  const int perThread = threads <= kFewThreads ? 1 : 2;
  return std::clamp(height / kMinBandRows, 1, perThread * threads);
}

void PaintRasterBands(QImage& image, const std::vector<TRasterCommand>& commands, int bands) {
  if (commands.empty() || image.isNull()) return;
  bands = std::clamp(bands, 1, image.height());
  uchar* const bits = image.bits();  // detaches here, before the bands share the buffer
  const int height = image.height();
  // Each helper paints the next band nobody has taken until none is left, so a thread the machine
  // holds back leaves its bands to the others.
  std::atomic<int> next = 0;
  const auto paintBands = [&] {
    for (int i = next++; i < bands; i = next++)
      PaintBand(image, bits, commands, height * i / bands, height * (i + 1) / bands);
  };
  QSemaphore done;
  int started = 0;
  const int helpers = std::min(bands, QThreadPool::globalInstance()->maxThreadCount());
  for (int i = 0; i < helpers; ++i) {
    if (!QThreadPool::globalInstance()->tryStart([&] {
          paintBands();
          done.release();
        }))
      break;
    ++started;
  }
  if (started == 0) paintBands();
  done.acquire(started);
}
