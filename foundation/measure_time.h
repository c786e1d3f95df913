#pragma once
// Section timer hook: the idle manager, the logger, the DPI handling and the project window mark
// their timed sections here. Every operation returns at once (no observer is set in the program),
// so the calls cost nothing and the call sites stay in place for a real measurement later.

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

// Told of every section's start (Start true) and end; none is set normally. Tests watch the
// sections through it, a real measurement could be built on it.
using TSectionObserver = void (*)(TAnalTimeKind Kind, bool Start);
void SetSectionObserver(TSectionObserver Observer);
TSectionObserver SectionObserver();

struct TAnalTimeMeasurement {
  void Init() const {}
  void Restart() const {}
  void Finish() const {}
  void StartSection(TAnalTimeKind k) const {
    if (const TSectionObserver o = SectionObserver()) o(k, true);
  }
  void EndSection(TAnalTimeKind k) const {
    if (const TSectionObserver o = SectionObserver()) o(k, false);
  }
  void EndAndStartSection(TAnalTimeKind currentKind, TAnalTimeKind nextKind) const {
    EndSection(currentKind);
    StartSection(nextKind);
  }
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

// A timed section from here to the end of the scope, also when an exception leaves it.
class TAnalTimeSection {
 public:
  explicit TAnalTimeSection(TAnalTimeKind k) : fKind(k) { AnalTimeMeasurement().StartSection(k); }
  ~TAnalTimeSection() { AnalTimeMeasurement().EndSection(fKind); }
  TAnalTimeSection(const TAnalTimeSection&) = delete;
  TAnalTimeSection& operator=(const TAnalTimeSection&) = delete;

 private:
  TAnalTimeKind fKind;
};
