#pragma once
// The keys of the window's key table that the polygons, elements and images tools answer.

#include <QString>

class TProjectWindow;

// "Delete": the selected outline in the polygons tool, the selected pictures in the images tool.
// "Cancel": the outline being drawn is dropped, and the elements tool forgets its selection.
// True when the key was handled.
bool PolygonKeyCommand(TProjectWindow& W, const QString& Command);
