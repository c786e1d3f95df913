#pragma once
// The keys of the polygon, element and picture tools ("Delete", "Cancel"); the window's key handler
// hands them over. True when the tools used the key.

#include <QString>

class TProjectWindow;

bool PolygonKeyCommand(TProjectWindow& W, const QString& Command);
