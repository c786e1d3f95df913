#pragma once
// The geometry and template parameters that the bike project object exchanges with the new-bike
// wizard and the parameter dialogs, with access to most fields by parameter name.

#include <QChar>
#include <QString>
#include <QStringList>

struct TTemplateDrivetrain {
  QString FCogsDef;  // the front and rear cog lists
  QString RCogsDef;
  int FCogs = 0;  // the chosen cog numbers
  int RCogs = 0;
};

struct TTemplateFrameShape {
  double TopTubeThick = 0.0;  // mm
  double DownTubeThick = 0.0;
  double SeatTubeThick = 0.0;
  int Headtubetype = 0;  // a THeadTubeType ordinal
};

struct TTemplateEdit {
  bool CreateNewFramePolygons = false;
  bool DistortExistingPolygons = false;
};

struct TTemplateParams {
  int FTravel = 0;  // front and rear travel in mm
  int RTravel = 0;
  double HeadAngle = 0.0;  // degrees
  double SeatTubeAngle = 0.0;
  double SeatTubeLength = 0.0;  // the rest in mm
  double SeatTubeOffset = 0.0;
  double ChainstayLength = 0.0;
  double ShockLength = 0.0;
  double ShockStroke = 0.0;
  double WheelBase = 0.0;
  double HeadTubeLength = 0.0;
  double TopTubeLength = 0.0;
  double BBHeight = 0.0;
  double BBDrop = 0.0;  // NaN when not given
  double Stack = 0.0;
  double ForkA2C = 0.0;
  double ForkOffsetAtAxle = 0.0;
  double Reach = 0.0;
  double RWSize1 = 0.0;  // rear and front wheel diameters
  double FWSize1 = 0.0;
  double RWSize2 = 0.0;  // rear and front tyre thicknesses
  double FWSize2 = 0.0;
  TTemplateDrivetrain Drivetrain;
  TTemplateFrameShape FrameShape;
  TTemplateEdit Edit;

  // Names of the parameters that can be reached by name, in table order.
  static const QStringList& GetPropertyNames();
  // 'I' (integer), 'L' (length in mm), 'A' (angle in degrees) or 'S' (text); QChar(0) for a name
  // that is not a parameter. Names compare exactly.
  static QChar GetPropertyType(const QString& name);
  // The value as text: I in decimal, L in the user's length unit without unit sign, A with two
  // decimals and no degree sign, S as it is; empty for a name that is not a parameter.
  QString GetProperty(const QString& name) const;
  // Sets the parameter from text: I as an integer (0 when it is none), L (in mm) and A read
  // tolerantly, S as it is. A name that is not a parameter changes nothing.
  void SetProperty(const QString& name, const QString& value);
  // Every field from FTravel to FrameShape.SeatTubeThick is zero or empty (Headtubetype and Edit
  // are not looked at).
  bool Empty() const;
  void Reset();
};
