/*
 * Holds the one table that ties each project command to its control name, caption and action. An
 * action gets the window as an argument and captures nothing, so the same table serves any number
 * of windows. Most rows just forward to a method of the window or of its motion part.
 */
#include "projectwindow/project_commands.h"

#include "projectwindow/bike_screenshot.h"

#include "projectwindow/project_window.h"
#include "projectwindow/shock_curve_command.h"

const std::array<TProjectCommand, kProjectCommandCount>& ProjectCommands() {
  using W = TProjectWindow;
  // Built on the first call and shared afterwards. The rows must match kProjectCommandCount: more
  // do not compile, while missing ones would be filled with default entries. The Checked argument
  // matters only to pcMotion and pcGridVisible, which pass it on; the other actions ignore it, and
  // the four mode rows set their mode whatever its value.
  static const std::array<TProjectCommand, kProjectCommandCount> kCommands = {{
      {pcPan, "sbPan", "Pan", {}, true, true, [](W& w, bool) { w.SetModeButton(bPan); }},
      {pcTravel, "sbTravel", "Travel", {}, true, true, [](W& w, bool) { w.SetModeButton(bTravel); }},
      {pcMove, "sbMove", "Move", {}, true, true, [](W& w, bool) { w.SetModeButton(bMove); }},
      {pcRuler, "sbRuler", "Ruler", {}, true, true, [](W& w, bool) { w.SetModeButton(bRuler); }},
      {pcMotion, "bMotion", "Move!", {}, true, false, [](W& w, bool Checked) { w.bMotionClick(Checked); }},
      {pcAnimFaster, "bAnimFaster", "+", {}, false, false, [](W& w, bool) { w.Motion().Faster(); }},
      {pcAnimSlower, "bAnimSlower", "-", {}, false, false, [](W& w, bool) { w.Motion().Slower(); }},
      {pcTopR, "bTopR", "Top", {}, false, false, [](W& w, bool) { w.bTopRClick(); }},
      {pcBottomR, "bBottomR", "Bottom", {}, false, false, [](W& w, bool) { w.bBottomRClick(); }},
      {pcZeroPos, "bZeroPos", "Sag", {}, false, false, [](W& w, bool) { w.bZeroPosClick(0); }},
      {pcUndo, "bUndo", "Undo", {}, false, false, [](W& w, bool) { w.Undo(); }},
      {pcRedo, "bRedo", "Redo", {}, false, false, [](W& w, bool) { w.Redo(); }},
      {pcGridVisible,
       "sbGridVisible",
       "Grid",
       {},
       true,
       false,
       [](W& w, bool Checked) { w.SetGridVisible(Checked); }},
      {pcSave, "bSave", "Save", {}, false, false, [](W& w, bool) { w.Save(); }},
      {pcSaveAs, "bSaveAs", "Save As...", {}, false, false, [](W& w, bool) { w.SaveAs(); }},
      {pcShockEdit, "bShockEdit", "Shock curve...", {}, false, false, [](W& w, bool) { EditShockCurve(w); }},
      {pcExport, "sbExportImport", "Export", {}, false, false, [](W& w, bool) { sbExportImportClick(w); }},
  }};
  // The reference stays valid until the program ends, so callers may keep pointers to rows.
  return kCommands;
}
