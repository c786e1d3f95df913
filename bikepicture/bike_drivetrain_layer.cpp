// Drivetrain of the bike picture (chainring, cogs, chain runs, chain guides, derailleur) and the
// crank with the pedal kickback display.
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "geometry/mechanism_math.h"
#include "geometry/vector_geometry.h"

namespace {

constexpr TColor kChainGrey = 0x404040;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kOtherCogs = 0xB0B0B0;
constexpr TColor kOrange = 0x0060EE;

QString Tr(const char* Key) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key));
}

// The derailleur set-up that GetRDPoints makes for the current cogs, given back to the bike after
// the drawing has read it.
class TDerailleurSetupScope {
 public:
  // Must be built before GetRDPoints runs, since it records the values to give back.
  explicit TDerailleurSetupScope(TFrameCalculator& Bike)
      : fBike(Bike),
        fSlope(Bike.RDChainSlope),
        fUpX(Bike.RDUpOffsetX),
        fUpY(Bike.RDUpOffsetY),
        fXOffs(Bike.RDCogsXOffs),
        fDown(Bike.RDCogsDown) {}
  ~TDerailleurSetupScope() {
    fBike.RDChainSlope = fSlope;
    fBike.RDUpOffsetX = fUpX;
    fBike.RDUpOffsetY = fUpY;
    fBike.RDCogsXOffs = fXOffs;
    fBike.RDCogsDown = fDown;
  }
  TDerailleurSetupScope(const TDerailleurSetupScope&) = delete;
  TDerailleurSetupScope& operator=(const TDerailleurSetupScope&) = delete;

 private:
  TFrameCalculator& fBike;
  double fSlope, fUpX, fUpY, fXOffs;
  int fDown;
};

// The parts share fChain: Derailleur turns it red on a chain fault, and cogs and runs drawn later
// with it take that colour. The order of calls in Draw therefore decides which parts show the
// fault.
class TDrivetrainPainter {
 public:
  explicit TDrivetrainPainter(TBikeDrawContext& aC) : C(aC), B(aC.Bike) {}

  void Draw();

 private:
  double R(int Teeth) const { return B.GetCogRadius(Teeth, false); }
  void Cog(TPointIndex At, int Teeth, double WidthMM, TColor Colour) {
    C.DrawPointCircle(At, WidthMM, Colour, R(Teeth));
  }
  void Run(TPointIndex A, TPointIndex Z, TColor Colour) { C.DrawPointLine(C.Pt(A), C.Pt(Z), 2, 1, Colour); }
  void Run(const TQvPoint& A, const TQvPoint& Z) { C.DrawPointLine(&A, &Z, 2, 1, fChain); }
  void LowerRun();
  void Derailleur();
  void UpperRun();
  void GuideMark();
  void OtherCogs(const QStringList& Sizes, int Chosen, TPointIndex At);

  TBikeDrawContext& C;
  TFrameCalculator& B;
  TColor fChain = kChainGrey;
};

void TDrivetrainPainter::Draw() {
  fChain = kChainGrey;
  // Drawn before LowerRun can change fChain, so this cog stays grey even when the chain has a
  // fault.
  if (B.LowerChainGuide()) Cog(piCHG2, B.LowerChainGuideCogs, 2, fChain);
  LowerRun();
  UpperRun();
  C.CN.SetLineStyle(psSolid);
  C.DrawPointCircle(piBB, 3, kChainGrey, 20);
  const QStringList rear = B.GetRearCogs();
  // The other cogs go first, so that the chosen one lies over them. A list with one entry has
  // nothing to add.
  if (rear.size() > 1) OtherCogs(rear, B.RCogs, piRW);
  Cog(piRW, B.RCogs, 2, fChain);
  const TChainGuideType guide = B.ChainGuideType();
  // With a jackshaft or gearbox, only the front cogs drawn by UpperRun are shown.
  if (guide == ctNone || guide == ctSimple) {
    const QStringList front = B.GetFrontCogs();
    if (front.size() > 1) OtherCogs(front, B.FCogs, piBB);
  }
}

// Compares tooth counts, not text, so " 32" matches 32, and repeated entries of the chosen size
// are all left out.
void TDrivetrainPainter::OtherCogs(const QStringList& Sizes, int Chosen, TPointIndex At) {
  for (const QString& size : Sizes) {
    const int teeth = size.trimmed().toInt();
    if (teeth != Chosen) Cog(At, teeth, 1, kOtherCogs);
  }
}

// Without a derailleur the lower run is dashed. If a lower guide is present and its two contact
// points exist, the run is split there and the second piece is solid.
void TDrivetrainPainter::LowerRun() {
  if (B.RDType == rdRD) {
    Derailleur();
    return;
  }
  C.CN.SetLineStyle(psDash);
  if (B.LowerChainGuide() && C.Has(piCHN9) && C.Has(piCHNX)) {
    Run(piCHN3, piCHN9, kChainGrey);
    C.CN.SetLineStyle(psSolid);
    Run(piCHNX, piCHN4, kChainGrey);
  } else {
    Run(piCHN3, piCHN4, kChainGrey);
  }
  C.CN.SetLineStyle(psSolid);
}

void TDrivetrainPainter::Derailleur() {
  TQvPoint up, down, mount;
  TFrameCalculator::ARDPoints chain;
  bool chainShort = false, chainLong = false, chainError = false, guideError = false;
  bool found = false;
  bool offset = false;
  {
    // The offsets must be read inside this block: GetRDPoints sets them for the current cogs, and
    // leaving the block gives the bike its earlier values back.
    const TDerailleurSetupScope setup(B);
    found = B.GetRDPoints(B.Points(), up, down, mount, chain, chainShort, chainLong, chainError, guideError);
    offset = std::abs(B.RDUpOffsetX) > 1e-9 || std::abs(B.RDUpOffsetY) > 1e-9;
  }
  const QString chainErrorText = Tr("Chain") + QLatin1Char(' ') + Tr("Error");
  if (!found) {
    C.AddMsg(QLatin1Char('W') + chainErrorText);
    return;
  }
  // A chain that is too long is no reason for red; its remaining runs are dashed instead.
  if (chainShort || guideError || chainError) fChain = kRed;
  if (offset) C.DrawCircleAt(1, fChain, 2, mount.X, mount.Y);
  C.DrawCircleAt(2, fChain, R(B.RDCogsUp), up.X, up.Y);
  C.DrawCircleAt(2, fChain, R(B.RDCogsDown), down.X, down.Y);
  Run(chain[0], chain[1]);
  Run(chain[2], chain[3]);
  if (chainLong) {
    C.CN.SetLineStyle(psDash);
    C.AddMsg(QLatin1Char('W') + Tr("ChainTooLong"));
  }
  // A chain that is too short loses its last runs. Otherwise, no lower guide gives run 4-5, a
  // working guide gives 4-5 and 6-7, and a lower guide with an error gives neither.
  if (!chainShort) {
    const bool lowerGuide = B.LowerChainGuide();
    if (!guideError || !lowerGuide) Run(chain[4], chain[5]);
    if (lowerGuide && !guideError) Run(chain[6], chain[7]);
  }
  // A guide error hides the too-short message, while a chain error is reported in addition to
  // either.
  if (guideError)
    C.AddMsg(QLatin1Char('W') + GetLanguageHandler()->GetSentence(QStringLiteral("LowerChainGuide_Error")));
  else if (chainShort)
    C.AddMsg(QLatin1Char('W') + Tr("ChainTooShort"));
  if (chainError) C.AddMsg(QLatin1Char('W') + chainErrorText);
  C.CN.SetLineStyle(psSolid);
}

// The run from piCHN1 to piCHN2 is drawn for each guide type and takes the fault colour. With a
// jackshaft, the front cog, the first guide cog and their two runs belong to a separate chain and
// stay grey. With a gearbox, the front cog sits at piCHGU instead of the bottom bracket.
void TDrivetrainPainter::UpperRun() {
  switch (B.ChainGuideType()) {
    case ctNone:
      Cog(piBB, B.FCogs, 2, fChain);
      Run(piCHN1, piCHN2, fChain);
      break;
    case ctSimple:
      Cog(piBB, B.FCogs, 2, fChain);
      Cog(piCHGU, B.ChainGuideCogs, 2, fChain);
      Run(piCHN1, piCHN2, fChain);
      if (B.ChainIsOnCG(B.Points())) Run(piCHN5, piCHN6, fChain);
      GuideMark();
      break;
    case ctJackShaft:
      Cog(piBB, B.FCogs, 2, kChainGrey);
      Cog(piCHGU, B.ChainGuideCogs, 2, kChainGrey);
      Cog(piCHGU, B.ChainGuideCogs2, 2, fChain);
      Run(piCHN1, piCHN2, fChain);
      Run(piCHN5, piCHN6, kChainGrey);
      Run(piCHN7, piCHN8, kChainGrey);
      GuideMark();
      break;
    case ctGearBox:
      Cog(piCHGU, B.FCogs, 2, fChain);
      Run(piCHN1, piCHN2, fChain);
      GuideMark();
      break;
  }
}

void TDrivetrainPainter::GuideMark() {
  // Half the cog radius, kept between 15 and 100: a radius of 60 gives 30, and a radius of 20
  // gives 15 instead of 10.
  const double size = std::clamp(R(B.ChainGuideCogs) / 2, 15.0, 100.0);
  C.DrawNamedPointMark(piCHGU, -1, kRed, 2, size, QString(), false);
}

// The crank turned back by the pedal kickback, the rear wheel's roll and the kickback angle.
void DrawKickback(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  const TQvPoint* bb = C.Pt(piBB);
  const double k1 = B.GetCurrentPedalKickbackDeg(false, false, false);
  const double k2 = B.GetCurrentPedalKickbackDeg(true, false, false);
  const bool absVertical = C.View.GetAbsVertical();
  if (bb != nullptr) {
    // With absolute vertical the second angle is used alone; otherwise the first is added to the
    // ground angle. With level ground, 10 degrees and a crank of 170, the end lies about 167.4
    // along X and 29.5 along Y from the bottom bracket.
    const double a = absVertical ? DegreeToRad(k2) : B.GetOFlatGroundAngleRad() + DegreeToRad(k1);
    const TQvPoint end =
        TQvPoint::Create(bb->X + B.CrankLength * std::cos(a), bb->Y + B.CrankLength * std::sin(a));
    C.SetAlpha(0.67);
    C.SetShadeParameter();
    C.CN.SetLineEndStyle(lesRound);
    C.DrawPointLineCopy(*bb, end, 25, 1, B.GetElemColor(102));
    C.CN.SetLineEndStyle(lesButt);
    C.ClearShadeParameter();
    C.SetAlpha(1);
  }
  const double rho = B.GetCurrentRWRotationDeg();
  const TQvPoint *rw = C.Pt(piRW), *cr = C.Pt(piCR);
  if (std::abs(rho) > 1e-9 && !C.GhostMode && rw != nullptr && cr != nullptr) {
    C.SetAlpha(1);
    C.CN.SetLineStyle(psDot);
    // piCR turned about the rear axle by the wheel's roll; the two dotted lines then enclose
    // exactly that angle.
    const TQvPoint turned = RotateQvPointDeg(*cr, rw, rho);
    C.DrawPointLine(rw, cr, 1, 1, kOrange);
    C.DrawPointLine(rw, &turned, 1, 1, kOrange);
    C.CN.SetLineStyle(psSolid);
    C.DrawCenteredLabel(AngleToStr(true, false, rho), 9, 16, kOrange, (rw->X + cr->X) / 2 + 25,
                        (rw->Y + cr->Y) / 2);
  }
  if (std::abs(k1) > 1e-9 && !C.GhostMode && bb != nullptr) {
    const double r = B.GetCogRadius(B.FCogs, false);
    // Steps 0.7 of the front cog radius against the view's Y axis, 42 for a radius of 60, so the
    // label keeps its place when the view is rotated.
    const double x = bb->X - 0.7 * r * C.VP.YAxle[0], y = bb->Y - 0.7 * r * C.VP.YAxle[1];
    const QString text = absVertical
                             ? AngleToStr(true, false, k2)
                             : Format(u"%s (%s)", AngleToStr(true, false, k1), AngleToStr(true, false, k2));
    C.DrawLabelAt(text, C.ScreenX(x, y), C.ScreenY(x, y), kRed, 16, 9);
  }
}

void DrawCrankLine(TBikeDrawContext& C, const TQvPoint& Pedal, double WidthMM, double Alpha, bool Round) {
  const TQvPoint* bb = C.Pt(piBB);
  if (bb == nullptr) return;
  C.SetAlpha(Alpha);
  if (Round) C.CN.SetLineEndStyle(lesRound);
  C.DrawPointLineCopy(*bb, Pedal, WidthMM, 1, C.Bike.GetElemColor(102));
  C.CN.SetLineEndStyle(lesButt);
  C.SetAlpha(1);
}

}  // namespace

void DrawDrivetrain(TBikeDrawContext& C) {
  TDrivetrainPainter(C).Draw();
}

// Outside squat mode the kickback crank has priority; if it is off, the bike is not calculated or
// a wheel is dragged, a plain crank to the pedal point may appear. In squat mode a thin crank is
// drawn, but only when the force points could be calculated.
void DrawCrank(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  const bool wheelDragged = C.Own.WheelMoving;
  if (C.View.ForceMode != fmSquat) {
    if (C.Option(cbPdKb) && B.Calculated && !wheelDragged) {
      DrawKickback(C);
    } else if (C.Option(cbFrameGeometry) && C.Option(cbSteeringSaddle)) {
      if (const TQvPoint* pedal = C.Pt(piPEDL)) DrawCrankLine(C, *pedal, 25, 0.67, true);
    }
    return;
  }
  if (wheelDragged || !C.GetForcePoints()) return;
  const TQvPoint* bb = C.Pt(piBB);
  if (bb == nullptr) return;
  TQvPoint pedal;
  if (const TQvPoint* p = C.Pt(piPEDL)) {
    pedal = *p;
  } else {
    // Without a pedal point the crank is laid along the flat ground direction: for ground (1, 0)
    // and a crank of 170, the pedal is 170 along X from the bottom bracket.
    const Vect3 ground = B.GetFlatGround();
    pedal = TQvPoint::Create(bb->X + B.CrankLength * ground[0], bb->Y + B.CrankLength * ground[1]);
  }
  C.SetShadeParameter();
  DrawCrankLine(C, pedal, 5, 0.5, false);
  C.ClearShadeParameter();
}
