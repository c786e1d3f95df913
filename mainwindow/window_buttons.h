#pragma once
// The main window's own minimise, restore and close buttons ("pnExit1"), for the maximised window,
// which has no border and so no buttons of the desktop's.

class QWidget;

// The panel with "sbMinimize1", "sbRestore1" and "sbExit1" acting on Window; hidden at first.
QWidget* MakeWindowButtons(QWidget* Parent, QWidget* Window);
// Buttons 8/10 of CaptionHeight high and twice as wide, with drawn glyphs of 7/10 of their height;
// the panel as high as the caption, three buttons wide plus a side of 1/12 of the caption (2 at the
// least) on each end.
void LayoutWindowButtons(QWidget* Panel, int CaptionHeight);
