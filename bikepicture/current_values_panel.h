#pragma once
// Painting of the current-values panel onto the bike canvas: a pale table in one corner with the
// labels and values, a collapse arrow, and a coloured bar per group of rows in the colours of the
// compared bikes' curves.

#include <QRect>
#include <QStringList>
#include <functional>
#include <vector>

class TDrawing;

enum TCorner1 { cLeftTop, cRightTop, cLeftBottom, cRightBottom };

struct TCurrentValuesPanel {
  // Open or folded as the user left it (Chosen); until the user folds or opens it, the panel
  // shows folded where, open even in the small font, it would cover more than half the view's
  // width and height: the bike beside or below it would be left less than half the view.
  bool Expanded = true;
  bool Chosen = false;
  // Open as last painted (the window keeps it; a click on the panel turns this over).
  bool ShownOpen = true;
  TCorner1 Corner = cLeftTop;
  QString FontName;
  int FontSize = 11;
  // n pixels at 96 DPI on the window's monitor.
  std::function<int(int)> Scale = [](int n) { return n; };
};

// Paints the rows (a "-" / "-" row is a separator) between the caller's BeginDrawing and
// EndDrawing on a canvas of DrawWidth x DrawHeight; answers the panel's rectangle.
// The rectangle PaintCurrentValues would paint, without painting (the canvas sets its font).
QRect CurrentValuesRect(TDrawing& D, const QStringList& Names, const QStringList& Values,
                        const TCurrentValuesPanel& Panel, int DrawWidth, int DrawHeight);
// Whether PaintCurrentValues would paint the panel open.
bool CurrentValuesOpen(TDrawing& D, const QStringList& Names, const QStringList& Values,
                       const TCurrentValuesPanel& Panel, int DrawWidth, int DrawHeight);
// Hints, when given, gets the place and the whole text of every label shown shortened.
struct TValuesPanelHint {
  QRect Rect;
  QString Text;
};
QRect PaintCurrentValues(TDrawing& D, const QStringList& Names, const QStringList& Values,
                         const TCurrentValuesPanel& Panel, int DrawWidth, int DrawHeight,
                         std::vector<TValuesPanelHint>* Hints = nullptr);
