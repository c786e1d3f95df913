#pragma once
// Helpers shared by the dialog tests: the bikes they work on and the project text compared
// without its save time.

#include <QRegularExpression>
#include <QStringList>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/draw_test_bikes.h"

namespace dialogtests {

// The four-bar with a linear coil of 50 N/mm, a centre of gravity and weights, calculated.
inline std::unique_ptr<TFrameCalculator> CoilBike() {
  UseFixturePointNames();
  auto b = FourBarBike();
  b->AutoSetCG(true);
  b->Rider.Mass = 70;
  b->SprungMass = 14;
  return b;
}

// The project text without the time it was written.
inline QStringList ProjectText(TFrameCalculator& B) {
  QStringList text = *B.SaveToStringList(smLocalFile);
  static const QRegularExpression stamp(QStringLiteral(" FileDateTime=\"[^\"]*\""));
  for (QString& line : text) line.remove(stamp);
  return text;
}

// The first line where two texts differ, empty when they are equal.
inline QString FirstDifference(const QStringList& A, const QStringList& B) {
  for (int i = 0; i < std::max(A.size(), B.size()); ++i)
    if (A.value(i) != B.value(i)) return QStringLiteral("%1: %2 | %3").arg(i).arg(A.value(i), B.value(i));
  return QString();
}

}  // namespace dialogtests
