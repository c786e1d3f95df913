#pragma once
// A bike's project text for comparing bikes: equal texts are equal bikes.

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string>

#include "bikemodel/frame_calculator.h"

namespace projectwindowtests {

// The project text without its save time, as words.
inline QStringList BikeText(TFrameCalculator& b) {
  QStringList t = *b.SaveToStringList(smLocalFile);
  t.erase(std::remove_if(t.begin(), t.end(),
                         [](const QString& l) { return l.contains(QLatin1String("FileDateTime")); }),
          t.end());
  QStringList words;
  for (const QString& line : t)
    words << line.split(QRegularExpression(QStringLiteral("[ <>]")), Qt::SkipEmptyParts);
  return words;
}

// Empty when both texts are equal, else the first words that differ. The reader rebuilds the fork
// from the head tube, which may move a point in its last printed digit: numbers are compared to
// 1e-5.
inline std::string Difference(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    bool oka = false, okb = false;
    const double x = a.value(i).toDouble(&oka), y = b.value(i).toDouble(&okb);
    if (a.value(i) == b.value(i) || (oka && okb && std::abs(x - y) <= 1e-5)) continue;
    return QStringLiteral("word %1: %2 | %3 (after %4 %5)")
        .arg(i)
        .arg(a.value(i), b.value(i), a.value(i - 2), a.value(i - 1))
        .toStdString();
  }
  return {};
}

}  // namespace projectwindowtests
