#pragma once
// The window-settings line: one line of text that keeps a project window's view state (display
// options, traced point paths, compared projects, graph, splitters, a few switches). It travels in
// the project file and in the session's list of open files. Writer and reader work on a plain
// value; the window fills it before reading (fields the line lacks keep their state) and applies
// it afterwards.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "bikepicture/bike_view_state.h"

struct TWndSettingsValue {
  TDisplayOptions Options;
  // -1 none, 0 angled, 1 tangent to the axle path, 2 squat.
  int ForceMode = -1;
  // Corner of the current-values panel, 0..3.
  int CurrValuesCorner = 0;
  bool CompareDown = false;
  bool GridVisible = true;
  TPolyFillMode2 PolyFillMode = fmFilled;
  // Short name of the reference point.
  QString RefPoint = QStringLiteral("BB");
  // Short names of the points whose paths are traced.
  QStringList Paths;
  // Written only: the compared projects.
  struct TCompared {
    QString FileName;
    bool Ghost = true;
  };
  std::vector<TCompared> Compared;
  bool ShowGhostBikes = false;
  bool BWGhost = false;
  // Read only: the text of the compare field, kept as it was.
  QString FramesCmp;
  // The graph: content id, and "/" with the selector position when the selector shows.
  QString ActiveGraph;
  // Written: the five layout fractions. Read: the text between the brackets, applied later.
  std::array<double, 5> Splitters{};
  QString SplitterPos;
  bool ImagesKeepAspect = false;
};

// The name of a display option as the line spells it.
QString DisplayOptionName(TDisplayOption O);

QString WriteWndSettingsLine(const TWndSettingsValue& V);
// Applies Line to V. RememberedCorner is the panel corner a line without one takes. An empty line
// (or one that is empty before its ";") changes nothing and gives false.
bool ReadWndSettingsLine(const QString& Line, TWndSettingsValue& V, int RememberedCorner);
