#pragma once
// User texts inside the positional line text of a project. The reader takes a text value up to the
// first ";" of its line and takes the lines one after the other, so a ";", CR or LF typed by the
// user would cut the value short or shift every later line. Such a value is written as the marker
// "%~" followed by the text with "%", ";", CR and LF as "%25", "%3B", "%0D" and "%0A". Texts
// without those characters are written unchanged, so files stay as older versions wrote them;
// older files never hold the marker, and older readers take an escaped value as one plain text.

#include <QString>
#include <QStringView>

inline constexpr QStringView kTextValueMarker = u"%~";

// A value that ends at the first ";" of its line (brand, model, comment, frame size, cogs).
QString EscapeTextValue(const QString& s);
// A value that fills its whole line and may hold ";" (the window settings).
QString EscapeTextLine(const QString& s);
// The text back from either form; a text without the marker is returned unchanged.
QString UnescapeText(const QString& s);
// The title line: line breaks become blanks (it is a label only).
QString TitleLineText(const QString& s);
