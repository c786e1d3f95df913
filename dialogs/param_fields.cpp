/*
 * Answers the Parameters page's questions from constant tables and switches, without touching a
 * widget. The parameter groups decide which fields are open; CheckParamFields then walks the
 * checks in table order, asks the caller's State function for what a field holds and stops at the
 * first failure. The links tell the page which fields lose their text once another one changes.
 * Nothing here keeps state between calls, so the caller has to pass current groups and field
 * contents.
 */
#include "dialogs/param_fields.h"

#include <array>
#include <cmath>

#include "foundation/language_handler.h"
#include "foundation/length_text.h"

namespace {

using enum TParamGroup;

// ParamFieldInfo indexes this table by enum value, so the rows must stand in the order of
// TParamField. BB drop and stack have no label key because they share the rows of BB height and
// reach.
constexpr std::array<TParamFieldInfo, kParamFieldCount> kInfos = {{
    {pfRTravel, "eRTravel", "RearTravel"},
    {pfFTravel, "eFrontTravel", "FrontTravel"},
    {pfHeadAngle, "eHeadAngle", "HeadAngle"},
    {pfSTAngle, "eSTAngle", "SeatTubeAngle"},
    {pfChainstay, "eChainstayLength", "ChainStayLength"},
    {pfShockLength, "cbShockLength", "ShockLen"},
    {pfShockStroke, "eShockStroke", "ShockStroke"},
    {pfTTL, "eTTL", "TopTubeLength"},
    {pfWB, "eWB", "WheelBase"},
    {pfSTLength, "eSTLength", "SeatTubeLength"},
    {pfSTOffset, "eSTOffset", "SeatTubeOffset"},
    {pfForkA2C, "eForkA2C", "Fork"},
    {pfHTLength, "eHTLength", "HeadTubeLength"},
    {pfBBHeight, "eBBHeight", "BBHeight"},
    {pfBBDrop, "eBBDrop", ""},
    {pfReach, "eReach", "Reach"},
    {pfStack, "eStack", ""},
    {pfRWSize, "cbRWSize", "Wheels"},
    {pfFWSize, "cbFWSize", "FrontSize"},
    {pfTTThick, "eTTThickness", "TopTubeThickness"},
    {pfDTThick, "eDTThickness", "DownTubeThickness"},
    {pfSTThick, "eSTThickness", "SeatTubeThickness"},
    {pfHeadtubeType, "cbHeadtubeType", "HeadTube"},
    {pfNewFrame, "cbNewFrame", "CreateFramePolygons"},
    {pfDistortPolys, "cbDistortPolys", "DragDistortPolys"},
}};

// The order decides which error the user sees first. The chainstay must stay ahead of the
// wheelbase, whose lower limit is worked out from it; the 100 in the wheelbase row is not used for
// the check.
constexpr std::array<TParamCheck, 12> kChecks = {{
    {pfRTravel, "RearTravel", 10, 1000, erWhenStrokeGiven},
    {pfFTravel, "FrontTravel", 10, 1000, erNever},
    {pfHeadAngle, "HeadAngle", 30, 90, erNever},
    {pfSTAngle, "SeatTubeAngle", 30, 90, erNever},
    {pfChainstay, "ChainStayLength", 100, 1000, erNever},
    {pfShockLength, "ShockLen", 50, 500, erWhenClosed},
    {pfShockStroke, "ShockStroke", 5, 100, erWhenRTravelGiven},
    {pfTTL, "TopTubeLength", 100, 5000, erAlways},
    {pfWB, "WheelBase", 100, 10000, erAlways},
    {pfSTLength, "SeatTubeLength", 150, 1000, erNever},
    {pfSTOffset, "SeatTubeOffset", -500, 500, erNever},
    {pfForkA2C, "A2C", 50, 2000, erNever},
}};

// The first Count entries of Emptied apply; the rest repeat the changed field as filler. A new top
// tube length, for example, empties wheelbase and reach, while a new head angle empties nothing
// and just asks for a refresh.
constexpr std::array<TParamLink, 15> kLinks = {{
    {pfTTL, 2, {pfWB, pfReach}, true},
    {pfWB, 2, {pfTTL, pfReach}, true},
    {pfReach, 2, {pfTTL, pfWB}, true},
    {pfHeadAngle, 0, {pfHeadAngle, pfHeadAngle}, true},
    {pfHTLength, 0, {pfHTLength, pfHTLength}, true},
    {pfSTAngle, 0, {pfSTAngle, pfSTAngle}, true},
    {pfChainstay, 1, {pfWB, pfChainstay}, true},
    {pfForkA2C, 1, {pfStack, pfForkA2C}, true},
    {pfBBHeight, 2, {pfStack, pfBBDrop}, true},
    {pfBBDrop, 2, {pfStack, pfBBHeight}, true},
    {pfStack, 2, {pfBBHeight, pfBBDrop}, true},
    {pfRWSize, 1, {pfBBHeight, pfRWSize}, true},
    {pfFWSize, 1, {pfBBHeight, pfFWSize}, true},
    {pfRTravel, 1, {pfShockStroke, pfRTravel}, false},
    {pfShockStroke, 1, {pfRTravel, pfShockStroke}, false},
}};

bool Zero(double v) {
  return std::abs(v) <= 1e-5;
}

}  // namespace

const TParamFieldInfo& ParamFieldInfo(TParamField F) {
  return kInfos[static_cast<size_t>(F)];
}

bool ParamFieldOpen(TParamField F, TParamGroups Groups, bool NewFrameTicked) {
  const bool geoAll = Groups.Contains(pgGeo);
  // With a picture as the source, the main dimensions close, while seat tube angle, length and
  // offset and the head tube length stay open through geoAll.
  const bool geo = geoAll && !Groups.Contains(pgFromPicture);
  switch (F) {
    case pfRTravel:
    case pfFTravel:
      return Groups.Contains(pgTravel);
    case pfHeadAngle:
    case pfChainstay:
    case pfTTL:
    case pfWB:
    case pfForkA2C:
    case pfBBHeight:
    case pfBBDrop:
    case pfReach:
      return geo;
    case pfSTAngle:
    case pfSTLength:
    case pfSTOffset:
    case pfHTLength:
    case pfDistortPolys:
      return geoAll;
    case pfShockLength:
      return Groups.Contains(pgShock) && !Groups.Contains(pgFromPicture);
    case pfShockStroke:
      return Groups.Contains(pgShock) || Groups.Contains(pgTravel);
    case pfStack:
      // The stack is for display, so no group opens it; the page has to treat it apart wherever it
      // skips closed fields.
      return false;
    case pfRWSize:
    case pfFWSize:
      return Groups.Contains(pgTyres);
    case pfTTThick:
    case pfDTThick:
    case pfSTThick:
    case pfHeadtubeType:
      return Groups.Contains(pgTubes) && NewFrameTicked;
    case pfNewFrame:
      return Groups.Contains(pgTubes);
  }
  return false;
}

bool DistortBoxShown(TParamGroups Groups) {
  return Groups.Contains(pgDistortPolyCheckBox);
}

bool RefreshButtonShown(TParamGroups Groups) {
  return Groups.Contains(pgGeo) && !Groups.Contains(pgFromPicture);
}

std::span<const TParamCheck> ParamChecks() {
  return kChecks;
}

QString CheckParamFields(const std::function<TParamFieldState(TParamField)>& State, TParamField* Failed) {
  // Closed fields pass unseen, unreadable text fails before its value is looked at, and the range
  // comes last.
  for (const TParamCheck& c : kChecks) {
    const TParamFieldState s = State(c.Field);
    if (!s.Open) continue;
    if (!s.Empty && !s.Readable) {
      if (Failed) *Failed = c.Field;
      return QStringLiteral(" %1: %2\r")
          .arg(GetLanguageHandler()->GetString(QString::fromLatin1(c.Key)),
               s.Reason.isEmpty() ? GetLanguageHandler()->GetString(QStringLiteral("NotANumber"),
                                                                    QStringLiteral("not a number"))
                                  : s.Reason);
    }
    // A typed 0 counts as blank too, so a wheelbase of 0 passes like an empty one. Where blank is
    // not allowed the two differ: a seat tube offset of 0 is within its range, an empty one fails.
    const bool blank = s.Empty || Zero(s.Value);
    bool mayBeEmpty = false;
    switch (c.Empty) {
      case erNever:
      case erWhenClosed:  // a closed field has passed already
        break;
      case erAlways:
        mayBeEmpty = true;
        break;
      // One of travel and stroke is enough. With travel blank and stroke 63 the travel passes here
      // and the stroke is then held to 5 to 100; with both blank the travel fails first.
      case erWhenStrokeGiven: {
        const TParamFieldState stroke = State(pfShockStroke);
        mayBeEmpty = stroke.Open && !stroke.Empty && !Zero(stroke.Value);
        break;
      }
      case erWhenRTravelGiven: {
        const TParamFieldState travel = State(pfRTravel);
        mayBeEmpty = !travel.Empty && !Zero(travel.Value);
        break;
      }
    }
    if (mayBeEmpty && blank) continue;
    // A chainstay of 430 puts the lower limit at 530, so a wheelbase of 500 is refused. The small
    // tolerance below keeps rounding from failing a value that sits on a limit.
    const double min = c.Field == pfWB ? State(pfChainstay).Value + 100 : c.Min;
    if (!s.Empty && s.Value >= min - 1e-5 && s.Value <= c.Max + 1e-5) continue;
    if (Failed) *Failed = c.Field;
    // In the field's unit: a range in millimetres means nothing to a user who types inches.
    const bool angle = c.Field == pfHeadAngle || c.Field == pfSTAngle;
    const auto limit = [angle](double v) {
      return angle ? QString::number(v, 'f', 1) : LengthToStr(false, false, v);
    };
    return QStringLiteral(" %1 - %2 ... %3\r")
        .arg(GetLanguageHandler()->GetString(QString::fromLatin1(c.Key)), limit(min), limit(c.Max));
  }
  return QString();
}

// Null means that a change of F has no linked fields. The pointer leads into the constant table,
// so it stays valid and must not be deleted.
const TParamLink* ParamLinkOf(TParamField F) {
  for (const TParamLink& l : kLinks)
    if (l.Changed == F) return &l;
  return nullptr;
}

bool EmptiedWhenZero(TParamField F) {
  switch (F) {
    case pfFTravel:
    case pfRTravel:
    case pfChainstay:
    case pfShockStroke:
    case pfTTL:
    case pfWB:
    case pfSTLength:
    case pfForkA2C:
    case pfHTLength:
    case pfBBHeight:
    case pfReach:
    case pfStack:
    case pfTTThick:
    case pfDTThick:
    case pfSTThick:
      return true;
    default:
      return false;
  }
}
