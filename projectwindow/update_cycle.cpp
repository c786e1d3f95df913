/*
 * Recalculates a bike and tells the host, in a fixed order, what to refresh. A change runs as
 * snapshot, change, calculation, refresh: UpdateWithUndo leads into UpdateAll, which calls
 * UpdateBike and then ShowAgain. The fUpdatingBike flag keeps host callbacks that ask for another
 * update from starting a nested calculation.
 */
#include "projectwindow/update_cycle.h"

#include <QFileInfo>
#include <cmath>
#include <exception>

#include "bikemodel/frame_calculator.h"
#include "foundation/format.h"
#include "foundation/logger.h"

namespace {

void LogUpdate(const TFrameCalculator& b, const QString& what) {
  if (TUpdateCycle::LogThisUpdate(b.CalcCounter))
    GetLogger()->Log(llInfo, Format(what, QFileInfo(b.FileName).completeBaseName()));
}

}  // namespace

QString TUpdateCycle::CalcTimeText(std::uint32_t CalculationTimeMs, int LinkMode, float AvgIter) {
  if (LinkMode >= 3 && LinkMode <= 6)
    return Format(u"%.2f sec.. (%d)", CalculationTimeMs / 1000.0, int(std::lround(AvgIter * 10.0)));
  return Format(u"%.2f sec..", CalculationTimeMs / 1000.0);
}

bool TUpdateCycle::LogThisUpdate(std::uint32_t CalcCounter) {
  // Counters 0 to 10 pass, then 101, 201 and so on.
  return CalcCounter < 11 || CalcCounter % 100 == 1;
}

void TUpdateCycle::UpdateWithUndo(int UndoType, const TProcref& DoProc, bool DoProcessGrid) {
  // The snapshot must come before DoProc, or undo would bring back the changed state.
  fHost.NewUndoLevel(UndoType);
  if (DoProc) DoProc();
  if (DoProcessGrid) fHost.ProcessGrid();
  UpdateAll(false);
}

void TUpdateCycle::UpdateAll(bool ZoomExtents) {
  // Without draw, because ShowAgain makes the redraw requests itself.
  UpdateBike(false, false);
  ShowAgain(ZoomExtents);
}

void TUpdateCycle::ShowAgain(bool ZoomExtents) {
  fHost.UpdateEditGrid();
  fHost.UpdateControls();
  fHost.UpdateEditLists();
  fHost.RequestBikeRedraw(ZoomExtents);
  fHost.RequestGraphsRedraw();
}

void TUpdateCycle::UpdateBike(bool onlypolys, bool draw) {
  TFrameCalculator* b = fHost.CycleBike();
  if (b == nullptr || fUpdatingBike) return;
  fUpdatingBike = true;
  fHost.SetBusy(true);
  // Read before the calculation; a counter still at 0 makes the redraw zoom to the extents.
  const bool first = b->CalcCounter == 0;
  try {
    LogUpdate(*b, QStringLiteral("UpdateBike \"%s\""));
    fHost.UpdateName();
    b->AbsVertical = fHost.AbsVertical();
    b->CheckHorstLinkVPP();
    b->CheckShockAttachments(true);
    if (!onlypolys) {
      b->CalcAll(0);
      ++fCalcCount;
      fHost.BikeCalculated();
    }
    fHost.ShowCalcInfo(CalcTimeText(b->CalculationTime, b->LinkMode(), b->AvgIter));
    fHost.ResetTravel();
    fHost.EndEditSelection();
    if (draw) {
      fHost.RequestBikeRedraw(first);
      fHost.UpdateControls();
      fHost.RebuildGraphsNow();
    }
    LogUpdate(*b, QStringLiteral("UpdateBike end ok \"%s\""));
  } catch (const std::exception& e) {
    // The views show the failed state; the window stays usable.
    GetLogger()->Log(e, QStringLiteral("updatebike"));
    b->SetError(true);
    // Told here as well, since a throwing CalcAll skips the call above.
    if (!onlypolys) fHost.BikeCalculated();
    fHost.RebuildGraphsNow();
    fHost.ResetTravel();
    fHost.RequestBikeRedraw(first);
  }
  // Reached after success and after a caught exception, so the next update is not shut out.
  fUpdatingBike = false;
  fHost.SetBusy(false);
}
