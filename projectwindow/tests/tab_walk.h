#pragma once
// Walking the project window with Tab, for the window tests of every drawing back-end: the stops in
// the order the window's layout reads, and the stops Tab really meets.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "projectwindow/tests/shown_window.h"
#include "testsupport/qt_printers.h"

namespace projectwindowtests {

// The toolbar, then the left column from the option list down, the bike view (one stop whatever
// draws it), and the edit panel; the page tabs' scroll arrows are no stops of their own.
inline QStringList LayoutTabStops() {
  return {"sbPan", "sbTravel", "sbMove", "sbRuler", "bMotion", "bAnimFaster", "bAnimSlower", "bTopR",
          "bBottomR", "bZeroPos", "bRZeroPos", "bFZeroPos", "sbGridVisible", "bSave", "bSaveAs",
          "sbExportImport", "bSag", "sbMoveMode", "bEdit", "sbMaximizeClose", "sbElemColors", "sbSyncRear",
          "sbSyncFront", "bZoomIn", "bZoomOut", "bZoomExtents", "bZoomRear", "sbFillMode", "bTopF",
          "bBottomF", "sbElements", "sbPolygons", "sbImages", "sbImagesMenu",
          // the rest of the toolbar
          "cRefPoint", "bSameFRMove", "sbSprocketSel", "sbDecRCogs", "cbRCogsQuick", "sbIncRCogs",
          "sbDecFCogs", "cbFCogsQuick", "sbIncFCogs", "sbCrankCogSel", "sbSyncCogs",
          // the left column: options above the graph tabs, the point paths' buttons above their list
          "clOptions", "TabControlGraphs", "sbShowOtherCurves", "bPathAll", "bPathNone", "clPaths",
          // the bike, then the edit panel
          "BikeImage32", "bApply", "bRestore", "bDuplicate", "bScale", "bSetLinkLength", "bGeometry",
          "bDelPolys", "cbDistortPolys", "bMirrorFrame", "tabEditJump", "EditGrid"};
}

// The name of the stop that has the focus: a part of the bike view or of the edit grid (the editor
// that Tab into the grid opens) by the name of the view or the grid.
inline QString FocusStopName(QWidget* W) {
  QWidget* f = QApplication::focusWidget();
  if (f == nullptr) return QString();
  for (const char* whole : {"BikeImage32", "EditGrid"}) {
    auto* outer = W->findChild<QWidget*>(QLatin1String(whole));
    if (outer && (outer == f || outer->isAncestorOf(f))) return outer->objectName();
  }
  return f->objectName();
}

// Shift+Tab (Back) or Tab from the focused widget; the widget that has the focus then.
inline QWidget* TabOn(QWidget* From, bool Back = false) {
  QTest::keyClick(From, Qt::Key_Tab, Back ? Qt::ShiftModifier : Qt::NoModifier);
  WaitUntil([From] { return QApplication::focusWidget() != From; }, 2000);
  return QApplication::focusWidget();
}

// The stops Tab meets in W from the control named First once around, by FocusStopName, in one line.
inline QString TabWalk(QWidget* W, const char* First) {
  QWidget* now = W->findChild<QWidget*>(QLatin1String(First));
  if (now == nullptr) return QString();
  now->setFocus(Qt::TabFocusReason);
  WaitUntil([now] { return now->hasFocus(); });
  QStringList chain;
  const int most = 2 * int(LayoutTabStops().size());
  for (int i = 0; i < most && now && (chain.isEmpty() || now->objectName() != QLatin1String(First)); ++i) {
    chain << FocusStopName(W);
    now = TabOn(now);
  }
  return chain.join(QLatin1Char(' '));
}

}  // namespace projectwindowtests
