#pragma once
// A small 2D drawing facade with the vocabulary of the Skia back-end: paints (style, colour,
// stroke width, cap, join, dashes, a linear gradient, a blur mask and darken or lighten blending),
// a raster surface and a canvas with save, restore, clip, translate, scale and rotate and the
// line, rectangle, circle, arc, path, text, image and colour draws. Everything is painted with
// QPainter on a premultiplied ARGB32 picture; only the blur is our own (a separable Gaussian on a
// layer picture).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

enum class TSkPaintStyle { Fill, Stroke };
enum class TSkCap { Butt, Round };
enum class TSkBlend { SrcOver, Darken, Lighten };

struct TSkLinearGradient {
  QPointF From;
  QPointF To;
  QColor FromColor;
  QColor ToColor;
};

struct TSkPaint {
  TSkPaintStyle Style = TSkPaintStyle::Fill;
  QColor Color = Qt::black;
  float StrokeWidth = 1.0f;
  TSkCap Cap = TSkCap::Butt;
  bool RoundJoin = true;
  // Dash intervals (on, off, ...) with phase 0; empty: solid.
  std::vector<qreal> Dashes;
  std::optional<TSkLinearGradient> Gradient;
  // Sigma of a normal blur of what is drawn; 0: none.
  float BlurSigma = 0.0f;
  TSkBlend Blend = TSkBlend::SrcOver;
};

// Blurs a premultiplied picture in place with a Gaussian of the given sigma.
void GaussianBlur(QImage& Picture, float Sigma);

// Records what is drawn and paints it into its picture at Flush, in horizontal bands on the threads
// of Qt's pool (drawing/raster_bands.h): the many small shapes of a picture cost less that way than
// painting each at once, when Qt would hand every larger fill to its threads.
class TSkCanvas {
 public:
  explicit TSkCanvas(QImage& Target);
  ~TSkCanvas();
  TSkCanvas(const TSkCanvas&) = delete;
  TSkCanvas& operator=(const TSkCanvas&) = delete;

  void Save();
  void Restore();
  void ClipPath(const QPainterPath& Path, bool AntiAlias);
  void Translate(qreal dx, qreal dy);
  void Scale(qreal sx, qreal sy);
  void Rotate(qreal Degrees);

  // Colour over the whole picture (source over), whatever the transform and clip.
  void DrawColor(const QColor& C);
  void DrawLine(QPointF a, QPointF b, const TSkPaint& Paint);
  void DrawRect(const QRectF& r, const TSkPaint& Paint);
  void DrawCircle(QPointF Centre, qreal Radius, const TSkPaint& Paint);
  // The open arc of the oval from StartDeg over SweepDeg (clockwise on the screen for positive).
  void DrawArc(const QRectF& Oval, qreal StartDeg, qreal SweepDeg, const TSkPaint& Paint);
  void DrawPath(const QPainterPath& Path, const TSkPaint& Paint);
  // Text with its baseline origin at (x, y).
  void DrawSimpleText(const QString& Text, qreal x, qreal y, const QFont& Font, const TSkPaint& Paint);
  void DrawImage(const QImage& Image, qreal x, qreal y, qreal Opacity);
  // Strokes of one paint, each in a colour of its own; a blur is applied to them together.
  void DrawStrokes(const std::vector<std::pair<QPainterPath, QColor>>& Strokes, const TSkPaint& Paint);

  // Paints what was recorded and forgets it; the state (transform, clips) starts afresh.
  void Flush();

 private:
  struct TState {
    QTransform Transform;
    std::vector<QPainterPath> Clips;  // device pixels
  };
  // Draws Shape with Paint, through a blurred layer when the paint has a blur.
  void Draw(const QPainterPath& Shape, const TSkPaint& Paint);
  // Fills the areas in their brushes, blurred together, with the paint's blend.
  void DrawAreas(const std::vector<std::pair<QPainterPath, QBrush>>& Areas, const TSkPaint& Paint);
  // Records a command that reaches DeviceBounds, painted under the current transform and clips.
  void Record(QRectF DeviceBounds, TSkBlend Blend, std::function<void(QPainter&)> Paint,
              bool Transformed = true);

  QImage& fTarget;
  TState fState;
  std::vector<TState> fStack;
  std::vector<struct TRasterCommand> fCommands;
};

// A raster surface and its canvas.
class TSkSurface {
 public:
  TSkSurface(int w, int h);
  QImage& Image() { return fImage; }
  TSkCanvas& Canvas() { return *fCanvas; }
  // Paints what was drawn, so that Image() shows it.
  void Flush() { fCanvas->Flush(); }

 private:
  QImage fImage;
  std::unique_ptr<TSkCanvas> fCanvas;
};
