#pragma once
// The hint of the wheel-size editor of the edit grid: what a typed or listed size means as rim and
// outer diameter, shown for each entry of the list and under the editor while typing.

#include <QString>

class THintedComboBox;

// The translation of "WheelSizeDescr" with twice the rim radius and twice the outer radius, each
// as a length with its unit; blanks in Text are ignored.
QString WheelSizeHint(const QString& Text);
// Gives the editor its hints: per list entry, and on entering and after each key release under the
// editor (opening the list clears it).
void AttachWheelSizeHints(THintedComboBox* Editor);
