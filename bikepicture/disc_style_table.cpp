/*
 * Turns the rotor definition texts into line patterns. The readers cut numbers off the front of
 * one working string, so the order of the calls is the text format and must not change. The first
 * lookup parses the whole table; later lookups only pick a row.
 */
#include "bikepicture/disc_style_table.h"

#include <array>

#include "foundation/str_util.h"

namespace {

const QString kSeparators = QStringLiteral(";|_");

std::vector<TDiscLine> CutLines(QString& s) {
  // The count comes first in the text; a negative one gives an empty list instead of wrapping to a
  // huge size.
  std::vector<TDiscLine> lines(static_cast<size_t>(std::max(0, CutInt(s, kSeparators))));
  for (TDiscLine& line : lines) {
    line.x1 = CutFloat(s, kSeparators);
    line.y1 = CutFloat(s, kSeparators);
    line.x2 = CutFloat(s, kSeparators);
    line.y2 = CutFloat(s, kSeparators);
  }
  return lines;
}

}  // namespace

TDiscLines ParseDiscLines(const QString& Def) {
  QString s = Def;
  TDiscLines d;
  d.npies = CutInt(s, kSeparators);
  d.rimheight = CutFloat(s, kSeparators);
  d.linesrim = CutLines(s);
  d.linescenter = CutLines(s);
  return d;
}

int DiscStyleCount() {
  return static_cast<int>(DiscLineDefs.size());
}

const TDiscLines& DiscStyleTable(int Style) {
  static const auto table = [] {
    std::array<TDiscLines, std::tuple_size_v<decltype(DiscLineDefs)>> t;
    for (size_t i = 0; i < t.size(); ++i) t[i] = ParseDiscLines(QString::fromLatin1(DiscLineDefs[i]));
    return t;
  }();
  if (Style < 0 || Style >= DiscStyleCount()) Style = 0;
  return table[static_cast<size_t>(Style)];
}
