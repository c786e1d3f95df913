#pragma once
// The Skia drawing back-end: the canvas over the Skia facade on a raster surface that a paint box
// shows. Anti-aliased strokes and fills, colours with alpha^1.5, thick lines shaded by a gradient
// across them, and with the 3D effect thick arcs as filled bands and filled outlines with a blurred
// light and dark rim.

#include <QFont>
#include <array>
#include <memory>
#include <optional>

#include "drawing/drawing.h"
#include "drawing/sk_facade.h"

class TSkPaintHost;

class TDrawingSKIA : public TDrawing {
 public:
  using TDrawing::AddImage;
  using TDrawing::FillPolygon;
  using TDrawing::SetColor;

  static constexpr int ImageSlots = 200;

  // Dst must offer the paint host interface; EInvalidArgument "Dst?" otherwise.
  explicit TDrawingSKIA(QObject* Dst);
  ~TDrawingSKIA() override;

  // Alpha a becomes Round((a/255)^1.5 x 255); red, green and blue stay.
  static TColor32 AdjustSKIAAlpha(TColor32 C);
  // Runtime shaders cannot be compiled here: the error says so and HasFillShader stays false.
  void UseFillShader(const QByteArray& txtSKSL);
  static int Version() { return 1; }
  const QImage& Surface() const { return fSurf->Image(); }

  QString ClassName() const override { return QStringLiteral("TDrawingSKIA"); }
  TDrawingEngineType DrawingEngine() const override { return dtSKIA; }
  bool Supports(TDrawingFeature F) const override { return F == canFillSimple3D; }
  void Resize(int x, int y) override;
  void BeginDrawing(bool ClearToBGColor, QImage* Dest) override;
  void EndDrawing() override;
  void SetColor(TColor32 C) override;
  void SetLineWidth(float a) override;
  void SetLineStyle(TPenStyle s) override;
  void SetLineEndStyle(TLineEndStyle s) override;
  void SetFont(const QString& name, int size, TFontStyles style) override;
  void Line(float x1, float y1, float x2, float y2) override;
  void FillRect(float x1, float y1, float x2, float y2) override;
  void Circle(float ox, float oy, float r) override;
  void Arc(float ox, float oy, float r, float a1, float a2) override;
  void Text(float x, float y, const QString& s) override;
  void Point(float x, float y, float size, TPointStyle Style) override;
  void Lines(const TArrayOfDrawCoordPoint& pts, bool closed) override;
  unsigned AddImage(const QImage& B) override;
  void DeleteImage(unsigned img) override;
  void DrawImage(float x, float y, float w, float h, float rotate, unsigned img, quint8 Alpha) override;
  void FillPolygon(const TArrayOfDrawCoordPoint& pts) override;
  void FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) override;
  void SetParameter(int which, const QString& value) override;
  void SetupMouseEvents(TMouseEvent OnMouseDown, TMouseEvent OnMouseUp, TMouseMoveEvent OnMouseMove,
                        TMouseWheelEvent OnWheel, TNotifyEvent OnDblClick, TKeyEvent OnKeyDownForward,
                        TKeyEvent OnKeyUpForward) override;

 private:
  void MakeSurface(int w, int h);
  TSkCanvas& Canvas() { return fSurf->Canvas(); }
  void ShadedLine(float x1, float y1, float x2, float y2);
  // The rim strokes of one contour for one pass, added to Strokes.
  void Rim(const TArrayOfDrawCoordPoint& pts, bool Hole, TSkBlend Pass,
           std::vector<std::pair<QPainterPath, QColor>>& Strokes) const;
  void Rims(const TArrayOfArrayOfDrawCoordPoint& contours, const QPainterPath& Clip);

  TSkPaintHost* PB = nullptr;
  std::unique_ptr<TSkSurface> fSurf;
  TSkPaint SkPen;
  TSkPaint SkFill;
  TSkPaint SkFillGradient;
  QFont SkFont;
  std::array<std::optional<QImage>, ImageSlots> Images;
  bool Use3DEffect = false;
  float Effect3DSize = 0.0f;
  bool LWG1 = false;
};
