#pragma once
// The bike the new-bike wizard describes on its template route: the chosen template with the
// wizard's dimensions, drivetrain and titles.

#include <memory>

class TFrameCalculator;
class TNewSettingsForm;

// Raises EInvalidArgument when the chosen cogs make no drivetrain.
std::unique_ptr<TFrameCalculator> CreateBikeFromWizard(TNewSettingsForm& Wizard);
