#pragma once
// Test stand-in for the point-name registry: the standard point names with their indexes, the
// registry's name comparison and the fork flag, for building link-mode tables without it.

#include <QString>
#include <QStringList>
#include <vector>

#include "bikemodel/link_mode_tables.h"

namespace testpoints {

struct TStandardPoint {
  const char* Names;  // blank-separated, first name first
  bool Fork;
};

// One entry per index, in registration order.
inline const std::vector<TStandardPoint>& StandardPoints() {
  static const std::vector<TStandardPoint> points = [] {
    std::vector<TStandardPoint> p = {
        {"RW", false},
        {"BB", false},
        {"FW", true},
        {"SHK1", false},
        {"SHK2", false},
        {"L1FR SWFR HOFR", false},
        {"SLP1", false},
        {"SLP2", false},
        {"SLP3 SLFR", false},
        {"EC", false},
        {"DBEC", false},
        {"DBFR", false},
        {"SWL1 L1HO L1RT L1CH", false},
        {"L1L2 L2RT L2SS", false},
        {"FRL2", false},
        {"MPFR", false},
        {"MPS2", false},
        {"CHSS", false},
        {"MBL1 L3CH CHMB", false},
        {"MBL2", false},
        {"L3FR", false},
        {"IC", false},
        {"AP", false},
        {"CC", false},
        {"MIN1", false},
        {"MAX1", false},
        {"MIN2", false},
        {"MAX2", false},
        {"MIN3", false},
        {"MAX3", false},
        {"CHN1", false},
        {"CHN2", false},
        {"CHN3", false},
        {"CHN4", false},
        {"CHN5", false},
        {"CHN6", false},
        {"CHN7", false},
        {"CHN8", false},
        {"CHN9", false},
        {"CHNX", false},
        {"CHGU", false},
        {"HTBT", true},
        {"HTTP", true},
        {"HSBT", true},
        {"HSTP", true},
        {"HST2", true},
        {"HTTT", false},
        {"HTLO", true},
        {"HTHI", true},
        {"CRLO", true},
        {"CRHI", true},
        {"LLLO", true},
        {"LLHI", true},
        {"CR", false},
        {"CF", false},
        {"IFC_ ASIC", false},
        {"ASQ1", false},
        {"ASQ2", false},
        {"ASQ3", false},
        {"ASQ4", false},
        {"ARIC", false},
        {"ARI1", false},
        {"ARI2", false},
        {"ARI3", false},
        {"CG", false},
        {"CGAR", false},
        {"STBT", false},
        {"STTP", false},
        {"STVT", false},
        {"REST", false},
        {"SEAT", false},
        {"FBRW", false},
        {"FBPV", false},
        {"FBMT", false},
        {"FBIC", false},
        {"CHG2", false},
        {"PEDL", false},
        {"BBGR", false},
        {"STM1", false},
        {"STM2", false},
        {"BAR1", false},
        {"GRIP", false},
        {"RST2", false},
        {"HOF1", false},
        {"HOF2", false},
        {"SHK5", false},
        {"SHK6", false},
    };
    return p;
  }();
  return points;
}

// Names of two or four letters compare without case; four letters also with swapped halves.
inline bool EqualShortName(const QString& a, const QString& b) {
  const QString x = a.toUpper();
  const QString y = b.toUpper();
  if (x.size() != y.size() || (x.size() != 2 && x.size() != 4)) return false;
  if (x == y) return true;
  return x.size() == 4 && x.mid(0, 2) == y.mid(2, 2) && x.mid(2, 2) == y.mid(0, 2);
}

inline TPointIndex IndexOf(const QString& name) {
  const auto& points = StandardPoints();
  for (size_t i = 0; i < points.size(); ++i)
    for (const QString& n : QString::fromLatin1(points[i].Names).split(QLatin1Char(' ')))
      if (EqualShortName(n, name)) return static_cast<TPointIndex>(i);
  return -1;
}

inline TPointNameLookup StandardLookup() {
  TPointNameLookup lookup;
  lookup.Translate = [](const QString& name) { return IndexOf(name); };
  lookup.IndexCount = static_cast<int>(StandardPoints().size());
  lookup.IsFork = [](TPointIndex i) {
    return i >= 0 && static_cast<size_t>(i) < StandardPoints().size() &&
           StandardPoints()[static_cast<size_t>(i)].Fork;
  };
  return lookup;
}

// The indexes of a comma list of names, in order.
inline std::vector<TPointIndex> IndexesOf(const QString& list) {
  std::vector<TPointIndex> result;
  for (const QString& n : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) result.push_back(IndexOf(n));
  return result;
}

}  // namespace testpoints
