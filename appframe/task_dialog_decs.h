#pragma once
// Declarations shared by the task dialog component and its look-alike form.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "appframe/msg_dlg_types.h"

class QObject;

enum TOption : std::uint8_t {
  doCommandLinks = 1 << 0,
  doProgressBar = 1 << 1,
  doHyperlinks = 1 << 2,
  doPositionRelativeToWindow = 1 << 3,
  doCanBeMinimized = 1 << 4,
  doAllowEscape = 1 << 5,
  doOpenExpanded = 1 << 6,
  doTimerCallback = 1 << 7,
};
using TOptions = std::uint8_t;

enum TTaskDialogProgressState { psNormal, psErrors, psPaused };

// Called on every timer tick of an open dialog.
using TUserCallback = std::function<void(QObject* Sender, int& Pos, TTaskDialogProgressState& State)>;
// Asked with the button that ends the dialog; clearing CanClose keeps the dialog open.
using TTaskDlgExitEvent = std::function<void(QObject* Sender, int Button, bool& CanClose)>;

struct TEmulDialog_Button {
  int nButtonId = 0;
  QString buttonText;  // cut to 1000 characters
};
using TEmulDialog_Buttons = QList<TEmulDialog_Button>;

// The common buttons mbYes .. mbHelp: caption and identifier.
struct TCommonButton {
  TMsgDlgBtn2 button;
  const char* caption;
  int id;
};
inline constexpr TCommonButton kCommonButtons[] = {
    {mbYes, "&Yes", 6},           {mbNo, "&No", 7},      {mbOK, "&OK", 1},
    {mbCancel, "&Cancel", 2},     {mbAbort, "Stop", 3},  {mbRetry, "&Retry", 4},
    {mbIgnore, "&Ignore", 5},     {mbAll, "&All", 12},   {mbNoToAll, "N&o to all", 13},
    {mbYesToAll, "&All Yes", 14}, {mbHelp, "&Help", 10},
};
inline constexpr int kMaxCaptionLength = 1000;

// Text with link tags (<a href="target">text</a>, tag names in either case) as rich text whose
// links show underlined in linkColor; the targets in order of appearance go to targets. Without
// hyperlinks the whole text is plain. Line breaks are kept.
QString TaskDialogTextToHtml(const QString& text, bool hyperlinks, const QColor& linkColor,
                             QStringList* targets = nullptr);
// "\n" (or "\N") becomes a line break and "\\n" the two characters "\n".
QString ExpandLineBreakEscapes(const QString& s);
