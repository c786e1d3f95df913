/*
 * Holds the state that drawing back-ends share (colour, pen, font, size and target picture) and
 * builds compound shapes from simple ones. The basic drawing calls, such as Line, Lines and the
 * many-outline FillPolygon, are empty here, so FrameRect, Arc and Pie show nothing until a derived
 * class implements those. The other colour setters all end in SetColor(TColor32), which keeps the
 * derived colour fields in step. Text measuring needs no target picture, only a GUI application.
 */
#include "drawing/drawing.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/str_util.h"
#include "foundation/system_font.h"

int GLPolyPointLimit = 1024;

namespace {

// Rounds half to even, as the floating-point unit does by default.
int RoundEven(double v) {
  return int(std::lrint(v));
}

// Text is measured on one shared off-screen picture at 96 dots per inch, the resolution the
// raster back-end draws at, so that point sizes give the same pixels.
const QImage& MeasuringSurface() {
  static const QImage surface = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Qt takes dots per metre: 96 / 0.0254 is about 3779.5, rounded to 3780.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
  }();
  return surface;
}

// False without an application object and also for a plain QCoreApplication; the measuring methods
// then return 0.
bool CanMeasureText() {
  // Fonts need the GUI application's font database.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

TDrawing::TDrawing(QObject* ctrl) : fCtrl(ctrl) {
  // Going through SetColor sets the pen colour and both alpha fields together, so they agree from
  // the start: opaque black.
  SetColor(0xFF000000u);
  fFont.setFamily(GetSystemUIFontName());
}

TDrawing::~TDrawing() = default;

void TDrawing::Resize(int x, int y) {
  fWidth = x;
  fHeight = y;
}

// Only the pointer is kept, so Dest must outlive the drawing. Its size is stored now and is not
// read again if the picture changes later. Null makes DrawWidth and DrawHeight return the canvas's
// own size.
void TDrawing::BeginDrawing(bool /*ClearToBGColor*/, QImage* Dest) {
  RenderDst = Dest;
  if (Dest == nullptr) {
    RenderDstWidth = 0;
    RenderDstHeight = 0;
  } else {
    RenderDstWidth = Dest->width();
    RenderDstHeight = Dest->height();
  }
}

// Red is in the low byte and alpha in the high byte. 0x80FF0000 is half-transparent blue: the pen
// gets 0xFF0000, fAlpha 0x80 and fAlpha32 0x80000000. Changing one of these fields elsewhere would
// leave the others out of step.
void TDrawing::SetColor(TColor32 C) {
  fColor32 = C;
  fColor32BGR = TColor32(SwapRedBlue(TColor(C)));
  fPen.Color = TColor(C & 0xFFFFFFu);
  fAlpha = quint8(C >> 24);
  fAlpha32 = C & 0xFF000000u;
}

void TDrawing::SetColorF(float r, float g, float b, float a) {
  // Rounding comes before clamping: 0.5 gives 127.5 and so 128, while 1.2 gives 306 and is cut to
  // 255.
  const auto toByte = [](float channel) { return quint8(std::clamp(RoundEven(channel * 255.0f), 0, 255)); };
  SetColorRGBA(toByte(r), toByte(g), toByte(b), toByte(a));
}

// The pen takes whole pixels and fLineWidth keeps the exact value: 2.5 is stored as 2 and 2.5.
void TDrawing::SetLineWidth(float a) {
  fPen.Width = RoundEven(a);
  fLineWidth = a;
}

void TDrawing::SetLineStyle(TPenStyle s) {
  fPen.Style = s;
}

void TDrawing::SetLineEndStyle(TLineEndStyle s) {
  fLineEndStyle = s;
}

void TDrawing::SetFont(const QString& name, int size, TFontStyles style) {
  fFont.setFamily(name);
  // A size of 0 or less keeps the current one, so callers can change family and style alone.
  if (size > 0) fFont.setPointSize(size);
  fFont.setBold(style.testFlag(fsBold));
  fFont.setItalic(style.testFlag(fsItalic));
  fFont.setUnderline(style.testFlag(fsUnderline));
  fFont.setStrikeOut(style.testFlag(fsStrikeOut));
}

// SetFont overwrites all four style flags, so the present ones are collected first and handed back
// with the new size.
void TDrawing::SetFontSize(int size) {
  TFontStyles style;
  style.setFlag(fsBold, fFont.bold());
  style.setFlag(fsItalic, fFont.italic());
  style.setFlag(fsUnderline, fFont.underline());
  style.setFlag(fsStrikeOut, fFont.strikeOut());
  SetFont(fFont.family(), size, style);
}

void TDrawing::Line(float, float, float, float) {}

void TDrawing::FillRect(float, float, float, float) {}

// The edges run end to end, each starting at the corner where the one before stopped.
void TDrawing::FrameRect(float x1, float y1, float x2, float y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void TDrawing::Circle(float, float, float) {}

void TDrawing::Arc(float ox, float oy, float r, float a1, float a2) {
  Lines(ArcPoints(ox, oy, r, a1, a2), false);
}

void TDrawing::Text(float, float, const QString&) {}

int TDrawing::TextWidth(const QString& s) const {
  if (!CanMeasureText()) return 0;
  return QFontMetrics(fFont, &MeasuringSurface()).horizontalAdvance(s);
}

int TDrawing::TextHeight(const QString&) const {
  if (!CanMeasureText()) return 0;
  // The height belongs to the font and not to the string, so an empty text is as high as any other
  // and line breaks add nothing.
  return QFontMetrics(fFont, &MeasuringSurface()).height();
}

void TDrawing::Point(float, float, float, TPointStyle) {}

void TDrawing::Pie(float ox, float oy, float r, float a1, float a2) {
  TArrayOfDrawCoordPoint pts = ArcPoints(ox, oy, r, a1, a2);
  // With the centre in front of the arc's points, the outline runs from the centre to the arc's
  // start, along it and back from its end.
  pts.insert(pts.begin(), TDrawCoordPoint::Create(ox, oy));
  FillPolygon(pts);
}

void TDrawing::Lines(const TArrayOfDrawCoordPoint&, bool) {}

unsigned TDrawing::AddImage(const QImage&) {
  return 0;
}

unsigned TDrawing::AddImage(const QString& filename) {
  TBitmap32Ex picture;
  picture.LoadFromFile(filename);
  return AddImage(picture);
}

void TDrawing::DeleteImage(unsigned) {}

void TDrawing::DrawImage(float, float, float, float, float, unsigned, quint8) {}

// Wraps the outline in a list of one, so a single polygon and a set of outlines share one drawing
// path.
void TDrawing::FillPolygon(const TArrayOfDrawCoordPoint& pts) {
  FillPolygon(TArrayOfArrayOfDrawCoordPoint{pts});
}

void TDrawing::FillPolygon(const TArrayOfArrayOfDrawCoordPoint&) {}

void TDrawing::SetParameter(int which, const QString& value) {
  fParams.insert(which, value);
  // Key 3 also takes effect at once as a flag; other keys are just stored.
  if (which == 3) fShadedLines = StrToBoolTolerant(value);
}

// Replaces the whole set of handlers. To change one, pass the others again, as an empty argument
// clears its handler.
void TDrawing::SetupMouseEvents(TMouseEvent OnMouseDown, TMouseEvent OnMouseUp, TMouseMoveEvent OnMouseMove,
                                TMouseWheelEvent OnWheel, TNotifyEvent OnDblClick, TKeyEvent OnKeyDownForward,
                                TKeyEvent OnKeyUpForward) {
  fEvents.OnMouseDown = std::move(OnMouseDown);
  fEvents.OnMouseUp = std::move(OnMouseUp);
  fEvents.OnMouseMove = std::move(OnMouseMove);
  fEvents.OnMouseWheel = std::move(OnWheel);
  fEvents.OnDblClick = std::move(OnDblClick);
  fEvents.OnKeyDownForward = std::move(OnKeyDownForward);
  fEvents.OnKeyUpForward = std::move(OnKeyUpForward);
}

void TDrawing::SetCursor(Qt::CursorShape C) {
  // Widgets and windows both publish their cursor as a property; the canvas knows neither class.
  if (fCtrl != nullptr) fCtrl->setProperty("cursor", QVariant::fromValue(QCursor(C)));
}

void TDrawing::SetColor(TColor32 C, quint8 Alpha) {
  SetColor((TColor32(Alpha) << 24) | (C & 0xFFFFFFu));
}

void TDrawing::SetColorRGBA(quint8 r, quint8 g, quint8 b, quint8 a) {
  SetColor((TColor32(a) << 24) | (TColor32(b) << 16) | (TColor32(g) << 8) | TColor32(r));
}

void TDrawing::SetColorSolid(TColor32 C) {
  SetColor(C | 0xFF000000u);
}

// fAlpha32 already holds the alpha in the high byte, so it is combined without a shift.
void TDrawing::SetColorKeepAlpha(TColor32 C) {
  SetColor((C & 0xFFFFFFu) | fAlpha32);
}

void TDrawing::SetAlpha(float a) {
  if (!(a >= 0)) a = 0;  // also not a number
  if (a > 1) a = 1;
  // The value lies between 0 and 1 here, so the byte is at most 255 and the shift loses no bits.
  SetColor((TColor32(RoundEven(a * 255.0f)) << 24) | (fColor32 & 0xFFFFFFu));
}

void TDrawing::SetAlphaI(int a) {
  SetColor((TColor32(std::clamp(a, 0, 255)) << 24) | (fColor32 & 0xFFFFFFu));
}

int TDrawing::DrawWidth() const {
  return RenderDst != nullptr ? RenderDstWidth : fWidth;
}

int TDrawing::DrawHeight() const {
  return RenderDst != nullptr ? RenderDstHeight : fHeight;
}

void TDrawing::OnCtrlResize(QObject* Sender) {
  if (Sender == nullptr) return;
  const QVariant w = Sender->property("width");
  const QVariant h = Sender->property("height");
  // A sender that lacks either property leaves the size unchanged.
  if (!w.isValid() || !h.isValid()) return;
  try {
    // A failing resize is logged here and does not travel back into the code that reported the new
    // size.
    Resize(w.toInt(), h.toInt());
  } catch (const Exception& e) {
    GetLogger()->Log(e, QStringLiteral("Drawing.OnCtrlResize ") + ClassName() + QStringLiteral(" : "));
  }
}

// Steps are about two degrees (pi / 90) whatever the radius: a quarter circle gives 45 segments
// and 46 points. At least one segment is made, so equal angles still give two points. When a2 is
// below a1 the step is negative and the arc runs backwards.
TArrayOfDrawCoordPoint ArcPoints(float ox, float oy, float r, float a1, float a2) {
  const int n = std::max(1, RoundEven(std::fabs(double(a2) - double(a1)) / (std::numbers::pi / 90)));
  TArrayOfDrawCoordPoint pts(std::size_t(n) + 1);
  const auto at = [&](float angle) {
    return TDrawCoordPoint::Create(ox + r * std::cos(angle), oy + r * std::sin(angle));
  };
  pts.front() = at(a1);
  const float step = (a2 - a1) / float(n);
  float angle = a1;
  for (int i = 1; i < n; ++i) {
    angle += step;
    pts[std::size_t(i)] = at(angle);
  }
  // Computed from a2 itself, because the repeated float additions above drift; the end thus
  // matches a shape that starts at the same angle.
  pts.back() = at(a2);
  return pts;
}
