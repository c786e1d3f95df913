#pragma once
// The edit grid's fields, one row each: id, caption, group, data type, editor, limits, when it
// shows, when it is locked, how its value is read from the bike and how it is stored back. The
// grid's rows, texts, editors, checks and stores all read this table, so a field is added in one
// place. Point rows (1000 + point index) are one family outside the table.

#include <QString>
#include <QStringList>
#include <span>

#include "appframe/adv_grid_model.h"

class TEditGrid;
class TFrameCalculator;

enum TEditGroup {
  egTitles,
  egGeneral,
  egGeometry,
  egDrive,
  egPoints,
  egShock,
  egFork,
  egWheels,
  egRider,
  egCockpit
};
inline constexpr int kEditGroupCount = egCockpit + 1;

// Point rows use 1000 + point index as their field id.
inline constexpr int kPointFieldBase = 1000;

// The field ids; the numbers are the grid's keys and stay as they are.
enum TEditFieldId : int {
  fldBrand = 0,
  fldSystemType = 1,
  fldRearTravel = 2,
  fldForkTravel = 3,
  fldHeadAngle = 4,
  fldHeadTubeLength = 5,
  fldBBAttach = 9,
  fldShockLinkAttach1 = 10,
  fldProjectPrecision = 11,
  fldModelYear = 13,
  fldModel = 14,
  fldAuthor = 15,
  fldComment = 16,
  fldProtection = 17,
  fldModifiedBy = 18,
  fldChainGuideType = 19,
  fldChainGuideRollPos = 20,
  fldChainGuideCogs = 21,
  fldChainGuideAttach = 22,
  fldShockLinkAttach2 = 24,
  fldChainGuideCogs2 = 25,
  fldGearBoxRatio = 27,
  fldRearSag = 28,
  fldFrontSag = 29,
  fldHeadAngleOffset = 30,
  fldTopTubeLength = 31,
  fldWheelbase = 32,
  fldSeatTubeAngle = 33,
  fldSeatTubeLength = 34,
  fldSeatTubeOffset = 35,
  fldRearDerailleur = 36,
  fldRDCageLength = 37,
  fldRDCogs1 = 38,
  fldRDCogs2 = 39,
  fldChainEyes = 41,
  fldFloatingBrake = 42,
  fldFloaterBrakeAttach = 44,
  fldRearDiscDiameter = 45,
  fldFrontDiscDiameter = 46,
  fldDiscStyle = 47,
  fldDiscBrakes = 48,
  fldHSStackHeight = 49,
  fldLowerChainGuide = 50,
  fldLowerChainGuideAttach = 51,
  fldLowerChainGuideCogs = 52,
  fldDriveSetup = 53,
  fldFrameSize = 54,
  fldCrankLength = 55,
  fldSprungWeight = 56,
  fldHeadTubeType = 57,
  fldBBDrop = 58,
  fldBBHeight = 59,
  fldAllGeometry = 60,
  fldStemLength = 61,
  fldStemAngle = 62,
  fldStemClampHeight = 63,
  fldHandlebarRise = 64,
  fldHandlebarBacksweep = 65,
  fldStemSpacersHeight = 67,
  fldHSStackHeightUpper = 68,
  fldSaddleOffset = 69,
  fldShockLength = 200,
  fldPullShock = 203,
  fldReversed = 204,
  fldShockAttach1 = 205,
  fldShockAttach2 = 206,
  fldShockType = 207,
  fldFixedShockLength = 216,
  fldStroke = 217,
  fldFixedStroke = 218,
  fldPiggyBack = 220,
  fldPiggyBackLength = 221,
  fldPiggyBackHeight = 222,
  fldPiggyBackXOffset = 223,
  fldPiggyBackMirror = 224,
  fldShockYokeLength = 225,
  fldShockYokeEnd = 226,
  fldCoilShockReversed = 227,
  fldMacPhersonShockFixedToFrame = 229,
  fldFile = 237,
  fldA2C = 300,
  fldForkAngleOffset = 301,
  fldOffsetAtAxle = 302,
  fldOffsetAtCrown = 303,
  fldForkType = 304,
  fldForkUSD = 305,
  fldFrontSize = 401,
  fldRearSize = 402,
  fldRiderWeight = 501,
  fldRiderInseam = 505,
};

// The editor a row opens.
enum TFieldEditor {
  feNone,       // read-only rows and the button row
  feNumber,     // "EditWB1", numeric
  feText,       // "EditWB1", free text
  feGearBox,    // "ewbGearboxrate", a ratio text
  feYesNo,      // "cbYesNo"
  feCogs,       // "cbCogs", tooth counts
  feList,       // a drop-down list named by the row
  feFrameSize,  // "cbFrameSize", a list with free text
  feWheelSize,  // "cbWheelSize", a list with free text
  feButton,     // "btnGridCustom", the button row
};

// The buttons of a numeric or text editor.
enum TFieldButtons { fbOK, fbChange, fbOKChange, fbComboSet, fbUpDown, fbSet };

// When a row takes no input.
enum TFieldLock { flNever, flProtected, flAlways, flProtectedOrMode12 };

// Why a row has no setter; fsStored for the rows that have one.
enum TFieldNoStore { fsStored, fsReadOnly, fsButton, fsEditorAction };

struct TEditFieldRow {
  TEditFieldId Id;
  TEditGroup Group;
  const char* CaptionKey;  // translation key, shown as it stands when the caption is composed
  TGridDataType Type;
  TFieldLock Lock;
  TFieldEditor Editor;
  const char* EditorName;  // object name of a feList editor
  TFieldButtons Buttons;
  // Limits of a number: a typed value outside is refused.
  bool Limited;
  double Lo, Hi;
  // Null: always shown.
  bool (*Visible)(const TFrameCalculator& b);
  // Null: the caption is the key.
  QString (*Caption)(const TFrameCalculator& b);
  TFieldValue (*Get)(const TEditGrid& g, TFrameCalculator& b);
  // Writes the value through the bike's own setters, which move the linked points and values; the
  // update cycle recalculates afterwards. Null when NoStore says why.
  void (*Set)(TFrameCalculator& b, const TFieldValue& v);
  TFieldNoStore NoStore;
  // The list of a drop-down editor; null without one.
  QStringList (*Items)(const TEditGrid& g);
};

std::span<const TEditFieldRow> EditFieldTable();
// The row of a field id; null for point rows and unknown ids.
const TEditFieldRow* FindEditField(int Id);

// The design point "BB" moved up by r; the outlines follow when the bike distorts them on edits.
void RaiseDesignBB(TFrameCalculator& b, double r);

// A length row that takes only values above 0.
bool EditFieldPositive(int Id);
// The values a row keeps a typed number to by a rule of its own (the mirror's four turns, the yoke's
// two ends): (lo, hi) as the row shows them; false for the other rows.
bool EditFieldStoredRange(int Id, double& lo, double& hi);
// The limits of a number row for the bike as it is: (lo, hi); false for rows without.
bool EditFieldLimits(int Id, TFrameCalculator& b, double& lo, double& hi);
