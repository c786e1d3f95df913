#include "projectwindow/control_state.h"

TControlItem TControlState::Get(const QString& Id) const {
  for (const TControlItem& i : Items)
    if (i.Id == Id) return i;
  return {};
}

TControlState ComputeControlState(const TControlSnapshot& S) {
  const bool open = S.Protection == plNone;
  const bool showValues = S.Protection != plHideValues;
  // A protected project may be looked at, not changed; hidden values also hide measuring.
  auto tool = [&S](const char* id, TToolbarButton1 b, bool enabled, bool visible = true) {
    return TControlItem{QString::fromLatin1(id), enabled && S.Loaded, S.ModeButton == b, visible};
  };
  TControlState r;
  r.Items = {
      tool("sbPan", bPan, true),
      tool("sbTravel", bTravel, true),
      tool("sbMove", bMove, open && !S.Animating),
      tool("sbRuler", bRuler, showValues, showValues),
      {QStringLiteral("lbCoords"), true, false, showValues},
      {QStringLiteral("bUndo"), S.CanUndo && !S.Animating, false, true},
      {QStringLiteral("bRedo"), S.CanRedo && !S.Animating, false, true},
      {QStringLiteral("bMotion"), S.Loaded, S.Animating, true},
      {QStringLiteral("sbGridVisible"), true, S.GridVisible, true},
      {QStringLiteral("bSave"), S.Loaded, false, true},
      {QStringLiteral("bSaveAs"), S.Loaded, false, true},
  };
  return r;
}
