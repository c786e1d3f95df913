/*
 * Supplies sample bikes as plain point lists with a link mode and shock attachments, for tests
 * that need a working suspension. Tables of pivots shared by related layouts are completed with
 * the wheels and bottom bracket, or varied by moving and adding points, and the finished list is
 * built once on first use. Separate functions give special cases, such as linkages that lock or
 * come near a dead point. Points carry text names until TFixtureBikeHost translates them to
 * indices, so UseFixturePointNames has to run before a host is made.
 */
#include "bikemodel/tests/fixture_bikes.h"

#include <algorithm>
#include <cstring>

#include "bikemodel/bikemodel_units.h"
#include "bikemodel/link_mode_tables.h"
#include "foundation/pt_index.h"

// Call this before anything that looks up a point by name. It can be called repeatedly.
void UseFixturePointNames() {
  // Another test may have filled the registry already; the tables are built once.
  if (TPointsCollection::RegPointIndexCount() == 0) {
    // Filled only when empty, so names registered by an earlier test keep their indices.
    InitPointNameRegistry();
    RegisterStandardPointNames();
  }
  // Comes after the registration because the lookup is based on the registered names.
  InitLinkModeTables(RegisteredPointNameLookup());
}

namespace {

// Every bike: bottom bracket at the origin, axles 20 mm above it, 1215 mm wheelbase.
std::vector<TFixturePoint> With(std::vector<TFixturePoint> pivots) {
  // The pivots are appended without a check for equal names, so a list passed in should not repeat
  // these three or hold a name twice. Variations of a table go through Cat first.
  std::vector<TFixturePoint> p = {{"RW", -435, 20}, {"BB", 0, 0}, {"FW", 780, 20}};
  p.insert(p.end(), pivots.begin(), pivots.end());
  return p;
}

// The first two arguments are the elements that carry the shock's ends, with 0 for the frame. The
// last two concern layouts with a shock link and stay 0 elsewhere.
TGeoCalcAttach ShockOn(int e1, int e2, int sl1 = 0, int sl2 = 0) {
  TGeoCalcAttach a;
  a.ShockAttach1 = e1;
  a.ShockAttach2 = e2;
  a.ShockLinkAttach1 = sl1;
  a.ShockLinkAttach2 = sl2;
  return a;
}

// Used unchanged for the plain four-bar and with three more points for the one with a shock link,
// so an edit here changes both bikes.
const std::vector<TFixturePoint> kHorst = {{"HOFR", 40, 80},   {"HOL1", -395, 25}, {"L1L2", -120, 430},
                                           {"L2FR", -30, 400}, {"SHK1", 200, 200}, {"SHK2", -20, 470}};
const std::vector<TFixturePoint> kSwingLink = {{"SWFR", 40, 80},   {"SWL1", -170, 330}, {"L1L2", -110, 440},
                                               {"L2FR", -30, 390}, {"SHK1", 200, 250},  {"SHK2", -80, 470}};
const std::vector<TFixturePoint> kVpp = {{"L1FR", 11, 98},   {"L1RT", -9, 0},    {"L2RT", -110, 386},
                                         {"L2FR", -28, 373}, {"SHK1", 200, 150}, {"SHK2", -20, 420}};
// Serves link modes 8 and 9, which differ only in the element that carries the wheel.
const std::vector<TFixturePoint> kSixBar = {{"L1FR", 69, 103},  {"L1CH", 17, 10},   {"MBL1", -17, 89},
                                            {"MBL2", -7, 342},  {"L2FR", 23, 407},  {"L2SS", -92, 442},
                                            {"CHSS", -400, 60}, {"SHK1", 200, 200}, {"SHK2", 40, 460}};
// Serves link modes 11 and 13, and is also the starting point for MidbarNearItsDeadPoint, which
// moves three of its pivots.
const std::vector<TFixturePoint> kSixBarMB = {{"L1FR", 30, 60},   {"L1CH", -30, 40},  {"CHMB", -60, 80},
                                              {"MBL2", -40, 330}, {"L2FR", -30, 380}, {"L2SS", -110, 410},
                                              {"CHSS", -400, 60}, {"SHK1", 200, 200}, {"SHK2", -10, 440}};
// a with the points of b: a point of the same name moves, a new one is added.
std::vector<TFixturePoint> Cat(std::vector<TFixturePoint> a, const std::vector<TFixturePoint>& b) {
  // The first list is a copy, so the shared tables stay as they are. Adding SLP1, SLP2, SLP3 and a
  // new SHK2 to the six points of kVpp gives nine: three are appended, and SHK2 moves from (-20,
  // 420) to (0, 400) in its old place.
  for (const TFixturePoint& p : b) {
    // Names are C strings, so their text has to be compared and not their addresses.
    auto same = std::find_if(a.begin(), a.end(),
                             [&p](const TFixturePoint& q) { return std::strcmp(q.Name, p.Name) == 0; });
    if (same != a.end())
      *same = p;
    else
      a.push_back(p);
  }
  return a;
}

// The position in the list equals the link mode, from 0 to 17. Tests pick bikes by index, so a new
// bike must not be inserted in between.
std::vector<TFixtureBike> MakeBikes() {
  std::vector<TFixtureBike> b;
  b.push_back({"single pivot", 0, 140, With({{"SWFR", 40, 90}, {"SHK1", 170, 260}, {"SHK2", -60, 200}}),
               ShockOn(0, 1)});
  b.push_back({"drive bone", 1, 130,
               With({{"SWFR", 60, 120},
                     {"EC", 5, 5},
                     {"DBEC", 5, 45},
                     {"DBFR", 90, 60},
                     {"SHK1", 180, 280},
                     {"SHK2", -50, 230}}),
               ShockOn(0, 1)});
  b.push_back({"linkage-driven single pivot", 2, 140, With(kSwingLink), ShockOn(0, 3)});
  b.push_back({"four-bar", 3, 150, With(kHorst), ShockOn(0, 3)});
  b.push_back({"twin link", 4, 150, With(kVpp), ShockOn(0, 3)});
  // The pivots of the four-bar stay put. The shock's second end moves from element 3 to element 5,
  // and the link is tied to element 1.
  b.push_back({"four-bar with shock link", 5, 150,
               With(Cat(kHorst, {{"SLP1", -100, 90}, {"SLP2", 20, 150}, {"SLP3", 80, 200}})),
               ShockOn(0, 5, 1, 0)});
  // The rocker turns about 35 degrees and stays well clear of a dead point.
  b.push_back(
      {"twin link with shock link", 6, 150,
       With(Cat(kVpp, {{"SLP1", -150, 150}, {"SLP2", -170, 290}, {"SLP3", -40, 270}, {"SHK2", 0, 400}})),
       ShockOn(0, 5, 2, 0)});
  b.push_back({"linkage-driven single pivot with shock link", 7, 140,
               With(Cat(kSwingLink, {{"SLP1", -120, 120}, {"SLP2", -10, 200}, {"SLP3", 50, 220}})),
               ShockOn(0, 5, 1, 0)});
  // This bike and the next have identical points and attachments, so a difference in their results
  // comes from the link mode.
  b.push_back({"six-bar, wheel on the chainstay", 8, 150, With(kSixBar), ShockOn(0, 3)});
  b.push_back({"six-bar, wheel on the seatstay", 9, 150, With(kSixBar), ShockOn(0, 3)});
  b.push_back({"six-bar with bottom-bracket links", 10, 150,
               With({{"L1FR", -10, 80},
                     {"L1CH", -30, 30},
                     {"L3CH", 20, 40},
                     {"L3FR", 60, 10},
                     {"CHSS", -400, 50},
                     {"L2FR", -30, 380},
                     {"L2SS", -110, 410},
                     {"SHK1", 200, 200},
                     {"SHK2", -10, 440}}),
               ShockOn(0, 3)});
  b.push_back({"six-bar with chainstay midbar", 11, 150, With(kSixBarMB), ShockOn(0, 3)});
  // SHK1 and SHK2 are the ends of the strut itself here, and both attachments are left at 0.
  b.push_back({"strut", 12, 130,
               With({{"L1FR", 40, 70}, {"L1RT", -420, 40}, {"SHK1", -100, 460}, {"SHK2", -250, 250}}),
               ShockOn(0, 0)});
  b.push_back(
      {"six-bar with chainstay midbar, wheel on the chainstay", 13, 150, With(kSixBarMB), ShockOn(0, 3)});
  // The strut keeps the same two positions, (-100, 460) and (-250, 250), but under the names MPFR
  // and MPS2. That frees SHK1 and SHK2 for a separate shock.
  b.push_back({"strut with shock", 14, 130,
               With({{"L1FR", 40, 70},
                     {"L1RT", -420, 40},
                     {"MPFR", -100, 460},
                     {"MPS2", -250, 250},
                     {"SHK1", 200, 200},
                     {"SHK2", -200, 60}}),
               ShockOn(0, 1)});
  b.push_back({"strut with shock link", 15, 130,
               With({{"L1FR", 40, 70},
                     {"L1RT", -420, 40},
                     {"MPFR", -100, 460},
                     {"MPS2", -250, 250},
                     {"SLP1", -150, 55},
                     {"SLP2", -140, 190},
                     {"SLP3", -20, 200},
                     {"SHK1", 200, 200},
                     {"SHK2", -51, 316}}),
               ShockOn(0, 4, 1, 0)});
  b.push_back({"link and slider", 16, 130,
               With({{"L1FR", 30, 60},
                     {"L1RT", -30, 20},
                     {"L2RT", -60, 380},
                     {"L2FR", 0, 450},
                     {"SHK1", 200, 200},
                     {"SHK2", -100, 300}}),
               ShockOn(0, 2)});
  b.push_back({"two sliders", 17, 130,
               With({{"L1FR", -45, 90},
                     {"L1RT", -30, 30},
                     {"L2RT", -80, 380},
                     {"L2FR", -100, 440},
                     {"SHK1", 150, 250},
                     {"SHK2", -120, 350}}),
               ShockOn(0, 1)});
  return b;
}

}  // namespace

// The list is built on the first call and kept, so references to its entries stay valid. Call it
// from running tests and not while another file's globals are being initialised, since the pivot
// tables above may not be filled by then.
const std::vector<TFixtureBike>& FixtureBikes() {
  static const std::vector<TFixtureBike> bikes = MakeBikes();
  return bikes;
}

// Kept out of FixtureBikes, where index 3 belongs to a four-bar that does not lock. Compared with
// kHorst only L1L2 and L2FR are moved, which is what brings the fold into the travel.
const TFixtureBike& LockingFourBar() {
  // Seatstay and rocker fold onto one line at about 90 mm of travel.
  static const TFixtureBike bike{"locking four-bar", 3, 150,
                                 With({{"HOFR", 40, 80},
                                       {"HOL1", -395, 25},
                                       {"L1L2", -100.4, 422.8},
                                       {"L2FR", -80, 330},
                                       {"SHK1", 200, 200},
                                       {"SHK2", -20, 470}}),
                                 ShockOn(0, 3)};
  return bike;
}

const TFixtureBike& MidbarNearItsDeadPoint(int LinkMode) {
  // Chainstay and midbar fold to within eight degrees of a line deep in the travel.
  static const auto make = [](int mode) {
    // The three names passed to Cat already exist in kSixBarMB, so the pivots move and their
    // number stays at nine.
    TFixtureBike b{mode == 11 ? "chainstay midbar near its dead point"
                              : "chainstay midbar near its dead point, wheel on the chainstay",
                   mode, 140,
                   With(Cat(kSixBarMB, {{"L1CH", -46.2, 46.5}, {"CHMB", -41.7, 36.6}, {"MBL2", -78, 351.5}})),
                   ShockOn(0, 3)};
    return b;
  };
  static const TFixtureBike seatstay = make(11), chainstay = make(13);
  // Any mode other than 13 gets the bike with the wheel on the seatstay, which has link mode 11.
  return LinkMode == 13 ? chainstay : seatstay;
}

// Has the same point names as kSixBar, in other positions. The closing true sets a last field that
// the other bikes here leave at its default.
const TFixtureBike& SwitchPointSixBar() {
  // Its upper link turns back at about 85 mm of travel; only the lower link drives it through.
  static const TFixtureBike bike{"six-bar driven by its lower link",
                                 8,
                                 150,
                                 With({{"L1FR", 46, 112},
                                       {"L1CH", 24, -24},
                                       {"MBL1", -6, 132},
                                       {"MBL2", -36, 261},
                                       {"L2FR", 38, 421},
                                       {"L2SS", -97, 329},
                                       {"CHSS", -400, 60},
                                       {"SHK1", 200, 200},
                                       {"SHK2", 60, 470}}),
                                 ShockOn(0, 3),
                                 true};
  return bike;
}

const TFixtureBike& StrutShockOnFrame() {
  static const TFixtureBike bike = [] {
    // Works on a copy, so entry 14 keeps its own name and attachment flag.
    TFixtureBike b = FixtureBikes()[14];
    b.Name = "strut fixed to the frame";
    b.Attach.MacPhersonShockFixedToFrame = true;
    return b;
  }();
  return bike;
}

// Returns the entry that StrutShockOnFrame copies, so the two bikes differ only in their name and
// in the flag that fixes the shock to the frame.
const TFixtureBike& StrutFreeShock() {
  return FixtureBikes()[14];
}

TFixtureBikeHost::TFixtureBikeHost(const TFixtureBike& bike) : fBike(bike) {
  for (const TFixturePoint& p : bike.Points) {
    // The name has to be registered by now, because the position is stored under the index this
    // returns.
    const TPointIndex i = TPointsCollection::TranslateShortStringName(QString::fromLatin1(p.Name));
    fDesign.Add(i, p.X, p.Y);
  }
  // Done after the loop, so that the current points start out as the full design set.
  fCurrent.Assign(&fDesign);
}
