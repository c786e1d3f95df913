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
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/gl_tess.h"

class TGLHost;
class TGLGlyphCache;
class TVBOSprite;

struct TGLColor {
  float Red = 0.0f;
  float Green = 0.0f;
  float Blue = 0.0f;
  float alpha = 1.0f;
};

enum TGLFill { glPoint, glLine, glFill };
// Which way a picture's rows go into a texture: from its top row (with its alpha), or from its
// bottom row up, opaque.
enum TBitmapRows { brTopDown, brBottomUp };

// A frame animation from a sheet of frames: cols x rows frames of dw x dh pixels, shown from the
// sheet's top-left frame row by row.
struct TGLAnim {
  unsigned Tex = 0;
  int dw = 0;
  int dh = 0;
  int Width = 0;
  int Height = 0;
  int cols = 0;
  int rows = 0;
  int count = 0;
  int curFrame = 0;
  // Texture coordinates of the current frame's top-left corner, 0..1.
  float AnimX = 0.0f;
  float AnimY = 0.0f;
  float AnimPos = 0.0f;
};
enum TGLBlendMode { bmAdd, bmNormal, bmMultiply, bmSrc2Dst, bmAddMul, bmAdd2 };

// Uniform arrays of three-component vectors never take more than this, nor less than the fallback.
inline constexpr int MaxUniformVect3Cap = 341;
inline constexpr int MaxUniformVect3Fallback = 85;
// A shader source file larger than this is refused.
inline constexpr qint64 MaxShaderFileSize = 1 << 20;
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
  // Forgets the version text (the unit's shut-down step); the next frame reads and logs it again.
  static void ForgetGLVersion();
  int GetFPS() const { return RealFPS; }
  double GetTimeDrawFrame() const { return fLastFrameMs; }
  bool AntiAlias(bool Enable);
  // Asks the control to wait for the screen's refresh before showing a frame (or not).
  void VertSynh(bool Enable);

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
  void TriangleGrad(float x1, float y1, float x2, float y2, float x3, float y3, const TGLColor& c1,
                    const TGLColor& c2, const TGLColor& c3);
  void Rectangle(float x1, float y1, float x2, float y2);
  void Bar(float x1, float y1, float x2, float y2);
  void Bar(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  // A w x h rectangle centred on (x, y), turned by angle degrees.
  void Bar(float x, float y, float w, float h, float angle);
  // A quadrilateral with one colour per corner.
  void BarGrad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
               const TGLColor& c1, const TGLColor& c2, const TGLColor& c3, const TGLColor& c4);
  // An ellipse of radii r1, r2 about (x, y), turned by AngleRotateDeg, in n slices; whidth is the
  // ring's share of the radius (1: filled).
  void Ellipse(float x, float y, float r1, float r2, float whidth, float AngleRotateDeg, int n);
  // A jagged line like a lightning bolt from (x1, y1) to (x2, y2).
  void Bolt(float x1, float y1, float x2, float y2);
  // The shaft and, at (x2, y2), a head of size pixels at +-angle degrees from it: two strokes, or a
  // filled triangle with Solid.
  void Arrow(float x1, float y1, float x2, float y2, float size, float angle, bool Solid);
  // A convex polygon moved to (x, y) and turned; the texture matrix is turned by TexAngleRotateDeg
  // first, and stays so.
  void Polygon(float x, float y, float AngleRotateDeg, float TexAngleRotateDeg, const TGLPointArray& n);
  // The same as a triangle fan, without the texture turn.
  void PolygonFromArray(float x, float y, float AngleRotateDeg, const TGLPointArray& n);
  // Triangle strips and fans from client arrays of x, y pairs.
  void DrawStrip(const std::vector<TGLPoint>& pts, bool Fan);

  // --- tessellated fills (odd rule); the placement turns about (rx, ry) and puts it on (x, y)
  void PolygonTess(float x, float y, float AngleRotateDeg, const TGLPointArray& n, float rx = 0,
                   float ry = 0);
  void PolygonWithHolesTess(float x, float y, float AngleRotateDeg, const TGLPointArrayArray& n, float rx = 0,
                            float ry = 0);
  TGLTessStore& TessStore() { return fTess; }

  // --- shader edge list and uniforms
  // Also kept for the pieces below; an edge list or distance bound set through a bare location
  // is not seen.
  void SetupShaderEdgesUniform(int cnt, const TGLPoint3D* points);
  // A large shape under the edge shader is drawn in pieces, each with only the edges its pixels can
  // reach, when the list and the shader's distance bound ("maxEdgeDst") are known: every pixel
  // gets the colour the whole list gives it at a fraction of the cost. Off draws every shape whole.
  bool ShaderEdgePieces = true;
  // Pieces drawn that way so far.
  int ShaderEdgePiecesDrawn = 0;
  void QueryMaxUniforms();
  int GetUniformLocation(int program, const char* name);
  void SetUniform1i(int location, int v);
  void SetUniformBool(int location, bool v);
  void SetUniform1f(int location, float v);
  void SetUniform3f(int location, const TGLPoint3D& v);
  void SetUniform3fv(int location, int count, const TGLPoint3D* points);

  // --- shader programs
  int ShaderCreateFromString(const QByteArray& SFragment, const QByteArray& SVertex);
  // The lines of both lists as one text each.
  int ShaderCreateFromStrings(const QStringList& SLFragment, const QStringList& SLVertex);
  // -1 when either file is missing (nothing logged), larger than MaxShaderFileSize or unreadable
  // (ErrorInfo says why).
  int ShaderCreateFromFile(const QString& FragmentShaderFileName, const QString& VertexShaderFileName);
  void ShaderDelete(int n);
  int ShaderStart(int Shader);
  int ShaderStop(int Shader);
  void ShaderSetUniform(const char* uniform, float value0);
  void ShaderSetUniform(const char* uniform, int value0);
  void ShaderSetUniform(const char* uniform, bool value0);
  void ShaderSetUniform(const char* uniform, const TGLPoint3D& value0);
  // At most MaxUniformVect3Size entries.
  void ShaderSetUniform(const char* uniform, int cnt, const TGLPoint3D* points);

  // --- render to texture and textures
  unsigned CreateImage(int w, int h, bool withmipmap);
  void BeginRenderToTex(unsigned image, int w, int h);
  void EndRenderToTex();
  // The texture's pixels, top row first (the texture's first row is the picture's bottom).
  QImage GetImage32FromImage(unsigned Im);
  // A texture from a picture, its top row first; 0 when the picture is null.
  unsigned AddBMPImage(const QImage& Bmp);
  // brBottomUp: the texture's first row is the picture's bottom row, and every pixel is opaque.
  unsigned AddBMPImage(const QImage& Bmp, TBitmapRows Rows);
  void FreeImage(unsigned Texture);
  // A mipmapped texture of RGB or RGBA bytes, rows from the picture's top.
  unsigned CreateTexture(int Width, int Height, int Format, const void* pData);
  // The picture file by its ending; false when it gives no picture (its loader said why).
  bool LoadImage(const QString& Filename, unsigned& Texture);
  // LoadFromRes: the picture is the program's resource named by the file name up to its first ".",
  // of the kind its ending names (see GLResourcePath).
  bool LoadImage(const QString& Filename, unsigned& Texture, bool LoadFromRes);
  // The engine's raw format, from a file or from the program's resource of kind "GL"; false (after a
  // message) when it cannot be used.
  bool LoadRAWTexture(const QString& Filename, unsigned& Texture, bool LoadFromResource);
  void DrawImage(float x, float y, float w, float h, float angle, bool Center, bool Tile, unsigned image);
  // A quad from (x, y) of w x h showing the texture area (Tx1, Ty1)-(Tx2, Ty2).
  void DrawImageArea(float x, float y, float w, float h, float Tx1, float Ty1, float Tx2, float Ty2,
                     unsigned image);
  // A quad of w x h at (x, y), turned, with texture coordinates up to (u, v).
  void DrawTileImage(float x, float y, float w, float h, float u, float v, float angle, unsigned image);
  // Binds image for DrawCurrentImage (0: texturing off).
  void SetCurrentImage(unsigned image);
  void DrawCurrentImage(float x, float y, float w, float h, float angle, bool Center, bool Tile);
  // Adds the rectangle to the sprite batch (nothing without one); angle, Center and Tile unused.
  void DrawCurrentImage2(float x, float y, float w, float h, float angle, bool Center, bool Tile);
  // A textured polygon: vertex i at vertex[i] with texture coordinate Tex[i]; the texture matrix is
  // turned by TexAngle about the texture's centre, moved by Trans and scaled by Scale, and stays so.
  void PolygonTexture(float x, float y, float AngleRotateDeg, float TexAngle, TGLPoint Trans, TGLPoint Scale,
                      const TGLPointArray& vertex, const TGLPointArray& Tex, unsigned image);
  int GetImageWidth(unsigned image);
  int GetImageHeight(unsigned image);
  void DeleteImage(unsigned image) { FreeImage(image); }

  // --- saving textures and the window (each file written whole or not at all; false with the reason
  // in words in Error)
  // A 32-bit BMP; the texture's first row becomes the picture's bottom row.
  bool SaveImage(const QString& Filename, unsigned Texture, QString* Error = nullptr);
  // A PNG with alpha, rows as SaveImage.
  bool SaveImageAsPNG(const QString& Filename, unsigned Im, QString* Error = nullptr);
  // The raw format: the texture's RGBA rows as read, then width, height and format.
  bool SaveRAWTexture(const QString& Filename, unsigned Texture, QString* Error = nullptr);
  // At the end of the current frame, Bmp becomes its top-left AWidth x AHeight pixels (24-bit). Bmp
  // must outlive the frame.
  void ScreenShot(QImage& Bmp, int AWidth, int AHeight);

  // --- animation from a sheet of frames
  bool LoadAnimation(const QString& Filename, int w, int h, int dw, int dh, TGLAnim& An, bool LoadFromRes);
  // Draws the current frame as a dw x dw square centred on (x, y), turned, and moves to the next one.
  void DrawAniFrame(float x, float y, float angle, TGLAnim& An);

  // --- sprite batch: drawn once at the end of each frame, then emptied
  void SetSpriteBatch(std::unique_ptr<TVBOSprite> Batch);
  TVBOSprite* VBOSprite() const { return fSprites.get(); }

  // --- text from glyph outlines
  void SetTextStyle(const QString& NameFont, int size, TFontStyles style);
  void KillFont();
  // Baseline origin at (x, y), turned by angle degrees about it.
  void TextOut(float x, float y, const QString& text, float angle);
  // Text from a glyph atlas: character c is cell (c mod 16, c div 16) of a 16 x 16 grid over the
  // texture Font, drawn wchar x hchar from the pen; a CR starts a new line.
  void TextOutUseImageFont(float x, float y, const QString& text, unsigned Font, float angle, float wchar,
                           float hchar);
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
  // Draws the vertices as mode (triangles or a strip) from a client array.
  void DrawVertexArray(unsigned mode, const std::vector<TGLPoint>& pts);
  // Whether shapes under the edge shader are drawn in pieces now.
  bool EdgePiecesWanted() const;
  // Draws them in pieces under the edge shader; false when it cannot tell which edges a piece needs.
  bool DrawEdgeShadedPieces(unsigned mode, const std::vector<TGLPoint>& pts);
  void ForgetShaderEdges();
  // The edge list uniforms alone, cnt already within the limit.
  void UploadShaderEdges(int cnt, const TGLPoint3D* points);
  void PushPlacement(float x, float y, float AngleRotateDeg, float rx, float ry);
  TGLMatrix ModelView() const;
  QString InfoLog(unsigned handle, bool program);

  void TexturedQuad(float x0, float y0, float w, float h, float u1, float v1, float u2, float v2);
  // The texture's RGBA rows in its own order; null for a name without a picture.
  QImage TextureRowsAsRead(unsigned Texture);
  QSize TextureSize(unsigned image);

  TGLHost* fHost = nullptr;
  std::unique_ptr<TVBOSprite> fSprites;
  QImage* fScreenShot = nullptr;
  QSize fScreenShotSize;
  TGLTessStore fTess;
  std::array<TGLPoint3D, EdgePointCapacity> fEdgePoints{};
  // The edge list and distance bound the shader holds, and for which program (0: not known).
  std::vector<TGLPoint3D> fShaderEdges;
  int fShaderEdgesProgram = 0;
  float fEdgeReach = 0.0f;
  int fEdgeReachProgram = 0;
  // Where the edge list lives in that program.
  int fEdgeLocationsProgram = 0;
  int fEdgeCountAt = -1;
  int fEdgePointsAt = -1;
  std::vector<TGLPoint3D> fEdgesNear;
  std::unique_ptr<TGLGlyphCache> fGlyphs;
  unsigned fFrameBuffer = 0;
  std::array<float, 4> fClearColor{1, 1, 1, 1};
  long long fFrameCountStart = 0;
  int fDrawFrameCount = 0;
  long long fStartDrawTime = 0;
  double fLastFrameMs = 0.0;
};
