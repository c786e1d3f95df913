#pragma once
// Paints a recorded list of raster commands into a picture in horizontal bands, one band per thread
// of Qt's global pool. Each band has its own QPainter on a view of the band's rows of the same
// pixel buffer, so the bands never touch the same pixel and need no locking; within a band the
// commands keep their order. A command is painted only in the bands its rows reach.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <vector>

struct TRasterCommand {
  // Rows in device pixels that the command may touch (conservative; antialiasing included).
  double Top = 0;
  double Bottom = 0;
  // Called once per band it reaches, possibly on several threads at once: it must only read what
  // it captured, and never share a QPainterPath with the other bands (the path caches its
  // rasterisation form on first use).
  std::function<void(QPainter&)> Paint;
};

// A path of its own for one band: a QPainterPath keeps its rasterisation form in its shared data on
// first use, so bands painting at once must not draw the same one.
QPainterPath RasterBandPath(const QPainterPath& path);

// The rows of the picture that the painter of a band reaches (the whole picture outside banding).
QRect RasterBandRows(const QPainter& painter);

// The number of bands worth painting commandCount commands on a picture of the given height:
// two per thread the machine offers (one on four threads or fewer), at most one per 64 rows, one for
// small jobs.
int RasterBandCount(int height, std::size_t commandCount);

// Paints every command into image on the calling thread.
void PaintRasterCommands(QImage& image, const std::vector<TRasterCommand>& commands);

// Paints every command into image in the given number of bands, on as many threads of Qt's pool as
// are free (Qt would otherwise hand larger fills to that pool from here), each taking the next band
// left; only when no pool thread is free does the calling thread paint them.
void PaintRasterBands(QImage& image, const std::vector<TRasterCommand>& commands, int bands);
