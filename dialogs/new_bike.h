#pragma once
// The bike the new-bike wizard describes on its template route: the bike its parameters page showed
// (or the chosen template with the wizard's dimensions) with its drivetrain and titles, and what of
// the asked figures it could not meet.

#include <QStringList>
#include <memory>

#include "foundation/template_params.h"

class TFrameCalculator;
class TNewSettingsForm;

// Raises EInvalidArgument when the chosen cogs make no drivetrain.
std::unique_ptr<TFrameCalculator> CreateBikeFromWizard(TNewSettingsForm& Wizard);

// Lengthens the chain of a bike with a rear derailleur until it is long enough for every ring and
// every cog at every position of the travel; a chain long enough already stays. The bike is
// calculated on a copy and otherwise unchanged.
void FitChainToEveryGear(TFrameCalculator& Bike);

// One line in words for each figure asked in Asked (rear travel, head and seat tube angle, reach,
// chainstay) that the calculated Bike misses by more than 1 mm or 0.1 degree: asked, made and why.
// Empty when the bike is the one asked for. Bike itself is not calculated or changed.
QStringList WizardShortfalls(const TTemplateParams& Asked, TFrameCalculator& Bike);
