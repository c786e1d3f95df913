#include "projectwindow/project_undo.h"

#include "bikemodel/frame_calculator.h"
#include "foundation/logger.h"

TProjectUndo::TProjectUndo(std::function<TFrameCalculator*()> Bike, std::function<void(int Info)> Restored)
    : fBike(std::move(Bike)),
      fRestored(std::move(Restored)),
      fStack(
          TUndoRedo::kDefaultLimit, [this](int Info) { return Snapshot(Info); },
          [this](const QStringList& Data, int Info) { Restore(Data, Info); }) {}

QStringList TProjectUndo::Snapshot(int) {
  TFrameCalculator* bike = fBike();
  if (!bike) return {};
  return *bike->SaveToStringList(smLocalFile);
}

void TProjectUndo::Restore(const QStringList& Data, int Info) {
  TFrameCalculator* bike = fBike();
  if (!bike || Data.isEmpty()) return;
  if (Info == 1) {
    // An outlines step changed nothing else: only the outlines come back, so that reading the
    // text again cannot move a worked-out point in its last digit.
    TFrameCalculator kept;
    if (!kept.LoadFromStringList(Data, false, false, true)) {
      GetLogger()->Log(llError, QStringLiteral("Undo: the kept project state could not be read"));
      return;
    }
    std::swap(bike->ElemPolys, kept.ElemPolys);
    if (fRestored) fRestored(Info);
    return;
  }
  // The file the project belongs to is not part of its text.
  const QString fileName = bike->FileName;
  if (!bike->LoadFromStringList(Data, false, false, true)) {
    GetLogger()->Log(llError, QStringLiteral("Undo: the kept project state could not be read"));
    return;
  }
  bike->FileName = fileName;
  if (fRestored) fRestored(Info);
}
