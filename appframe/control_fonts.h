#pragma once
// Fonts of forms and controls: the desktop's UI font, parent fonts and the font character set of a
// translation.

#include <QAbstractButton>
#include <QFont>
#include <QWidget>

// Fonts here are Unicode and pick glyphs by themselves, so a character set changes no drawing: it
// is kept as the widget's "fontCharset" property, on the kinds of controls that carry a font of
// their own (buttons, check and radio boxes, combo boxes, edits, labels, lists, trees, grids, tabs,
// panels, group and scroll boxes, status and tool bars), for every control of the tree.
void SetControlCharset(QWidget* control, int charset);
void SetFormCharset(QWidget* form, int charset);
void SetAllFormsCharset(int charset);
// Makes every form take the character set of each language picked later (InitLanguage), and stops it.
void InstallFormsCharsetHandler();
void UninstallFormsCharsetHandler();
// The character set kept on the widget; -1 when none was set.
int ControlCharset(const QWidget* control);

// Whether the control takes its font from its parent.
void SetControlParentFont(QWidget* control, bool value);
bool ControlUsesParentFont(const QWidget* control);

// Gives the form the font the translation names ("__Font") or else the desktop's UI font, and makes
// its controls use it: each control takes its parent's font, and one that names "MS Sans Serif"
// gets the UI font's family. With onlyAfterXP nothing happens on systems as old as Windows XP.
void ApplySystemFont(QWidget* form, bool onlyAfterXP);

// A fixed-pitch font: the named family where it is installed as itself and has fixed pitch, else the
// desktop's fixed font, else any installed fixed-pitch family (a name can resolve to a substitute
// that is not fixed-pitch at all).
QFont FixedPitchFont(const QString& preferredFamily);

// Drawing the caption into the glyph was a work-around for themed speed buttons of Windows XP only;
// this system never is one, so the button is left as it is.
inline void CheckSpeedButtonXPFont(QAbstractButton* /*button*/) {}
