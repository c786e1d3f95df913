#pragma once
// Texts shown in message boxes may hold long paths and names without a blank (a 240-character model
// name, a folder deep in the tree). Word wrapping cannot break those, and the box would grow wider
// than the screen. Invisible break points let the box wrap them; everything else stays as it is.

#include <QString>

// Longest run of characters left without a break point: a usual path stays as it is, to be copied.
inline constexpr int kLongestUnbrokenRun = 60;

// Text with a zero-width space after every path separator, dot, hyphen or underscore of a run longer
// than kLongestUnbrokenRun characters, and wherever the run would still be longer than that.
QString BreakableText(const QString& Text);
