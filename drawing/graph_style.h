#pragma once
// Pen and axis style of one plotted curve, and the small enumerations of the plots. Limits hold the
// unset value (UnsetValue()) while they are automatic. A style is a value: callers chain its setters
// on the result of Create and hand it to the plot, which keeps its own copy.

#include "drawing/drawing.h"
#include "drawing/num_mode.h"
#include "foundation/base_object.h"
#include "foundation/color_utils.h"
#include "foundation/enum_set.h"
#include "geometry/vectors.h"

enum TGraphType { gtNormal };
// Curves of ggOne are scaled on the left Y axis, those of ggTwo on the right one.
enum TGraphGroup { ggOne, ggTwo };
using TGraphGroupSet = TEnumSet<TGraphGroup, 2>;
enum TGraphState { gsNone, gsPointDragging };

class TGraphStyle : public TBaseObject {
 public:
  // Limits unset, both ranges stretched to contain 0, X written as lengths and Y as decimals.
  static TGraphStyle Create(TColor aColor, int aWidth, TPenStyle aStyle, bool aShowXValues,
                            bool aShowYValues);

  TGraphStyle& SetIncludeZeroX(bool b) & { return Set(XIncludeZero, b); }
  TGraphStyle SetIncludeZeroX(bool b) && { return Set(XIncludeZero, b); }
  TGraphStyle& SetIncludeZeroY(bool b) & { return Set(YIncludeZero, b); }
  TGraphStyle SetIncludeZeroY(bool b) && { return Set(YIncludeZero, b); }
  TGraphStyle& SetNumModeX(TNumMode m) & { return Set(XNumMode, m); }
  TGraphStyle SetNumModeX(TNumMode m) && { return Set(XNumMode, m); }
  TGraphStyle& SetNumModeY(TNumMode m) & { return Set(YNumMode, m); }
  TGraphStyle SetNumModeY(TNumMode m) && { return Set(YNumMode, m); }
  TGraphStyle& SetXMin(double v) & { return Set(XMin, v); }
  TGraphStyle SetXMin(double v) && { return Set(XMin, v); }
  TGraphStyle& SetXMax(double v) & { return Set(XMax, v); }
  TGraphStyle SetXMax(double v) && { return Set(XMax, v); }
  TGraphStyle& SetYMin(double v) & { return Set(YMin, v); }
  TGraphStyle SetYMin(double v) && { return Set(YMin, v); }
  TGraphStyle& SetYMax(double v) & { return Set(YMax, v); }
  TGraphStyle SetYMax(double v) && { return Set(YMax, v); }
  TGraphStyle& SetYMinRange(double v) & { return Set(YMinRange, v); }
  TGraphStyle SetYMinRange(double v) && { return Set(YMinRange, v); }

  void Assign(const TGraphStyle& S) { *this = S; }

  TColor Color = 0;           // window colour: red in the low byte
  int Width = 1;              // pixels
  TPenStyle Style = psSolid;  // kept and copied; curves are drawn solid
  double XMin = UnsetValue();
  double XMax = UnsetValue();
  double YMin = UnsetValue();
  double YMax = UnsetValue();
  double YMinRange = UnsetValue();  // smallest Y span shown
  bool XIncludeZero = true;
  bool YIncludeZero = true;
  bool ShowXValues = true;
  bool ShowYValues = true;  // also puts the unit behind the Y caption
  TNumMode XNumMode = nmDefault;
  TNumMode YNumMode = nmFloat;

 private:
  template <class T>
  TGraphStyle& Set(T& field, T v) {
    field = v;
    return *this;
  }
};
