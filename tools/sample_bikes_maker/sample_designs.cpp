#include "tools/sample_bikes_maker/sample_designs.h"

namespace {

TGeoCalcAttach ShockOn(int e1, int e2, int sl1 = 0, int sl2 = 0) {
  TGeoCalcAttach a;
  a.ShockAttach1 = e1;
  a.ShockAttach2 = e2;
  a.ShockLinkAttach1 = sl1;
  a.ShockLinkAttach2 = sl2;
  return a;
}

// A 29-inch trail bike of Travel mm with a fork 10 mm longer.
TSampleDesign Trail(int mode, const char* title, int travel, double eye, double stroke) {
  TSampleDesign d;
  d.Mode = mode;
  d.Title = QString::fromUtf8(title);
  d.Travel = travel;
  d.ForkTravel = travel + 10;
  d.EyeToEye = eye;
  d.Stroke = stroke;
  d.HeadAngle = 65.5;
  d.SeatTubeAngle = 76.5;
  d.SeatTubeLength = 430;
  d.HeadTubeLength = 110;
  d.WheelBase = 1225;
  return d;
}

// A 29-inch enduro bike.
TSampleDesign Enduro(int mode, const char* title, int travel, double eye, double stroke) {
  TSampleDesign d = Trail(mode, title, travel, eye, stroke);
  d.ForkTravel = travel + 10;
  d.HeadAngle = 64;
  d.SeatTubeAngle = 77.5;
  d.SeatTubeLength = 440;
  d.HeadTubeLength = 115;
  d.WheelBase = 1265;
  return d;
}

// A 27.5-inch downhill bike with a 200 mm fork.
TSampleDesign Downhill(int mode, const char* title, int travel, double eye, double stroke) {
  TSampleDesign d = Trail(mode, title, travel, eye, stroke);
  d.ForkTravel = 200;
  d.Wheel = 27.5;
  d.Tyre = 2.5;
  d.HeadAngle = 63;
  d.SeatTubeAngle = 75;
  d.SeatTubeLength = 400;
  d.HeadTubeLength = 115;
  d.WheelBase = 1285;
  d.ForkOffset = 56;
  return d;
}

std::vector<TSampleDesign> MakeDesigns() {
  std::vector<TSampleDesign> v;
  TSampleDesign d;

  d = Trail(0, "Single pivot trail 140", 140, 210, 55);
  d.Attach = ShockOn(0, 1);
  d.Points = {{"RW", -437, 30}, {"SWFR", 40, 70}, {"SHK1", 220, 262}, {"SHK2", 10, 256}};
  v.push_back(d);

  d = Trail(1, "Eccentric bottom bracket trail 140", 140, 210, 55);
  d.Attach = ShockOn(0, 1);
  d.Points = {{"RW", -437, 30}, {"SWFR", 55, 115}, {"EC", 8, 6},          {"DBEC", 5, 45},
              {"DBFR", 95, 55}, {"SHK1", 200, 262}, {"SHK2", -5, 332}};
  v.push_back(d);

  d = Enduro(2, "Linkage-driven single pivot enduro 160", 160, 230, 65);
  d.Attach = ShockOn(0, 3);
  d.Points = {{"RW", -440, 30}, {"SWFR", 40, 55}, {"SWL1", -170, 320}, {"L1L2", -110, 440}, {"L2FR", 10, 400}, {"SHK1", 65, 250}, {"SHK2", 95, 475}};
  v.push_back(d);

  d = Trail(3, "Horst-link four-bar trail 150", 150, 210, 55);
  d.Attach = ShockOn(0, 3);
  d.Points = {{"RW", -437, 30}, {"HOFR", 45, 50}, {"HOL1", -372, 22}, {"L1L2", -210, 455}, {"L2FR", -60, 420}, {"SHK1", 111, 434}, {"SHK2", -75, 482}};
  v.push_back(d);

  d = Enduro(4, "Twin-link four-bar enduro 160", 160, 230, 65);
  d.Attach = ShockOn(0, 3);
  d.Points = {{"RW", -440, 30}, {"L1FR", 50, 75}, {"L1RT", 7, 58}, {"L2RT", -239, 365}, {"L2FR", -113, 326}, {"SHK1", -55, 210}, {"SHK2", -63, 375}};
  v.push_back(d);

  d = Enduro(5, "Horst-link four-bar with shock link enduro 170", 170, 230, 65);
  d.Attach = ShockOn(0, 5, 1, 0);
  d.Points = {{"RW", -440, 30},    {"HOFR", 35, 85},    {"HOL1", -372, 22}, {"L1L2", -125, 445},
              {"L2FR", -75, 410},   {"SLP1", -100, 100}, {"SLP2", -20, 210}, {"SLP3", 30, 200},
              {"SHK1", 211, 389}, {"SHK2", 20, 260}};
  v.push_back(d);

  d = Downhill(6, "Twin-link with shock link downhill 200", 200, 250, 75);
  d.Attach = ShockOn(0, 5, 2, 0);
  d.Points = {{"RW", -445, 15},    {"L1FR", 40, 75},    {"L1RT", -15, 30},  {"L2RT", -120, 370},
              {"L2FR", -50, 385},   {"SLP1", -100, 95},  {"SLP2", -20, 210}, {"SLP3", 30, 200},
              {"SHK1", 211, 389}, {"SHK2", 20, 260}};
  v.push_back(d);

  d = Enduro(7, "Linkage-driven single pivot with shock link enduro 160", 160, 230, 65);
  d.Attach = ShockOn(0, 5, 1, 0);
  d.Points = {{"RW", -440, 30},  {"SWFR", 40, 90},    {"SWL1", -150, 355}, {"L1L2", -120, 430},
              {"L2FR", -70, 415}, {"SLP1", -100, 100}, {"SLP2", -20, 210},  {"SLP3", 30, 200},
              {"SHK1", 211, 389}, {"SHK2", 20, 260}};
  v.push_back(d);

  d = Enduro(8, "Six-bar, wheel on the chainstay, enduro 160", 160, 230, 65);
  d.Attach = ShockOn(0, 3);
  d.Points = {{"RW", -440, 30},   {"L1FR", 69, 103},  {"L1CH", 17, 10},    {"MBL1", -17, 89},
              {"MBL2", -7, 342},   {"L2FR", 23, 407},  {"L2SS", -92, 442},  {"CHSS", -400, 60},
              {"SHK1", 200, 200}, {"SHK2", 40, 460}};
  v.push_back(d);

  d = Enduro(9, "Six-bar, wheel on the seatstay, enduro 160", 160, 230, 65);
  d.Attach = ShockOn(0, 3);
  d.Points = {{"RW", -440, 30},   {"L1FR", 69, 103},  {"L1CH", 17, 10},    {"MBL1", -17, 89},
              {"MBL2", -7, 342},   {"L2FR", 23, 407},  {"L2SS", -92, 442},  {"CHSS", -400, 60},
              {"SHK1", 200, 200}, {"SHK2", 40, 460}};
  v.push_back(d);

  d = Enduro(10, "Six-bar with bottom bracket links enduro 160", 160, 230, 65);
  d.Attach = ShockOn(0, 3);
  d.Points = {{"RW", -440, 30},    {"L1FR", -10, 80},  {"L1CH", -30, 30},  {"L3CH", 20, 40},
              {"L3FR", 60, 10},     {"CHSS", -400, 50}, {"L2FR", -30, 380}, {"L2SS", -110, 410},
              {"SHK1", 200, 200}, {"SHK2", -10, 440}};
  v.push_back(d);

  d = Enduro(11, "Six-bar with chainstay mid-bar enduro 160", 160, 230, 65);
  d.Attach = ShockOn(0, 3);
  d.Points = {{"RW", -440, 30},   {"L1FR", 30, 60},   {"L1CH", -30, 40},   {"CHMB", -60, 80},
              {"MBL2", -40, 330},  {"L2FR", -30, 380}, {"L2SS", -110, 410}, {"CHSS", -400, 60},
              {"SHK1", 200, 200}, {"SHK2", -10, 440}};
  v.push_back(d);

  d = Trail(12, "Strut suspension trail 130", 130, 210, 55);
  d.Attach = ShockOn(0, 2);
  d.Points = {{"RW", -437, 30}, {"L1FR", 40, 70}, {"L1RT", -420, 40}, {"SHK1", -100, 460}, {"SHK2", -250, 250}};
  v.push_back(d);

  d = Enduro(13, "Six-bar with chainstay mid-bar, wheel on the chainstay, enduro 160", 160, 230, 65);
  d.Attach = ShockOn(0, 3);
  d.Points = {{"RW", -440, 30},   {"L1FR", 30, 60},   {"L1CH", -30, 40},   {"CHMB", -60, 80},
              {"MBL2", -40, 330},  {"L2FR", -30, 380}, {"L2SS", -110, 410}, {"CHSS", -400, 60},
              {"SHK1", 200, 200}, {"SHK2", -10, 440}};
  v.push_back(d);

  d = Trail(14, "Strut with separate shock trail 130", 130, 210, 55);
  d.Attach = ShockOn(0, 1);
  d.Points = {{"RW", -437, 30},     {"L1FR", 40, 70},    {"L1RT", -420, 40}, {"MPFR", -100, 460},
              {"MPS2", -250, 250}, {"SHK1", 200, 262}, {"SHK2", 20, 220}};
  v.push_back(d);

  d = Trail(15, "Strut with shock link trail 130", 130, 210, 55);
  d.Attach = ShockOn(0, 4, 1, 0);
  d.Points = {{"RW", -437, 30},     {"L1FR", 40, 70},    {"L1RT", -420, 40}, {"MPFR", -100, 460},
              {"MPS2", -250, 250}, {"SLP1", -150, 55}, {"SLP2", -140, 190}, {"SLP3", -20, 200},
              {"SHK1", 200, 200},  {"SHK2", -51, 316}};
  v.push_back(d);

  d = Trail(16, "Link and slider trail 140", 140, 210, 55);
  d.Attach = ShockOn(0, 2);
  d.Points = {{"RW", -437, 30},  {"L1FR", 30, 60},    {"L1RT", -30, 20}, {"L2RT", -60, 380},
              {"L2FR", 0, 450},   {"SHK1", 200, 200}, {"SHK2", -100, 300}};
  v.push_back(d);

  d = Trail(17, "Twin slider trail 130", 130, 210, 55);
  d.Attach = ShockOn(0, 1);
  d.Points = {{"RW", -437, 30},   {"L1FR", -45, 90},  {"L1RT", -30, 30}, {"L2RT", -80, 380},
              {"L2FR", -100, 440}, {"SHK1", 150, 250}, {"SHK2", -120, 350}};
  v.push_back(d);
  return v;
}

}  // namespace

const std::vector<TSampleDesign>& SampleDesigns() {
  static const std::vector<TSampleDesign> designs = MakeDesigns();
  return designs;
}
