#include "tools/sample_bikes_maker/sample_build.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bikemodel/bikemodel_units.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/exceptions.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/template_params.h"
#include "tools/sample_bikes_maker/sample_outlines.h"

namespace {

// One ring and a 12-speed cassette; the chain on a cog of the middle.
constexpr char kFrontRing[] = "34";
constexpr char kCassette[] = "10 12 14 16 18 21 24 28 33 39 45 51";
constexpr int kRearCog = 21;

void AddPoint(TPointsCollection& o, const char* name, double x, double y) {
  const TPointIndex i = TPointsCollection::TranslateShortStringName(QString::fromLatin1(name));
  if (i < 0) throw EInvalidOperation(QStringLiteral("Unknown point %1").arg(QString::fromLatin1(name)));
  o.Add(i, x, y);
}

// The frame eye slides along the shock axis until the eyes are the shock's length apart.
void SizeShock(TPointsCollection& o, const TSampleDesign& d) {
  const TPointIndex frame = d.Attach.ShockAttach1 == 0 ? piSHK1 : piSHK2;
  const TPointIndex moving = frame == piSHK1 ? piSHK2 : piSHK1;
  const TQvPoint f = o.Get3(frame), m = o.Get3(moving);
  const double len = std::hypot(f.X - m.X, f.Y - m.Y);
  if (len < 1) throw EInvalidOperation(d.Title + QStringLiteral(": both shock eyes in one place"));
  // On a tenth of a millimetre, as a designer types it.
  const auto tenth = [](double v) { return std::round(v * 10) / 10; };
  o.Modify(frame, tenth(m.X + (f.X - m.X) * d.EyeToEye / len), tenth(m.Y + (f.Y - m.Y) * d.EyeToEye / len));
}

// The figures leave the front axle a few thousandths of a millimetre off the rear axle's height;
// the head tube takes it up, so that the ground stays level when the sample is read again.
void LevelFrontAxle(TFrameCalculator& fc) {
  TPointsCollection& o = *fc.Points();
  const double dy = o.Get3(piRW).Y - o.Get3(piFW).Y;
  const TQvPoint b = o.Get3(piHTBT);
  fc.ModifyPoint(piHTBT, TQvPoint::Create(b.X, b.Y + dy), false, nullptr);
  fc.ForkSetToZero(false);
}

TTemplateParams FiguresOf(const TSampleDesign& d, TQvPoint rw) {
  TTemplateParams p;
  p.FTravel = d.ForkTravel;
  p.RTravel = d.Travel;
  p.HeadAngle = d.HeadAngle;
  p.SeatTubeAngle = d.SeatTubeAngle;
  p.SeatTubeLength = d.SeatTubeLength;
  p.HeadTubeLength = d.HeadTubeLength;
  // The rear end stays where the design has it.
  p.ChainstayLength = std::abs(rw.X);  // measured level
  p.BBDrop = rw.Y;
  p.WheelBase = d.WheelBase;
  // Axle-to-crown of a fork of that travel.
  p.ForkA2C = std::round((d.ForkTravel * 1.04 + (d.Wheel > 28 ? 375 : 365)) / 5) * 5;
  p.ForkOffsetAtAxle = d.ForkOffset;
  p.RWSize1 = p.FWSize1 = d.Wheel;
  p.RWSize2 = p.FWSize2 = d.Tyre;
  p.Drivetrain.FCogsDef = QString::fromLatin1(kFrontRing);
  p.Drivetrain.RCogsDef = QString::fromLatin1(kCassette);
  p.Drivetrain.FCogs = QString::fromLatin1(kFrontRing).toInt();
  p.Drivetrain.RCogs = kRearCog;
  p.FrameShape = {38, 55, 35, 0};
  p.Edit.CreateNewFramePolygons = true;
  return p;
}

}  // namespace

void InitSamplePointNames() {
  // The registry may be filled already; the tables are built once.
  if (TPointsCollection::RegPointIndexCount() == 0) {
    InitPointNameRegistry();
    RegisterStandardPointNames();
  }
  InitLinkModeTables(RegisteredPointNameLookup());
}

std::unique_ptr<TFrameCalculator> MakeSampleProject(const TSampleDesign& d) {
  auto fc = std::make_unique<TFrameCalculator>();
  TPointsCollection& o = *fc->OPoints();
  o.FreeAll();
  // The front end is built on the axles and the bottom bracket alone: building it levels the bike,
  // which would turn pivots already placed.
  AddPoint(o, "BB", 0, 0);
  const auto rwAt = std::find_if(d.Points.begin(), d.Points.end(),
                                 [](const TSamplePoint& p) { return std::strcmp(p.Name, "RW") == 0; });
  if (rwAt == d.Points.end()) throw EInvalidOperation(d.Title + QStringLiteral(": no rear axle"));
  AddPoint(o, "RW", rwAt->X, rwAt->Y);
  const TQvPoint rw = o.Get3(piRW);
  AddPoint(o, "FW", rw.X + d.WheelBase, rw.Y);

  fc->SetLinkMode(d.Mode, false);
  fc->ShockAttach1 = d.Attach.ShockAttach1;
  fc->ShockAttach2 = d.Attach.ShockAttach2;
  fc->BBAttach = d.Attach.BBAttach;
  fc->ShockLinkAttach1 = d.Attach.ShockLinkAttach1;
  fc->ShockLinkAttach2 = d.Attach.ShockLinkAttach2;
  fc->MacPhersonShockFixedToFrame = d.Attach.MacPhersonShockFixedToFrame;
  fc->BrandName = QStringLiteral("Quivert Samples");
  fc->ModelName = d.Title;
  fc->Author = QStringLiteral("Quivert");
  fc->Precision = ppDesigned;

  {
    const TPointsStackGuard design = fc->UseOPointsScoped();
    fc->ApplyParams(FiguresOf(d, rw), {});
    LevelFrontAxle(*fc);
    fc->SaveCurrentPolysAsZeroPos();
  }
  const TQvPoint bb = o.Get3(piBB);
  for (const TSamplePoint& p : d.Points)
    if (&p != &*rwAt) AddPoint(o, p.Name, bb.X + p.X, bb.Y + p.Y);
  SizeShock(o, d);
  if (d.IdlerTeeth > 0) {
    if (!o.HasPoint(piCHGU)) throw EInvalidOperation(d.Title + QStringLiteral(": no idler point"));
    fc->SetChainGuideType(ctSimple);
    fc->ChainGuideAttach = 0;
    fc->ChainGuideRoll = cgrTop;
    fc->ChainGuideCogs = d.IdlerTeeth;
  }
  AddSampleOutlines(*fc);
  // The travel is where the shock has used its stroke, as on the real bike.
  fc->MaxRTravel = d.Travel;
  fc->FixShockStroke = true;
  fc->Shock.Length = fc->GetShockLength();
  fc->Shock.MaxStroke = d.Stroke;
  fc->Shock.ShockType = d.Spring;
  fc->Shock.SpringData.Exponent = 1;
  fc->Shock.Preload = 0;
  if (d.Spring == stCustom) {
    // The shape of the curve; its forces are sized for the sag once the leverage is known.
    BuildProgressiveCurve(fc->ShockCurve, d.Stroke, 1, 1, kCustomCurveRateRise);
  } else if (d.Spring == stCoilAir) {
    // A positive chamber whose air ramps the force up towards the end of the stroke.
    TAirShockChamberData& air = fc->Shock.AirPos;
    air.SimpleVolume = false;
    air.DOuter = 30;
    air.DInner = 0;
    air.P0 = 4;
    air.L0 = std::round(d.Stroke + 40);
    fc->Shock.AirNeg.DOuter = air.DOuter;
  }
  return fc;
}
