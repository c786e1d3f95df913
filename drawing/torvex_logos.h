#pragma once
// The logos of the outside suspension brand, loaded once from the icon archive by the start-up step
// "Torvex" and kept for the graphs' watermark and the About box.

#include <QImage>

enum class TTorvexLogo { Large, Graph, About };

// The start-up step "Torvex": "LOGO-TORVEX" and "LOGO-TORVEX120" as 32-bit pictures with their
// alpha, "LOGO-TORVEX96" as a plain picture.
void LoadTorvexLogos();
// A kept logo; loaded now when the step has not run (a window made without the program's start-up).
// A missing entry gives an empty picture, which draws nothing.
QImage TorvexLogo(TTorvexLogo Which);
