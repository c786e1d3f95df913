/*
 * Holds the designs of the templates in one list, built on first use, and finds a design by its
 * id. An entry comes from one of three sources: a sample bike's design as it is, a copy of one
 * under a new title, or a fresh MakeDesign result completed with attachments and points. The
 * archive maker looks each id up here and compares the design's mode with the group it is working
 * on, so both have to agree with the archive's entries. After the first call the list is only
 * read.
 */
#include "tools/template_maker/template_designs.h"

#include <utility>

namespace {

// A template whose layout the sample bike of its link mode already is: that sample's design.
TTemplateDesign Sample(const char* id, int mode) {
  // The mode serves as the index, so the sample designs have to stand in link-mode order; at()
  // throws for a mode past their end.
  return {QString::fromLatin1(id), SampleDesigns().at(static_cast<size_t>(mode))};
}

// Takes the design by value: the caller's working copy stays intact, and only the parameter is
// moved into the entry.
TTemplateDesign Template(const char* id, TSampleDesign d) {
  return {QString::fromLatin1(id), std::move(d)};
}

std::vector<TTemplateDesign> MakeTemplates() {
  std::vector<TTemplateDesign> v;
  // One working design serves all the entries that are not plain samples. Each of them assigns it
  // whole before changing members, so that nothing, such as the idler teeth of a high-pivot bike,
  // carries over into the next.
  TSampleDesign d;

  // An id has to be that of an archive entry of the same mode. The maker stops without an archive
  // when an entry finds no design or one of another mode.
  v.push_back(Sample("monop", 0));
  v.push_back(Sample("idrive", 1));

  // Single pivots driven through a link.
  d = MakeDesign(2, "Rocker-driven single pivot, shock along the top tube, trail 145", kTrail, 145, 210, 55);
  // Attachments are element numbers, 0 being the main frame: SHK2 moves with element 3 here.
  // Members not named go back to their defaults.
  d.Attach = {.ShockAttach2 = 3};
  // Points by short name, x growing towards the front wheel and y upwards: RW at (-437, 30) is the
  // rear axle, behind the swingarm pivot SWFR at (40, 60).
  d.Points = {{"RW", -437, 30},  {"SWFR", 40, 60},   {"SWL1", -170, 320}, {"L1L2", -110, 440},
              {"L2FR", 10, 400}, {"SHK1", 256, 519}, {"SHK2", -100, 452}};
  v.push_back(Template("swrocker", d));

  // The travel stands twice, in the title and as the argument after the category (150 here);
  // change both together, as the check measures the text against the design's travel.
  d = MakeDesign(2, "Single pivot with a moto link under the bottom bracket, trail 150", kTrail, 150, 210,
                 55);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -437, 30},   {"SWFR", 40, 60},   {"SWL1", -53, -19}, {"L1L2", 85, -73},
              {"L2FR", 150, -10}, {"SHK1", 215, 235}, {"SHK2", 17, 27}};
  v.push_back(Template("swmoto", d));

  d = MakeDesign(2, "Single pivot with a moto link, downhill 190", kDownhill, 190, 250, 75);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -445, 15},  {"SWFR", 45, 75},   {"SWL1", -50, -10}, {"L1L2", 90, -70},
              {"L2FR", 155, -5}, {"SHK1", 235, 265}, {"SHK2", 20, 35}};
  v.push_back(Template("swmoto2", d));

  d = MakeDesign(2, "Single pivot with a moto link, enduro 170", kEnduro, 170, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},  {"SWFR", 40, 65},   {"SWL1", -53, -17}, {"L1L2", 87, -72},
              {"L2FR", 152, -8}, {"SHK1", 225, 250}, {"SHK2", 18, 30}};
  v.push_back(Template("swmoto3", d));

  // A copy of the sample's design, so the new title leaves the sample bike itself unchanged.
  d = SampleDesigns().at(2);
  d.Title = QStringLiteral("Single pivot with a vertical shock on a rocker, enduro 160");
  v.push_back(Template("swvlink", d));

  d = MakeDesign(2, "High pivot single pivot with an idler, enduro 180", kEnduro, 180, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  // The idler needs its centre as well, the CHGU point below: (30, 175) against the pivot at (40,
  // 190), about 18 away.
  d.IdlerTeeth = 16;
  d.Points = {{"RW", -440, 30},    {"SWFR", 40, 190}, {"CHGU", 30, 175}, {"SWL1", -170, 330},
              {"L1L2", -110, 440}, {"L2FR", 10, 400}, {"SHK1", 65, 250}, {"SHK2", 95, 475}};
  v.push_back(Template("swhighp", d));

  // Horst-link four-bars.
  d = SampleDesigns().at(3);
  d.Title = QStringLiteral("Horst-link four-bar, shock on a rocker along the top tube, trail 150");
  v.push_back(Template("4bfsr", d));

  d = MakeDesign(3, "Horst-link four-bar, rocker driving a shock on the down tube, enduro 160", kEnduro, 160,
                 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -440, 30},   {"HOFR", 45, 50},   {"HOL1", -372, 22}, {"L1L2", -210, 405},
              {"L2FR", -60, 370}, {"SHK1", 112, 178}, {"SHK2", -20, 430}};
  v.push_back(Template("4brocker", d));

  d = MakeDesign(3, "Horst-link four-bar with a low shock, downhill 200", kDownhill, 200, 250, 75);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -445, 15},   {"HOFR", 50, 60},   {"HOL1", -380, 10}, {"L1L2", -152, 285},
              {"L2FR", -15, 287}, {"SHK1", 247, 277}, {"SHK2", -54, 349}};
  v.push_back(Template("4bspdemo", d));

  d = MakeDesign(3, "Horst-link four-bar with a vertical shock, trail 135", kTrail, 135, 210, 55);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -437, 30},   {"HOFR", 45, 50},  {"HOL1", -372, 22}, {"L1L2", -190, 400},
              {"L2FR", -40, 370}, {"SHK1", 40, 180}, {"SHK2", 10, 440}};
  v.push_back(Template("4bvlink", d));

  d = MakeDesign(3, "Split pivot four-bar, the stay pivot on the axle, trail 140", kTrail, 140, 210, 55);
  d.Attach = {.ShockAttach2 = 3};
  // HOL1 has exactly the coordinates of RW, which puts the stay pivot on the axle; move one and
  // the other has to follow. Where both lie on one element, the outline's hull merges them into a
  // single corner.
  d.Points = {{"RW", -437, 30},   {"HOFR", 65, 64},  {"HOL1", -437, 30}, {"L1L2", -210, 384},
              {"L2FR", -50, 334}, {"SHK1", 92, 470}, {"SHK2", -114, 383}};
  v.push_back(Template("4bsplit", d));

  d = MakeDesign(3, "High pivot four-bar with an idler, enduro 160", kEnduro, 160, 230, 65);
  d.Attach = {.ShockAttach2 = 3};
  d.IdlerTeeth = 16;
  d.Points = {{"RW", -440, 30},    {"HOFR", 45, 190},  {"CHGU", 35, 175}, {"HOL1", -397, 13},
              {"L1L2", -199, 426}, {"L2FR", -61, 390}, {"SHK1", 42, 515}, {"SHK2", -137, 437}};
  v.push_back(Template("4barhighp", d));

  // Short twin links.
  d = MakeDesign(4, "Twin-link four-bar with a vertical shock, downhill 200", kDownhill, 200, 250, 75);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -445, 15},   {"L1FR", 107, 67},  {"L1RT", 5, 60},   {"L2RT", -232, 416},
              {"L2FR", -99, 349}, {"SHK1", -27, 182}, {"SHK2", -46, 382}};
  v.push_back(Template("vppv10", d));

  d = SampleDesigns().at(4);
  d.Title = QStringLiteral("Twin-link four-bar, shock on the upper link, enduro 160");
  v.push_back(Template("vppblur", d));

  d = MakeDesign(4, "Twin-link four-bar, upper link driving a low shock, downhill 200", kDownhill, 200, 250,
                 75);
  d.Attach = {.ShockAttach2 = 3};
  // RW, L1FR, L1RT and L2RT are those of "vppv10"; only the frame end of the upper link and the
  // two shock points differ.
  d.Points = {{"RW", -445, 15},   {"L1FR", 107, 67},  {"L1RT", 5, 60},   {"L2RT", -232, 416},
              {"L2FR", -28, 264}, {"SHK1", 266, 199}, {"SHK2", -15, 372}};
  v.push_back(Template("vppkhs", d));

  d = MakeDesign(4, "Twin-link four-bar, upper link as a rocker to a top-tube shock, trail 140", kTrail, 140,
                 210, 55);
  d.Attach = {.ShockAttach2 = 3};
  d.Points = {{"RW", -437, 30},   {"L1FR", 50, 75},   {"L1RT", -54, 59},  {"L2RT", -247, 393},
              {"L2FR", -39, 307}, {"SHK1", 270, 537}, {"SHK2", -107, 380}};
  v.push_back(Template("vpprocker", d));

  v.push_back(Sample("4barslink", 5));
  v.push_back(Sample("vppslink", 6));
  v.push_back(Sample("sw2rocker", 7));

  d = MakeDesign(7, "Single pivot with a shock link and a moto link, enduro 160", kEnduro, 160, 230, 65);
  // Two attachments differ from the usual: SHK2 sits on element 5, and the shock link's end SLP1
  // on element 1.
  d.Attach = {.ShockAttach2 = 5, .ShockLinkAttach1 = 1};
  d.Points = {{"RW", -440, 30},   {"SWFR", 40, 55},  {"SWL1", -170, 320}, {"L1L2", -110, 440},
              {"L2FR", 10, 400},  {"SLP1", -49, -6}, {"SLP2", 99, -87},   {"SLP3", 202, -31},
              {"SHK1", 215, 235}, {"SHK2", -3, 27}};
  v.push_back(Template("sw2moto", d));

  v.push_back(Sample("6bch", 8));
  v.push_back(Sample("6bss", 9));
  v.push_back(Sample("6bbb", 10));
  v.push_back(Sample("6bcm", 11));
  v.push_back(Sample("macp", 12));

  d = MakeDesign(12, "Strut suspension, shock fixed to the frame, trail 130", kTrail, 130, 210, 55);
  // SHK2 is carried by element 2 here, and five points describe the whole layout, without L1L2 or
  // L2FR.
  d.Attach = {.ShockAttach2 = 2, .MacPhersonShockFixedToFrame = true};
  d.Points = {{"RW", -437, 30}, {"L1FR", 104, 70}, {"L1RT", -159, 4}, {"SHK1", 2, 404}, {"SHK2", -121, 138}};
  v.push_back(Template("macp4", d));

  v.push_back(Sample("6bcm2", 13));
  v.push_back(Sample("macph2", 14));
  v.push_back(Sample("macph3", 15));
  v.push_back(Sample("4barslider1", 16));
  v.push_back(Sample("4barslider2", 17));
  return v;
}

}  // namespace

const std::vector<TTemplateDesign>& TemplateDesigns() {
  // Initialized once, even with several threads calling; later calls return the same list, so
  // references and pointers into it stay valid.
  static const std::vector<TTemplateDesign> designs = MakeTemplates();
  return designs;
}

// Compares ids exactly, case included, and returns the first match. The pointer leads into the
// static list: the caller must not free it.
const TTemplateDesign* FindTemplateDesign(const QString& Id) {
  for (const TTemplateDesign& t : TemplateDesigns())
    if (t.Id == Id) return &t;
  return nullptr;
}
