#pragma once
// Enumerations, records and process-wide lists and defaults shared by the bike model, the drawing,
// the dialogs and the windows. The lists are filled by the start-up step "QvConst"
// (InitQvConst); the working copies of the colours change at run time, their defaults never.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/build_date.h"
#include "foundation/color_utils.h"
#include "foundation/enum_set.h"
#include "foundation/force_mode.h"
#include "foundation/point_index.h"

// Access level that the author of a shared bike file sets.
enum TProtectionLevel : std::uint8_t { plNone, plReadOnly, plHideValues };
// Source of the project window's animation.
enum TAnimationMode : std::uint8_t { amNone, amAuto, amDataRealTimeBYB, amDataEachPosBYB };
enum TChainGuideType : std::uint8_t { ctNone, ctSimple, ctJackShaft, ctGearBox };
// How exactly a bike project was made.
enum TProjectPrecision : std::uint8_t {
  ppUnknown,
  ppRough,
  ppGoodPic,
  ppByKnownSizes,
  ppMeasured,
  ppDesigned,
  ppManufacturer
};
// Country of a project's author.
enum TCountryCode : std::uint8_t {
  ccUnknown,
  ccUSA,
  ccCanada,
  ccEurope,
  ccMidSouthAmerica,
  ccJapan,
  ccOtherAsian,
  ccAustralia,
  ccAfrica,
  ccOther
};
enum TChainGuideRoll : std::uint8_t { cgrTop, cgrBottom };
enum THeadTubeType : std::uint8_t { htDefault, htOneEight_40, htIntegr_50, htTaper_5060, htOnePFive_60 };
// Rear derailleur modelled or not.
enum TRDType : std::uint8_t { rdNone, rdRD };
// Data export file type.
enum TCSVType : std::uint8_t { ctCSV, ctTXT };
// Content groups of the data export.
enum TCSVExportContent : std::uint8_t {
  ccGeometry,
  ccForces,
  ccShockCompression,
  ccLevRatio,
  ccAxlePath,
  ccChainGrowth,
  ccPedalKB,
  ccAntiSquat,
  ccAntirise,
  ccAPRad,
  ccAPAng,
  ccShockCurve,
  ccNatFreq
};
inline constexpr int kCSVExportContentCount = ccNatFreq + 1;
using TCSVExportContents = TEnumSet<TCSVExportContent, kCSVExportContentCount>;
// Kinds of files the open command handles.
enum TOpenableFileType : std::uint8_t { ftBike, ftTelemetry };
// Notation of wheel sizes: 26x2.3, 700 / 622 (outer and rim diameter) or 54 - 622 (tyre height
// and rim diameter).
enum TWheelFormat : std::uint8_t { wfInch, wfMetricDiam, wfMetricTyre };
// Point dragging: free or along a constraint.
enum TMoveMode : std::uint8_t { mmFree, mmConstrainted };
// Display switches of the project window.
enum TDisplayOption : std::uint8_t {
  cbHorizontal,
  cbFrameGeometry,
  cbAxlePerp,
  cbIC,
  cbCPs,
  cbTrail,
  cbAntiSquat,
  cbPdKb,
  cbSteeringSaddle,
  cbHideFrontSuspension,
  cbHideWheel,
  cbHideDriveTrain
};
// Drawing back end: raster, OpenGL, plain system drawing, Skia.
enum TRenderMode : std::uint8_t { rmGR32, rmOGL, rmGDI, rmSKIA };
// Target of a project file.
enum TSaveMode : std::uint8_t { smLocalFile, smWebLibrary };
// Fill mode of outline polygons in the project window.
enum TPolyFillMode2 : std::uint8_t { fmNone, fmFilled, fmSimple3D };
// Parts of a TTemplateParams; a set of them tells which parts are applied.
enum TTemplateParamGroup : std::uint8_t { pgSuspension, pgGeometry, pgDriveTrain, pgPolys };
using TTemplateParamGroups = TEnumSet<TTemplateParamGroup, pgPolys + 1>;

// The values of one animation frame of a telemetry playback.
struct TAnimationData {
  double RearCompressionPct = 0.0;
  double FrontCompressionPct = 0.0;
  double Speed = 0.0;
  double GyroX = 0.0;
  double GyroY = 0.0;
  double GyroZ = 0.0;
  double Distance = 0.0;
  double SpeedDisplayRWAngle = 0.0;
  double SpeedDisplayFWAngle = 0.0;
};

struct TCockpitGeometryRec {
  double HandlingOffset = 0.0;
  double BarStack = 0.0;
  double EffectiveReach = 0.0;
  double Steach = 0.0;
  double ErgoAngleDeg = 0.0;
  double CockpitLength = 0.0;
};

struct TCSVExportSettings {
  int Step = 0;
  TCSVExportContents Content;
  QString ResDir;
  QChar DecimalSign;
  TCSVType FileType = ctCSV;
  int ColWidth = 0;
};

// One line of a disc-wheel pattern.
struct TDiscLine {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
};

// A disc-wheel drawing pattern.
struct TDiscLines {
  int npies = 0;
  double rimheight = 0.0;
  std::vector<TDiscLine> linesrim;
  std::vector<TDiscLine> linescenter;
};

// The element colours of a bike: C1 for the element types 0..6, C2 for 100..113.
struct TAEColor {
  bool Grayscale = false;
  std::array<TColor, 7> C1{};
  std::array<TColor, 14> C2{};

  bool operator==(const TAEColor&) const = default;
};

// --- Constants.

// Rim diameters in mm of the nominal wheel sizes in inches, position by position; 584 and 622
// appear twice and searches take the first match.
inline constexpr std::array<double, 6> WheelRimDiameters{507, 559, 584, 584, 622, 622};
inline constexpr std::array<double, 6> WheelInchSizes{24, 26, 27, 27.5, 29, 28};

// The project window's curve colours.
inline constexpr std::array<TColor, 5> StdGraphColors{0xFF0000, 0x0000FF, 0x008000, 0x808080, 0x800080};
// Colours of compared curves of other projects, taken in turn (index mod 8).
inline constexpr std::array<TColor, 8> StdGuestColors{0xFF00FF, 0x000080, 0x808000, 0x008080,
                                                      0x00A5FF, 0xFFFF00, 0x00FF00, 0xF0CAA6};
// Default element colours of new bikes.
inline constexpr TAEColor StdElemColors{
    false,
    {0x00BBEE, 0x50A050, 0xA0A060, 0xD06060, 0x30D030, 0xC0C030, 0xFF8000},
    {0x000000, 0x000000, 0xA0A0A0, 0x000000, 0x000000, 0x000000, 0xFF00FF, 0x20A0E0, 0x7070C0, 0x7070C0,
     0x7070C0, 0xC0C0C0, 0xD06060, 0x808080}};

// Outer diameters in mm (top, bottom) of the head tube per THeadTubeType.
struct THeadTubeDiameter {
  double Top;
  double Bottom;
};
inline constexpr std::array<THeadTubeDiameter, htOnePFive_60 + 1> HeadTubeDiameters{
    {{50, 50}, {40, 40}, {50, 50}, {50, 60}, {60, 60}}};

// Grid colours of the bike drawing by grid step, finest first.
inline constexpr std::array<TColor, 4> GridColors{0xF8F8F8, 0xF0F0F0, 0xE0E0E0, 0xC0C0C0};

// Default horizontal offset of the rear derailleur from the cogs (mm) and its chain slope.
inline constexpr double RDCogsXOffsDefault = 25.0;
inline constexpr double RDChainSlopeDefault = 15.0;

// One name per TCSVExportContent, in order.
inline constexpr std::array<const char*, kCSVExportContentCount> CSVContentNames{
    "Geometry",    "Forces",     "ShockCompression", "LeverageRatio", "Axlepath_X",
    "ChainGrowth", "PedalKB",    "AntiSquat",        "AntiRise",      "APRad",
    "APAng",       "ShockCurve", "NATFRQ2"};

// Definitions of the disc-wheel patterns that the bike drawing turns into TDiscLines.
extern const std::array<const char*, 3> DiscLineDefs;

// --- Process-wide variables.

// Tyre sizes offered by the new-bike wizard and the project window, and the index of the default.
inline QStringList TyreSizes;
inline int DefaultTyreSizeIndex = 0;
// Shock sizes (eye-to-eye length x stroke) offered by the new-bike wizard.
inline QStringList ShockSizes;

// Working copies of the colour defaults, which the user can change.
inline std::array<TColor, 5> GraphColors = StdGraphColors;
inline std::array<TColor, 8> GuestColors = StdGuestColors;
inline TAEColor DefaultElemColors = StdElemColors;

// A size in pixels for drawing and picking points; the bike drawing scales it to the monitor.
inline int PointMarkSize = 6;
// Set by the main window once closing the program has been accepted; windows and services skip
// work while it is set.
inline bool AppClosing = false;
// Comma-separated language codes of the translation files found and their language names.
inline QString AvailableLangExts;
inline QString AvailableLangNames;

// The curvature centre at each travel position is computed from the detailed axle path sampled
// CCCalcDensity mm around it.
inline bool CCUseAxlePath = true;
inline double CCCalcDensity = 1.0;

// --- Program texts: a setting of the settings store, or the shipped (deciphered) text when it is
// not set.

// The web library server's address, ending in "/": the value "BaseAddress" of section
// "WebLibrary"; empty when neither the setting nor the shipped address is there.
QString WebLibraryBaseAddress();
// The contact named when the program cannot start: the value "SupportContact" of section
// "Settings".
QString SupportContact();

// --- The start-up step "QvConst" and its release step.

// Copies the default colours into their working copies, deciphers the shipped program texts and
// fills the size lists.
void InitQvConst();
// Frees the tyre size list.
void ReleaseQvConst();
