/*
 * Draws 2D shapes with fixed-function OpenGL on a host control, with y down and one unit per
 * canvas pixel. VisualInit must come first, since it supplies the host whose context everything
 * uses; frames then run from BeginRender to FinishRender, which draws the sprite batch, presents
 * the frame and serves a pending screenshot. When a shader that uses edges is active, filled
 * shapes upload their outline as uniforms before they are drawn. Long lists are costly per pixel,
 * so large shapes are then drawn in pieces, each with the edges near it.
 */
#include "drawing/gl_engine.h"
#include "drawing/gl_functions.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "drawing/gl_glyph_cache.h"
#include "drawing/gl_host.h"
#include "drawing/gl_sprite_batch.h"
#include "foundation/logger.h"

namespace {

// One text shared by all engines: BeginRender fills and logs it once, until ForgetGLVersion
// empties it.
QString& VersionText() {
  static QString text;
  return text;
}

long long Now() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.nsecsElapsed();
}

// Stays 0 if the driver does not answer, which UniformLimitFromComponents turns into the fallback.
int DriverUniformComponents() {
  GLint n = 0;
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &n);
  return n;
}

void Vertex(float x, float y) {
  glVertex3d(x, y, 0.0);
}

}  // namespace

// A vec3 takes three components, so 1024 components give 341 entries, unless the cap is lower.
int UniformLimitFromComponents(int components) {
  const int n = components / 3;
  if (n <= 0) return MaxUniformVect3Fallback;
  return std::min(n, MaxUniformVect3Cap);
}

// Character i sets bit i, so "--  " gives 3. Text past 32 characters is ignored, and 32 marks give
// 0xFFFFFFFF, which SetLineStipple reads as a solid line.
unsigned StipplePatternFromText(const QString& Line) {
  unsigned p = 0;
  for (int i = 0; i < std::min<int>(Line.size(), 32); ++i) {
    const QChar c = Line[i];
    if (c == u'*' || c == u'-' || c == u'.') p |= 1u << i;
  }
  return p;
}

QString FragmentSourceFor(QString Source, int MaxPoints) {
  return Source.replace(QStringLiteral("%MAXPOINTS%"), QString::number(MaxPoints));
}

TGLEngine::TGLEngine() : QueryUniformComponents(&DriverUniformComponents) {}

TGLEngine::~TGLEngine() {
  VisualDone();
}

// The context has to be current before the GL calls, and fHost must be set before Resize, which
// otherwise only stores the size. Sample counts are halved until they fit: 16 asked for and 4
// available gives 4.
void TGLEngine::VisualInit(TGLHost* Host, int w, int h, int AntiAlias) {
  // The format the control got tells how far the request had to be halved.
  AntiAlias = std::max(AntiAlias, 1);
  const int available = std::max(Host->GLSamples(), 1);
  while (AntiAlias > 1 && AntiAlias > available) AntiAlias /= 2;
  CurrentAA = AntiAlias;
  fHost = Host;
  fHost->GLMakeCurrent();
  Resize(w, h);
  glEnable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  SwichBlendMode(bmNormal);
  glShadeModel(GL_SMOOTH);
  fGlyphs = std::make_unique<TGLGlyphCache>();
  // The new cache holds no font yet, whatever font the lost context had.
  FontName.clear();
  FontStyle = {};
  SetTextStyle(QStringLiteral("Courier New"), 12, {});
  fFrameCountStart = Now();
  fDrawFrameCount = 0;
  if (QOpenGLExtraFunctions* f = Fx()) f->glGenFramebuffers(1, &fFrameBuffer);
  toFrameBuffer = false;
  fHost->GLDoneCurrent();
}

// Sprites, font, glyphs and framebuffer are released while the context is current, and only then
// is the host dropped. A second call returns at once, so the destructor may follow an explicit
// call; the host must still be alive at the first.
void TGLEngine::VisualDone() {
  if (fHost == nullptr) return;
  fHost->GLMakeCurrent();
  fSprites.reset();
  KillFont();
  fGlyphs.reset();
  if (QOpenGLExtraFunctions* f = Fx(); f != nullptr && fFrameBuffer != 0)
    f->glDeleteFramebuffers(1, &fFrameBuffer);
  fFrameBuffer = 0;
  fHost->GLDoneCurrent();
  fHost = nullptr;
}

void TGLEngine::Resize(int w, int h) {
  Width = w;
  Height = h;
  if (fHost == nullptr) return;
  fHost->GLMakeCurrent();
  ApplyProjection();
}

// On a display with two device pixels per canvas pixel, an 800 x 600 canvas gets a 1600 x 1200
// viewport. Passing Height as the bottom turns y downwards. Modelview is left as the current
// matrix mode, which the placement code relies on.
void TGLEngine::ApplyProjection() {
  // The viewport covers the control in device pixels; one unit is one pixel of the canvas.
  const QSize px = fHost->GLDevicePixelSize();
  glViewport(0, 0, px.width(), px.height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, Width, Height, 0, -100, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void TGLEngine::BeginRender(bool ClearIt) {
  fStartDrawTime = Now();
  fHost->GLMakeCurrent();
  if (VersionText().isEmpty()) {
    VersionText() = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    GetLogger()->Log(llInfo, QStringLiteral("OpenGL version ") + VersionText());
  }
  // The control may have been resized and its framebuffer made again since the last frame.
  ApplyProjection();
  glEnable(GL_BLEND);
  SwichBlendMode(bmNormal);
  glDisable(GL_DEPTH_TEST);
  if (ClearIt) {
    glClearColor(fClearColor[0], fClearColor[1], fClearColor[2], fClearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glLoadIdentity();
  Rendering = true;
}

void TGLEngine::FinishRender() {
  Rendering = false;
  // Batched sprites are drawn last and so lie over the shapes drawn directly during the frame.
  if (fSprites) fSprites->Draw();
  glFlush();
  // Taken before GLPresent, so the frame time leaves out any wait for the swap.
  const long long end = Now();
  fLastFrameMs = double(end - fStartDrawTime) / 1e6;
  fHost->GLDoneCurrent();
  fHost->GLPresent();
  if (fScreenShot != nullptr) {
    // The shown frame, its samples resolved, as 24-bit pixels.
    QImage* target = std::exchange(fScreenShot, nullptr);
    *target = fHost->GLGrab()
                  .copy(0, 0, fScreenShotSize.width(), fScreenShotSize.height())
                  .convertToFormat(QImage::Format_RGB888);
  }
  ++fDrawFrameCount;
  // The rate is the plain number of frames since the last reset, taken once more than a second has
  // passed.
  if (end - fFrameCountStart > 1'000'000'000LL) {
    RealFPS = fDrawFrameCount;
    fDrawFrameCount = 0;
    fFrameCountStart = end;
  }
}

void TGLEngine::Clear() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
}

void TGLEngine::RepaintBackBuffer() {
  if (fHost != nullptr) fHost->GLPresent();
}

QString TGLEngine::GetGLVersion() {
  return VersionText();
}

void TGLEngine::ForgetGLVersion() {
  VersionText().clear();
}

// Empties the error queue first, so that the final check speaks for this switch alone.
bool TGLEngine::AntiAlias(bool Enable) {
  while (glGetError() != GL_NO_ERROR) {
  }
  if (Enable)
    glEnable(GL_MULTISAMPLE);
  else
    glDisable(GL_MULTISAMPLE);
  return glGetError() == GL_NO_ERROR;
}

void TGLEngine::VertSynh(bool Enable) {
  if (fHost != nullptr) fHost->GLSetSwapInterval(Enable ? 1 : 0);
}

// Only notes the request; the next FinishRender fills the image, so Bmp must live until then. A
// second request before that replaces the first.
void TGLEngine::ScreenShot(QImage& Bmp, int AWidth, int AHeight) {
  fScreenShot = &Bmp;
  fScreenShotSize = QSize(std::max(AWidth, 0), std::max(AHeight, 0));
}

void TGLEngine::SetSpriteBatch(std::unique_ptr<TVBOSprite> Batch) {
  fSprites = std::move(Batch);
}

void TGLEngine::SetColor(float r, float g, float b, float a) {
  glColor4f(r, g, b, a);
}

void TGLEngine::SetBKColor(float r, float g, float b) {
  // Opaque: the control shows the frame as it is, with nothing behind it to shine through.
  fClearColor = {r, g, b, 1.0f};
  // During a frame the new colour also has to reach GL, because Clear uses whatever is set there.
  if (fHost != nullptr && Rendering) glClearColor(r, g, b, 1.0f);
}

void TGLEngine::LineWidth(float w) {
  glLineWidth(w);
}

void TGLEngine::PointSize(float size) {
  glPointSize(size);
}

void TGLEngine::PointSmooth(bool Enable) {
  if (Enable)
    glEnable(GL_POINT_SMOOTH);
  else
    glDisable(GL_POINT_SMOOTH);
}

// GL patterns have 16 bits, so the upper half of Pattern is dropped, except that all 32 bits set
// means solid. Factor is held to the range GL accepts.
void TGLEngine::SetLineStipple(int Factor, unsigned Pattern) {
  if (Pattern == 0xFFFFFFFFu) {
    UnSetLineStipple();
    return;
  }
  glLineStipple(std::clamp(Factor, 1, 256), static_cast<GLushort>(Pattern & 0xFFFFu));
  glEnable(GL_LINE_STIPPLE);
}

void TGLEngine::UnSetLineStipple() {
  glDisable(GL_LINE_STIPPLE);
}

void TGLEngine::SetFill(TGLFill mode) {
  static constexpr GLenum modes[] = {GL_POINT, GL_LINE, GL_FILL};
  glPolygonMode(GL_FRONT_AND_BACK, modes[mode]);
}

// For alpha the factors are fixed: a source of 0.5 over an opaque frame gives 0.5 + 1 x 0.5 = 1.
void TGLEngine::SwichBlendMode(int sfactor, int dfactor) {
  // The frame is shown as a picture of its own: its alpha stays opaque whatever is blended in.
  if (QOpenGLExtraFunctions* f = Fx())
    f->glBlendFuncSeparate(static_cast<GLenum>(sfactor), static_cast<GLenum>(dfactor), GL_ONE,
                           GL_ONE_MINUS_SRC_ALPHA);
  else
    glBlendFunc(static_cast<GLenum>(sfactor), static_cast<GLenum>(dfactor));
}

void TGLEngine::SwichBlendMode(TGLBlendMode BlendMode) {
  // Indexed by the enum value, so the rows must follow the order of TGLBlendMode.
  static constexpr GLenum pairs[][2] = {
      {GL_SRC_ALPHA, GL_ONE}, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_DST_COLOR, GL_ZERO},
      {GL_SRC_COLOR, GL_ONE}, {GL_ONE_MINUS_DST_COLOR, GL_ONE},       {GL_ONE, GL_ONE}};
  SwichBlendMode(static_cast<int>(pairs[BlendMode][0]), static_cast<int>(pairs[BlendMode][1]));
}

void TGLEngine::Line(float x1, float y1, float x2, float y2) {
  // The test comes first so that ordinary lines do not build a point list for nothing.
  if (EdgePiecesWanted() && DrawEdgeShadedPieces(GL_LINES, {{x1, y1}, {x2, y2}})) return;
  glBegin(GL_LINES);
  Vertex(x1, y1);
  Vertex(x2, y2);
  glEnd();
}

// Leaves Color2 as the current colour for whatever is drawn next.
void TGLEngine::LineGrad(float x1, float y1, float x2, float y2, const TGLColor& Color1,
                         const TGLColor& Color2) {
  glBegin(GL_LINES);
  glColor4f(Color1.Red, Color1.Green, Color1.Blue, Color1.alpha);
  Vertex(x1, y1);
  glColor4f(Color2.Red, Color2.Green, Color2.Blue, Color2.alpha);
  Vertex(x2, y2);
  glEnd();
}

void TGLEngine::MoveTo(float x, float y) {
  xl = x;
  yl = y;
}

void TGLEngine::LineTo(float x, float y) {
  Line(xl, yl, x, y);
  MoveTo(x, y);
}

void TGLEngine::Point(float x1, float y1) {
  glBegin(GL_POINTS);
  Vertex(x1, y1);
  glEnd();
}

void TGLEngine::Triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
  glBegin(GL_TRIANGLES);
  Vertex(x1, y1);
  Vertex(x2, y2);
  Vertex(x3, y3);
  glEnd();
}

void TGLEngine::Rectangle(float x1, float y1, float x2, float y2) {
  glBegin(GL_LINES);
  Vertex(x1, y1);
  Vertex(x2, y1);
  Vertex(x2, y2);
  Vertex(x1, y2);
  Vertex(x1, y2);
  Vertex(x1, y1);
  Vertex(x2, y2);
  Vertex(x2, y1);
  glEnd();
}

void TGLEngine::Bar(float x1, float y1, float x2, float y2) {
  Bar(x1, y1, x2, y1, x2, y2, x1, y2);
}

// The corners must follow each other around the outline. The edges are uploaded before glBegin,
// since GL allows no uniform calls until glEnd.
void TGLEngine::Bar(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  if (ShaderActive && ShaderUseEdges) {
    const int n =
        ContourEdgeList({{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}, 4, IdentityMatrix(), fEdgePoints.data());
    SetupShaderEdgesUniform(n, fEdgePoints.data());
  }
  glBegin(GL_QUADS);
  Vertex(x1, y1);
  Vertex(x2, y2);
  Vertex(x3, y3);
  Vertex(x4, y4);
  glEnd();
}

// Turns a bar about its centre (x, y) by degrees. For w = 20, h = 10 at (100, 50) and 90 degrees,
// with no other transform set, the corner (-10, -5) lands at (105, 40) in the edge list.
void TGLEngine::Bar(float x, float y, float w, float h, float angle) {
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(angle, 0, 0, 1);
  const TGLPointArray corners{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  if (ShaderActive && ShaderUseEdges) {
    // The edge list is in window pixels: the corners as the turned matrix places them.
    const TGLMatrix m = ModelView();
    TGLPointArray moved;
    for (const TGLPoint& p : corners)
      moved.push_back({m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]});
    SetupShaderEdgesUniform(ContourEdgeList(moved, 4, IdentityMatrix(), fEdgePoints.data()),
                            fEdgePoints.data());
  }
  glBegin(GL_QUADS);
  for (const TGLPoint& p : corners) Vertex(p.x, p.y);
  glEnd();
  glPopMatrix();
}

void TGLEngine::DrawStrip(const std::vector<TGLPoint>& pts, bool Fan) {
  if (pts.empty()) return;
  // A fan is not split, because its triangles all share the first vertex, which later pieces would
  // lack.
  if (!Fan && DrawEdgeShadedPieces(GL_TRIANGLE_STRIP, pts)) return;
  DrawVertexArray(Fan ? GL_TRIANGLE_FAN : GL_TRIANGLE_STRIP, pts);
}

void TGLEngine::FillTriangles(const std::vector<TGLPoint>& tri) {
  if (tri.empty()) return;
  if (DrawEdgeShadedPieces(GL_TRIANGLES, tri)) return;
  DrawVertexArray(GL_TRIANGLES, tri);
}

// GL reads the points straight from the vector, so TGLPoint must begin with x and y as floats.
void TGLEngine::DrawVertexArray(unsigned mode, const std::vector<TGLPoint>& pts) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(TGLPoint), pts.data());
  glDrawArrays(mode, 0, static_cast<GLsizei>(pts.size()));
  glDisableClientState(GL_VERTEX_ARRAY);
}

// Both the stored edges and the reach must belong to the current program; values left by another
// shader would select the wrong edges.
bool TGLEngine::EdgePiecesWanted() const {
  // The shader tries every edge for every pixel; a short list is not worth the extra draws.
  constexpr std::size_t kMinEdges = 48;
  return ShaderEdgePieces && ShaderActive && ShaderUseEdges && CurrentShader > 0 &&
         fShaderEdgesProgram == CurrentShader && fEdgeReachProgram == CurrentShader &&
         fShaderEdges.size() >= kMinEdges;
}

// Draws the points in runs, each with a short edge list picked by its bounding box, and then puts
// the whole list back. False means nothing was drawn and the caller has to draw the shape itself.
bool TGLEngine::DrawEdgeShadedPieces(unsigned mode, const std::vector<TGLPoint>& pts) {
  // Triangles per piece: a tyre ring in pieces of eight segments.
  constexpr int kPieceTriangles = 16;
  // Pixels are shaded at their centres, which may lie just outside a triangle's edge.
  constexpr float kPixelMargin = 2.0f;
  if (!EdgePiecesWanted()) return false;
  const bool strip = mode == GL_TRIANGLE_STRIP;
  const bool line = mode == GL_LINES;
  const int count = static_cast<int>(pts.size());
  // A line is one piece: short strokes on a large shape (a tyre's tread) are many.
  const int step = line ? 2 : strip ? 2 * (kPieceTriangles / 2) : 3 * kPieceTriangles;
  // A strip of 40 vertices is cut at 0, 16 and 32 into runs of 18, 18 and 8, which hold 16 + 16 +
  // 6 = 38 triangles, as many as the whole strip. Without the two shared vertices the triangles at
  // each cut would be missing.
  const int overlap = strip ? 2 : 0;  // a strip piece starts on an even vertex: same triangles, same turn
  if (!line && count <= step + overlap) return false;
  const float reach = std::max(fEdgeReach, 0.001f) + kPixelMargin;
  const std::vector<TGLPoint3D>& whole = fShaderEdges;
  std::vector<TGLPoint3D>& near = fEdgesNear;  // kept: a tread draws hundreds of strokes
  near.resize(2 * whole.size());
  int touched = 0;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(TGLPoint), pts.data());
  // Stops when only the shared vertices are left, as they form no new triangle.
  for (int first = 0; first + overlap < count; first += step) {
    const int n = std::min(step + overlap, count - first);
    float x1 = pts[static_cast<size_t>(first)].x, x2 = x1;
    float y1 = pts[static_cast<size_t>(first)].y, y2 = y1;
    for (int i = first + 1; i < first + n; ++i) {
      const TGLPoint& p = pts[static_cast<size_t>(i)];
      x1 = std::min(x1, p.x);
      x2 = std::max(x2, p.x);
      y1 = std::min(y1, p.y);
      y2 = std::max(y2, p.y);
    }
    const int k =
        EdgesNearBox(whole.data(), static_cast<int>(whole.size()), x1, y1, x2, y2, reach, near.data());
    // A piece whose edges would not fit the upload gets the whole list, as before.
    if (k <= MaxUniformVect3Size) {
      UploadShaderEdges(k, near.data());
      touched = std::max(touched, k);
    } else {
      UploadShaderEdges(static_cast<int>(whole.size()), whole.data());
    }
    glDrawArrays(mode, first, n);
    ++ShaderEdgePiecesDrawn;
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  // What is drawn next without its own edges reads the whole list, as it would have; the entries
  // past the pieces' still hold it.
  SetUniform1i(fEdgeCountAt, static_cast<int>(whole.size()));
  // If no piece overwrote more than 12 of 100 entries, sending the first 12 again is enough.
  SetUniform3fv(fEdgePointsAt, std::min(touched, static_cast<int>(whole.size())), whole.data());
  return true;
}

// Zero matches no program in use, so the next upload looks the locations up again, and no pieces
// are drawn until edges and reach are set anew.
void TGLEngine::ForgetShaderEdges() {
  fShaderEdgesProgram = 0;
  fEdgeReachProgram = 0;
  fEdgeLocationsProgram = 0;
}

// GL applies the last call first: the point (rx, ry) goes to the origin, the shape is turned, and
// that point lands on (x, y). The caller must pop the matrix.
void TGLEngine::PushPlacement(float x, float y, float AngleRotateDeg, float rx, float ry) {
  glPushMatrix();
  glTranslatef(x, y, 0);
  glRotatef(AngleRotateDeg, 0, 0, 1);
  glTranslatef(-rx, -ry, 0);
}

TGLMatrix TGLEngine::ModelView() const {
  TGLMatrix m{};
  glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
  return m;
}

void TGLEngine::PolygonTess(float x, float y, float AngleRotateDeg, const TGLPointArray& n, float rx,
                            float ry) {
  if (n.empty()) return;
  // Must run before the limit is used: it is 0 until asked for, and the contour would be cut to no
  // points.
  QueryMaxUniforms();
  PushPlacement(x, y, AngleRotateDeg, rx, ry);
  const int count = std::min({static_cast<int>(n.size()), TessContourLimit, MaxUniformVect3Size});
  if (ShaderActive && ShaderUseEdges)
    SetupShaderEdgesUniform(ContourEdgeList(n, count, ModelView(), fEdgePoints.data()), fEdgePoints.data());
  FillTriangles(fTess.TessellateContour(n, count));
  glPopMatrix();
}

// The edge list is read through ModelView, so the placement has to be pushed before it is built.
void TGLEngine::PolygonWithHolesTess(float x, float y, float AngleRotateDeg, const TGLPointArrayArray& n,
                                     float rx, float ry) {
  if (n.empty()) return;
  PushPlacement(x, y, AngleRotateDeg, rx, ry);
  if (ShaderActive && ShaderUseEdges)
    SetupShaderEdgesUniform(ContoursEdgeList(n, ModelView(), fEdgePoints.data()), fEdgePoints.data());
  FillTriangles(fTess.TessellateContours(n));
  glPopMatrix();
}

// Zero means not asked yet. The first call needs a current context; the answer is then kept.
void TGLEngine::QueryMaxUniforms() {
  if (MaxUniformVect3Size != 0) return;
  MaxUniformVect3Size = UniformLimitFromComponents(QueryUniformComponents ? QueryUniformComponents() : 0);
  GLPolyPointLimit = MaxUniformVect3Size;
  GetLogger()->Log(llInfo, QStringLiteral("OpenGL uniforms max size"), MaxUniformVect3Size);
}

void TGLEngine::SetupShaderEdgesUniform(int cnt, const TGLPoint3D* points) {
  if (!ShaderActive || !ShaderUseEdges || CurrentShader <= 0) return;
  // The shader reads no more entries than the upload below can hold.
  QueryMaxUniforms();
  cnt = std::min(cnt, MaxUniformVect3Size);
  UploadShaderEdges(cnt, points);
  // Keeps the whole list on this side, because drawing in pieces overwrites the uniforms and needs
  // it to choose from and to restore.
  fShaderEdges.assign(points, points + std::max(cnt, 0));
  fShaderEdgesProgram = CurrentShader;
}

// Leaves fShaderEdges alone, so it can send a piece's list without losing the whole one.
void TGLEngine::UploadShaderEdges(int cnt, const TGLPoint3D* points) {
  // Looked up once per program: a shaded tyre's tread uploads edges for every stroke.
  if (fEdgeLocationsProgram != CurrentShader) {
    fEdgeCountAt = GetUniformLocation(CurrentShader, "nEdgePts");
    fEdgePointsAt = GetUniformLocation(CurrentShader, "EdgePts");
    fEdgeLocationsProgram = CurrentShader;
  }
  SetUniform1i(fEdgeCountAt, cnt);
  SetUniform3fv(fEdgePointsAt, cnt, points);
}

// Returns -1 when there is nothing to ask; GL silently ignores uploads to that location.
int TGLEngine::GetUniformLocation(int program, const char* name) {
  QOpenGLExtraFunctions* f = Fx();
  if (f == nullptr || program <= 0) return -1;
  return f->glGetUniformLocation(static_cast<GLuint>(program), name);
}

void TGLEngine::SetUniform1i(int location, int v) {
  if (QOpenGLExtraFunctions* f = Fx()) f->glUniform1i(location, v);
}

void TGLEngine::SetUniformBool(int location, bool v) {
  SetUniform1i(location, v ? 1 : 0);
}

void TGLEngine::SetUniform1f(int location, float v) {
  if (QOpenGLExtraFunctions* f = Fx()) f->glUniform1f(location, v);
}

void TGLEngine::SetUniform3f(int location, const TGLPoint3D& v) {
  if (QOpenGLExtraFunctions* f = Fx()) f->glUniform3f(location, v.x, v.y, v.z);
}

// The points are sent as raw floats, so TGLPoint3D must be three packed floats. Every error is
// counted but only the first 19 are logged, so a failing upload repeated each frame does not flood
// the log.
void TGLEngine::SetUniform3fv(int location, int count, const TGLPoint3D* points) {
  QOpenGLExtraFunctions* f = Fx();
  if (f == nullptr) return;
  QueryMaxUniforms();
  count = std::min(count, MaxUniformVect3Size);
  f->glUniform3fv(location, count, reinterpret_cast<const GLfloat*>(points));
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    ++UniformErrorCnt;
    if (UniformErrorCnt < 20)
      GetLogger()->Log(llError, QStringLiteral("OpenGL uniform error "), static_cast<int>(err));
  }
}
