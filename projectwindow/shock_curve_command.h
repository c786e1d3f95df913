#pragma once

class TProjectWindow;

// The shock-curve button: opens the shock curve editor on a copy of the bike's custom curve. OK
// makes one undo step, replaces the curve and recalculates; Cancel changes nothing. Without the
// program's dialogs the user is told that the editor is not available.
void EditShockCurve(TProjectWindow& W);
