#pragma once
// The raster back-end of the drawing canvas: draws with antialiasing into a 32-bit picture
// (premultiplied ARGB32) through QPainter. It is the default back-end of the bike view and of
// off-screen pictures. An optional 3D look turns thick lines into shaded tubes and gives filled
// outlines a bevelled rim.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/raster_bands.h"
#include "drawing/raster_layer_cache.h"
#include "drawing/raster_rect_fill.h"

class QPainterPath;

class TDrawingGR32 : public TDrawing {
 public:
  static constexpr int kImageSlots = 200;

  // BM: the picture drawn into (not owned; it must outlive the canvas). Host: the control that
  // shows BM, or none for off-screen drawing; EndDrawing asks it to repaint. A missing BM raises
  // EInvalidArgument "Dst?".
  explicit TDrawingGR32(QImage* BM, QObject* host = nullptr);
  ~TDrawingGR32() override;

  using TDrawing::AddImage;
  using TDrawing::FillPolygon;
  using TDrawing::SetColor;
  void SetColor(TColor32 C) override;

  QString ClassName() const override { return QStringLiteral("TDrawingGR32"); }
  TDrawingEngineType DrawingEngine() const override { return dtGR32; }
  bool Supports(TDrawingFeature F) const override { return F == canFillSimple3D; }
  void Resize(int x, int y) override;
  void BeginDrawing(bool ClearToBGColor, QImage* Dest) override;
  void EndDrawing() override;
  // Keeps the picture of what the pass drew so far and paints it back while it comes again.
  void EndBackgroundLayers() override;
  void SetLineWidth(float a) override;
  void SetLineEndStyle(TLineEndStyle s) override;
  void Line(float x1, float y1, float x2, float y2) override;
  void FillRect(float x1, float y1, float x2, float y2) override;
  void Circle(float ox, float oy, float r) override;
  void Arc(float ox, float oy, float r, float a1, float a2) override;
  void Text(float x, float y, const QString& s) override;
  void Point(float x, float y, float size, TPointStyle Style) override;
  void Lines(const TArrayOfDrawCoordPoint& pts, bool closed) override;
  // Answers the slot 1..200, 0 when every slot is in use or B is null.
  unsigned AddImage(const QImage& B) override;
  // Answers 0 when the file cannot be loaded.
  unsigned AddImage(const QString& filename) override;
  void DeleteImage(unsigned img) override;
  void DrawImage(float x, float y, float w, float h, float rotate, unsigned img, quint8 Alpha) override;
  void FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) override;
  void SetParameter(int which, const QString& value) override;
  // The host control must exist (it forwards its mouse and key events to Events()), else
  // EInvalidOperation.
  void SetupMouseEvents(TMouseEvent OnMouseDown, TMouseEvent OnMouseUp, TMouseMoveEvent OnMouseMove,
                        TMouseWheelEvent OnWheel, TNotifyEvent OnDblClick, TKeyEvent OnKeyDownForward,
                        TKeyEvent OnKeyUpForward) override;

  QImage* BM() const { return fBM; }
  // The number of horizontal bands a pass is painted in, each on its own thread; 0 (the default)
  // picks it from the machine's threads and the size of the pass.
  void SetPaintBands(int bands) { fPaintBands = std::max(bands, 0); }
  // The last pass painted its background from the kept picture.
  bool BackgroundReused() const { return fLayers.LastPassReused(); }
  bool Use3DEffect() const { return fUse3DEffect; }
  int Effect3DSize() const { return fEffect3DSize; }
  // Segments of an arc of radius r and the given sweep: 0.6 r for a full circle, at least 20 and
  // at most 180; none for a sweep of 0.
  static int ArcSegments(float r, float sweep);
  // The copy of picture img that DrawImage scales to w x h, and its scale factors.
  struct TImageLevelChoice {
    const QImage* Picture = nullptr;
    int Level = 0;
    double ScaleX = 0;
    double ScaleY = 0;
  };
  TImageLevelChoice ChooseImageLevel(unsigned img, float w, float h) const;
  // A registered picture and its successive half-size copies (level 0 is the picture); levels the
  // budget dropped give nil.
  const QImage* ImageLevel(unsigned img, int level) const;
  int ImageLevelCount(unsigned img) const;
  // Pixels of the registered pictures and their copies together. The copies give way (the largest
  // first) so that this stays within the budget a project's pictures are read with, as long as
  // the pictures alone do.
  static constexpr qint64 kPicturePixelBudget = 64 * 1024 * 1024;
  qint64 HeldImagePixels() const { return fHeldImagePixels; }

 private:
  struct TImageSlot {
    std::unique_ptr<QImage> Bitmap;
    std::vector<QImage> MipMaps;  // MipMaps[0] is level FirstMipLevel
    int FirstMipLevel = 1;
  };
  // Drops the largest copies until the pictures and their copies fit the budget again.
  void HoldImageBudget();

  using TPaintCommand = std::function<void(QPainter&)>;
  // The kinds of recorded commands, first in their keys.
  enum TCommandKind : std::uint8_t {
    ckClear = 1,
    ckThinLine,
    ckDashedLine,
    ckLine,
    ckTube,
    ckPolyline,
    ckFill,
    ckRect,
    ckDot,
    ckText,
    ckBevel,
    ckImage
  };
  // Paints at once outside a pass; within one the command is kept and EndDrawing paints them all.
  // area: where in device pixels the command may paint (antialiasing included), so that banded
  // painting skips it in the bands it does not reach.
  // key: the command's kind and every value its painting depends on, for the background's
  // fingerprint.
  template <class... K>
  void Paint(const QRectF& area, TPaintCommand command, const K&... key) {
    static_assert(sizeof...(K) > 0, "a command needs its key");
    if (fLayers.Keying()) fLayers.Key(key...);
    Record(area, std::move(command));
  }
  void Record(const QRectF& area, TPaintCommand command);
  void PaintCommands();

  bool ThreeD() const;
  // The width is drawn as a one-pixel line.
  bool ThinWidth() const;
  void LineRoutine(QPointF a, QPointF b, bool threeD);
  void ThinLine(QPointF a, QPointF b);
  void Tube(QPointF a, QPointF b);
  void ThickLine(QPointF a, QPointF b);
  void ThinPolyline(const QPolygonF& pts, bool closed);
  void ThickPolyline(const QPolygonF& pts, bool closed);
  void StrokePolyline(const QPolygonF& pts, bool closed, const QPen& pen);
  void FillPath(const QPainterPath& region, const QTransform& transform);
  void Bevel(const QPainterPath& region, int w, int d);
  void SetupSurface();

  QImage* fBM;
  std::vector<TRasterCommand> fCommands;
  // The fills of the last command while it is a run of rectangle fills.
  std::shared_ptr<std::vector<TRectFill>> fRectRun;
  std::size_t fRectRunAt = 0;
  TRasterLayerCache fLayers;
  QColor fQColor;
  bool fInPass = false;
  int fPaintBands = 0;
  bool fUse3DEffect = false;
  int fEffect3DSize = 0;
  Qt::PenCapStyle fEndStyle32 = Qt::SquareCap;
  bool fLWG1 = false;
  std::array<TImageSlot, kImageSlots> fImages;
  qint64 fHeldImagePixels = 0;
};
