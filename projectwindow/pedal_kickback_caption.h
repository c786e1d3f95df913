#pragma once
// The caption of the pedal-kickback values and graphs: short in the current-values panel, a title
// over a line break in the graphs, with the no-roll and ground forms.

#include <QString>

struct TPedalKickbackCaption {
  bool Long = false;        // the title form, ending in a line break
  bool NoGround = false;    // the ground form is never added
  bool ShortTotal = false;  // the short form says "Pedal kickback", not the current one
  QString Suffix{};         // behind the title of the long form
  QString FormatArg{};      // fills the long title's format; empty: the plain title
  bool Ground = false;      // measured against the ground
  bool NoRWRot = false;     // the rear wheel does not roll
};

QString PedalKickbackCaption(const TPedalKickbackCaption& C);
