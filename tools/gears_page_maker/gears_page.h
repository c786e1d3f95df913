#pragma once
// The program's page of gear ratios ("gears.htm"): one table row per driving sprocket, one column
// per driven sprocket, each ratio a link whose text is the ratio the gear box ratio editor takes.

#include <QString>
#include <vector>

struct TGearTeeth {
  std::vector<int> Driving;  // teeth of the sprocket that drives (rows)
  std::vector<int> Driven;   // teeth of the sprocket it drives (columns)
};

// The sprockets the shipped page lists.
TGearTeeth StandardGearTeeth();
// The ratio text of a pair: Driving / Driven with three decimals.
QString GearRatioText(int Driving, int Driven);
// The whole page.
QString GearsPageHtml(const TGearTeeth& Teeth);
