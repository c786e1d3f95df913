#pragma once
// The rider-strength and brake-strength lists beside the anti-squat and anti-rise force graphs: the
// values they offer, how a typed value is read, and which of the rider's values each one sets. No
// widgets, so the rules are plain tests.

#include <QString>
#include <QStringList>
#include <optional>

#include "projectwindow/graph_content.h"

class TFrameCalculator;

enum class TStrengthKind {
  Rider,  // the rider's pedalling force as a factor (1: half a g of acceleration)
  Brake   // the braking deceleration in g
};

// The values a list offers, as the texts it shows.
QStringList StrengthItems(TStrengthKind Kind);
// A value as a list shows it: two decimals.
QString StrengthText(double Value);
// A typed value: a number ("," or "." as decimal sign, a trailing "%" divides by 100, a trailing
// unit is ignored), held to 0.01..4 as the bike file holds it; nothing for a text that is no number.
std::optional<double> ReadStrength(const QString& Text);
// The rider's value a list sets: Rider.StrengthPct or Rider.BrakingStrength.
double& StrengthValue(TFrameCalculator& Bike, TStrengthKind Kind);
// The list shown with a graph: the rider's strength with the anti-squat forces, the braking with the
// anti-rise forces, none with any other graph.
std::optional<TStrengthKind> StrengthListFor(TGraphSlot Slot);
