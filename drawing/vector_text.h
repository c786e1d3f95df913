#pragma once
// How the vector drawings set a recorded text: the font the SVG is written in and the width a text
// takes in it. DXF texts are fitted to that width, so every reader draws them as wide as the SVG
// does, whatever fonts it has, and a page measured with it holds them.

#include <QFont>
#include <QString>

// The font of a text PixelSize high (in the drawing's units).
QFont VectorTextFont(int PixelSize);
// The width of Text drawn Height high, in the units of Height.
double VectorTextWidth(const QString& Text, double Height);
