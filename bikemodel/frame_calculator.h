#pragma once
// One bike project: what the user designs (names, link system, points, shock, fork, wheels,
// drivetrain, brakes, rider, outlines, pictures, protection) and what the calculation derives from
// it (one solved point set per travel millimetre, result and force curves, bounds). A project
// window owns one for its whole life; dialogs get it for one call and edit it in place.
//
// The class is spread over several sources, one per topic (frame_calculator_<topic>.cpp). Each
// topic declares its operations in a section of its own below; all state of the project is
// declared once: the plain values in TFrameCalculatorValues, the owned objects in the state section
// at the end of the class.

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "bikemodel/force_calculator.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/ic_calculator.h"
#include "foundation/base_object.h"
#include "foundation/elem_poly.h"
#include "foundation/enum_set.h"
#include "foundation/force_mode.h"
#include "foundation/object_collection.h"
#include "foundation/point_index.h"
#include "foundation/points_collection.h"
#include "foundation/qv_const.h"
#include "foundation/qv_point.h"
#include "foundation/real_collection.h"
#include "foundation/template_params.h"
#include "geometry/shocks.h"
#include "geometry/vectors.h"

// The result curves of a calculation, each over the rear travel in whole millimetres unless noted.
enum TCalcResult : unsigned char {
  ShockCompression,
  ShockCompressionAP,  // x = APTravel
  APTravel,
  BBRW,
  GradShockCompression,
  GradShockCompressionAP,
  ChainGrowth,
  ChainGrowth1,
  TotalMinChainLength,
  TotalChainGrowth,
  PedalKB,
  PedalKBNoRWRot,
  PedalKBMin,
  PedalKBMax,
  LevRatio,
  LevRatioAP,
  AntiSquat,
  AntiSquatNC,
  AntiSquatMin,
  AntiSquatMax,
  AntiRise,
  APR,
  APF,  // x = front travel
  APFStretch,
  APDiff,
  APDiffStretch,
  NatFreq,
  AS_AXF,
  AS_TXF,
  AS_AXG,
  AR_AXF,
  AR_AXG,
  AS_TXG,
  APAng,
  CHICO,
  APRadius
};
inline constexpr int kCalcResultCount = APRadius + 1;

// One curve per TCalcResult; an entry is nil until a calculation made it.
using TResultCollArray = std::array<std::unique_ptr<TRealCollection>, kCalcResultCount>;

// Force curves per force mode and their gradients; nil until a calculation made them.
struct TForceResults {
  std::array<std::unique_ptr<TRealCollection>, kForceModeCount> F;
  std::array<std::unique_ptr<TRealCollection>, kForceModeCount> Grad;
};

// What goes with the bottom bracket when a template record asks for another height or drop.
enum TBBMove : unsigned char {
  bmSeatTube,  // the seat tube alone: the linkage of a bike being edited keeps its shape
  bmFrame      // the frame's pivots and shock eyes too: a template fitted to a designer's sizes
               // keeps its pivots where they are around the crank
};

// One entry of the point-set stack.
struct TPointsStackRec {
  TPointsCollection* COld = nullptr;  // current before the push
  TPointsCollection* CNew = nullptr;  // the set pushed
  double RearPos = 0.0;               // LastRearPos and LastFrontPos before the push
  double FrontPos = 0.0;
  bool FreeOnPop = false;  // CNew is a copy that the entry owns
  std::unique_ptr<TPointsCollection> Owned;
};

struct TRiderRec {
  double Mass = 0.0;  // kg
  double StrengthPct = 0.0;
  double BrakingStrength = 0.0;  // deceleration in g
  double UseWeightForcePct = 0.0;
  double Inseam = 0.0;
};

struct TSteeringRec {
  double StemHeight = 0.0;
  double StemSpacerHeight = 0.0;
  double StemLength = 0.0;
  double StemAngleDeg = 0.0;
  double BarRise = 0.0;
  double BarBacksweep = 0.0;
};

struct TSeatRec {
  double HOffset = 0.0;  // horizontal seat offset
};

// Smallest and largest coordinates one point takes over the travel.
struct TPtBoundsRec {
  TQvPoint mn;
  TQvPoint mx;
};

struct TImageTransform {
  Vect3 Pos{};
  Vect3 Size{};
  double Rot = 0.0;
};

// A background picture of the project, fixed to an element.
struct TFrameCalcImage {
  QString FileName;
  quint32 ImgDrawingHandle = 0;  // owned by the drawing code
  std::unique_ptr<QImage> Image;
  Vect3 Pos{};   // mm, bike coordinates
  Vect3 Size{};  // mm
  double Rot = 0.0;
  int DrawOrder = 0;
  int Attach = 0;
  bool Selected = false;
  TImageTransform TrSave;  // placement at the start of an interactive move
};

using TElemPolyCollection = TObjectCollection<TElemPoly>;
using TPointsCollectionCollection = TObjectCollection<TPointsCollection>;

class TPointsStackGuard;
struct TCalcContext;
struct TKickbackRef;
namespace pugi {
class xml_node;
}

// Every field of a project that is a plain value (flags, numbers, texts, curves held by value):
// TFrameCalculator holds them through this base, so that a whole copy of them is one assignment.
// The objects the project owns through pointers (point sets, outlines, pictures, result curves)
// are declared in TFrameCalculator itself.
struct TFrameCalculatorValues {
  bool ShockError = false;  // both shock ends on one element
  int ErrorPos = 0;         // travel position of a failed calculation
  QString BrandName;
  QString ModelName;
  QString Author;
  QString AuthorEMail;
  QString Author2;
  QString Comment;
  QString FrameSize;
  int Year = 0;
  QString FileName;
  QString WebID;
  TProjectPrecision Precision = ppUnknown;
  TCountryCode CountryCode = ccUnknown;
  QString FCogDef;  // chainring teeth, blank-separated
  QString RCogDef;  // rear cog teeth
  bool DiscBrakes = false;
  double FDiscBrakeDiam = 0.0;
  double RDiscBrakeDiam = 0.0;
  int DiscStyle = 0;
  bool FloaterBrake = false;
  int FloaterBrakeAttach1 = 0;  // element carrying FBRW
  int FloaterBrakeAttach2 = 0;  // element carrying FBMT
  bool Loaded = false;
  bool Loading = false;
  int LoadedVersion = 0;
  bool Calculated = false;
  bool Calculating = false;     // re-entry guard of the calculation
  quint32 CalculationTime = 0;  // ms
  float AvgIter = 0.0f;
  int MaxRTravel = 0;
  int CalcRTravel = 0;
  int MaxFTravel = 0;
  int SagCalcVersion = 0;  // 1: design points topped out; 0: sagged (converted by the calculation)
  double FZeroPosRate = 0.0;
  double RZeroPosRate = 0.0;
  bool ZeroPosConverted = false;
  int ShockAttach1 = 0;  // element carrying SHK1
  int ShockAttach2 = 0;  // element carrying SHK2
  int BBAttach = 0;
  int ShockLinkAttach1 = 0;  // element carrying SLP1
  int ShockLinkAttach2 = 0;  // element carrying SLP3
  double HSStackHeightUp = 0.0;
  double HSStackHeightDown = 0.0;
  TShockDataRecord Shock;
  double SprungMass = 0.0;
  double RWSize1 = 0.0;  // wheel size pairs: inch size and width, or mm diameters
  double FWSize1 = 0.0;
  double RWSize2 = 0.0;
  double FWSize2 = 0.0;
  bool TmpFixShockStroke = false;  // the next calculation runs until the shock reaches its stroke
  bool FixShockStroke = false;
  bool FixShockLen = false;
  bool ReverseShock = false;
  bool MacPhersonShockFixedToFrame = false;
  int FCogs = 0;
  int RCogs = 0;
  double HeadAngleOffset = 0.0;
  double HeadTubeLength = 0.0;
  double ForkOffsetAtAxle = 0.0;
  double ForkOffsetAtCrown = 0.0;
  double ForkAngleOffset = 0.0;
  double ForkAxleToCrown = 0.0;
  bool ForkDoubleCrown = false;
  bool ForkUsD = false;
  TRDType RDType = rdNone;
  double RDCageLen = 0.0;
  double RDUpOffsetX = 0.0;
  double RDUpOffsetY = 0.0;
  int RDCogsUp = 0;
  int RDCogsDown = 0;
  double RDChainSlope = 0.0;  // degrees
  double RDCogsXOffs = 0.0;
  double ChainEyeLength = 0.0;  // chain pitch
  int ChainEyes = 0;
  double CrankLength = 0.0;
  TAEColor fElemColors;
  bool CHGuideDragging = false;
  bool AbsVertical = false;  // angles and heights against the absolute vertical, not the ground line
  double ForceDeg = 0.0;     // direction of the external force, degrees
  bool UseARCG = false;
  double _NominalHeadAngle = 0.0;
  QString WndSettings;  // kept for the project window
  bool ASQParallel = false;
  TProtectionLevel Protection = plNone;
  TChainGuideRoll ChainGuideRoll = cgrTop;
  int ChainGuideCogs = 0;
  int ChainGuideCogs2 = 0;
  int ChainGuideAttach = 0;
  double GearBoxRatio = 0.0;
  int LowerChainGuideCogs = 0;
  int LowerChainGuideAttach = 0;
  TRiderRec Rider;
  std::vector<TPtBoundsRec> PtBounds;  // per point index
  TaaQvPoint ICs;
  quint8 SUSPENSION_CALCTYPE = 0;
  TRealCollection ShockCurve{100};  // spring force over compression
  TRealCollection ShockCurveGrad{100};
  TRealCollection ShockCurvePreloaded{100};
  TRealCollection ShockCurveGradPreloaded{100};
  TRealCollection DetailAxlePath{500};  // rear axle X over fractional travel
  double RealDY = 0.0;
  double OWX = 0.0;
  double OWY = 0.0;
  quint32 CalcCounter = 0;
  double CGChainContactdA = 0.0;
  double CGChainLeaveDA = 0.0;
  int CGChainLeavePos = 0;
  int CGChainContactPos = 0;
  double CogResFrontPos = 0.0;
  double LastRearPos = 0.0;  // travel positions the current set shows
  double LastFrontPos = 0.0;
  std::array<double, 6> BGRect{};
  TQvPoint PFWSave;
  TQvPoint PRWSave;
  int _InCalcFrontShockPoints = 0;
  bool DistortPolysOnEdit = false;
  TSteeringRec Steering;
  TSeatRec Seat;
  bool HEADTUBE_LENGTH_MODIFY = false;
  bool ForceDispResCalcOnError = false;

 protected:
  bool FError = false;
  int _LinkMode = 0;
  int _FZeroPosition = 0;
  int _RZeroPosition = 0;
  THeadTubeType FHeadTubeType = htDefault;
  TChainGuideType fChainGuideType = ctNone;
  bool fLowerChainGuide = false;
};

// The first stored set (lowest travel) holding a point that is no finite number, and that point
// (the first in slot order); Walked once every set was looked at.
struct TNonFiniteSet {
  bool Walked = false;
  bool Found = false;
  int Travel = 0;
  TPointIndex Point = -1;
  void Note(int travel, TPointIndex point) {
    if (Found && !(travel < Travel)) return;
    Found = true;
    Travel = travel;
    Point = point;
  }
};

class TFrameCalculator : public TBaseObject, public TFrameCalculatorValues {
  // Tests put the object into states that only later operations (calculation, link-mode change)
  // reach otherwise.
  friend class TFrameCalculatorTestAccess;

 public:
  // ===== Life cycle and defaults (frame_calculator.cpp)

  // A new project with every default value.
  TFrameCalculator();
  // Frees every set still pushed as a copy.
  ~TFrameCalculator() override;
  TFrameCalculator(const TFrameCalculator&) = delete;
  TFrameCalculator& operator=(const TFrameCalculator&) = delete;

  // Fork travel from the fork length and the front tyre: axle-to-crown - outer radius - 50, in
  // whole tens.
  void SetDefaultFTravel();
  void SetDefaultSteering();
  void SetDefaultAirShockDatas();
  // RW, BB and FW of the design set, where missing.
  void AddBasicPoints();
  // ElemPolys takes the polygon.
  void AddElemPoly(std::unique_ptr<TElemPoly> P);

  // The saddle outline shared by every project: read from "saddle.poly" of the icon archive by the
  // first project made after the archive's reader is installed; nil until then.
  static void InitFrameCalcGlobals();
  static const TElemPoly* SaddlePoly();

  bool Error() const { return FError; }
  // Or-ed in; only the calculation clears the flag.
  void SetError(bool b) { FError = FError || b; }
  int LinkMode() const { return _LinkMode; }
  THeadTubeType HeadTubetype() const { return FHeadTubeType; }
  // Limited to the head tube types.
  void SetHeadtubeType(int t);
  TChainGuideType ChainGuideType() const { return fChainGuideType; }
  bool LowerChainGuide() const { return fLowerChainGuide; }

  // ===== Point-set stack (frame_calculator_points_stack.cpp)
  // Every query works on the current set. An operation that needs another set pushes it and pops
  // it on every exit; TPointsStackGuard does the pop.

  // Makes C current; the caller keeps owning it.
  void _PushPoints(TPointsCollection* C);
  // Makes C current; the stack entry owns it and frees it when popped.
  void _PushPoints(std::unique_ptr<TPointsCollection> C);
  // Restores the set that was current before the last push; nil when nothing is pushed.
  void PopPoints();
  int PointsStackDepth() const { return static_cast<int>(FPointsCollStack.size()); }
  // A new empty table, or a copy of CopyFrom.
  static std::unique_ptr<TPointsCollection> _NewPoints(const TPointsCollection* CopyFrom);
  // Makes P current without touching the stack.
  void _SetPoints(TPointsCollection* P) { FPoints = P; }
  // The design set itself becomes current: edits change the design.
  void UseOPoints();
  // A copy of the design set becomes current.
  void UseOPointsCopy(bool UpdatePolys);
  // A copy of the result set of position n (limited to the calculated ones) becomes current; a
  // copy of the design set before any calculation.
  void UseResult(int n, int FrontPos, bool UpdatePolys);
  // The design points that the current set also holds take the current coordinates and forces.
  void SaveCurrentAsOPoints();

  // The same pushes, each popped when the returned guard goes out of scope.
  [[nodiscard]] TPointsStackGuard PushPointsScoped(TPointsCollection* C);
  [[nodiscard]] TPointsStackGuard PushPointsScoped(std::unique_ptr<TPointsCollection> C);
  [[nodiscard]] TPointsStackGuard UseOPointsScoped();
  [[nodiscard]] TPointsStackGuard UseOPointsCopyScoped(bool UpdatePolys);
  [[nodiscard]] TPointsStackGuard UseResultScoped(int n, int FrontPos, bool UpdatePolys);

  // ===== Names, labels and point queries (frame_calculator_names.cpp)
  // None of these raises for missing data: names fall back, missing points answer False.

  // "Brand Model", without double quotes.
  QString GetName() const;
  // The first word becomes the brand when there is none yet or the text has more than one word.
  void SetName(QString s);
  // The bike still has no names, or the names a template gives.
  bool GetNeedsAutoNames() const;
  static QString GetPrecisionString(TProjectPrecision P, bool Short);
  static QString GetProtectionString(TProtectionLevel P);

  // Registered short name of the n-th present design point, else of the n-th current point, else
  // "P_" + n.
  QString GetPointShortNameAt(int n);
  // Empty for an index that is not registered.
  static QString GetPointShortName(int ptID);
  QString GetPointLongNameAt(int n);
  QString GetPointLongName(int ptID) const;

  static bool IsNoEditPoint(TPointIndex n);
  static bool IsNoEditPoint(const QString& s);
  static bool IsNoExportPoint(const QString& s);
  static bool IsNoPointPathPoint(const QString& s);
  static bool IsNoExtentsPoints(const QString& s);
  static bool IsNoSuspensionPoints(TPointIndex n);
  static bool IsNoSuspensionPoints(const QString& s);

  // Present design points not flagged fNoSuspension, ascending.
  TPointIndexArray GetSuspensionPointIndexes() const;
  // The point sits on the main frame in the current mode and attachments.
  bool IsFramePoint(TPointIndex P) const;
  // Element n is a two-pivot link whose length can be set.
  bool IsModifiableLengthElement(int n) const;

  // The current set (nil when none), the design set and the result sets, as they are.
  TPointsCollection* Points() const { return FPoints; }
  TPointsCollection* OPoints() const { return FOPoints.get(); }
  TPointsCollectionCollection* ResultPoints() const { return FResultPoints.get(); }
  // The result set of travel position n, else the design set.
  TPointsCollection* GetResultPoints(int n) const;

  int MaxForceCases() const { return 1; }
  // The current outline polygons become the design ones, when there are any.
  void SaveCurrentPolysAsZeroPos();

  // Data exports (frame_calculator_export.cpp): one table per content, "<filenamebase>_<content>"
  // with ".csv" or ".txt", rows every step-th travel millimetre in the display units. False and no
  // file for a protected bike, a content without values or a failed write. The list makers give
  // the lines; no result or force list (nil) when that curve is missing.
  bool ExportCSVData(TCSVExportContent C, int step, const QString& filenamebase, const TQvPoint& RefPoint,
                     const TCSVExportSettings& CSVSettings, TForceMode forceMode, QStringList& WrittenFiles);
  std::unique_ptr<QStringList> ExportFrameGeometry(int step, const TQvPoint& RefPoint,
                                                   const TCSVExportSettings& CSVSettings);
  std::unique_ptr<QStringList> ExportResult(int step, const QString& name, const TRealCollection* C,
                                            const TRealCollection* CGrad,
                                            const TCSVExportSettings& CSVSettings);
  std::unique_ptr<QStringList> ExportForces(int step, TForceMode index,
                                            const TCSVExportSettings& CSVSettings);
  // The full-travel position of the stored result sets; -1 when there are none.
  int LastResultPosition() const;

  // ===== Link modes (frame_calculator_link_modes.cpp)

  // Identifier of link mode n, empty outside 0..17; without n, of the project's mode.
  static QString GetLinkModeID(int n);
  QString GetLinkModeID() const;
  // Translated display name.
  static QString GetLinkModeName(int n);
  QString GetLinkModeName() const;
  // Name of element n in the project's mode; "Element#" + n when it has none.
  QString GetElementName(int n, bool Translate) const;
  // The rear-wheel element has its own instant centre.
  bool HasIC() const;
  // The element that carries the rear wheel.
  int GetRWAttach() const;
  // Elements of the project's mode, the main frame included.
  int ElemCount() const;

  // ---- chain line and drivetrain ----
  // (frame_calculator_chain.cpp)

  // Seeds of the derailleur set-up; the main window may overwrite them from the settings.
  static inline double DefaultRDChainSlope = RDChainSlopeDefault;
  static inline double DefaultRDCogsXOffs = RDCogsXOffsDefault;

  double GetFCogRadius() const { return GetCogRadius(FCogs, false); }
  double GetRCogRadius() const { return GetCogRadius(RCogs, false); }
  // Teeth of a sprocket of a 12.7 mm pitch chain with this radius.
  static int GetCogNumber(double Radius, bool AdjustMinMax);
  void SafeCogNumbers();
  QStringList GetFrontCogs() const;
  QStringList GetRearCogs() const;
  std::vector<int> GetFrontCogsInt() const;
  std::vector<int> GetRearCogsInt() const;
  int GetMinRearCog() const;
  int GetMaxRearCog() const;
  void SortCogs();
  static int GetCogsCount(const QString& Def);
  // What one drivetrain can have; every gear pair costs the calculation a pass over the travel.
  static constexpr int kMaxFrontCogs = 4;
  static constexpr int kMaxRearCogs = 15;
  // Empty when the chainring list F and the cog list R can make a drivetrain (at most that many
  // entries each); else why not.
  static QString CogListsProblem(const QString& F, const QString& R);
  int GetFrontCogsCount() const { return GetCogsCount(FCogDef); }
  int GetRearCogsCount() const { return GetCogsCount(RCogDef); }
  bool IsSingleSpeedCogs() const { return GetFrontCogsCount() == 1 && GetRearCogsCount() == 1; }
  QString GetGearingString() const;
  static QString GetGearingString(int fc, int rc);
  static QString GetGearingString(const QString& F, const QString& R);
  void SelectBiggestGear();
  void SelectFastestGear();
  void SelectMiddleGear();
  void SelectSlowestGear();
  void SelectSmallestGear();
  void AutoSetupRD();
  // Raises EInvalidArgument, with nothing changed, for lists that make no drivetrain.
  void SetupDriveTrain(QString sF, QString sR, int aFCogs, int aRCogs);
  // Writes the chain's touch points into C (nil: the current set).
  void CalcChainPoints(TPointsCollection* C);
  // aRes: upper run, aRes1: its first straight, aResT: the whole chain.
  void GetChainRes(TPointsCollection* P, double& aRes, double& aRes1, double& aResT);
  void GetChainRes(int Travel, double& aRes, double& aRes1, double& aResT);
  bool ChainIsOnCG(TPointsCollection* Pts);

  // ---- pedal kickback ----
  // (frame_calculator_kickback.cpp)

  // Backward crank turn of the current set since the design position, degrees; needs the
  // ChainGrowth curve. RelToFrame: against the frame, not the ground. NoRWRot: the rear wheel does
  // not roll. UpdatePedal: PEDL follows the crank.
  double GetCurrentPedalKickbackDeg(bool RelToFrame, bool NoRWRot, bool UpdatePedal);
  // The same with the rear wheel rolling and not, into those asked for.
  void GetCurrentPedalKickbacksDeg(bool RelToFrame, double* Rolling, double* NotRolling);
  // The same at a result position; the point-set stack is left as it was.
  double GetPedalKickbackDeg(int RTravel, int FTravel, bool RelToFrame, bool NoRWRot, bool UpdatePedal);
  // Turn of the frame against the ground since the design position, degrees.
  double GetCurrentFrameRotationDeg();

  // ---- rear derailleur and chain guides ----
  // (frame_calculator_derailleur.cpp)

  using ARDPoints = std::array<TQvPoint, 8>;
  // Cage angle at which the lower run through the derailleur has the chain's length; the flags tell
  // what failed. Never raises.
  bool GetRDPoints(TPointsCollection* PC, TQvPoint& PRDUp, TQvPoint& PRDDn, TQvPoint& PRDO, ARDPoints& PChain,
                   bool& ChainShort, bool& ChainLong, bool& ChainError, bool& ChainGuideError);
  void SetChainGuideType(TChainGuideType T);
  void SetLowerChainGuide(bool b);
  // For one maker's derailleur mounting standard, at the rear sag position: how far the angle
  // between the chainstay line (RW -> BB) and the wheel's element turns from top-out, in degrees,
  // and the RW - BB distance. 0 when a point is missing.
  double GetDerailleurAngleDegSRAM();
  double GetChainstayLengthSRAM();

  // ---- point editing and element transforms (frame_calculator_editing.cpp) ----
  // A point edit moves what depends on the point: with FixShockLen a shock eye keeps the shock
  // length, HTTP keeps the head-tube length, HTBT and FW carry the head tube along, STBT slides on
  // the ground-parallel line through BB; with ForceDistortPolys or DistortPolysOnEdit the current
  // outlines of the point's elements follow. PC nil: the current set; without one nothing happens.
  void ModifyPoint(TPointIndex NameIndex, const TQvPoint& Value, bool ForceDistortPolys,
                   TPointsCollection* PC);
  // ModifyPoint on the design set, without forced distortion; a nil Value does nothing.
  void ModifyOPoint(TPointIndex NameIndex, const TQvPoint& Value);
  void ModifyOPoint(TPointIndex NameIndex, const TQvPoint* Value);
  // For SHK1 and SHK2 the place at Shock.Length from the other eye towards Value, without forces;
  // Value for any other point.
  TQvPoint MoveShockPointConstrainted(TPointIndex NameIndex, const TQvPoint& Value, TPointsCollection* PC);
  // The accepted place of a head-tube point or the front axle; moves the head tube of PC along.
  TQvPoint MoveForkPointConstrainted(TPointIndex NameIndex, const TQvPoint& Value, TPointsCollection* PC);
  // P carried by element AttachIndex from its design place to its place in Points (by the element's
  // reference segment); P itself for the frame or when the segment is missing; NIL for a nil P.
  TQvPoint MovePtByAttach(const TQvPoint* P, const TPointsCollection* Points, int AttachIndex) const;
  bool PointOnElement(int p, int e) const;
  // A new table with the current points of element e; the element's own points lying on PSkip1 or
  // PSkip2 are left out.
  std::unique_ptr<TPointsCollection> CollectPointsOnElement(int e, const TQvPoint* PSkip1,
                                                            const TQvPoint* PSkip2) const;
  // Distorts the current outlines of element type pType (-1: all) by the drag P1 -> P2, or with P3
  // and P4 by the move of segment P1-P2 onto P3-P4; the element's points hold them.
  void DistortPolys(int pType, const TQvPoint* P1, const TQvPoint* P2, const TQvPoint* P3, const TQvPoint* P4,
                    double MaxRange, double MinRange);
  // Turns (degrees, about the centre) and then moves the points and outlines of the elements; the
  // frame never moves. With DistortConnected the outlines of other elements follow their moved
  // points. WithPolys has no effect: outlines always follow.
  void TransformElements(double MoveByX, double MoveByY, double RotateBy, double RotCenterX,
                         double RotCenterY, const TByteSet& elements, bool WithPolys, bool DistortConnected);
  // Puts the rear axle at the origin and turns the ground line onto the x axis: the current set and
  // outlines, or the design ones; with OnlyChangeFront only the fork points are turned (and only
  // frame outlines changed). Pictures placed on the bike go along.
  void TransformToHorizontal(bool CurrentPoints, bool OnlyChangeFront, bool KeepPolygonPoints);
  // Scales the design set, the bounds and the design outlines about O (O is not added back).
  void Transform(const TQvPoint& O, double zoomfactor);
  // A design outline of that element type exists.
  bool HasPoly(int eType) const;

  // ---- geometry queries and front end ----
  // Figures are measured against the ground line through the tyre contact points (CR, CF), unless
  // AbsVertical asks for the design ground. A missing point gives 0, never an exception.
  // (frame_calculator_geometry.cpp)

  // Stores CR, CF and BBGR into PC (nil: the current set).
  void CalcCurrentWCPs(TPointsCollection* PC);
  // Ground frame of the current set (of the design set when there is none).
  void GetFlatGround(Vect3& DirX, Vect3& DirY, Vect3& aPoint);
  Vect3 GetFlatGround();
  void GetOFlatGround(Vect3& DirX, Vect3& DirY, Vect3& aPoint);
  Vect3 GetOFlatGround();
  // (x2, y2) - (x1, y1) along the ground (resx, forward) and across it (resy, up).
  void GetFlatDistance(double x1, double y1, double x2, double y2, double& resx, double& resy);
  void GetFlatDistance(const TQvPoint* p1, const TQvPoint* p2, double& resx, double& resy);
  double GetFlatDistance(const TQvPoint* P1, const TQvPoint* P2, bool AbsVal);
  void GetOFlatDistance(double x1, double y1, double x2, double y2, double& resx, double& resy);
  void GetOFlatDistance(const TQvPoint* p1, const TQvPoint* p2, double& resx, double& resy);
  double GetOFlatDistance(const TQvPoint* P1, const TQvPoint* P2, bool AbsVal);
  double GetFlatGroundAngleRad();
  double GetFlatGroundAngleDeg();
  // Ground angle of the design set with the fork rebuilt at zero travel.
  double GetOFlatGroundAngleDeg();
  double GetOFlatGroundAngleRad();
  double GetRWheelInnerRadius() const;
  double GetRWheelOuterRadius() const;
  double GetFWheelInnerRadius() const;
  double GetFWheelOuterRadius() const;
  double GetCurrentBBHeight();
  // Positive when the bottom bracket lies below the rear axle.
  double GetCurrentBBDrop();
  double GetBBHeightO();
  double GetBBDropO();
  double GetCurrentChainStayLength();
  // Roll angle of the rear wheel since the design position; 0 before a calculation.
  double GetCurrentRWRotationDeg();
  double GetSeatTubeAngleDeg(bool bUseOPoints);
  double SeatTubeAngleO() { return GetSeatTubeAngleDeg(true); }
  double GetCurrentSeatTubeAngleDeg() { return GetSeatTubeAngleDeg(false); }
  // Angle of the line from BB to SEAT.
  double GetCurrentEffectiveSeatTubeAngleDeg();
  double SeatTubeLength(bool bUseOPoints);
  double SeatTubeOffset(bool bUseOPoints);
  // Each changes one seat-tube figure and keeps the other two.
  void SetSeatTubeLength(double R, bool bUseOPoints);
  void SetSeatTubeAngle(double R, bool bUseOPoints);
  void SetSeatTubeOffset(double R, bool bUseOPoints);
  void CheckSeatTubePointsExist(bool bUseOPoints);
  void _CreateDefaultSeatTubePoints(bool bUseOPoints);
  // STBT at Offset from BB along the ground, STTP at Length leaning back at Angle to the ground.
  void _RefreshSeatTubePoints(double Angle, double Length, double Offset, bool WithOPoints);
  // The seat tube rebuilt from all three figures; the frame outline follows the moved tube when
  // point edits distort outlines.
  void _SetSeatTubeMovingOutline(double Angle, double Length, double Offset, bool bUseOPoints);
  static double DefaultSeatTubeAngleForTravel(int t);
  // Radians the rear axle has turned about the frame pivot since the design position, -pi..pi,
  // clockwise positive.
  double GetRearToFrameAngle();

  // (frame_calculator_front_end.cpp)
  double GetCurrentHeadAngleDeg(bool WithAngleOffset, bool UseAbsVertical);
  static double DefaultHeadAngleForTravel(int t);
  double NominalHeadAngle(bool WithAngleOffset) const;
  double HeadAngleOriginal(bool WithAngleOffset);
  void SetHeadAngle(double R, bool FixedFW, bool bUseOPoints);
  void SetHeadTubeLength(double a, bool bUseOPoints);
  // Builds headset, steering axis, crown, legs and front axle at fork travel Travel, from the head
  // tube or (FromFW) from the front axle; a ForcedHeadAngle above 0 sets the head angle.
  void _CalcFrontShockPoints(bool FromFW, double Travel, bool WithAngleOffset, bool FromOPoint,
                             TPointsCollection* Dst, double ForcedHeadAngle);
  void CalcFrontShockPoints();
  void CalcFrontShockPoints(double Travel, bool WithAngleOffset, bool FromOPoint, TPointsCollection* Dst);
  void CalcFrontShockPoints(bool WithAngleOffset);
  bool HasHeadTubePoints(bool bUseOPoints) const;
  void CheckHeadTubePointsExist(bool bUseOPoints);
  void ChangeForkAxleToCrown(double NewA2C) { ForkAxleToCrown = NewA2C; }
  void ChangeForkOffsetAtAxle(double NewOffs) { ForkOffsetAtAxle = NewOffs; }
  // Distance from the front axle to the head tube bottom along the head tube; (p1, p2) the axle
  // and the foot on the head tube line.
  double GetCurrentAxleToCrown(double& p1x, double& p1y, double& p2x, double& p2y);
  double GetCurrentAxleToCrown();
  // 123456789.12 each when the steering axis is parallel to the ground.
  void CalcTrailValues(double& Trail, double& NTrail, double& NRTrail);
  void CalcSteeringPoints(bool bUseOPoints);
  void GetCockpitGeometry(TCockpitGeometryRec& Cockpit);

  // ---- shock length and stroke (frame_calculator_shock.cpp) ----
  // The position solver of a suspension kind (0 rear, 1 front), made on first use.
  TGeoCalculatorOmbrel* GetGeoCalc(TSuspensionKind k);
  // Eye-to-eye length in Pts (nil: the current set; 200 when there is none).
  double GetCurrentShockLength(const TPointsCollection* Pts) const;
  // Eye-to-eye length in the design set.
  double GetShockLength() const;
  // Stroke used between the design position and the current one.
  double GetCurrentShockStroke() const;
  // Full stroke; 50 when none is known.
  double GetShockStroke();
  // "216 x 63" gives (216, 63); sizes below 10 are inches.
  static void GetShockLengthAndStroke(const QString& s, double& a, double& b);
  // 1 - leverage at full travel / leverage at sag, on the leverage over the axle path or over the
  // travel; NaN when the sag lies at or beyond the calculated travel or the leverage there is 0.
  double GetTotalLeverageProgressivity(bool OnAxlePath);
  // Moves the design position until the shock is NewLen long; returns the length reached.
  double ChangeShockLength(double NewLen, bool AllowClosestResult, TSuspensionKind skType);
  double GetCurrentMacPhersonStrutTravel() const;
  std::array<std::unique_ptr<TGeoCalculatorOmbrel>, 2> GeoCalc;

  // ---- frame geometry, element colours, natural frequency ----
  // Missing points and failed intersections give 0 or leave a construction point as it was; none of
  // these raises for missing data.

  // Entry ptype of a colour table (#808080 for types outside 0..6 and 100..113), grey on request.
  static TColor GetElemColor(int ptype, const TAEColor& Colors, bool Grayscale);
  static TColor GetDefaultElemColor(int ptype);
  // The project's colour of an element type, else the default table's; air shocks lighter.
  TColor GetElemColor(int ptype) const;
  // Types outside 0..6 and 100..113 are ignored.
  void SetElemColor(int ptype, TColor C);
  // Every entry back to the default colour, grey scale off.
  void ResetDrawColors();
  void SetElemColorGrayScale(bool Value);
  bool GetElemColorGrayScale() const;
  // The effective colour of every element type; grey scale already applied.
  TAEColor GetDrawColors() const;
  // The project's own colour table and grey-scale switch, as another bike holds them.
  void CopyElemColorsFrom(const TFrameCalculator& Other) { fElemColors = Other.fElemColors; }

  // Hz at a rear travel position (mm); 0 without results, mass or a rising spring force.
  double GetNatFreq(double travel) const;
  // Rider plus bike, kg.
  double GetSprungMass() const;
  // Crank turns to rear-wheel turns of the selected gear; 0 for an unknown drivetrain.
  double GetCurrentGearRatio() const;
  // Pitch radius of a sprocket (at least 4 teeth), 0.1 mm less when Smaller.
  double GetCogRadius(int Teeth, bool Smaller) const;

  // Ground direction and its upward normal of the current set; of the design set with AbsVertical.
  void GetHVAxle(Vect3& ResH, Vect3& ResV);
  // The same of the design set.
  void GetOHVAxle(Vect3& ResH, Vect3& ResV);
  Vect3 GetHAxle();
  Vect3 GetVAxle();
  Vect3 GetOHAxle();
  Vect3 GetOVAxle();
  // GetVAxle, reversed when not Up; and its angle in radians.
  Vect3 GetVerticalDir(bool Up);
  double GetVerticalAngle(bool Up);

  double GetCurrentWheelBase() { return CalcWB(false); }
  // Distance of the tyre contact points; with WithOPoints of the design set with the fork unloaded.
  double CalcWB(bool WithOPoints);
  // Wheelbase of a frame given by numbers (angles in degrees), worked out on a scratch bike.
  static double CalcWB(const TQvPoint* PBB, const TQvPoint* PRW, double STA, double STO, double HTA,
                       double HTL, double FA2C, double FOFFSET, double TTL, bool FrameAbsVertical,
                       double aRWSize1, double aFWSize1, double aRWSize2, double aFWSize2);
  // Level distance from the head tube top to the seat tube line.
  double GetTopTubeLength(bool WithOPoints);
  // Both 0 when the reach/stack corner cannot be made.
  void GetCurrentReachStack(double& Reach, double& Stack);
  double GetCurrentReach();
  double GetCurrentStack();
  // Height above the ground of CG (CGIdx 0) or CGAR (1); 0 when missing.
  double GetCurrentCGHeight(int CGIdx);
  // HTTT, STVT, REST, SEAT and with WithPedal PEDL of the current set.
  void RefreshGeometryPoints(bool WithPedal);
  // A default centre of gravity CG in the design set; always drops CGAR.
  void AutoSetCG(bool onlyifnotexists);
  // ForkAxleToCrown from the fork travel.
  void SetDefaultA2C();
  // Levels the ground line and moves the head tube forward by d: wheelbase, top tube and reach grow
  // by about d. With bUseOPoints on the design set and outlines.
  void GrowWBTTLReach(double d, bool bUseOPoints);

  // ---- automatic frame outline (frame_calculator_outline.cpp) ----
  // Adds the main-frame outline (tag 0) and the inner triangle between the tubes (tag 1) built from
  // the current points and the template's tube figures; with ClearCurrentFramePolys the current
  // frame outlines go first. A zero figure or a missing HSBT, HTTP or BB changes nothing.
  void AutoCreateFramePolys(const TTemplateParams& P, bool ClearCurrentFramePolys);

  // ---- pictures (frame_calculator_images.cpp) ----
  // The loaded picture's file name is its text "FileName", its resolution (pixels per mm; 0 or
  // missing: unknown) its text "PixelsPerMM".
  static constexpr const char* kImageFileNameKey = "FileName";
  static constexpr const char* kImagePixelsPerMMKey = "PixelsPerMM";
  // Loads a picture file and adds it; the new index, or -1 when the file gives no picture.
  int ImageAdd(const QString& fn, int eType);
  // Adds a picture (in front of all others) fixed to eType; the new index, or -1 for a nil BM.
  int ImageAdd(std::unique_ptr<QImage> BM, int eType);
  // Frees the bitmap of image n; other n do nothing.
  void FreeImage(int n);
  // The selected images go behind (in front of) the others, each group keeping its order.
  void ImageSendToBackSelected();
  void ImageBringToFrontSelected();
  // Draw orders stay 0 .. count - 1 without gaps.
  void ImageDeleteSelected();

  // ---- calculation driver (frame_calculator_calc.cpp) ----
  // Curvature centre of the axle path: from the detail axle path when CCUseAxlePath, with its
  // neighbours CCCalcDensity mm of travel away (program-wide settings the project window's keys
  // change, foundation/qv_const.h), else from the result sets this many positions away.
  static inline int AxlePathCurvatureNeighbour = 1;
  // The whole travel in millimetre steps with all results. Never raises: a failure sets the error
  // flag and ErrorPos; the results up to there stay usable. A call made while one runs returns at
  // once.
  void CalcAll(int Info);
  // ShockError when both shock ends sit on one element; msg shows the message.
  void CheckShockAttachments(bool msg);
  // Suggests (and makes) the other four-bar variant when the pivot layout fits it better.
  void CheckHorstLinkVPP();
  void InitCalcAll();
  void DoCalcAll();
  void DoCalcGeometry(TSuspensionKind skType);
  // Fork and front wheel at zero front travel, from the design points.
  void ForkSetToZero(bool WithAngleOffset);
  void CalcAllForces(int FPos);
  // One force solve of the current points; the value (display unit) goes to the force curve of
  // Mode at dy. False, and nothing added, when the solve fails.
  bool CalcForces(double dy, double ShockForce, TForceMode Mode, const Vect3& ForceDir, double& aRes);

 private:
  // What one solve gave, as CalcForces keeps it (frame_calculator_forces.cpp): a solve that raised
  // a std::exception is logged and gives no force, anything else it raised goes on.
  bool StoreForce(double dy, TForceMode Mode, bool Solved, double Solution, const std::exception_ptr& Error,
                  double* aRes = nullptr);
  // One pass over the travel positions First, First + Step, ... Last while no error is set;
  // returns the last position visited.
  int CalcTravelPass(TGeoCalculatorOmbrel& S, int First, int Last, int Step);
  // Solves position q on a copy of the design set that starts from StartFrom; true when the pass
  // goes on.
  bool CalcTravelPosition(TGeoCalculatorOmbrel& S, int q, bool FirstPass, const TPointsCollection* StartFrom);
  // IC of the current set; false when the mode has none or it cannot be found.
  bool FindInstantCentre(TQvPoint& IC);
  void CalcAxlePathNormals();
  void CalcAxlePathCurvature();
  // Turns a design set stored in the sagged position back to top-out.
  void ConvertSaggedDesign(TGeoCalculatorOmbrel& S, int SagPos);
  // The travel follows the shock stroke in this calculation.
  bool TravelFollowsStroke() const;
  // Result sets stored for the positions from 0 on.
  int StoredResultCount() const;
  // Results that are not finite numbers set the error flag, with ErrorPos at the first of them,
  // and are logged (frame_calculator_result_check.cpp). Sets is what a walk over the stored sets
  // already found (the bounds' walk); without it they are walked here.
  void CheckResultsFinite(const TNonFiniteSet* Sets = nullptr);
  // A table for a new result set: one of the last calculation's when there is one left.
  std::shared_ptr<TPointsCollection> NewResultTable();
  // The tables of the last calculation, reused by the next one: a table is too large to be had
  // from the allocator for every position without a page fault on every page.
  std::vector<std::shared_ptr<TPointsCollection>> fSpareResultTables;
  // The instant-centre table of the link, kept from position to position.
  std::unique_ptr<TICCalculator> fICCalc;

 public:
  // ---- result curves (frame_calculator_results.cpp) ----
  // Every curve but ShockCompression (filled by the position loop) from the stored result sets;
  // nothing before a calculation reached a position.
  void DoCalcGraphs();
  // Chain growth, kickback, anti-squat and anti-rise with their gear extremes, and the chain-line
  // offset of the instant centre, at front travel FPos (-1: the front sag position). PkbNoRWRot
  // has no effect. An exception passes on with the current set and the gear restored.
  void UpdateChainResults(int FPos, bool PkbNoRWRot);
  // ShockCurve (the user's curve for stCustom), its gradient and the preloaded display curves.
  void UpdateShockCurve();
  // Spring force (N) at shock compression d, 0..50000; a compression of 0 or less gives 0.
  double GetShockForce(double d, bool WithPreload);
  double GetShockForceForTravel(double t, bool WithPreload);
  // Axle force of the anti-squat (anti-rise) ratio at the current position; 0 without the contact
  // points or the centre of gravity (CGIndex 0: CG, 1: CGAR).
  double GetCurrentAS_AX(double ASQ, int CGIndex);
  // Also limits Rider.BrakingStrength to 0.01..4.
  double GetCurrentAR_AX(double AR, int CGIndex);
  int GetARCGIdx() const { return 0; }
  // Only with no chain guide or a simple one: picks the nearest defined cog (the first of two
  // equally near); a definition of one entry or none becomes the asked number. True when the
  // selected gear changed.
  bool SetCogs(int RC, int FC);

 private:
  // Res[c], made empty when missing.
  TRealCollection& ResCurve(TCalcResult c);
  bool HasResultSet(int p) const;
  // Result p copied into Scratch and made current, with its chain points, the fork at front travel
  // FPos and the contact points.
  [[nodiscard]] TPointsStackGuard UseResultAtFront(TPointsCollection& Scratch, int p, int FPos);
  // Whether the fork placed in the current set kept the head tube of Stored, the set it was copied
  // from, and the calculation context repeats each fork construction exactly.
  bool ForkKeptHeadTube(const TPointsCollection& Stored) const;
  // The chain measures of the design set in the selected gear.
  void DesignChainRes(double& aRes, double& aRes1, double& aResT);

 public:
  // ---- anti-squat and anti-rise (frame_calculator_antisquat.cpp) ----
  // Ratios (1.0 = 100 %), limited to -1000..1000, of the current set; CGIdx 0 is CG, 1 CGAR.
  // Missing points and failed crossings give 0. Returned points live in the temporary ring.
  bool CanCalcAntiSquat(bool WithChain);
  bool CanCalcAntiSquatIC() const { return BBAttach == 0; }
  TQvPoint* GetASIC(bool WithChain);
  // The rear wheel's centre against the frame with the chain runs taken as links; fills ICs when
  // a chain device or the bottom bracket moves. EInvalidOperation for an unknown guide type.
  TQvPoint* GetASICWithChain();
  // The floating brake's caliper centre against the frame (fills ICs), else IC or L1FR.
  TQvPoint* GetARIC();
  // Copies the design centre of gravity into the current set; AllowForceCalc has no effect.
  double GetCurrentASAR(TQvPoint* IC, int CGIdx, bool WithChain, bool AllowForceCalc);
  double GetCurrentASARGeo(TQvPoint* IC, int CGIdx, bool WithChain);
  // Level point (ResPointIndex2), shown centre (ResPointIndex1), 0 % and 100 % marks; -1 skips one.
  void CreateASDrawingPoints(double ASValue, const TQvPoint* ASIC, int CGIdx, TPointIndex ResPointIndex1,
                             TPointIndex ResPointIndex2, bool CreateRulerPoints, TPointIndex RulerPoint0,
                             TPointIndex RulerPoint100);
  // NP: without the construction points ASQ1..ASQ4 (ARI1..ARI3, ARIC); the anti-rise one still
  // sets FBIC with a floating brake, which the calculation keeps in every result set.
  double GetCurrentAntiSquatNP(bool WithChain, int CGIdx, bool AllowForceCalc);
  double GetCurrentAntiSquat(bool WithChain, int CGIdx, bool AllowForceCalc);
  // Without a floating brake these are the anti-squat without chain and leave ASQ1..ASQ4.
  double GetCurrentAntiRiseNP();
  double GetCurrentAntiRise();

  // ---- sag positions (frame_calculator_sag.cpp) ----
  // S is a ratio (rear: of the shock stroke, front: of the fork travel), P a travel position.
  int CalcRSagPosition(double S);
  int CalcFSagPosition(double S) const;
  double CalcRSagForPosition(int P);
  double CalcFSagForPosition(int P) const;
  // A position stored by an older file becomes a ratio once results exist; until then it is the
  // answer.
  int GetRZeroPosition();
  int GetFZeroPosition();
  int RZeroPosition() { return GetRZeroPosition(); }
  int FZeroPosition() { return GetFZeroPosition(); }
  // Ratios are limited to 0..0.9.
  void SetRZeroPosRate(double P);
  void SetFZeroPosRate(double P);
  // Needs sound results that reach P; does nothing otherwise.
  void SetRZeroPosition(int P);
  void SetFZeroPosition(int P);

  // ---- outline polygons (frame_calculator_polygons.cpp) ----
  // The two points that carry an outline of element type eType; -1 where there is none.
  void GetAttachmentPointIndexes(int eType, TPointIndex& p1, TPointIndex& p2) const;
  // Positions -1 -1: design to current; -2 -2: current to design; else result SrcPos to DstPos.
  void CalcPolygons1(const TElemPolyCollection& SrcPolys, TElemPolyCollection& DstPolys, int SrcPos,
                     int DstPos);
  // CurrentPolys made anew from ElemPolys for the current points.
  void CalcPolygons();
  // CurrentPolys carried from result position FromPos to ToPos.
  void CalcPolygons(int FromPos, int ToPos);
  // The frame outlines reflected about the middle of their common bounds.
  void MirrorFrameX();
  // Empties CurrentPolys; deletes the design outlines of the types in OnlyElements (empty: all),
  // frame outlines only with frametoo.
  void DelElemPolys(bool frametoo, const TByteSet& OnlyElements);

  // ---- bounds (frame_calculator_bounds.cpp) ----
  // MIN1, MAX1: the suspension points over the calculated travel; MIN2, MAX2 (and the equal MIN3,
  // MAX3): every point of every stored set and the design outlines; PtBounds: each point's path.
  // All held within +-5000. Sets, when given, learns what CheckResultsFinite looks for on the way.
  void CalcBounds(TNonFiniteSet* Sets = nullptr);
  // FitWheels widens the extents by the tyres (the front one unless OnlySuspension).
  void GetBounds(double& xm1, double& ym1, double& xx1, double& yx1, bool FitWheels, bool OnlySuspension);

  // ---- author rights (frame_calculator_rights.cpp) ----
  bool Modifyable() const;
  bool Uploadable() const;
  bool ProtectionChangeable() const;
  bool ValuesExportable() const;

  // ---- display results and forces as text (frame_calculator_display.cpp) ----
  // DispRes and ResForceDisp follow Res and ResForce; with GraphsXOrigoAtSag they start at the sag
  // and the curves of a change pass through 0 there. A curve is copied again only when its content
  // changed.
  void CreateDisplayResults();
  bool HasForceResults(TForceMode F) const;
  // "PT;X;Y;FX;FY" lines per element of the current set, with "," as decimal separator.
  QString GetCurrentForcesAsText();

  // ---- template parameters and link-mode change (frame_calculator_link_change.cpp) ----
  // Brings the figures of P onto the current set (normally the design set made current by the
  // caller) and the current outlines; an empty What applies every group. Geometry figures are
  // approached in up to 100 rounds; what cannot be met ends at the closest state reached. BBMove
  // tells what a new bottom bracket height or drop takes along.
  void ApplyParams(const TTemplateParams& P, TTemplateParamGroups What, TBBMove BBMove = bmSeatTube);
  // Reads the figures of the design position (bUseOPoints, on a copy) or of the current set, which
  // gets its fork unloaded and its ground levelled. Params.Edit.CreateNewFramePolygons is kept.
  void GetParams(TTemplateParams& Params, bool bUseOPoints, bool FillBothShockStrokeAndTravel);
  // Sets the mode (a reader may park it at -1); with RunOnChange and valid old and new modes the
  // design points and attachments are converted.
  void SetLinkMode(int M, bool RunOnChange);
  // The conversion of the design from OldMode to the project's mode NewMode.
  void LinkModeChanged(int OldMode, int NewMode);

 private:
  // What is left to reach of the figures a record gives (current minus wanted; 0 when not given).
  struct TParamResiduals {
    double HeadAngle = 0.0;
    double FrontLength = 0.0;  // top tube, else wheelbase, else reach
    double BB = 0.0;           // height, else drop
    double SeatTubeAngle = 0.0;
    double Chainstay = 0.0;
  };
  void ApplySuspensionParams(const TTemplateParams& P);
  void ApplyGeometryParams(const TTemplateParams& P, TBBMove BBMove);
  void ApplyGeometryRound(const TTemplateParams& P, TBBMove BBMove);
  TParamResiduals GetParamResiduals(const TTemplateParams& P);
  // Reach of the current set with its construction points refreshed first.
  double FreshReach();
  // The rear axle and what lies near it move by d along X (towards the bottom bracket for d > 0).
  void MoveRearBlock(double d);

 public:
  // ---- project text part (frame_calculator_text_part.cpp) ----
  // The project in the positional line form; the caller owns the list. Sets Author2 to the user.
  std::unique_ptr<QStringList> SavePartToStringListText(TSaveMode Mode);
  // Reads the line form of versions 1..14 into the project; L loses its version line. False for an
  // unknown link mode, and (logged) for a damaged text or a version outside 1..14.
  bool LoadPartFromStringListText(QStringList& L, int Version);
  friend class TProjectTextReader;

  // ---- project file container (frame_calculator_file.cpp) ----
  // A project text is an XML container, the encoded form ("QUIVERT DATA FILE", "Version n", then
  // the scrambled container) or, in old files, the plain line form; the first line tells which.
  // Project files come from anyone: the limits below bound what one read may take.
  static constexpr qint64 kMaxProjectFileSize = 64 * 1024 * 1024;
  // The encoded form of the largest file has lines of 80 characters.
  static constexpr qsizetype kMaxProjectLines = 1024 * 1024;
  static constexpr int kMaxProjectImages = 1000;
  // Decoded pixels of all pictures of one read (256 MiB as ARGB32).
  static constexpr qint64 kMaxProjectImagePixels = 64 * 1024 * 1024;

  // The newest format version this program writes and reads.
  static int GetSaveFileVersion() { return 14; }
  // Whether a file of that version can be read; nothing is converted.
  static bool ConvertFromVersion(int Version) { return GetSaveFileVersion() >= Version; }
  // The project as the lines of an XML container; smWebLibrary leaves the pictures out.
  std::unique_ptr<QStringList> SaveToStringList(TSaveMode Mode);
  // Fills one "Part" element: the line text for versions 12 and 13.
  void SavePartToElement(int Version, pugi::xml_node& E, TSaveMode Mode);
  // Part 14 holds no project lines.
  void SavePartToXML(int Version, pugi::xml_node& E, TSaveMode Mode);
  // Writes the container (encoded when Encoded) and sets FileName. The file is replaced only once
  // the new one is complete; raises EWriteError when it cannot be written.
  void SaveToFile(const QString& aFileName, bool Encoded);
  // Reads a project file of any form with ClearAll. False when it cannot be read or is not a
  // project; the object then holds what it held before, FileName included.
  bool LoadFromFile(const QString& aFileName, bool MsgAllowed, bool DoPostProcess);
  // Reads a project text of any form. Never raises: a failure is logged, gives False and puts the
  // project back exactly as it was before the call, results, Loaded and LoadedVersion included.
  bool LoadFromStringList(const QStringList& L, bool MsgAllowed, bool DoPostProcess, bool ClearAll);
  // Reads one "Part" element; False for a part of a newer program.
  bool LoadPartFromElement(const pugi::xml_node& E, int Version);
  // Part 14 holds no project lines: True.
  bool LoadPartFromXML(const pugi::xml_node& E, int Version);
  // Repairs and normalises the design after a read.
  void LoadPostProcess();
  // Frees outlines, design and bound points, pictures, result sets and every curve; scalar fields
  // and texts stay.
  void Clear();
  // An independent copy through the project text; without WithImages it has no pictures.
  std::unique_ptr<TFrameCalculator> Clone(bool WithImages);

 private:
  struct TLoadState;
  struct TLoadBackup;
  bool ReadProjectText(const QStringList& L, bool MsgAllowed, TLoadState& st);
  bool ReadPlainLines(const QStringList& L, int Version);
  bool ReadContainer(const QStringList& L, bool MsgAllowed, TLoadState& st);
  void ReadImageList(const pugi::xml_node& List, TLoadState& st);
  void WriteImageList(pugi::xml_node& Part);

 public:
  // ---- link length (frame_calculator_link_length.cpp) ----
  // Moves pivot P of element FromElement to (X, Y) in the current set and places the connected
  // elements again, each keeping its pivot distances; frame pivots stay. True when every element
  // could be placed. ResP is not written.
  bool MovePointConstrainted(TPointIndex P, int FromElement, double X, double Y, TQvPoint* ResP);
  // Gives the two-pivot link nElem the length len in the design; the other links keep their lengths
  // and the frame pivots their places. False, design unchanged, when the length cannot be reached
  // or differs by 1 mm at most from the present one; ResLen (when given) gets the length it has.
  bool SetLinkLength(int nElem, double len, double* ResLen);
  // The design length of link nElem, the distance SetLinkLength changes; 0 for an element whose
  // length cannot be set or whose pivots are missing.
  double LinkLengthO(int nElem) const;

  // ===== Further topics add their sections here, above the state.

  // ===== State: the plain values are declared in TFrameCalculatorValues; here the objects the
  // project owns. A load puts all of them back when it fails (TLoadBackup, frame_calculator_file.cpp):
  // an owner added here must be added there.

  std::unique_ptr<TElemPolyCollection> ElemPolys;     // design position
  std::unique_ptr<TElemPolyCollection> CurrentPolys;  // moved to the current position
  std::unique_ptr<TPointsCollection> Bounds;          // MIN1..MAX3
  TResultCollArray Res;
  TResultCollArray DispRes;
  TForceResults ResForce;
  TForceResults ResForceDisp;
  TForceCalculator ForceCalc;  // solves the forces of one position
  std::vector<TFrameCalcImage> Images;

 private:
  std::unique_ptr<TPointsCollection> FOPoints;                 // design set, topped out
  TPointsCollection* FPoints = nullptr;                        // current set: the top of the stack
  std::unique_ptr<TPointsCollectionCollection> FResultPoints;  // per travel mm; -1..-5 in the minus part
  std::vector<TPointsStackRec> FPointsCollStack;

  // Values the result passes compute once (frame_calculator_calc_context.cpp); nil outside them.
  std::unique_ptr<TCalcContext> fCalcContext;
  class TCalcContextScope;
  class TGearPass;
  // The kickback's design runs of the selected gear, from the context when it holds them; OnCopy:
  // measured in the current set, a design copy with the gear's chain placed.
  TKickbackRef KickbackDesignRuns(bool OnCopy);
  // What the gear pass of the result curves holds while it goes through the gears of one position,
  // so that the kickback and the anti-squat of each gear need not work it out again: the set stands
  // at zero fork travel with its contact points, the chain of the gear is placed (until the cogs
  // are corrected), and the rear wheel's turn, the same for every gear, once known.
  struct TGearPassHold {
    bool Active = false;
    bool ChainPlaced = false;
    std::optional<double> RWRotationDeg;
  };
  TGearPassHold fGearHold;
  // GetCurrentRWRotationDeg without the gear pass's memory.
  double RWRotationDeg();
  // The fork construction itself, without the context's memory of earlier ones.
  void BuildFrontShockPoints(bool FromFW, double Travel, bool WithAngleOffset, bool FromOPoint,
                             TPointsCollection* Dst, double ForcedHeadAngle);
  // The fork of the current set at Travel, built from the design, as an earlier identical
  // construction left it; false when the context holds none (or none can apply).
  // Key receives what the construction depends on, Record whether it should be remembered.
  bool ForkFromContext(double Travel, bool WithAngleOffset, std::array<std::uint64_t, 5>& Key, bool& Record);
  void RememberFork(const std::array<std::uint64_t, 5>& Key, bool WithAngleOffset);
};

// Pops, on every exit from its scope (exceptions included), the set pushed just before it was
// made, and every set pushed above it that was left on the stack.
class TPointsStackGuard {
 public:
  explicit TPointsStackGuard(TFrameCalculator& FC) : fFC(&FC), fDepth(FC.PointsStackDepth()) {}
  TPointsStackGuard(TPointsStackGuard&& other) noexcept : fFC(other.fFC), fDepth(other.fDepth) {
    other.fFC = nullptr;
  }
  TPointsStackGuard(const TPointsStackGuard&) = delete;
  TPointsStackGuard& operator=(const TPointsStackGuard&) = delete;
  TPointsStackGuard& operator=(TPointsStackGuard&&) = delete;
  ~TPointsStackGuard() { Pop(); }

  // Pops now; later calls and the destructor do nothing.
  void Pop() noexcept;
  // Keeps the set pushed: the caller pops it.
  void Dismiss() noexcept { fFC = nullptr; }

 private:
  TFrameCalculator* fFC;
  int fDepth;  // stack depth with the guarded set on top
};
