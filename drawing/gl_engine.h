#pragma once
// A two-dimensional renderer over OpenGL's fixed pipeline and GLU in one control: pixel
// coordinates with the origin at the top left and y down, one frame between BeginRender and
// FinishRender, the current colour, line, point and blend state, immediate-mode primitives,
// tessellated fills, text from glyph outlines, one fill shader with the outline of each filled
// shape as edge list, render to texture and textures from pictures. It knows nothing of bikes or
// of the canvas. User-interface thread only.

#include <QHash>
#include <QImage>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/gl_tess.h"

class TGLHost;
class TGLGlyphCache;

struct TGLColor {
  float Red = 0.0f;
  float Green = 0.0f;
  float Blue = 0.0f;
  float alpha = 1.0f;
};

enum TGLFill { glPoint, glLine, glFill };
enum TGLBlendMode { bmAdd, bmNormal, bmMultiply, bmSrc2Dst, bmAddMul, bmAdd2 };

// Uniform arrays of three-component vectors never take more than this, nor less than the fallback.
inline constexpr int MaxUniformVect3Cap = 341;
inline constexpr int MaxUniformVect3Fallback = 85;
// The cap of the uniform limit from the driver's vertex uniform components.
int UniformLimitFromComponents(int components);
// Stipple pattern from a text: character i sets bit i when it is "*", "-" or ".".
unsigned StipplePatternFromText(const QString& Line);
// Every "%MAXPOINTS%" replaced by the limit.
QString FragmentSourceFor(QString Source, int MaxPoints);

class TGLEngine {
 public:
  TGLEngine();
  ~TGLEngine();
  TGLEngine(const TGLEngine&) = delete;
  TGLEngine& operator=(const TGLEngine&) = delete;

  // --- life cycle and frame
  // The host's context must exist; AntiAlias is the sample count asked for.
  void VisualInit(TGLHost* Host, int Width, int Height, int AntiAlias);
  void VisualDone();
  bool HasContext() const { return fHost != nullptr; }
  void Resize(int w, int h);
  void BeginRender(bool Clear);
  void FinishRender();
  void Clear();
  void RepaintBackBuffer();
  int GetGLEngineWidth() const { return Width; }
  int GetGLEngineHeight() const { return Height; }
  // The version text of the first context that rendered a frame; empty before.
  static QString GetGLVersion();
  int GetFPS() const { return RealFPS; }
  double GetTimeDrawFrame() const { return fLastFrameMs; }
  bool AntiAlias(bool Enable);

  // --- state
  void SetColor(float r, float g, float b, float a);
  void SetColor(const TGLColor& c) { SetColor(c.Red, c.Green, c.Blue, c.alpha); }
  static TGLColor ColorGL(float r, float g, float b, float a) { return {r, g, b, a}; }
  void SetBKColor(float r, float g, float b);
  void LineWidth(float w);
  void PointSize(float size);
  void PointSmooth(bool Enable);
  // A pattern with all 32 bits set switches stippling off; $FFFF keeps it on, solid.
  void SetLineStipple(int Factor, unsigned Pattern);
  void SetLineStipple(int Factor, const QString& Line) {
    SetLineStipple(Factor, StipplePatternFromText(Line));
  }
  void UnSetLineStipple();
  void SetFill(TGLFill mode);
  void SwichBlendMode(int sfactor, int dfactor);
  void SwichBlendMode(TGLBlendMode BlendMode);

  // --- primitives (inside a frame)
  void Line(float x1, float y1, float x2, float y2);
  void LineGrad(float x1, float y1, float x2, float y2, const TGLColor& Color1, const TGLColor& Color2);
  void MoveTo(float x, float y);
  // Draws from the pen position to (x, y) and moves the pen there.
  void LineTo(float x, float y);
  void Point(float x1, float y1);
  void Triangle(float x1, float y1, float x2, float y2, float x3, float y3);
  void Rectangle(float x1, float y1, float x2, float y2);
  void Bar(float x1, float y1, float x2, float y2);
  void Bar(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  // A w x h rectangle centred on (x, y), turned by angle degrees.
  void Bar(float x, float y, float w, float h, float angle);
  // Triangle strips and fans from client arrays of x, y pairs.
  void DrawStrip(const std::vector<TGLPoint>& pts, bool Fan);

  // --- tessellated fills (odd rule); the placement turns about (rx, ry) and puts it on (x, y)
  void PolygonTess(float x, float y, float AngleRotateDeg, const TGLPointArray& n, float rx = 0,
                   float ry = 0);
  void PolygonWithHolesTess(float x, float y, float AngleRotateDeg, const TGLPointArrayArray& n, float rx = 0,
                            float ry = 0);
  TGLTessStore& TessStore() { return fTess; }

  // --- shader edge list and uniforms
  void SetupShaderEdgesUniform(int cnt, const TGLPoint3D* points);
  void QueryMaxUniforms();
  int GetUniformLocation(int program, const char* name);
  void SetUniform1i(int location, int v);
  void SetUniform1f(int location, float v);
  void SetUniform3fv(int location, int count, const TGLPoint3D* points);

  // --- shader programs
  int ShaderCreateFromString(const QByteArray& SFragment, const QByteArray& SVertex);
  void ShaderDelete(int n);
  int ShaderStart(int Shader);
  int ShaderStop(int Shader);
  void ShaderSetUniform(const char* uniform, float value0);
  void ShaderSetUniform(const char* uniform, int value0);

  // --- render to texture and textures
  unsigned CreateImage(int w, int h, bool withmipmap);
  void BeginRenderToTex(unsigned image, int w, int h);
  void EndRenderToTex();
  // The texture's pixels, top row first (the texture's first row is the picture's bottom).
  QImage GetImage32FromImage(unsigned Im);
  // A texture from a picture, its top row first; 0 when the picture is null.
  unsigned AddBMPImage(const QImage& Bmp);
  void FreeImage(unsigned Texture);
  // A mipmapped texture of RGB or RGBA bytes, rows from the picture's top.
  unsigned CreateTexture(int Width, int Height, int Format, const void* pData);
  // The picture file by its ending; false when it gives no picture (its loader said why).
  bool LoadImage(const QString& Filename, unsigned& Texture);
  void DrawImage(float x, float y, float w, float h, float angle, bool Center, bool Tile, unsigned image);

  // --- text from glyph outlines
  void SetTextStyle(const QString& NameFont, int size, TFontStyles style);
  void KillFont();
  // Baseline origin at (x, y), turned by angle degrees about it.
  void TextOut(float x, float y, const QString& text, float angle);
  // Width of text at the current size in pixels.
  float TextAdvance(const QString& text);
  // Display lists of glyphs made so far.
  int TextListCount() const;

  // --- public state
  int Width = 0;
  int Height = 0;
  bool Rendering = false;
  bool ShaderUseEdges = false;
  bool ShaderActive = false;
  int CurrentShader = 0;
  int CurrentAA = 1;
  int MaxUniformVect3Size = 0;
  int UniformErrorCnt = 0;
  bool toFrameBuffer = false;
  int RealFPS = 0;
  QString ErrorInfo;
  int FontSize = 12;
  QString FontName;
  TFontStyles FontStyle;
  float xl = 0.0f;
  float yl = 0.0f;
  // The driver's vertex uniform components; tests set it to stand for another driver.
  int (*QueryUniformComponents)() = nullptr;

 private:
  void ApplyProjection();
  void FillTriangles(const std::vector<TGLPoint>& tri);
  void PushPlacement(float x, float y, float AngleRotateDeg, float rx, float ry);
  TGLMatrix ModelView() const;
  QString InfoLog(unsigned handle, bool program);

  TGLHost* fHost = nullptr;
  TGLTessStore fTess;
  std::array<TGLPoint3D, EdgePointCapacity> fEdgePoints{};
  std::unique_ptr<TGLGlyphCache> fGlyphs;
  unsigned fFrameBuffer = 0;
  std::array<float, 4> fClearColor{1, 1, 1, 1};
  long long fFrameCountStart = 0;
  int fDrawFrameCount = 0;
  long long fStartDrawTime = 0;
  double fLastFrameMs = 0.0;
};
