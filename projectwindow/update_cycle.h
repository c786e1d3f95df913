#pragma once
// The one cycle every change of a project runs through: undo step before the change, the change,
// one recalculation of the bike, grid refill, control refresh and coalesced redraw requests of the
// bike view and the graphs, with the calculation time shown. No widgets: the window is the host.

#include <QString>
#include <cstdint>

#include "foundation/procref.h"

class TFrameCalculator;

// What the cycle needs of its window.
class TUpdateHost {
 public:
  virtual ~TUpdateHost() = default;
  virtual TFrameCalculator* CycleBike() = 0;
  // The undo snapshot of the state before a change (0 whole project, 1 outlines only).
  virtual void NewUndoLevel(int Info) = 0;
  // Stores the edit grid's values into the bike.
  virtual void ProcessGrid() {}
  virtual void UpdateEditGrid() {}
  virtual void UpdateEditLists() {}
  virtual void UpdateControls() {}
  virtual void UpdateName() {}
  virtual void RequestBikeRedraw(bool ZoomExtents) = 0;
  virtual void RequestGraphsRedraw() = 0;
  virtual void RebuildGraphsNow() = 0;
  virtual void ShowCalcInfo(const QString& Text) = 0;
  // Travel positions and scroll bars back to top-out (0/0) with drawing held back meanwhile.
  virtual void ResetTravel() = 0;
  // Travel is measured against the bike's own vertical (not the ground line).
  virtual bool AbsVertical() const = 0;
  // Ends a point-editing selection of the design points.
  virtual void EndEditSelection() {}
  // Busy cursor around the calculation.
  virtual void SetBusy(bool) {}
  // The calculation of a change has ended, solved or not.
  virtual void BikeCalculated() {}
};

class TUpdateCycle {
 public:
  explicit TUpdateCycle(TUpdateHost& Host) : fHost(Host) {}

  // Undo step of UndoType, DoProc, the grid's values when DoProcessGrid, then UpdateAll(False).
  void UpdateWithUndo(int UndoType, const TProcref& DoProc, bool DoProcessGrid);
  // Recalculation, grid, controls, lists and redraw requests.
  void UpdateAll(bool ZoomExtents);
  // Grid, controls, lists and redraw requests without a recalculation: the bike as calculated shown
  // anew (another unit, other texts); the travel, the view and the selections stay.
  void ShowAgain(bool ZoomExtents);
  // Recalculates (unless onlypolys) and resets the travel; with draw also requests the redraws and
  // rebuilds the graphs at once. A nested call while one runs does nothing.
  void UpdateBike(bool onlypolys, bool draw);

  bool UpdatingBike() const { return fUpdatingBike; }
  // Calculations run by this cycle.
  int CalcCount() const { return fCalcCount; }

  // "1.23 sec..": the calculation time. The link modes 3 to 6 solve by iteration: their figure, ten
  // times the average iterations per position, follows apart, "1.23 sec.. (15)", since glued to the
  // seconds it would read as more digits.
  static QString CalcTimeText(std::uint32_t CalculationTimeMs, int LinkMode, float AvgIter);
  // The update log is limited to the first ten calculations and every hundredth after them.
  static bool LogThisUpdate(std::uint32_t CalcCounter);

 private:
  TUpdateHost& fHost;
  bool fUpdatingBike = false;
  int fCalcCount = 0;
};
