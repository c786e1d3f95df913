/*
 * Fills a table with one entry per command from the protection level, the mouse tool in use and
 * the other snapshot flags. ComputeControlState starts from a blank table, marks each entry it
 * writes as known and returns the table by value, so nothing is kept between calls. Get hands out
 * an entry only when it carries that mark. ToolCommand does not use the table and maps a mouse
 * tool to its command id.
 */
#include "projectwindow/control_state.h"

#include <stdexcept>
#include <string>

const TControlItem& TControlState::Get(TProjectCommandId Id) const {
  // at() checks the index, so an id outside the array throws std::out_of_range, which a handler
  // for std::logic_error also catches.
  const TControlItem& i = Items.at(Id);
  // A blank item reads as enabled and visible, so without this test a command that has no rule
  // would pass for a usable one.
  if (!i.Known) throw std::logic_error("no state for command " + std::to_string(int(Id)));
  return i;
}

bool ToolCommand(TToolbarButton1 B, TProjectCommandId& Id) {
  switch (B) {
    case bPan:
      Id = pcPan;
      return true;
    case bTravel:
      Id = pcTravel;
      return true;
    case bMove:
      Id = pcMove;
      return true;
    case bRuler:
      Id = pcRuler;
      return true;
    case bElements:
      Id = pcElements;
      return true;
    case bPolygons:
      Id = pcPolygons;
      return true;
    case bImages:
      Id = pcImages;
      return true;
    // Id is left as it was here, so callers have to test the result before using it.
    default:
      return false;
  }
}

TControlState ComputeControlState(const TControlSnapshot& S) {
  // plReadOnly makes open false but keeps showValues true: the design is locked while the ruler
  // and the coordinates stay.
  const bool open = S.Protection == plNone;
  const bool showValues = S.Protection != plHideValues;
  TControlState r;
  auto set = [&r](TProjectCommandId id, bool enabled, bool checked, bool visible) {
    r.Items[id] = {enabled, checked, visible, true};
  };
  // A protected project may be looked at, not changed; hidden values also hide measuring.
  auto tool = [&S, &set](TProjectCommandId id, TToolbarButton1 b, bool enabled, bool visible) {
    set(id, enabled && S.Loaded, S.ModeButton == b, visible);
  };
  // tool() also demands a loaded bike and presses the button equal to ModeButton. Read-only,
  // loaded and in ruler mode, pcRuler comes out enabled and checked, pcMove disabled and
  // unchecked.
  tool(pcPan, bPan, true, true);
  tool(pcTravel, bTravel, true, true);
  tool(pcMove, bMove, open && !S.Animating, true);
  tool(pcRuler, bRuler, showValues, showValues);
  // The shape tools change the design as dragging points does.
  tool(pcElements, bElements, open && !S.Animating, true);
  tool(pcPolygons, bPolygons, open && !S.Animating, true);
  tool(pcImages, bImages, open && !S.Animating, true);
  set(pcMotion, S.Loaded, S.Animating, true);
  set(pcAnimFaster, true, false, true);
  set(pcAnimSlower, true, false, true);
  set(pcTopR, true, false, true);
  set(pcBottomR, true, false, true);
  set(pcZeroPos, true, false, true);
  set(pcRZeroPos, true, false, true);
  set(pcFZeroPos, true, false, true);
  set(pcUndo, S.CanUndo && !S.Animating, false, true);
  set(pcRedo, S.CanRedo && !S.Animating, false, true);
  set(pcGridVisible, true, S.GridVisible, true);
  set(pcSave, S.Loaded, false, true);
  set(pcSaveAs, S.Loaded, false, true);
  // The other shock types compute their curve: an edited one would be thrown away.
  set(pcShockEdit, S.Loaded && S.CustomShockCurve, false, true);
  set(pcExport, S.Loaded, false, true);
  set(pcSag, S.Loaded && open, false, true);
  set(pcMoveMode, S.Loaded && open && !S.Animating, false, true);
  set(pcClose, true, false, true);
  // The iteration is no feature of this program: its button stays hidden, off the row's menu too.
  set(pcIterate, true, false, false);
  set(pcApply, S.Loaded && open, false, true);
  set(pcRestore, S.Loaded && open, false, true);
  set(pcDuplicate, S.Loaded, false, true);
  set(pcScale, S.Loaded && open, false, true);
  set(pcSetLinkLength, S.Loaded && open, false, true);
  set(pcGeometry, S.Loaded && open, false, true);
  set(pcDelPolys, S.Loaded && open && S.HasPolys, false, true);
  set(pcMirrorFrame, S.Loaded && open && S.HasPolys, false, true);
  set(pcDistortPolys, S.Loaded && open, S.DistortPolys, true);
  set(pcEdit, true, S.EditVisible, true);
  set(pcElemColors, open && S.Loaded, false, true);
  set(pcSyncRear, true, S.SyncRear, true);
  set(pcSyncFront, true, S.SyncFront, true);
  set(pcZoomIn, S.Loaded, false, true);
  set(pcZoomOut, S.Loaded, false, true);
  set(pcZoomExtents, S.Loaded, false, true);
  set(pcZoomRear, S.Loaded, false, true);
  set(pcFillMode, S.Loaded, false, true);
  set(pcTopF, true, false, true);
  set(pcBottomF, true, false, true);
  r.CoordsVisible = showValues;
  r.CogsVisible = S.ModeButton != bPolygons && S.ModeButton != bElements && S.ModeButton != bImages;
  return r;
}
