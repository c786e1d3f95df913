/*
 * Turns the two strength lists into fixed choices, text and limits, and maps each list to its
 * graph and its rider field. The offered values pass through StrengthText, so 0.5 is listed as
 * "0.50".
 */
#include "projectwindow/strength_lists.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "foundation/str_util.h"

namespace {

constexpr double kMinStrength = 0.01;
constexpr double kMaxStrength = 4.0;

}  // namespace

QStringList StrengthItems(TStrengthKind Kind) {
  // A gentle rider to a sprinter; a light touch of the brake to a hard stop on good grip.
  static const std::vector<double> kRider{0.5, 0.75, 1, 1.25, 1.5, 2, 3};
  static const std::vector<double> kBrake{0.1, 0.15, 0.25, 0.5, 0.75, 1, 1.2};
  QStringList items;
  for (double v : Kind == TStrengthKind::Rider ? kRider : kBrake) items << StrengthText(v);
  return items;
}

QString StrengthText(double Value) {
  return QString::number(Value, 'f', 2);
}

std::optional<double> ReadStrength(const QString& Text) {
  double v = 0;
  // NaN has to be stopped here, since std::clamp would hand it back unchanged.
  if (!TryParseFloatTolerant(Text, v) || !std::isfinite(v)) return std::nullopt;
  // A typed 7 becomes 4, and 0 or a negative number becomes 0.01.
  return std::clamp(v, kMinStrength, kMaxStrength);
}

// The reference points into Bike, so it must not outlive it.
double& StrengthValue(TFrameCalculator& Bike, TStrengthKind Kind) {
  return Kind == TStrengthKind::Rider ? Bike.Rider.StrengthPct : Bike.Rider.BrakingStrength;
}

std::optional<TStrengthKind> StrengthListFor(TGraphSlot Slot) {
  if (Slot == gsAntiSquat2) return TStrengthKind::Rider;
  if (Slot == gsAntiRise1) return TStrengthKind::Brake;
  return std::nullopt;
}
