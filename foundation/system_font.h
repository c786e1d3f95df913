#pragma once
// The desktop's user-interface font, which windows and drawings use for their texts.

#include <QFont>
#include <QString>

// Family of the desktop's general font, read once and cached. Without a GUI application (tests and
// tools of the engine) a generic sans-serif family, not cached.
QString GetSystemUIFontName();

// Gives font the desktop's general font (family, size and style).
void SetSystemUIFont(QFont& font);
