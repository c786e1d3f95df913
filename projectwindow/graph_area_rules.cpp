/*
 * Computes positions, sizes, limits and texts for the graph area from plain numbers, so callers do
 * the reading and moving of widgets. The selector's rules chain: GraphSelectStep gives a position,
 * StoreGraphSelectPosition files it under the graph's kind, and GraphSelectArea supplies the area
 * GraphSelectPlace works from. Only the scroll bar hints need the language handler.
 */
#include "projectwindow/graph_area_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/str_values.h"

namespace {

QString Tr(const char* Key) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key));
}

}  // namespace

int GraphSelectStep(int Position, int Max, int Direction) {
  // Max is itself a valid position: with Max 3, Up from 3 stays at 3.
  if (Direction > 0) return std::min(Position + 1, Max);
  if (Direction < 0) return std::max(Position - 1, 0);
  return Position;
}

QRect GraphSelectArea(QRect PlotArea, QSize Image) {
  if (!PlotArea.isEmpty()) return PlotArea;
  return QRect(0, 0, std::max(Image.width() - 32, 0), Image.height());
}

TGraphSelectPlace GraphSelectPlace(QRect Area, QSize Image, QSize Button, QSize Label) {
  TGraphSelectPlace p;
  // The horizontal place comes from Area, the vertical one from Image. Area x 10 and width 300,
  // image height 200, buttons 20 by 16 and label 60 by 12 give left 290, top 164, the down button
  // at 180 and the label at 222, 174.
  const int left = Area.x() + Area.width() - Button.width();
  const int top = Image.height() - 2 * Button.height() - 4;
  p.Up = QRect(left, top, Button.width(), Button.height());
  p.Down = QRect(left, top + Button.height(), Button.width(), Button.height());
  p.Label = QRect(left - 8 - Label.width(), top + Button.height() - Label.height() / 2, Label.width(),
                  Label.height());
  return p;
}

void StoreGraphSelectPosition(TGraphVariants& V, int Kind, int Position, int ForceDrawMode,
                              int& ForceDisplay) {
  // Set first, so that every path but the one for force graphs below reports no switch.
  ForceDisplay = -1;
  switch (Kind) {
    case -1:
      V.ShockComprDiagNo = Position;
      break;
    case 0:
      V.ForceGraphMode = Position;
      // Only positions 0 and 1 have a matching force display, and a draw mode of 2 or more is left
      // alone.
      if (ForceDrawMode < 2 && (Position == 0 || Position == 1)) ForceDisplay = Position;
      break;
    case 1:
      V.LevRDiagNo = Position;
      break;
    case 3:
      V.APDiagNo = Position;
      break;
    case 5:
      V.PkbDiagNO = Position;
      break;
    case -3:
      V.ASDiagNo = Position;
      break;
    case -5:
      V.ARDiagNo = Position;
      break;
    default:
      break;
  }
}

TColor ElemColorForStore(TColor Chosen) {
  return ColorGrayLevel(Chosen) > 245 ? ScaleColor(Chosen, 0.9f) : Chosen;
}

double TravelFraction(int Pos, double MaxTravel) {
  // The lower limit also prevents division by zero when no maximum travel is known.
  return Pos / std::max(MaxTravel, 1.0);
}

bool SplitterCanResize(TSplitterKind Kind, int NewSize, QSize Client, int StretcherHeight) {
  switch (Kind) {
    case skLeftMid:
      return NewSize > StretcherHeight && NewSize < Client.height() * 4 / 5;
    case skLeft:
    case skRight:
      // Both bounds are exclusive: a client width of 1000 accepts 126 to 799.
      return NewSize > Client.width() / 8 && NewSize < Client.width() * 4 / 5;
    case skMid:
      break;
  }
  return true;
}

std::array<int, 3> FitPaneWidths(const std::array<int, 3>& Wanted, const std::array<int, 3>& Minimum,
                                 int Total) {
  Total = std::max(Total, 0);
  std::array<int, 3> m{};
  for (size_t i = 0; i < 3; ++i) m[i] = std::max(Minimum[i], 0);
  const int minimums = m[0] + m[1] + m[2];
  if (minimums >= Total) {
    std::array<int, 3> r{};
    // Reached only when Total and all minimums are 0; it keeps the divisions below from dividing
    // by zero.
    if (minimums <= 0) return {0, Total, 0};
    // Minimums 200, 300, 100 in 300 pixels give 100, 150, 50. The product is formed in 64 bits
    // against overflow, and the middle pane takes the rounding remainder.
    r[0] = int(int64_t(Total) * m[0] / minimums);
    r[2] = int(int64_t(Total) * m[2] / minimums);
    r[1] = Total - r[0] - r[2];
    return r;
  }
  // The side panes keep their wish as far as the bike's minimum and their own allow.
  std::array<int, 3> r{std::max(Wanted[0], m[0]), 0, std::max(Wanted[2], m[2])};
  const int room = Total - m[1];
  int over = r[0] + r[2] - room;
  if (over > 0) {
    // Each side gives up from what it has above its minimum, in proportion.
    const int spare0 = r[0] - m[0], spare2 = r[2] - m[2];
    // Wanted sides 400 and 300 with minimums 100, 400, 100 in 900 pixels are 200 over; the spares
    // 300 and 200 give up 120 and 80, leaving 280, 400, 220.
    const int from0 = int(int64_t(over) * spare0 / std::max(spare0 + spare2, 1));
    r[0] -= from0;
    r[2] -= over - from0;
  }
  // Taking the rest keeps the sum at exactly Total; the bike pane's own wish, Wanted[1], is never
  // read.
  r[1] = Total - r[0] - r[2];
  return r;
}

TTravelHints TravelScrollHints(const TTravelHintInput& In) {
  TTravelHints h;
  h.Rear = Tr("RearTravel");
  h.Front = Tr("FrontTravel");
  if (!In.Calculated) return h;
  const int rearPct = static_cast<int>(std::lround(TravelFraction(In.RearPos, In.MaxRTravel) * 100));
  const int frontPct = static_cast<int>(std::lround(TravelFraction(In.FrontPos, In.MaxFTravel) * 100));
  // The vertical share of travel along the head angle: 100 mm at 65 degrees is about 90.6 mm.
  const double vertical = std::sin(In.HeadAngleDeg * M_PI / 180.0) * In.FrontPos;
  h.Rear += QLatin1Char('\r') + Format(u"%d%%\r%s", rearPct, LengthToText(true, true, false, In.RearPos));
  h.Front += QLatin1Char('\r') +
             Format(u"%d%%\r%s\r%s", frontPct, LengthToText(true, true, false, In.FrontPos),
                    LengthToText(true, true, false, vertical) + QLatin1Char(' ') + Tr("Vertical"));
  return h;
}
