/*
 * Builds the list of sample bikes and hands out one shared copy of it. MakeDesign fills in what a
 * kind of bike has in common, and MakeDesigns then adds the attachments and points of each layout.
 * The order of the list matters: the first eighteen entries stand at the index of their link mode,
 * and the two spring variants at the end are copied from entries by that index. MakeSampleProject
 * later turns a design into a project and slides the frame eye of its shock, so the listed eyes
 * need not be exactly the shock's length apart.
 */
#include "tools/sample_bikes_maker/sample_designs.h"

// Attach, Points, Spring and IdlerTeeth keep their defaults, which means a coil and no idler. The
// caller must add at least "RW" and both shock eyes before the design can be built.
TSampleDesign MakeDesign(int mode, const char* title, const TBikeKind& k, int travel, double eye,
                         double stroke) {
  TSampleDesign d;
  d.Mode = mode;
  d.Title = QString::fromUtf8(title);
  d.Travel = travel;
  // A trail bike of 140 mm gets a 150 mm fork, for which MakeSampleProject works out an
  // axle-to-crown of 530 mm: 150 * 1.04 + 375 = 531, rounded to a multiple of 5.
  d.ForkTravel = travel + k.ForkOverRear;
  d.Wheel = k.Wheel;
  d.Tyre = k.Tyre;
  d.EyeToEye = eye;
  d.Stroke = stroke;
  d.HeadAngle = k.HeadAngle;
  d.SeatTubeAngle = k.SeatTubeAngle;
  d.SeatTubeLength = k.SeatTubeLength;
  d.HeadTubeLength = k.HeadTubeLength;
  d.WheelBase = k.WheelBase;
  d.ForkOffset = k.ForkOffset;
  return d;
}

namespace {

std::vector<TSampleDesign> MakeDesigns() {
  std::vector<TSampleDesign> v;
  // Reused for each bike. MakeDesign returns a whole new design, so no point or attachment of the
  // bike before is left in it.
  TSampleDesign d;

  d = MakeDesign(0, "Single pivot trail 140", kTrail, 140, 210, 55);
  // Attachments that are not named keep the defaults of TGeoCalcAttach. Names must follow the
  // order in which its members are declared.
  d.Attach = {.ShockAttach2 = 1};
  // "RW" also gives the figures of the rear end: a level chainstay length of 437 and a bottom
  // bracket drop of 30. The eyes are 210.09 mm apart here, so the frame eye moves by less than a
  // tenth of a millimetre to make 210.
  d.Points = {{"RW", -437, 30}, {"SWFR", 40, 70}, {"SHK1", 220, 262}, {"SHK2", 10, 256}};
  v.push_back(d);

  d = MakeDesign(1, "Eccentric bottom bracket trail 140", kTrail, 140, 210, 55);
  d.Attach = {.ShockAttach2 = 1};
  // The pivots and eyes of the single pivot above, with the points of the eccentric added.
  d.Points = {{"RW", -437, 30}, {"SWFR", 40, 70},   {"EC", 8, 6},     {"DBEC", 5, 45},
              {"DBFR", 95, 55}, {"SHK1", 220, 262}, {"SHK2", 10, 256}};
  v.push_back(d);

  d = MakeDesign(2, "Linkage-driven single pivot enduro 160", kEnduro, 160, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},  {"SWFR", 40, 55},  {"SWL1", -170, 320}, {"L1L2", -110, 440},
              {"L2FR", 10, 400}, {"SHK1", 65, 250}, {"SHK2", 95, 475}};
  v.push_back(d);

  d = MakeDesign(3, "Horst-link four-bar trail 150", kTrail, 150, 210, 55);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -437, 30},   {"HOFR", 45, 50},  {"HOL1", -372, 22}, {"L1L2", -210, 385},
              {"L2FR", -60, 350}, {"SHK1", 92, 470}, {"SHK2", -115, 389}};
  v.push_back(d);

  d = MakeDesign(4, "Twin-link four-bar enduro 160", kEnduro, 160, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},    {"L1FR", 73, 71},   {"L1RT", -16, 56}, {"L2RT", -240, 376},
              {"L2FR", -113, 326}, {"SHK1", -65, 192}, {"SHK2", -63, 375}};
  v.push_back(d);

  d = MakeDesign(5, "Horst-link four-bar with shock link enduro 170", kEnduro, 170, 230, 65);
  // The designs with a shock link, recognisable by SLP1 to SLP3, set ShockLinkAttach1 as well.
  d.Attach = {.ShockAttach2 = 5, .ShockLinkAttach1 = 1};
  // The chainstay points are those of mode 3; L1L2 and L2FR sit 70 mm higher.
  d.Points = {{"RW", -440, 30},   {"HOFR", 45, 50},  {"HOL1", -372, 22}, {"L1L2", -210, 455},
              {"L2FR", -60, 420}, {"SLP1", -76, 50}, {"SLP2", -64, 197}, {"SLP3", 43, 157},
              {"SHK1", 283, 420}, {"SHK2", -56, 269}};
  v.push_back(d);

  // This kind adds nothing to the rear travel, so the fork has 200 mm too. The 27.5 wheel takes
  // the smaller base of the axle-to-crown figure: 200 * 1.04 + 365 = 573, rounded to 575.
  d = MakeDesign(6, "Twin-link with shock link downhill 200", kDownhill, 200, 250, 75);
  d.Attach = {.ShockAttach2 = 5, .ShockLinkAttach1 = 2};
  d.Points = {{"RW", -445, 15},   {"L1FR", 50, 75},    {"L1RT", -60, 10}, {"L2RT", -258, 464},
              {"L2FR", -72, 260}, {"SLP1", -190, 125}, {"SLP2", 31, 278}, {"SLP3", 184, 166},
              {"SHK1", 159, 458}, {"SHK2", 37, 262}};
  v.push_back(d);

  d = MakeDesign(7, "Linkage-driven single pivot with shock link enduro 160", kEnduro, 160, 230, 65);
  d.Attach = {.ShockAttach2 = 5, .ShockLinkAttach1 = 1};
  // The first five points are those of mode 2, so a change to one of the two bikes may be wanted
  // in the other.
  d.Points = {{"RW", -440, 30},   {"SWFR", 40, 55},  {"SWL1", -170, 320}, {"L1L2", -110, 440},
              {"L2FR", 10, 400},  {"SLP1", -84, 31}, {"SLP2", -133, 131}, {"SLP3", 32, 103},
              {"SHK1", 312, 354}, {"SHK2", -36, 303}};
  v.push_back(d);

  d = MakeDesign(8, "Six-bar, wheel on the chainstay, enduro 160", kEnduro, 160, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},   {"L1FR", 114, 96}, {"L1CH", 62, 53},    {"MBL1", -21, 63},
              {"MBL2", 14, 308},  {"L2FR", 25, 356}, {"L2SS", -127, 437}, {"CHSS", -340, 68},
              {"SHK1", 164, 197}, {"SHK2", 56, 482}};
  v.push_back(d);

  d = MakeDesign(9, "Six-bar, wheel on the seatstay, enduro 160", kEnduro, 160, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},   {"L1FR", 136, 130}, {"L1CH", 13, 5},     {"MBL1", 3, 14},
              {"MBL2", -5, 291},  {"L2FR", 19, 329},  {"L2SS", -148, 419}, {"CHSS", -346, 22},
              {"SHK1", 140, 161}, {"SHK2", 68, 469}};
  v.push_back(d);

  d = MakeDesign(10, "Six-bar with bottom bracket links enduro 160", kEnduro, 160, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},   {"L1FR", -27, 120}, {"L1CH", 33, 84},  {"L3CH", 43, 143},
              {"L3FR", 33, -49},  {"CHSS", -400, 50}, {"L2FR", 32, 370}, {"L2SS", -101, 342},
              {"SHK1", 294, 241}, {"SHK2", -5, 444}};
  v.push_back(d);

  d = MakeDesign(11, "Six-bar with chainstay mid-bar enduro 160", kEnduro, 160, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},   {"L1FR", 59, 67}, {"L1CH", -63, 54},   {"CHMB", -104, 117},
              {"MBL2", -40, 269}, {"L2FR", 9, 363}, {"L2SS", -128, 381}, {"CHSS", -385, 36},
              {"SHK1", 123, 192}, {"SHK2", 38, 439}};
  v.push_back(d);

  d = MakeDesign(12, "Strut suspension trail 130", kTrail, 130, 210, 55);
  d.Attach = {.ShockAttach2 = 2};
  // The listed eyes are 298.7 mm apart, far more than the 210 mm of the shock. With SHK1 as the
  // frame eye, its entry mainly gives the direction of the axis: sizing brings it to about (-13.2,
  // 189.4) from the bottom bracket.
  d.Points = {{"RW", -437, 30}, {"L1FR", -3, 90}, {"L1RT", -353, 107}, {"SHK1", 26, 269}, {"SHK2", -106, 1}};
  v.push_back(d);

  d = MakeDesign(13, "Six-bar with chainstay mid-bar, wheel on the chainstay, enduro 160", kEnduro, 160, 230,
                 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},   {"L1FR", 77, 53},  {"L1CH", -88, 25},   {"CHMB", -37, 103},
              {"MBL2", -34, 287}, {"L2FR", 21, 331}, {"L2SS", -121, 375}, {"CHSS", -400, 60},
              {"SHK1", 237, 224}, {"SHK2", 32, 415}};
  v.push_back(d);

  d = MakeDesign(14, "Strut with separate shock trail 130", kTrail, 130, 210, 55);
  d.Attach = {.ShockAttach2 = 1};
  d.Points = {{"RW", -437, 30},    {"L1FR", 94, 32},   {"L1RT", -355, -13}, {"MPFR", -121, 318},
              {"MPS2", -139, 240}, {"SHK1", 114, 229}, {"SHK2", 18, 250}};
  v.push_back(d);

  d = MakeDesign(15, "Strut with shock link trail 130", kTrail, 130, 210, 55);
  d.Attach = {.ShockAttach2 = 4, .ShockLinkAttach1 = 1};
  // The strut and its arm are placed as in mode 14; the shock link and the eyes differ.
  d.Points = {{"RW", -437, 30},    {"L1FR", 94, 32},   {"L1RT", -355, -13}, {"MPFR", -121, 318},
              {"MPS2", -139, 240}, {"SLP1", -177, 34}, {"SLP2", -102, 176}, {"SLP3", 38, 183},
              {"SHK1", 198, 220},  {"SHK2", -27, 310}};
  v.push_back(d);

  d = MakeDesign(16, "Link and slider trail 140", kTrail, 140, 210, 55);
  d.Attach = {.ShockAttach2 = 2};
  d.Points = {{"RW", -437, 30},   {"L1FR", 79, 59},   {"L1RT", -0, 96},   {"L2RT", -114, 347},
              {"L2FR", 198, 510}, {"SHK1", 285, 283}, {"SHK2", -128, 229}};
  v.push_back(d);

  d = MakeDesign(17, "Twin slider trail 130", kTrail, 130, 210, 55);
  d.Attach = {.ShockAttach2 = 1};
  d.Points = {{"RW", -437, 30},  {"L1FR", -16, 188}, {"L1RT", -67, 86}, {"L2RT", -138, 365},
              {"L2FR", 56, 428}, {"SHK1", 164, 283}, {"SHK2", -19, 252}};
  v.push_back(d);

  // The same bikes with the other springs a project may have.
  d = v.at(3);
  d.Title += QStringLiteral(" with a custom shock curve");
  // MakeSampleProject answers this with a curve over the 55 mm stroke whose rate doubles towards
  // its end.
  d.Spring = stCustom;
  v.push_back(d);

  d = v.at(4);
  d.Title += QStringLiteral(" with a coil-air shock");
  // Adds a positive air chamber in MakeSampleProject, with a length of 105 mm from the stroke of
  // 65 mm plus 40.
  d.Spring = stCoilAir;
  v.push_back(d);
  return v;
}

}  // namespace

const std::vector<TSampleDesign>& SampleDesigns() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference and to pointers into the list.
  static const std::vector<TSampleDesign> designs = MakeDesigns();
  return designs;
}
