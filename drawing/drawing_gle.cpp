/*
 * Draws the canvas through an OpenGL engine object, GLE, that lives and dies with the host
 * control's context. The constructor hooks into the host; ContextReady then sets the engine up,
 * and losing the context tears it down. Drawing happens only between BeginDrawing and EndDrawing,
 * while Live() is true; outside a frame the drawing calls do nothing. Colour, line and font
 * setters may come at any time: they store their values, and BeginDrawing hands colour, width and
 * stipple to the engine through ApplyState. Shader requests made outside a frame wait in
 * ShaderTextF for the next BeginDrawing.
 */
#include "drawing/drawing_gle.h"

#include <QOpenGLContext>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/dash_pieces.h"
#include "drawing/gl_host.h"
#include "foundation/exceptions.h"
#include "foundation/globals.h"
#include "foundation/logger.h"
#include "foundation/str_util.h"
#include "geometry/tolerance.h"

namespace {

// Shared by all canvases and rewritten by each ContextReady, so the last canvas to get a context
// decides it.
int gMultisamplingLevel = 0;

constexpr float kPi = std::numbers::pi_v<float>;
// Round points up to this size are OpenGL points, where square and round look alike.
constexpr int kMaxRoundPointPixels = 2;
// Fewer corners and a small round mark looks square.
constexpr int kMinDiscCorners = 12;

// Leaves 0 and 1 as they are and lowers what lies between: 0.5 becomes about 0.35.
float Alpha15(float a) {
  return std::pow(std::clamp(a, 0.0f, 1.0f), 1.5f);
}

}  // namespace

// The cast gives null for no control and for one without the host interface. No context is then
// ever set up, so Live() stays false.
TDrawingGLE::TDrawingGLE(QObject* aDst) : TDrawing(aDst), fHost(dynamic_cast<TGLHost*>(aDst)) {
  // Read as 0xFFFFFFFF in BeginDrawing, where the three low bytes give white.
  BGColor = -1;
  if (fHost == nullptr) return;
  fHost->Canvas = this;
  // Both callbacks capture this, so the destructor has to take them back.
  fHost->OnGLContextReady = [this] { ContextReady(); };
  // The shader id belongs to the lost context and means nothing in the next one.
  fHost->OnGLContextLost = [this] {
    fShader = 0;
    GLE.VisualDone();
  };
  // A host that already has its context is served at once instead of waiting for the callback.
  if (fHost->GLContextReady()) ContextReady();
}

// Unhooks before the engine goes, so that the host can't call into a dead canvas. The host is
// written to here and must therefore still exist.
TDrawingGLE::~TDrawingGLE() {
  if (fHost != nullptr) {
    fHost->Canvas = nullptr;
    fHost->OnGLContextReady = nullptr;
    fHost->OnGLContextLost = nullptr;
  }
  GLE.VisualDone();
}

// Does nothing while the engine has a context, so a repeated call is harmless.
void TDrawingGLE::ContextReady() {
  if (GLE.HasContext()) return;
  // Asks for 1, 2, 4, 8 or 16 samples for a render quality of 0 to 4; values outside are limited
  // to that range.
  GLE.VisualInit(fHost, Width(), Height(), 1 << std::clamp(GlobalSettings().RenderQuality, 0, 4));
  // Taken from the engine's current sample count, not from the request: 8 samples give 3.
  gMultisamplingLevel = static_cast<int>(std::lround(std::log2(GLE.CurrentAA)));
  GLE.SetTextStyle(fFont.family(), qRound(fFont.pointSizeF() * GLFontFactor), {});
  // Measures TextLineHeight and sets the final glyph size, so that text works in the first frame
  // even if no caller has set a font.
  SetFont(fFont.family(), fFont.pointSize(), {});
  // The flag is cleared before the call, so a frame missed during the callback is noted afresh.
  // Without a handler it stays set.
  if (fFrameMissed && OnContextReady) {
    fFrameMissed = false;
    OnContextReady();
  }
}

int TDrawingGLE::Multisampling() {
  return gMultisamplingLevel;
}

// Needs a context current on the calling thread. OpenGL 4.6 gives 4 * 1000 + 6 * 100 = 4600.
int TDrawingGLE::Version() {
  QOpenGLContext* c = QOpenGLContext::currentContext();
  if (c == nullptr) return 0;
  const QSurfaceFormat f = c->format();
  return f.majorVersion() * 1000 + f.minorVersion() * 100;
}

// Callers check HasContext() first, which also means that fHost is set. Inside a frame the context
// is left alone, because the rest of the frame still needs it.
template <class F>
auto TDrawingGLE::WithContext(F f) {
  const bool outside = !Live();
  if (outside) fHost->GLMakeCurrent();
  // A destructor releases the context even when f throws, as loading a picture may.
  struct Done {
    TGLHost* host;
    bool outside;
    ~Done() {
      if (outside) host->GLDoneCurrent();
    }
  } done{fHost, outside};
  return f();
}

void TDrawingGLE::Resize(int x, int y) {
  // Compared before the base call, which stores the new size and would hide the change.
  if (x != Width() || y != Height()) GLE.Resize(x, y);
  TDrawing::Resize(x, y);
  if (GLE.HasContext() && !Live()) fHost->GLDoneCurrent();
}

// The order matters: the base call records the destination and its size, the clear colour must be
// set before BeginRender clears with it, and state and shaders follow once rendering has begun.
void TDrawingGLE::BeginDrawing(bool ClearToBGColor, QImage* Dest) {
  TDrawing::BeginDrawing(ClearToBGColor, Dest);
  if (!GLE.HasContext()) {
    // The first real frame follows once the control has its context.
    fFrameMissed = true;
    return;
  }
  // Red sits in the low byte, as in SetColor: 0x0080FF gives red 1, green about 0.5 and blue 0.
  if (ClearToBGColor) {
    const TColor32 c = static_cast<TColor32>(BGColor);
    GLE.SetBKColor((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f);
  }
  GLE.BeginRender(ClearToBGColor);
  // Zero marks a pass to the screen; EndDrawing reads a picture back only for a nonzero id.
  R2Tex = 0;
  if (Dest != nullptr) {
    R2Tex = GLE.CreateImage(RenderDstWidth, RenderDstHeight, false);
    GLE.BeginRenderToTex(R2Tex, RenderDstWidth, RenderDstHeight);
  }
  // With a limit of 1, Line draws everything wider than a pixel as a bar.
  if (MaxLW == 0) MaxLW = 1;
  // Asked once, and only here, because the query needs a current context. A driver that leaves the
  // range at 0 yields 1.
  if (MaxPS == 0) {
    GLfloat range[2] = {0, 0};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    MaxPS = std::max(1, static_cast<int>(range[1]));
  }
  ApplyState();
  // ShaderTextF holds one pending request: the word STOP, the word START, or fragment source,
  // which is compiled only together with a vertex source.
  if (ShaderTextF == "STOP") {
    if (GLE.ShaderActive) GLE.ShaderStop(fShader);
    ShaderTextF.clear();
  } else if (ShaderTextF == "START") {
    if (fShader != 0) GLE.ShaderStart(fShader);
    ShaderTextF.clear();
  } else if (!ShaderTextF.isEmpty() && !ShaderTextV.isEmpty()) {
    CompileShader();
  }
}

// Catches up on whatever the setters stored while no frame was running.
void TDrawingGLE::ApplyState() {
  GLE.SetColor(r, g, b, Alpha15(a));
  GLE.LineWidth(LineWidth());
  GLE.SetLineStipple(std::max(1, Pen().Width), StipplePattern(Pen().Style));
}

void TDrawingGLE::CompileShader() {
  DeleteShader();
  // Failure results become 0, the value that the other methods test for "no shader".
  fShader = std::max(GLE.ShaderCreateFromString(ShaderTextF, ShaderTextV), 0);
  if (fShader > 0) {
    GetLogger()->Log(llInfo, QStringLiteral("Shader compile OK."));
    HasFillShader = true;
    GLE.ShaderStart(fShader);
    if (GLE.ShaderActive)
      GetLogger()->Log(llInfo, QStringLiteral("Shader start OK."));
    else
      GetLogger()->Log(llError, QStringLiteral("Error starting shader: ") + GLE.ErrorInfo);
  } else {
    GetLogger()->Log(llError, QStringLiteral("Error shader compile: ") + GLE.ErrorInfo);
  }
  // Cleared after a failure too; otherwise the same broken source would be compiled again in every
  // frame.
  ShaderTextF.clear();
  ShaderTextV.clear();
}

void TDrawingGLE::DeleteShader() {
  if (!GLE.ShaderActive) return;
  GLE.ShaderStop(fShader);
  GLE.ShaderDelete(fShader);
  fShader = 0;
}

void TDrawingGLE::EndDrawing() {
  if (Live()) {
    // Drawing into the texture ends before it is read back, and FinishRender comes last because
    // reading and freeing the texture belong to the running frame.
    if (R2Tex != 0) {
      GLE.EndRenderToTex();
      const QImage picture = GLE.GetImage32FromImage(R2Tex);
      // The caller's image is replaced but keeps its pixel format.
      if (RenderDst != nullptr) *RenderDst = picture.convertToFormat(RenderDst->format());
      GLE.FreeImage(R2Tex);
      R2Tex = 0;
    }
    GLE.FinishRender();
  }
  // The picture was the caller's for this frame only: the canvas is the control's again.
  RenderDst = nullptr;
}

// The edge setting reaches the engine at once, while the sources wait for the next BeginDrawing.
void TDrawingGLE::UseShader(const QByteArray& txtFragment, const QByteArray& txtVertex, bool ShaderUseEdges) {
  ShaderTextF = txtFragment;
  ShaderTextV = txtVertex;
  GLE.ShaderUseEdges = ShaderUseEdges;
  GetLogger()->Log(llInfo, QStringLiteral("load shader..."));
  GetLogger()->Log(
      llInfo, QStringLiteral("frag ") + QString::fromLatin1(txtFragment.left(80)) + QStringLiteral("..."));
  GetLogger()->Log(llInfo,
                   QStringLiteral("vrtx ") + QString::fromLatin1(txtVertex.left(80)) + QStringLiteral("..."));
}

// A request made before any shader has been compiled is dropped. Outside a frame the change waits
// for BeginDrawing, and ShaderActive() gives the old state until then.
void TDrawingGLE::SetShaderActive(bool Value) {
  if (!GLE.HasContext() || fShader == 0) return;
  if (Value) {
    if (Live())
      GLE.ShaderStart(fShader);
    else
      ShaderTextF = "START";
  } else {
    if (Live())
      GLE.ShaderStop(fShader);
    else
      ShaderTextF = "STOP";
  }
}

// The member a keeps the plain alpha; only the engine gets the lowered one. 0x80FF0000 is blue
// with a = 0.502, sent as about 0.356.
void TDrawingGLE::SetColor(TColor32 C) {
  TDrawing::SetColor(C);
  r = (C & 0xFF) / 255.0f;
  g = ((C >> 8) & 0xFF) / 255.0f;
  b = ((C >> 16) & 0xFF) / 255.0f;
  a = ((C >> 24) & 0xFF) / 255.0f;
  if (Live()) GLE.SetColor(r, g, b, Alpha15(a));
}

void TDrawingGLE::SetLineWidth(float w) {
  TDrawing::SetLineWidth(w);
  if (Live()) GLE.LineWidth(w);
  // The stipple is stretched by the pen width, so a new width needs the pattern set again.
  SetLineStyle(Pen().Style);
  LWG1 = w > 1;
}

// Masks of 16 bits in which set bits draw: 0xFFFF is solid, 0x0000 draws nothing, 0xCCCC
// alternates two on and two off.
unsigned TDrawingGLE::StipplePattern(TPenStyle s) {
  switch (s) {
    case psDash:
      return 0xFFC3;
    case psDot:
      return 0xCCCC;
    case psDashDot:
      return 0xFFCC;
    case psDashDotDot:
      return 0xFCCC;
    case psClear:
      return 0x0000;
    case psSolid:
      break;
  }
  return 0xFFFF;
}

void TDrawingGLE::SetLineStyle(TPenStyle s) {
  TDrawing::SetLineStyle(s);
  if (Live()) GLE.SetLineStipple(std::max(1, Pen().Width), StipplePattern(s));
}

// The order matters: the base call sets fFont, TextHeight measures it, and GlyphSize may fall back
// on the TextLineHeight just measured.
void TDrawingGLE::SetFont(const QString& name, int size, TFontStyles style) {
  TDrawing::SetFont(name, size, style);
  TextLineHeight = TextHeight(QStringLiteral("AqSf"));
  GLE.SetTextStyle(name, GlyphSize(), style);
}

int TDrawingGLE::GlyphSize() {
  // The engine scales glyph outlines to the font's unhinted height. The measured line height is
  // rounded up at small sizes, and text drawn at it ran past its measured width (a value column
  // overwrote the name before it): the outlines are drawn at the unhinted height instead, rounded
  // down, so that drawn text never outruns what TextWidth said.
  const QString key = fFont.key();
  if (key == fGlyphFontKey) return fGlyphSize;
  QFont outline(fFont);
  // Measuring a copy at 128 pixels gives the height per pixel of font size and leaves fFont alone.
  outline.setPixelSize(128);
  const QRawFont raw = QRawFont::fromFont(outline);
  // In pixels of the 96-DPI surface the canvas measures text on.
  const double pixels = fFont.pointSizeF() > 0 ? fFont.pointSizeF() * 96.0 / 72.0 : fFont.pixelSize();
  // For 10 points, pixels is 13.33; an ascent plus descent of 150 at 128 pixels gives 150 / 128 *
  // 13.33 * 0.9 = 14.06, so 14.
  fGlyphSize =
      raw.isValid() && pixels > 0
          ? std::max(1, int(std::floor((raw.ascent() + raw.descent()) / 128.0 * pixels * GLFontFactor)))
          : TextLineHeight;
  fGlyphFontKey = key;
  return fGlyphSize;
}

void TDrawingGLE::Line(float x1, float y1, float x2, float y2) {
  if (!Live()) return;
  // An edge-aware shader needs the outline of the shape. Only shaded lines wider than a pixel are
  // drawn with it; for others it is paused and must be restarted on each way out.
  const bool wantsEdges = GLE.ShaderActive && GLE.ShaderUseEdges;
  const bool edgeMode = wantsEdges && ShadedLines() && LWG1;
  const bool paused = wantsEdges && !edgeMode;
  if (paused) GLE.ShaderStop(fShader);
  const float w = LineWidth();
  const auto stroke = [&](float ax, float ay, float bx, float by) {
    if (edgeMode || !(w <= static_cast<float>(MaxLW))) {
      const float len = std::hypot(bx - ax, by - ay);
      // The bar's length runs along y at angle 0, hence the extra 90 degrees: a line from (0, 0)
      // to (10, 0) becomes a bar of length 10 centred on (5, 0), turned by 90.
      const float angle = std::atan2(by - ay, bx - ax) * 180.0f / kPi + 90.0f;
      GLE.Bar((ax + bx) / 2, (ay + by) / 2, w, len, angle);
    } else {
      GLE.Line(ax, ay, bx, by);
    }
  };
  if (const std::span<const double> dashes = DashPixels(Pen().Style); !dashes.empty()) {
    // The dashes of the raster back-end, as solid pieces without end caps (caps would eat the
    // gaps): the stipple gave dots half as long, and none at all on lines drawn as bars.
    const double m = w + 2;
    // Widened by more than half the line width, so that a dash centred just outside the canvas
    // still shows its inner edge.
    const QRectF visible = QRectF(0, 0, Width(), Height()).adjusted(-m, -m, m, m);
    // The pieces are dashes already and the stipple would cut them again. It is set back
    // afterwards for Lines and thin arcs, which rely on it.
    GLE.UnSetLineStipple();
    for (const QLineF& piece : DashPieces(QPointF(x1, y1), QPointF(x2, y2), dashes, visible))
      stroke(float(piece.x1()), float(piece.y1()), float(piece.x2()), float(piece.y2()));
    GLE.SetLineStipple(std::max(1, Pen().Width), StipplePattern(Pen().Style));
    if (paused) GLE.ShaderStart(fShader);
    return;
  }
  stroke(x1, y1, x2, y2);
  if (LineEndStyle() == lesRound) {
    // The line's direction less a quarter turn, so the first half circle bulges backwards from the
    // start and the second forwards from the end.
    const float t = std::atan2(y2 - y1, x2 - x1) - kPi / 2;
    // Half the width on a quarter-width radius fills the cap to its centre: w = 8 gives radius 2
    // and width 4, a band from 0 to 4. The field is set directly so that pen, stipple and LWG1
    // stay as they are.
    fLineWidth = w / 2;
    try {
      Arc(x1, y1, w / 4, t - kPi, t);
      Arc(x2, y2, w / 4, t, t + kPi);
    } catch (...) {
      // Without this, a failing Arc would leave later lines at half width.
      fLineWidth = w;
      throw;
    }
    fLineWidth = w;
  }
  if (paused) GLE.ShaderStart(fShader);
}

void TDrawingGLE::FillRect(float x1, float y1, float x2, float y2) {
  if (Live()) GLE.Bar(x1, y1, x2, y2);
}

void TDrawingGLE::Circle(float ox, float oy, float r0) {
  Arc(ox, oy, r0, 0, 2 * kPi);
}

// One segment per 2 degrees, fewer for small radii: a full turn gives 180 at radius 200, 90 at
// radius 50 and 18 at radius 10. The radius must be above 0.
int TDrawingGLE::ArcSegments(float radius, float sweep) {
  const int byAngle = static_cast<int>(RoundEven(std::abs(sweep) * 180.0 / std::numbers::pi / 2.0));
  int n = byAngle / std::max(1, static_cast<int>(RoundEven(100.0 / radius)));
  n = std::max(n, 1);
  // A band takes two points per corner and has n + 1 corners, so 2n + 2 points must fit: a limit
  // of 100 allows n = 49.
  if (2 * n + 2 > GLPolyPointLimit) n = GLPolyPointLimit / 2 - 1;
  return std::max(n, 1);
}

void TDrawingGLE::Arc(float ox, float oy, float radius, float a1, float a2) {
  if (!Live()) return;
  // Written as a negation so that a radius that is not a number also ends here.
  if (!(radius >= 2)) {
    Point(ox, oy, 1, psRound);
    return;
  }
  const bool wantsEdges = GLE.ShaderActive && GLE.ShaderUseEdges;
  const bool edgeMode = wantsEdges && ShadedLines() && LWG1;
  const bool paused = wantsEdges && !edgeMode;
  if (paused) GLE.ShaderStop(fShader);
  // Ends in either order describe the same arc, and a sweep beyond a full turn is cut to one.
  if (a1 > a2) std::swap(a1, a2);
  if (a2 - a1 > 2 * kPi) a2 = a1 + 2 * kPi;
  // A full turn moves no point, but keeps the edge angles below, a1 - pi / 2 onwards, clear of the
  // -1 end mark for starts down to -3 pi / 2. A start of 0 becomes 2 pi, with a first edge angle
  // of 3 pi / 2.
  if (a1 < kPi / 2) {
    a1 += 2 * kPi;
    a2 += 2 * kPi;
  }
  const float w = LineWidth();
  int n = ArcSegments(radius, a2 - a1);
  // An arc wider than a pixel is a band: wide OpenGL lines leave notches at every corner, which
  // visibly thinned small rings (pivots, picture handles). Its corners are as close as its width
  // wants: small ones would otherwise come out as polygons of a few corners.
  const bool band = w > 1;
  // Corners at most about 3 pixels apart on the outer rim: radius 10 and width 4 give 2 pi * 12 /
  // 3, rounded up to 26, where ArcSegments gives 18.
  if (band)
    n = std::clamp(static_cast<int>(std::ceil((a2 - a1) * (radius + w / 2) / 3)), n,
                   GLPolyPointLimit / 2 - 1);
  const float step = (a2 - a1) / static_cast<float>(n);
  const auto at = [&](float rr, int i) {
    const float t = a1 + step * static_cast<float>(i);
    return TGLPoint{ox + rr * std::cos(t), oy + rr * std::sin(t)};
  };
  if (!band) {
    for (int i = 0; i < n; ++i) {
      const TGLPoint p = at(radius, i);
      const TGLPoint q = at(radius, i + 1);
      GLE.Line(p.x, p.y, q.x, q.y);
    }
  } else {
    const float ri = radius - w / 2;
    const float ro = radius + w / 2;
    std::vector<TGLPoint> strip;
    std::vector<TGLPoint3D> edges;
    // Inner and outer points alternate to form a triangle strip. The two rims are separate
    // outlines, each ended by -1 in place of an angle.
    if (ri > 0) {
      for (int i = 0; i <= n; ++i) {
        strip.push_back(at(ri, i));
        strip.push_back(at(ro, i));
      }
      for (const float rr : {ri, ro})
        for (int i = 0; i <= n; ++i) {
          const TGLPoint p = at(rr, i);
          edges.push_back({p.x, p.y, i == n ? -1.0f : a1 - kPi / 2 + step * static_cast<float>(i)});
        }
    } else {
      // The width reaches the centre, so there is no inner rim and the shape is a fan around (ox,
      // oy).
      strip.push_back({ox, oy});
      for (int i = 0; i <= n; ++i) {
        strip.push_back(at(ro, i));
        const TGLPoint p = strip.back();
        edges.push_back({p.x, p.y, a1 - kPi / 2 + step * static_cast<float>(i)});
      }
      // Repeats the first rim point to close the outline, with the end mark.
      edges.push_back({edges.front().x, edges.front().y, -1.0f});
    }
    // The outline must be in place before the strip is drawn, since the shader shades by it.
    if (edgeMode) GLE.SetupShaderEdgesUniform(static_cast<int>(edges.size()), edges.data());
    GLE.DrawStrip(strip, ri <= 0);
  }
  if (paused) GLE.ShaderStart(fShader);
}

void TDrawingGLE::Text(float x, float y, const QString& s) {
  // Callers give the top of the text, while TextOut gets a point 0.8 line heights lower: with a
  // line height of 20, y = 100 becomes 116. The height comes from the font, not from s, so texts
  // at the same y line up.
  if (Live() && !s.isEmpty()) GLE.TextOut(x, y + 0.8f * static_cast<float>(TextLineHeight), s, 0);
}

// Uses the same factor as GlyphSize; changing one without the other would part measured and drawn
// widths.
int TDrawingGLE::TextWidth(const QString& s) const {
  return qRound(static_cast<float>(TDrawing::TextWidth(s)) * GLFontFactor);
}

int TDrawingGLE::TextHeight(const QString& s) const {
  return qRound(static_cast<float>(TDrawing::TextHeight(s)) * GLFontFactor);
}

void TDrawingGLE::Point(float x, float y, float size, TPointStyle Style) {
  if (!Live()) return;
  const bool paused = GLE.ShaderActive && GLE.ShaderUseEdges;
  if (paused) GLE.ShaderStop(fShader);
  if (Style == psSquare) {
    GLE.Bar(x - size / 2, y - size / 2, x + size / 2, y + size / 2);
  } else if (!(size <= static_cast<float>(std::min(MaxPS, kMaxRoundPointPixels)))) {
    // A disc: drivers draw wide OpenGL points square.
    Disc(x, y, size / 2);
  } else {
    GLE.PointSize(size);
    GLE.Point(x, y);
  }
  if (paused) GLE.ShaderStart(fShader);
}

// Radius 10 gives 21 corners; radius 4 would give 9 and is raised to 12. The centre and the
// repeated first corner make n + 2 points, hence the limit less 2.
void TDrawingGLE::Disc(float x, float y, float radius) {
  // Corners about 3 pixels apart.
  const int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * radius / 3)), kMinDiscCorners,
                           std::max(kMinDiscCorners, GLPolyPointLimit - 2));
  std::vector<TGLPoint> fan;
  fan.reserve(static_cast<size_t>(n) + 2);
  fan.push_back({x, y});
  for (int i = 0; i <= n; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    fan.push_back({x + radius * std::cos(t), y + radius * std::sin(t)});
  }
  GLE.DrawStrip(fan, true);
}

// Goes straight to engine lines, so dashes come from the stipple, not from the pieces that Line
// uses, and there are no round ends.
void TDrawingGLE::Lines(const TArrayOfDrawCoordPoint& pts, bool closed) {
  if (!Live() || pts.empty()) return;
  for (size_t i = 0; i + 1 < pts.size(); ++i) GLE.Line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
  if (closed) GLE.Line(pts.back().x, pts.back().y, pts.front().x, pts.front().y);
}

unsigned TDrawingGLE::AddImage(const QImage& B) {
  if (!GLE.HasContext() || B.isNull()) return 0;
  // Shifted by one because 0 means "no picture" to callers; DeleteImage and DrawImage shift back.
  return WithContext([&] { return GLE.AddBMPImage(B) + 1; });
}

// Unlike the base, logs a failed load and answers 0. WithContext has released the context before
// the handler runs.
unsigned TDrawingGLE::AddImage(const QString& filename) {
  if (!GLE.HasContext()) return 0;
  try {
    return WithContext([&] {
      unsigned texture = 0;
      return GLE.LoadImage(filename, texture) ? texture + 1 : 0u;
    });
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("AddImage"));
  }
  return 0;
}

void TDrawingGLE::DeleteImage(unsigned img) {
  if (img == 0 || !GLE.HasContext()) return;
  WithContext([&] {
    GLE.FreeImage(img - 1);
    return 0;
  });
}

void TDrawingGLE::DrawImage(float x, float y, float w, float h, float rotate, unsigned img, quint8 Alpha) {
  if (img == 0 || !Live()) return;
  // White at this opacity stays the current colour after the call, so callers must set their own
  // again. Alpha also passes through Alpha15.
  SetColorF(1, 1, 1, Alpha / 255.0f);
  // The engine's angle runs the other way, hence the minus.
  GLE.DrawImage(x, y, w, h, -rotate, true, false, img - 1);
}

void TDrawingGLE::FillPolygon(const TArrayOfDrawCoordPoint& pts) {
  // Fewer than three points enclose no area.
  if (Live() && pts.size() > 2) GLE.PolygonTess(0, 0, 0, pts);
}

void TDrawingGLE::FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) {
  if (Live()) GLE.PolygonWithHolesTess(0, 0, 0, pts);
}

void TDrawingGLE::SetParameter(int which, const QString& value) {
  TDrawing::SetParameter(which, value);
  if (which == 1) {
    SetShaderActive(StrToBoolTolerant(value));
    // Takes the engine's answer rather than the requested value, since a shader may be absent or
    // fail to start. The uniforms are set only when one is running.
    FillShaderActive = ShaderActive();
    if (FillShaderActive) {
      GLE.ShaderSetUniform("minIntensity", 0.4f);
      GLE.ShaderSetUniform("lightIntensity", 1.0f);
      GLE.ShaderSetUniform("lightAng", 2.3561945f);
    }
  } else if (which == 2) {
    GLE.ShaderSetUniform("maxEdgeDst", static_cast<float>(ParseFloatTolerant(value)));
  }
}

void TDrawingGLE::SetupMouseEvents(TMouseEvent OnMouseDown, TMouseEvent OnMouseUp,
                                   TMouseMoveEvent OnMouseMove, TMouseWheelEvent OnWheel,
                                   TNotifyEvent OnDblClick, TKeyEvent OnKeyDownForward,
                                   TKeyEvent OnKeyUpForward) {
  // Without a host nothing could call the handlers, so this fails loudly instead of storing them.
  if (fHost == nullptr)
    throw Exception(QStringLiteral("GLPanel control missing @DrawingGLE.SetupMouseEvents"));
  TDrawing::SetupMouseEvents(std::move(OnMouseDown), std::move(OnMouseUp), std::move(OnMouseMove),
                             std::move(OnWheel), std::move(OnDblClick), std::move(OnKeyDownForward),
                             std::move(OnKeyUpForward));
}
