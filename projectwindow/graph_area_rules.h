#pragma once
// The plain rules around a project window's graph area: the graph selector's steps and placement,
// where a chosen variant is kept, the colour an element gets from the colour dialog, the splitter
// limits and the hints of the travel scroll bars. No widgets, so every rule is a plain test.

#include <QRect>
#include <QString>
#include <array>

#include "foundation/color_utils.h"
#include "projectwindow/graph_content_kinds.h"

// Up (+1) or down (-1) from Position, within 0 .. Max; 0 keeps the position.
int GraphSelectStep(int Position, int Max, int Direction);

// What the selector is placed against: the plot's area as last drawn (empty: no plot, or not
// drawn yet), else the graph image less 32 pixels on the right.
QRect GraphSelectArea(QRect PlotArea, QSize Image);
// Where the selector's label and arrow buttons go on a graph image of the given size: both buttons
// at the right edge of Area, the up button 2 button heights + 4 above the image's bottom, the down
// one below it, the label ending 8 pixels left of them and centred on the pair.
struct TGraphSelectPlace {
  QRect Up;
  QRect Down;
  QRect Label;
};
TGraphSelectPlace GraphSelectPlace(QRect Area, QSize Image, QSize Button, QSize Label);

// Keeps a selector position as the variant of the graph of the selected tab's kind (see
// GraphForKind). ForceDisplay is set to the force display mode to switch to, or -1 when the force
// display stays.
void StoreGraphSelectPosition(TGraphVariants& V, int Kind, int Position, int ForceDrawMode,
                              int& ForceDisplay);

// The colour an element takes from the colour dialog: nearly white would vanish on the white
// picture, so above grey level 245 it is darkened by a tenth.
TColor ElemColorForStore(TColor Chosen);

// Rear or front travel as a fraction of the bike's maximum, which counts as at least 1.
double TravelFraction(int Pos, double MaxTravel);

enum TSplitterKind { skLeftMid, skMid, skLeft, skRight };
// Whether a splitter may give its pane NewSize pixels: the upright ones between 1/8 and 4/5 of the
// client width, the one in the left column between the tool strip's height and 4/5 of the client
// height (whole-number division). The middle one is always accepted.
bool SplitterCanResize(TSplitterKind Kind, int NewSize, QSize Client, int StretcherHeight);

// The widths of the three side-by-side panes (graphs, bike, grid) for Total pixels: the Wanted ones
// where they fit, never a pane below its Minimum; the bike pane takes what the others leave. When
// even the minimums do not fit, every pane gets its share of Total in proportion to its minimum.
std::array<int, 3> FitPaneWidths(const std::array<int, 3>& Wanted, const std::array<int, 3>& Minimum,
                                 int Total);

// The hints of the travel scroll bars.
struct TTravelHintInput {
  bool Calculated = false;
  int RearPos = 0;
  double MaxRTravel = 0;
  int FrontPos = 0;
  double MaxFTravel = 0;
  double HeadAngleDeg = 90;
};
struct TTravelHints {
  QString Rear;
  QString Front;
};
TTravelHints TravelScrollHints(const TTravelHintInput& In);
