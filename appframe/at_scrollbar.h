#pragma once
// A scroll bar drawn entirely by the program: it can be coloured and sized freely, shows its
// position as a caption on the thumb, jumps straight to a clicked point (ExactJump), repeats arrow
// and page steps while the button is held, and can report the same position again on request
// (SetAlwaysCallOnChange). Used for the view and travel bars of the project window.

#include <QColor>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

enum TATScrollElemType {
  aseArrowUp,
  aseArrowDown,
  aseArrowLeft,
  aseArrowRight,
  aseScrollThumbV,
  aseScrollThumbH,
  aseScrollAreaH,
  aseScrollAreaV,
  aseScrolledAreaH,
  aseScrolledAreaV,
  aseCorner
};

enum TScrollBarKind { sbHorizontal, sbVertical };

class QPainter;

class TATScrollbar : public QWidget {
  Q_OBJECT

 public:
  // The owner may draw an element itself; clearing CanDraw suppresses the default drawing.
  using TOwnerDraw = std::function<void(TATScrollElemType AType, QPainter& P, const QRect& R, bool& CanDraw)>;
  using TGetCaption = std::function<void(int aPos, QString& aStr)>;

  explicit TATScrollbar(QWidget* parent = nullptr);

  int Position() const { return fPos; }
  // Clamped to Min..Max; fires OnChange unless the value is both the current and the last reported.
  void SetPosition(int Value);
  int Min() const { return fMin; }
  int Max() const { return fMax; }
  // The position follows into the new range without an event.
  void SetMin(int Value);
  void SetMax(int Value);
  int PageSize() const { return fPage; }
  // Rounded toward zero to an even number; 2 for 0 or less.
  void SetPageSize(int Value);
  int StepSize = 1;
  // The next SetPosition fires OnChange even for the same value.
  void SetAlwaysCallOnChange() { fLastEventPos = fMin - 1234; }

  TScrollBarKind Kind() const { return fKind; }
  void SetKind(TScrollBarKind k);
  int MinThumbSize() const { return fMinThumbSize; }
  void SetMinThumbSize(int v);
  bool DoDisplayPos() const { return fDoDisplayPos; }
  void SetDoDisplayPos(bool v);

  int IndentBorder = 0;
  // > 0: a corner of that many pixels at the end of the bar; < 0: at its start.
  int IndentCorner = 0;
  int IndentArrow = 3;
  int IndentArrLonger = 0;
  int TimerDelay = 80;
  QColor ColorBorder{0xC0, 0xC0, 0xC0};
  QColor ColorRect;  // invalid: no frame around arrows and thumb
  QColor ColorFill{0xC0, 0xC0, 0xC0};
  QColor ColorArrow{0x40, 0x40, 0x40};
  QColor ColorScrolled{0xC8, 0xC8, 0xC8};
  QColor ColorBack{0xE0, 0xE0, 0xE0};  // scroll area and corner
  bool HoverColorEnabled = true;
  bool ThumbDrawLines = false;
  int MaxCaptionFontHeight = 20;
  bool ExactJump = false;

  std::function<void()> OnChange;
  TOwnerDraw OnOwnerDraw;
  TGetCaption OnGetCaption;

  // Bar coordinate of a position and position of a point, by the layout of the last paint.
  int PosToCoord(double x) const;
  int CoordToPos(int X, int Y) const;
  // Lays the parts out for the present size (painting does it too).
  void Layout();
  QRect ScrollArea() const { return fIn; }
  QRect ThumbRect() const { return fInThumb; }
  QRect UpRect() const { return fInUp; }
  QRect DownRect() const { return fInDown; }
  QRect PageUpRect() const { return fInPageUp; }
  QRect PageDownRect() const { return fInPageDown; }
  QRect CornerRect() const { return fInCorner; }
  bool Repeating() const { return fTimer.isActive(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  bool Horizontal() const { return fKind == sbHorizontal; }
  void LayoutAndDraw(QPainter* P, const QPoint& Hover);
  bool OwnerDrawAllows(TATScrollElemType t, QPainter* P, const QRect& R);
  void DrawArrow(QPainter& P, QRect R, bool Hovered, TATScrollElemType Dir);
  void DrawThumb(QPainter& P, const QRect& R, bool Hovered);
  void TimerTick();
  void Step(int Delta);

  TScrollBarKind fKind = sbHorizontal;
  int fPos = 0;
  int fMin = 0;
  int fMax = 100;
  int fPage = 20;
  int fLastEventPos = -123456;
  int fMinThumbSize = 40;
  bool fDoDisplayPos = false;
  QRect fIn, fInUp, fInDown, fInThumb, fInCorner, fInPageUp, fInPageDown;
  QTimer fTimer;
  QPoint fMousePos;
  bool fMouseDown = false;
  bool fMouseDownOnUp = false;
  bool fMouseDownOnDown = false;
  bool fMouseDownOnThumb = false;
  bool fMouseDownOnPageUp = false;
  bool fMouseDownOnPageDown = false;
  int fMouseDragOffset = 0;
};
