#pragma once
// The OpenGL drawing back-end: the canvas over the OpenGL engine on a control that offers the
// OpenGL host interface (the application frame's panel). Colours get alpha^1.5, lines wider than
// one pixel are filled bars, fills are tessellated, text is glyph outlines, and an edge-aware fill
// shader can shade every filled shape by its outline. Frames asked for before the control's
// context exists draw nothing; OnContextReady then asks for the first real one.

#include <QByteArray>
#include <functional>

#include "drawing/drawing.h"
#include "drawing/gl_engine.h"

class TGLHost;

// Every text size of the OpenGL back-end is scaled by this.
inline constexpr float GLFontFactor = 0.9f;

class TDrawingGLE : public TDrawing {
 public:
  using TDrawing::AddImage;
  using TDrawing::FillPolygon;
  using TDrawing::SetColor;

  // aDst: the host control; a control without the OpenGL host interface gives a canvas that
  // draws nothing.
  explicit TDrawingGLE(QObject* aDst);
  ~TDrawingGLE() override;

  TGLEngine& GLEngine() { return GLE; }
  const TGLEngine& GLEngine() const { return GLE; }
  // Sources compiled at the next BeginDrawing.
  void UseShader(const QByteArray& txtFragment, const QByteArray& txtVertex, bool ShaderUseEdges);
  void RepaintBackBuffer() { GLE.RepaintBackBuffer(); }
  // Round(log2(samples)) of the last back-end created.
  static int Multisampling();
  // The OpenGL version of the current context, major.minor x 1000; 0 without one.
  static int Version();
  bool ShaderActive() const { return GLE.HasContext() && GLE.ShaderActive; }
  void SetShaderActive(bool Value);
  int Shader() const { return fShader; }
  // Called once the control's context exists and after a frame was asked for too early.
  std::function<void()> OnContextReady;

  QString ClassName() const override { return QStringLiteral("TDrawingGLE"); }
  TDrawingEngineType DrawingEngine() const override { return dtOpenGL; }
  bool Supports(TDrawingFeature F) const override { return F == canFillSimple3D; }
  void Resize(int x, int y) override;
  void BeginDrawing(bool ClearToBGColor, QImage* Dest) override;
  void EndDrawing() override;
  void SetColor(TColor32 C) override;
  void SetLineWidth(float a) override;
  void SetLineStyle(TPenStyle s) override;
  void SetFont(const QString& name, int size, TFontStyles style) override;
  void Line(float x1, float y1, float x2, float y2) override;
  void FillRect(float x1, float y1, float x2, float y2) override;
  void Circle(float ox, float oy, float r) override;
  void Arc(float ox, float oy, float r, float a1, float a2) override;
  void Text(float x, float y, const QString& s) override;
  int TextWidth(const QString& s) const override;
  int TextHeight(const QString& s) const override;
  void Point(float x, float y, float size, TPointStyle Style) override;
  void Lines(const TArrayOfDrawCoordPoint& pts, bool closed) override;
  unsigned AddImage(const QImage& B) override;
  // 0 when the file gives no picture.
  unsigned AddImage(const QString& filename) override;
  void DeleteImage(unsigned img) override;
  void DrawImage(float x, float y, float w, float h, float rotate, unsigned img, quint8 Alpha) override;
  void FillPolygon(const TArrayOfDrawCoordPoint& pts) override;
  void FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) override;
  void SetParameter(int which, const QString& value) override;
  QString ErrorInfo() const override { return GLE.ErrorInfo; }
  void SetupMouseEvents(TMouseEvent OnMouseDown, TMouseEvent OnMouseUp, TMouseMoveEvent OnMouseMove,
                        TMouseWheelEvent OnWheel, TNotifyEvent OnDblClick, TKeyEvent OnKeyDownForward,
                        TKeyEvent OnKeyUpForward) override;

  // Segments of an arc of radius r over the sweep, within the polygon point limit.
  static int ArcSegments(float r, float sweep);
  // The stipple pattern of a pen style.
  static unsigned StipplePattern(TPenStyle s);

 private:
  void ContextReady();
  // A filled disc, whatever the line width.
  void Disc(float x, float y, float radius);
  void ApplyState();
  void CompileShader();
  void DeleteShader();
  bool Live() const { return GLE.Rendering; }
  // The size the engine draws the canvas font at (see SetFont).
  int GlyphSize();
  // Inside a frame, or with the context made current for the call.
  template <class F>
  auto WithContext(F f);

  TGLEngine GLE;
  TGLHost* fHost = nullptr;
  float r = 0, g = 0, b = 0, a = 1;
  unsigned R2Tex = 0;
  int MaxLW = 0;
  int MaxPS = 0;
  int TextLineHeight = 0;
  // GlyphSize of the last font asked for, by its key.
  QString fGlyphFontKey;
  int fGlyphSize = 0;
  int fShader = 0;
  QByteArray ShaderTextF;
  QByteArray ShaderTextV;
  bool LWG1 = false;
  bool fFrameMissed = false;
};
