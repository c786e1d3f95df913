#pragma once
// One curve of a plot: the caller's table of (x, y) pairs (and optionally a second one, which makes
// the curve a band between the two), its names and its style. The curve never owns its tables.

#include <QString>

#include "drawing/graph_style.h"
#include "foundation/real_collection.h"

class TGraphDraw;

class TGraphItem : public TBaseObject {
 public:
  TGraphItem(const TGraphDraw* aOwner, QString aID, QString aBikeName, QString aYAxle, QString aYAxleDim,
             TGraphStyle aStyle, TRealCollection* aValues, TGraphGroup aGroup, TRealCollection* aValues2);

  // Same plot and identifier.
  bool Equals(const TGraphDraw* aOwner, const QString& aID) const;
  // Same kind, bike, identifier and group (the same curve of another plot's copy).
  bool Equals(const TGraphItem& Item) const;

  // The shown value at X: (table value - YRefValue) * YScale; the table extrapolates outside its
  // x range.
  double GetY(double X) const;
  double GetY2(double X) const;

  // Range of the curve: the style's fixed X limits or the table's, the y range over them (fixed Y
  // limits replace it when X is automatic), widened to YMinRange and to contain 0 on request.
  // Nothing changes without a table.
  void GetLimits(double& MinX, double& MaxX, double& MinY, double& MaxY) const;
  // Y range inside the X window [MinX, MaxX], clipped to the table and the style's limits, widened
  // to YMinRange.
  void GetLimitsByX(double MinX, double MaxX, double& MinY, double& MaxY) const;

  TGraphType Kind = gtNormal;
  TGraphGroup Group;
  const TGraphDraw* Owner;  // a curve of another plot than the one that lists it is a guest
  QString ID;
  QString BikeName;
  QString YAxle;
  QString YAxleDim;
  TGraphStyle Style;
  TRealCollection* Values;   // not owned; a point drag writes into it
  TRealCollection* Values2;  // not owned; none for a plain curve
  // Set anew by every drawing.
  double YRefValue = 0;
  double YScale = 1;

 private:
  // Y range of Values (and Values2 when asked) between two x.
  void RangeBetween(double X1, double X2, bool withSecond, double& MinY, double& MaxY) const;
  void WidenToMinRange(double& MinY, double& MaxY) const;
};
