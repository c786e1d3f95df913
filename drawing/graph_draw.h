#pragma once
// The plot of result curves that every graph of the system uses. A plot holds curves in two Y
// groups (left and right axis): its own curves, and guest curves that show the curves of other
// plots (compared bikes). It paints itself with axes, grid, labels, legends, watermark, crosshair
// and the change, shift and percent modes onto a 32-bit picture, and answers mouse positions with
// hints, point snapping and point dragging. It never copies curve data: it reads the tables its
// callers own, and a drag writes into them. User-interface thread only.
//
// Guests share the tables of their owning plot, so the caller removes them (RemoveGraph) before it
// frees those tables. A plot that is destroyed takes its curves out of the plots that show them.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "drawing/graph_item.h"

enum TGraphDrawOption {
  goEnableInsertPoint,   // no behaviour in the plot
  goEnableDeletePoint,   // no behaviour in the plot
  goEnableMovePointY1,   // ggOne points can be dragged; such curves show their points
  goEnableMovePointY2,   // the same for ggTwo
  goHideLegend,          // no bike-name legend
  goMovePointYAscEq,     // a dragged point stays between its neighbours in rising order
  goMovePointYDescEq,    // the same in falling order
  goYShowChangeMode,     // Y relative to each curve's value at X = 0
  goYShiftToZero,        // with change mode: curves shifted to 0 at X = 0
  goYShowPct,            // with change mode: Y in percent of the value at X = 0
  goXHighlightRange,     // an X range given as text is highlighted
  goXShowOnlyHighLight,  // with the highlight: only that X range is shown
};
using TGraphDrawOptions = TEnumSet<TGraphDrawOption, 12>;

// One text that the drawing placed: an axis label, title line, caption or legend entry.
struct TGraphTextPiece {
  bool visible = false;
  QRect R;    // its box, padding included
  int h = 0;  // font size in pixels
  int m = 0;  // padding
  TColor C = 0;
  QString s;
  bool IsEnd = false;  // an axis label at an end of its axis: never dropped
  QString Whole;       // the whole text when s had to be shortened to fit; the mouse hints it
};

// What the host control does after a mouse event.
struct TGraphMouseReply {
  // Move: a point was moved. Up: a drag or a click on a point ended. The host redraws.
  bool Result = false;
  QString Hint;  // lines separated by carriage returns; empty for none
  Qt::CursorShape Cursor = Qt::ArrowCursor;
  QString OpenURL;  // the watermark link that was clicked (http or https only)
};

class TGraphDraw {
 public:
  // With more curves than the limit (own and guests), the ggTwo curves are left out of the drawing.
  // The limit is program-wide: kCurveCountLimit until the program sets its "MaxCurves" value.
  static constexpr int kCurveCountLimit = 6;
  static void SetCurveCountLimit(int Limit);
  static int CurveCountLimit();

  // Axes exchanged (aChangeXY): X runs upward and Y to the right.
  TGraphDraw(QString aContentID, QString aName, QString aProjectName, QString aXAxle, bool aChangeXY,
             TGraphDrawOptions aOptions);
  ~TGraphDraw();
  TGraphDraw(const TGraphDraw&) = delete;
  TGraphDraw& operator=(const TGraphDraw&) = delete;

  // --- Curves.
  // Appends an own curve with ID = GroupID. Name is not kept.
  TGraphItem& AddGroup(const QString& GroupID, const QString& Name, const QString& BikeName,
                       const QString& YAxle, const QString& YAxleDim, const TGraphStyle& Style,
                       TRealCollection* Values, TGraphGroup Group, TRealCollection* Values2 = nullptr);
  // Appends, as guests, Graph's own curves with ID = GroupID whose group is in groups (empty: all),
  // sharing their tables and copying their styles.
  void AddGraph(TGraphDraw& Graph, const QString& GroupID, TGraphGroupSet groups = {});
  // Removes the curves owned by Graph; none removes every curve.
  void RemoveGraph(const TGraphDraw* Graph);
  void RemoveGuests();
  // Takes this plot's curves out of every plot that shows them as guests (before their tables go).
  void WithdrawFromHosts();
  void RemoveWatermark();
  TGraphDraw& SetOption(TGraphDrawOption O, bool b);
  // Read at the next drawing: "a b" or "a-b", each a number or a percentage of the X range.
  void SetXHighlightRange(const QString& s) { fXHighlightRange = s; }
  const QString& XHighlightRange() const { return fXHighlightRange; }
  int ValuesCount() const { return static_cast<int>(fData.size()); }
  // Values of curve n, none when n is not a curve.
  TRealCollection* GetData(int n) const;
  // Curve n (0 <= n < ValuesCount()), in drawing order after a drawing.
  const TGraphItem& Item(int n) const { return *fData.at(n); }
  // Entry n mod 8 of the guest colour table (n >= 0).
  static TColor GetGuestColor(int n);
  bool GetSelectedValue(double&) const { return false; }
  void SetSelectedValue(double) {}

  // --- Drawing.
  // Paints the whole picture BM (best premultiplied ARGB32) in its device pixels, the texts grown by
  // its device pixel ratio. Exporting: larger fonts, the title on one line and the bike name below it. An
  // editable curve with a second table raises EInvalidOperation.
  void Draw(QImage& BM, bool Exporting);

  // --- Mouse, in pixels of the last drawing's picture.
  TGraphMouseReply HandleMouseMove(int X, int Y, Qt::KeyboardModifiers Shift);
  // Starts a drag on a snapped point of an editable group (left button); Result is always false.
  TGraphMouseReply HandleMouseDown(int X, int Y, Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
  TGraphMouseReply HandleMouseUp(int X, int Y, Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
  // Conversions on the last drawing's plot area; 0 before the first drawing.
  double PixelToX(int X, int Y) const;
  double PixelToY(int X, int Y, TGraphGroup g) const;
  int XToPixel(double x) const;
  int YToPixel(TGraphGroup g, double y) const;

  // --- State of the last drawing and of the mouse.
  bool ChangeXY() const { return fChangeXY; }
  double XMin() const { return fXMin; }
  double XMax() const { return fXMax; }
  double YMin(TGraphGroup g) const { return fYMin[g]; }
  double YMax(TGraphGroup g) const { return fYMax[g]; }
  // Ranges of the data before the axes were rounded to whole steps.
  double DataXMin() const { return oXMin; }
  double DataXMax() const { return oXMax; }
  double DataYMin(TGraphGroup g) const { return oYMin[g]; }
  double DataYMax(TGraphGroup g) const { return oYMax[g]; }
  bool HasYLimit(TGraphGroup g) const { return fHasYLimit[g]; }
  double YStep(TGraphGroup g) const { return fYStep[g]; }
  double XStep() const { return fXStep; }
  bool XHLActive() const { return fXHLActive; }
  double XHLRange0() const { return fXHLRange0; }
  double XHLRange1() const { return fXHLRange1; }
  QRect LastDrawAreaRect() const { return fLastDrawAreaRect; }
  QRect WaterMarkRect() const { return fWaterMarkRect; }
  // Axis labels registered by the last drawing (dropped ones have visible false).
  const std::vector<TGraphTextPiece>& Texts() const { return fTexts; }
  // Titles, captions and legend entries written by the last drawing.
  const std::vector<TGraphTextPiece>& WrittenTexts() const { return fWrittenTexts; }
  TGraphState State() const { return fState; }
  int SnapIndex() const { return fSnapIndex; }
  int SnapGroupNo() const { return fSnapGroupNo; }
  int SnapXIndex() const { return fSnapXIndex; }
  double SnapX() const { return fSnapX; }
  double SnapY() const { return fSnapY; }
  bool PointDragged() const { return fPointDragged; }
  double SelectedX() const { return fSelectedX; }

  QString ContentID;
  QString Name;  // title; lines separated by carriage returns
  QString ProjectName;
  QString XAxle;  // X axis caption
  TGraphDrawOptions Options;
  int PointSize = 4;     // side of the point markers of editable curves
  bool CommonY = false;  // both groups share one Y range
  QString WaterMarkURL;
  QString MiddleMessage;  // shown in place of the watermark
  QImage WaterMarkIcon;   // drawn in the middle; none when null
  double CrossHairX = 43.0;
  bool DrawCrossHair = true;
  int FontDPI = 96;  // pixels per inch of the monitor the plot is shown on
  // Room kept free of texts in the picture's bottom right corner, below the row of X labels, for
  // controls the host lays over the picture: the width reaches left from the plot's right edge,
  // the height up from the picture's bottom. Picture pixels; empty for none.
  QSize CornerReserve;

 private:
  friend class TGraphPainter;

  bool IsOwn(const TGraphItem& item) const { return item.Owner == this; }
  bool HasGuests() const;
  TColor NextGuestColor();
  // All ggOne curves before the ggTwo curves, in list order otherwise.
  void SortItems();
  // Ranges, reference values and scales of the drawn groups for the coming drawing.
  void CalcLimits(TGraphGroupSet groups);
  void CalcHighlight();
  void ScaleOwnCurve(TGraphItem& item);
  void ScaleGuestCurve(TGraphItem& item);
  // Forgets a snapped point and any drag; the curve list changed under it.
  void ForgetSnap();
  void RemoveIf(const std::function<bool(const TGraphItem&)>& pred);
  bool HasDrawn() const {
    return fImageWidth > 0 && fLastDrawAreaRect.width() > 0 && fLastDrawAreaRect.height() > 0;
  }
  bool IsEditableGroup(TGraphGroup g) const;
  // Positions along the axes of the last drawing's area, unrounded: an X value along x (along y,
  // upward, with exchanged axes), a Y value along y, upward (along x).
  double XPos(double x) const;
  double YPos(TGraphGroup g, double y) const;
  // A point from its positions along the two axes.
  QPointF AxisPoint(double xPos, double yPos) const {
    return fChangeXY ? QPointF(yPos, xPos) : QPointF(xPos, yPos);
  }
  // Hint texts.
  QString FormatHintValue(const TGraphItem& item, const TRealCollection* table, double x,
                          bool withName) const;
  QString XName() const;
  QString YName(const TGraphItem& item) const;
  bool OverWatermarkLink(int X, int Y) const;
  void Snap(double x, int X, int Y, TGraphMouseReply& reply);
  bool DragTo(int X, int Y);
  QString HintLine(const TGraphItem& item, double x) const;

  bool fChangeXY;
  std::vector<std::unique_ptr<TGraphItem>> fData;
  // Plots that show curves of this one, and plots whose curves this one shows.
  std::set<TGraphDraw*> fHosts;
  std::set<TGraphDraw*> fGuestOwners;
  TGraphGroupSet fDrawnGroups;

  double oXMin = 0, oXMax = 0;
  double fXMin = 0, fXMax = 0;
  std::array<double, 2> oYMin{}, oYMax{}, fYMin{}, fYMax{};
  std::array<bool, 2> fHasYLimit{};
  std::array<double, 2> fYScale{1, 1}, fYRefValue{};
  std::array<double, 2> fYStep{};
  double fXStep = 0;
  int fGuestColorCnt = 0;

  QString fXHighlightRange;
  bool fXHLActive = false;
  double fXHLRange0 = 0, fXHLRange1 = 0;

  int fImageWidth = 0, fImageHeight = 0;
  QRect fLastDrawAreaRect;
  QRect fWaterMarkRect;
  std::vector<TGraphTextPiece> fTexts;
  std::vector<TGraphTextPiece> fWrittenTexts;

  TGraphState fState = gsNone;
  int fSnapIndex = -1;
  int fSnapGroupNo = 0;
  int fSnapXIndex = -1;
  double fSnapX = 0, fSnapY = 0;
  int fMouseX0 = 0, fMouseY0 = 0;
  bool fPointDragged = false;
  double fSelectedX = 0;
};
