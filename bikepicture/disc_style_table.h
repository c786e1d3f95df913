#pragma once
// The spoke patterns of brake rotors in the bike drawing, read once from their definition texts
// and kept for the process.

#include "foundation/qv_const.h"

int DiscStyleCount();
// Pattern of a style 0 .. DiscStyleCount() - 1; any other number gives style 0.
const TDiscLines& DiscStyleTable(int Style);
// A definition text: "npies;rimheight|", the number of rim lines and the lines, the number of
// centre lines and the lines; a line is "x1;y1_x2;y2|".
TDiscLines ParseDiscLines(const QString& Def);
