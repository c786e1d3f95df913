#pragma once
// The project window's commands, declared once: id (also the object name of the action and its
// button), caption key, icon, shortcut, whether it stays pressed, whether it is one of the exclusive
// mouse tools, and the handler. Their states come from ComputeControlState, indexed by the id.

#include <QKeySequence>
#include <QString>
#include <array>
#include <cstdint>

class TProjectWindow;

enum TProjectCommandId : std::uint8_t {
  pcPan,
  pcTravel,
  pcMove,
  pcRuler,
  pcMotion,
  pcAnimFaster,
  pcAnimSlower,
  pcTopR,
  pcBottomR,
  pcZeroPos,
  pcRZeroPos,
  pcFZeroPos,
  pcUndo,
  pcRedo,
  pcGridVisible,
  pcSave,
  pcSaveAs,
  pcShockEdit,
  pcExport,
  pcSag,
  pcMoveMode,
  pcEdit,
  pcClose,
  pcApply,
  pcRestore,
  pcDuplicate,
  pcScale,
  pcSetLinkLength,
  pcGeometry,
  pcDelPolys,
  pcDistortPolys,
  pcElemColors,
  pcSyncRear,
  pcSyncFront,
  pcZoomIn,
  pcZoomOut,
  pcZoomExtents,
  pcZoomRear,
  pcFillMode,
  pcTopF,
  pcBottomF,
  pcElements,
  pcPolygons,
  pcImages,
  pcIterate,
  pcMirrorFrame,
  kProjectCommandCount
};

struct TProjectCommand {
  TProjectCommandId Id;
  const char* Name;        // objectName of the action and its tool button
  const char* CaptionKey;  // translation key, also the English text
  const char* Icon;        // picture of the icon archive; null: the button shows its text
  // Icon side in eighths of the button height (0: the usual 4/6 of it).
  int IconEighths;
  QKeySequence Shortcut;  // none yet
  bool Checkable;
  bool ToolGroup;  // one of the exclusive mouse tools
  void (*Handler)(TProjectWindow& W, bool Checked);
  // The key command whose keys the hint shows; null: none.
  const char* KeyCommand = nullptr;
  // The button sits on the edit panel instead of the tool bar.
  bool EditPanel = false;
};

const std::array<TProjectCommand, kProjectCommandCount>& ProjectCommands();
// The command's caption in the current language.
QString ProjectCommandCaption(const TProjectCommand& C);
