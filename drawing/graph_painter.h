#pragma once
// One drawing of a plot onto a picture: a measuring pass that finds the widest axis labels, then
// the pass that paints with the margins they need. Used by TGraphDraw::Draw only.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <array>

#include "drawing/graph_axis.h"
#include "drawing/graph_draw.h"

class TGraphPainter {
 public:
  TGraphPainter(TGraphDraw& graph, QImage& image, bool exporting, TGraphGroupSet groups);
  void Run();

 private:
  // A font of the drawing with its measures.
  struct TTextFont {
    QFont Font;
    QFontMetrics Metrics;
    int Size;    // point size before the DPI
    int Height;  // of "QqFfj"
    int Width(const QString& s) const { return Metrics.horizontalAdvance(s); }
  };
  // One Y axis caption and the row it stands in, counted upward from the plot area.
  struct TCaption {
    QString Text;
    QString Whole;  // when Text is shortened
    TColor Color;
    bool Right;
    int Row;
  };
  // One entry of the compared bikes' legend, laid in rows below the X caption.
  struct TLegendPlace {
    TColor Color;
    QString Text;
    QString Whole;  // when Text is shortened
    int X;
    int Row;
  };
  enum THAlign { haLeft, haRight, haCentre };
  enum TVAlign { vaTop, vaBottom, vaCentre };

  static constexpr TColor kGrey = 0x808080;
  static constexpr TColor kSilver = 0xC0C0C0;
  // A window colour (red in the low byte) with an alpha.
  static QColor WindowColor(TColor c, int alpha = 255);

  TTextFont MakeFont(int base) const;
  void Pass(bool measuring);
  const TGraphItem* FirstCurve(TGraphGroup g) const;
  bool IsDrawn(const TGraphItem& item) const { return item.Values && fGroups.Contains(item.Group); }
  bool ChangeMode() const { return fGraph.Options.Contains(goYShowChangeMode); }
  bool Option(TGraphDrawOption o) const { return fGraph.Options.Contains(o); }

  // Layout.
  QStringList TitleLines() const;
  void LayoutCaptions();
  // Texts below the row of X labels keep left of this: the host's corner controls stand right of it.
  int BottomTextRight() const;
  bool HasLegend() const;
  int PlotLeft() const;
  int XEndRoom() const;
  int PlotRight() const;
  enum TLegendForm { lfCurves, lfBikes, lfNone };
  void LayoutLegend(TLegendForm form);
  // Height below the plot: tick marks, the row of labels, the X caption and the legend, or the
  // reserved corner when that is higher.
  int BottomSpace() const;
  QRect GetDrawArea() const;
  // Room between the plot's top edge and the lowest caption row.
  int TopLabelSpace() const;

  // Axes.
  void ChooseYSteps();
  void ChooseXStep();
  // Every how many ticks a label stands: at least every, and far enough apart that labels of extent
  // pixels along the axis keep a gap, ticks standing tickPixels apart; step in table units.
  int ReadableEvery(int every, double step, double tickPixels, int extent) const;
  // Width of the widest X label at grid step s.
  int WidestXLabel(double s);
  // How the labels of group g are written with its present step.
  TYLabelRule YLabelRule(TGraphGroup g) const;
  // Alignment of a label of width w at xp in a row of labels below or above the plot: centred
  // unless it would leave the picture.
  THAlign RowAlign(int xp, int w) const;
  // Distance of a row of labels from the plot's edge: clear of the other axis's end labels.
  int RowOffset() const;
  void DrawXGrid();
  void DrawYGrid();

  // Texts.
  void DrawTitles();
  void DrawCaptions();
  void DrawMiddle();
  void DrawLabel(int x, int y, const QString& s, bool isEnd, bool reg, int slot, TVAlign v, THAlign h,
                 const TTextFont& f, TColor color);
  void WriteText(int x, int y, const QString& s, const TTextFont& f, TColor color,
                 const QString& whole = QString());
  // s shortened with "…" at its end to at most width pixels.
  static QString Fit(const QString& s, const TTextFont& f, int width);
  void DrawRegisteredLabels();

  // Curves.
  void DrawCurves();
  void DrawEditableCurve(const TGraphItem& item, const QColor& color, int width);
  void DrawSampledCurve(const TGraphItem& item, const QColor& color, int width);
  // While Ctrl is held, sampled curves show their table items as steps, without interpolation.
  static bool ShowsTableItems();
  // The shown value of a curve's table (Values or Values2) at x.
  double SampleY(const TGraphItem& item, const TRealCollection* table, double x) const;
  void DrawLegend();
  // Curves are clipped this far outside the plot, so that end markers show whole.
  int PointSizeMargin() const;
  void DrawCrossHair();
  void DrawHighlight();

  // The centre of the pixel at these positions along the X and Y axes.
  QPointF P(double xPos, double yPos) const;
  // A solid line parallel to an axis over whole pixels, from (x1, y1) to (x2, y2) inclusive: on
  // the screen, and by positions along the axes.
  void Bar(int x1, int y1, int x2, int y2, const QColor& c, int width);
  void AxisBar(int xPos1, int yPos1, int xPos2, int yPos2, const QColor& c, int width);
  // A line between pixel centres, by positions along the axes (dotted crosshair lines).
  void AxisLine(double xPos1, double yPos1, double xPos2, double yPos2);
  void SetPen(const QColor& c, double width, Qt::PenStyle style = Qt::SolidLine, bool roundCaps = false);

  TGraphDraw& fGraph;
  QImage& fImage;
  const bool fExporting;
  const TGraphGroupSet fGroups;
  const double fScale;    // device pixels per pixel of the desktop (the picture's ratio)
  const int fGridPixels;  // least distance of grid lines
  const int W;
  const int H;
  const TTextFont fTitleFont;
  const TTextFont fCaptionFont;
  const TTextFont fLabelFont;
  const TTextFont fLegendFont;
  const int fTick;  // tick mark length
  const bool fItemValues = ShowsTableItems();

  bool fMeasuring = false;
  QPainter* fPainter = nullptr;
  std::array<int, 4> fExtents{};  // widest label per slot: 1 X, 2 left Y, 3 right Y
  std::vector<TCaption> fCaptions;
  int fCaptionRows = 0;
  std::vector<TLegendPlace> fLegend;
  int fLegendRows = 0;
  bool fStackCorner = false;  // the reserved corner lies below the X caption and the legend

  // Area of this pass: the plot spans L .. R and T .. B.
  int L = 0, T = 0, R = 0, B = 0;
  // Ends of the axes in screen pixels: X runs from fX0 to fX1, Y from fY0 to fY1.
  int fX0 = 0, fX1 = 0, fY0 = 0, fY1 = 0;
  std::array<int, 2> fYTicks{}, fYEvery{};
  int fXEvery = 1;
  bool fXLabelsLength = false;
  TNumMode fXMode = nmDefault;
  bool fXShowValues = true;
  double fWidestXLabelStep = 0;
  int fWidestXLabel = 0;
};
