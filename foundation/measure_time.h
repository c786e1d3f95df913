#pragma once
// Section timer hook: the idle manager, the logger, the DPI handling and the project window mark
// their timed sections here. Every operation returns at once, so the calls cost nothing and the
// call sites stay in place for a real measurement later.

#include <QString>

enum TAnalTimeKind {
  tUndefined,
  tApplication,
  tCreateWnd,
  tFormShow,
  tSetDPI,
  tPrjFormResize,
  tCalculate,
  tUpdateControls,
  tLoadCaptions,
  tSetIcons,
  tDraw,
  tLog,
  tIdleTask,
  tIdleTaskSingle,
  tIdleScheduling
};

struct TAnalTimeMeasurement {
  void Init() const {}
  void Restart() const {}
  void Finish() const {}
  void StartSection(TAnalTimeKind) const {}
  void EndSection(TAnalTimeKind) const {}
  void EndAndStartSection(TAnalTimeKind, TAnalTimeKind) const {}
  void AddSection(TAnalTimeKind, TAnalTimeKind, double) const {}
  double CurrentTime() const { return 0; }
  double GetDuration(TAnalTimeKind) const { return 0; }
  QString Statistics() const { return QString(); }
  QString GetTimeName(TAnalTimeKind) const { return QString(); }
  void FetchTime() const {}
  void HandleUndefined() const {}
  void Error() const {}
};

// The process-wide timer.
inline const TAnalTimeMeasurement& AnalTimeMeasurement() {
  static const TAnalTimeMeasurement instance;
  return instance;
}
