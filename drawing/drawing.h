#pragma once
// The abstract drawing canvas on which every picture of a bike is drawn. Callers draw in pixels with
// a current colour (alpha on top), line width, line style, line ends and font; they never see which
// back-end does the work. Every operation has a cheap default: a back-end overrides what it can
// draw and inherits the rest. User-interface thread only.
//
// A back-end that overrides one form of SetColor, AddImage or FillPolygon brings the other forms
// back into scope with a using-declaration (using TDrawing::SetColor; ...).

#include <QFlags>
#include <QFont>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "drawing/bitmap32_ex.h"
#include "foundation/base_object.h"
#include "foundation/color_utils.h"
#include "foundation/draw_coord.h"

class QImage;
class QObject;

// A canvas colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31 (255 opaque), $AABBGGRR.
using TColor32 = quint32;

enum TDrawingEngineType { dtGR32, dtOpenGL, dtGDI, dtDXF, dtSVG, dtSKIA };
enum TDrawingFeature { canFillSimple3D };
enum TPointStyle { psRound, psSquare };
enum TLineEndStyle { lesButt, lesRound };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

enum TFontStyle { fsBold = 0x01, fsItalic = 0x02, fsUnderline = 0x04, fsStrikeOut = 0x08 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// The largest number of points that one polygon or arc may hand to a back-end; the OpenGL engine
// lowers it to its shader limit on its first uniform query.
extern int GLPolyPointLimit;
// The smallest line width in pixels that the project window's scaled line widths take.
inline constexpr int MinLineWidthPixels = 1;

// One mouse event over the host control, with the position in canvas pixels.
struct TDrawingMouse {
  int X = 0;
  int Y = 0;
  Qt::MouseButton Button = Qt::NoButton;  // the button pressed or released; none for moves and wheel
  Qt::MouseButtons Buttons;               // buttons held
  Qt::KeyboardModifiers Modifiers;
  int WheelDelta = 0;  // wheel events: 120 per notch, positive away from the user
};

// One key event forwarded by the host control; a handler sets Key to 0 to swallow it.
struct TDrawingKey {
  int Key = 0;  // Qt::Key
  Qt::KeyboardModifiers Modifiers;
};

class TDrawing : public TBaseObject {
 public:
  using TMouseEvent = std::function<void(const TDrawingMouse&)>;
  using TMouseMoveEvent = std::function<void(const TDrawingMouse&)>;
  // Answers whether the wheel event was handled.
  using TMouseWheelEvent = std::function<bool(const TDrawingMouse&)>;
  using TNotifyEvent = std::function<void()>;
  using TKeyEvent = std::function<void(TDrawingKey&)>;

  // The handlers given to SetupMouseEvents; the host control calls the ones that are set.
  struct TEvents {
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDownForward;
    TKeyEvent OnKeyUpForward;
  };

  // The pen of the class library: rounded width, colour (low 24 bits of the current colour), style.
  struct TPen {
    int Width = 1;
    TColor Color = 0;
    TPenStyle Style = psSolid;
  };

  // Ctrl: the host control that shows the picture (a widget or window), or none; never owned.
  explicit TDrawing(QObject* ctrl = nullptr);
  ~TDrawing() override;
  TDrawing(const TDrawing&) = delete;
  TDrawing& operator=(const TDrawing&) = delete;

  // Name of the canvas class for log lines.
  virtual QString ClassName() const { return QStringLiteral("TDrawing"); }

  // --- The virtual operations and their defaults.
  virtual TDrawingEngineType DrawingEngine() const = 0;
  virtual bool CanFill() const { return true; }
  virtual bool CanDrawImages() const { return true; }
  virtual bool Supports(TDrawingFeature) const { return false; }
  virtual bool IsPixelized() const { return true; }
  virtual void Resize(int x, int y);
  // Starts one picture; Dest is the picture to render into instead of the screen, or none.
  virtual void BeginDrawing(bool ClearToBGColor, QImage* Dest);
  virtual void EndDrawing() {}
  // Within a pass: what was drawn so far is the background of the picture (layers that stay while
  // the live part moves); a back-end may keep its picture and reuse it while the same background
  // comes again. Nothing by default.
  virtual void EndBackgroundLayers() {}
  // Every other colour setter ends here.
  virtual void SetColor(TColor32 C);
  // Channels in 0..1, each times 255 rounded to a byte.
  virtual void SetColorF(float r, float g, float b, float a);
  virtual void SetLineWidth(float a);
  virtual void SetLineStyle(TPenStyle s);
  virtual void SetLineEndStyle(TLineEndStyle s);
  virtual void SetFont(const QString& name, int size, TFontStyles style);
  virtual void SetFontSize(int size);
  virtual void Line(float x1, float y1, float x2, float y2);
  virtual void FillRect(float x1, float y1, float x2, float y2);
  // Four lines, closing at (x1, y1).
  virtual void FrameRect(float x1, float y1, float x2, float y2);
  virtual void Circle(float ox, float oy, float r);
  // Angles in radians from +x towards +y; a polyline of one segment per 2 degrees by default.
  virtual void Arc(float ox, float oy, float r, float a1, float a2);
  // Draws s with its top-left corner at (x, y).
  virtual void Text(float x, float y, const QString& s);
  virtual int TextWidth(const QString& s) const;
  virtual int TextHeight(const QString& s) const;
  virtual void Point(float x, float y, float size, TPointStyle Style);
  // A filled circle sector through FillPolygon.
  virtual void Pie(float ox, float oy, float r, float a1, float a2);
  virtual void Lines(const TArrayOfDrawCoordPoint& pts, bool closed);
  // Registers a copy of B; answers its id, 0 when the canvas takes no pictures or B is null.
  virtual unsigned AddImage(const QImage& B);
  // Loads the file and registers it; the base raises EReadError when it cannot be loaded.
  virtual unsigned AddImage(const QString& filename);
  virtual void DeleteImage(unsigned img);
  // Draws picture img centred on (x, y), scaled to w x h and rotated by rotate degrees
  // counter-clockwise on the screen, with the opacity Alpha.
  virtual void DrawImage(float x, float y, float w, float h, float rotate, unsigned img, quint8 Alpha);
  virtual void FillPolygon(const TArrayOfDrawCoordPoint& pts);
  // A polygon with holes: all contours filled together with the even-odd rule.
  virtual void FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts);
  // Key 1 = 3D effect on/off, 2 = size of the 3D effect in pixels, 3 = shaded lines on/off; every
  // value is kept in Params.
  virtual void SetParameter(int which, const QString& value);
  static int Version() { return 1; }
  virtual TPenStyle LineStyle() const { return fPen.Style; }
  virtual QString ErrorInfo() const { return QString(); }
  virtual void SetupMouseEvents(TMouseEvent OnMouseDown, TMouseEvent OnMouseUp, TMouseMoveEvent OnMouseMove,
                                TMouseWheelEvent OnWheel, TNotifyEvent OnDblClick, TKeyEvent OnKeyDownForward,
                                TKeyEvent OnKeyUpForward);
  // Sets the cursor of the host control when there is one.
  virtual void SetCursor(Qt::CursorShape C);

  // --- Colour helpers; all end in SetColor(TColor32).
  void SetColor(TColor32 C, quint8 Alpha);
  void SetColorRGBA(quint8 r, quint8 g, quint8 b, quint8 a);
  void SetColorSolid(TColor32 C);
  // New red, green and blue with the current alpha.
  void SetColorKeepAlpha(TColor32 C);
  // a limited to 0..1 (not a number counts as 0).
  void SetAlpha(float a);
  void SetAlphaI(int a);

  // Size to lay out a picture with: the destination's while a pass renders into one.
  int DrawWidth() const;
  int DrawHeight() const;
  // Resize handler for the host control: resizes to sender's "width" and "height" properties.
  // Failures of Resize are logged and not passed on.
  void OnCtrlResize(QObject* Sender);

  // --- State shared by every back-end.
  TColor32 Color() const { return fColor32; }
  TColor32 ColorBGR() const { return fColor32BGR; }
  quint8 Alpha() const { return fAlpha; }
  TColor32 Alpha32() const { return fAlpha32; }
  float LineWidth() const { return fLineWidth; }
  TLineEndStyle LineEndStyle() const { return fLineEndStyle; }
  bool ShadedLines() const { return fShadedLines; }
  const TPen& Pen() const { return fPen; }
  const QFont& Font() const { return fFont; }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  const QMap<int, QString>& Params() const { return fParams; }
  QObject* Ctrl() const { return fCtrl; }
  const TEvents& Events() const { return fEvents; }

  // The colour BeginDrawing clears to, in canvas byte order; white with alpha 0 at first.
  TColor BGColor = 0xFFFFFF;
  bool HasFillShader = false;
  bool FillShaderActive = false;
  QString ShaderError;
  // The picture the current pass renders into, or none; not owned.
  QImage* RenderDst = nullptr;
  int RenderDstWidth = 0;
  int RenderDstHeight = 0;

 protected:
  TPen fPen;
  quint8 fAlpha = 0;
  TColor32 fAlpha32 = 0;
  TColor32 fColor32 = 0;
  TColor32 fColor32BGR = 0;
  float fLineWidth = 1.0f;
  QFont fFont;
  int fWidth = 100;
  int fHeight = 100;
  TLineEndStyle fLineEndStyle = lesButt;
  bool fShadedLines = false;
  QMap<int, QString> fParams;
  QObject* fCtrl = nullptr;
  TEvents fEvents;
};

// The points of an arc from a1 to a2 (radians): one segment per 2 degrees of sweep, at least one.
TArrayOfDrawCoordPoint ArcPoints(float ox, float oy, float r, float a1, float a2);
