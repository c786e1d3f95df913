// The whole-project commands of the project window: apply, restore, duplicate, undo and redo, scale,
// geometry, deleting outlines and closing; and its modified state.

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include "appframe/input_query.h"
#include "appframe/message_dialogs.h"
#include "appframe/wait_cursor.h"
#include "bikemodel/changed_geometry.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/project_window_host.h"

namespace {

QString Tr(const QString& Key, const QString& Def = QString()) {
  return GetLanguageHandler()->GetString(Key, Def);
}

}  // namespace

void TProjectWindow::bApplyClick() {
  UpdateWithUndo(0, nullptr, true);
}

void TProjectWindow::bRestoreClick() {
  const QString name = fBike->FileName;
  if (name.isEmpty() || !QFileInfo(name).isFile()) {
    ShowInfoDlg(Tr(QStringLiteral("BikeNotSavedYet"), QStringLiteral("Bike is not saved yet.")));
    return;
  }
  if (GetModified() && MessageDlg2(Tr(QStringLiteral("DiscardChanges")), mtConfirmation,
                                   MsgDlgButtons({mbYes, mbCancel})) != mrYes)
    return;
  Reload();
}

void TProjectWindow::bDuplicateClick() {
  TProjectWindowHost* host = GetProjectWindowHost();
  if (host && !host->CheckWindowCount()) return;
  // The copy opens with the layout the window shows now.
  fBike->WndSettings = SaveWndSettings();
  const QStringList text = *fBike->SaveToStringList(smLocalFile);
  if (host) {
    host->LoadStringList(text, false);
    return;
  }
  // Without a main window the copy gets a window of its own.
  if (TProjectWindow* w = OpenText(text, QString())) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
  }
}

void TProjectWindow::Undo() {
  if (!fUndo || UpdatingBike()) return;
  // A drag under way has no step yet: it is called off, and the step before it goes.
  if (fTool.Mode() == mmMove) Apply(fTool.Cancel(), {});
  const TWaitCursor busy;  // while the snapshot is loaded back, also when that raises
  fModified = true;
  fUndo->Undo();
}

void TProjectWindow::Redo() {
  if (!fUndo || UpdatingBike()) return;
  if (fTool.Mode() == mmMove) Apply(fTool.Cancel(), {});
  const TWaitCursor busy;  // while the snapshot is loaded back, also when that raises
  fModified = true;
  fUndo->Redo();
}

void TProjectWindow::OnUndoRedo(int Info) {
  PolyEdited = false;
  fEditGrid->DropNote();
  DetachGraphs();
  if (Info == 0)
    UpdateAll(false);
  else
    UpdatePolys();
  UpdateEditGrid();
  UpdateEditLists();
  fView.Settings().SelectedPolyTag = -1;
  UpdateControls();
}

bool TProjectWindow::GetModified() const {
  if (ParamsModified || ModifiedByDefault) return true;
  // Once saved with its history, undoing to the loaded state is a change like any other.
  return fUndo && !fSavedWithHistory ? fUndo->Undoable() : fModified;
}

void TProjectWindow::MarkSaved() {
  fModified = false;
  fSavedWithHistory = true;
  ModifiedByDefault = false;
  ParamsModified = false;
  UpdateFilesList();
  UpdateControls();
}

void TProjectWindow::ClearModified() {
  if (fUndo) fUndo->Clear();
  fModified = false;
  fSavedWithHistory = false;
  ModifiedByDefault = false;
  ParamsModified = false;
  UpdateFilesList();
  UpdateControls();
}

void TProjectWindow::bScaleClick() {
  double f = 1;
  if (!InputQueryFloat(Tr(QStringLiteral("EnterScaleFactor")), Tr(QStringLiteral("ScaleFactor2")), f, 0.1,
                       10))
    return;
  SetModeButton(bPan);
  NewUndoLevel(0);
  DetachGraphs();
  // About the bike's origin; wheels, shock, crank and fork offsets keep their sizes.
  TPointsCollection* o = fBike->OPoints();
  for (int i = 0; o && i < o->Limit(); ++i)
    if (o->HasPoint(i)) {
      const TQvPoint p = o->Get3(i);
      o->Modify(i, p.X * f, p.Y * f);
    }
  fBike->SetHeadTubeLength(fBike->HeadTubeLength * f, true);
  fBike->ForkAxleToCrown *= f;
  if (fBike->ElemPolys)
    for (const auto& poly : *fBike->ElemPolys)
      if (poly)
        for (int i = 0; i < poly->Count(); ++i) {
          const TDrawCoordPoint& p = poly->Points()[static_cast<size_t>(i)];
          poly->ModifyAt(i, double(p.x) * f, double(p.y) * f);
        }
  UpdateAll(false);
  UpdateEditLists();
}

void TProjectWindow::bGeometryClick(int Sender) {
  TProjectDialogs* d = GetProjectDialogs();
  if (!d) {
    ShowInfoDlg(Tr(QStringLiteral("NotAvailable")));
    return;
  }
  TParamGroups allowed{TParamGroup::pgGeo, TParamGroup::pgTyres, TParamGroup::pgTubes,
                       TParamGroup::pgDistortPolyCheckBox};
  if (Sender == 1) allowed.Include(TParamGroup::pgTravel);
  TTemplateParams res;
  bool ok = false;
  {
    TPointsStackGuard shown = fBike->UseOPointsCopyScoped(true);
    TTemplateParams was;
    fBike->GetParams(was, true, false);
    ok = d->ShowParametersForm(*fBike, allowed, res, false);
    if (ok && ValidWindow()) {
      NewUndoLevel(0);
      TPointsStackGuard work = fBike->UseOPointsCopyScoped(true);
      fBike->ApplyParams(ChangedGeometry(was, res), {pgGeometry, pgPolys});
      fBike->SaveCurrentAsOPoints();
      fBike->SaveCurrentPolysAsZeroPos();
    }
  }
  if (ok && ValidWindow()) UpdateAll(false);
}

void TProjectWindow::bDelPolysClick() {
  const int r = MessageDlg2Ex(Tr(QStringLiteral("DelFramePolys")), MsgDlgTypes({mtConfirmation}),
                              MsgDlgButtons({}), 0, 0, false, nullptr, QStringLiteral("Rear,All,Cancel"));
  if (r != 100 && r != 101) return;
  NewUndoLevel(1);
  DetachGraphs();
  fBike->DelElemPolys(r == 101, TByteSet());
  UpdateControls();
  fBike->CalcPolygons();
  DrawQuivert(false);
}

void TProjectWindow::bMirrorFrameClick() {
  NewUndoLevel(1);
  fBike->MirrorFrameX();
  UpdateBike(true, true);
}

void TProjectWindow::cbDistortPolysClick(bool Checked) {
  GlobalSettings().DistortPolysOnMove = Checked;
  fBike->DistortPolysOnEdit = Checked;
}

void TProjectWindow::sbMaximizeCloseClick(int Sender) {
  if (Sender == 1) return;
  // Posted: the key or button that asked is done before the save question comes.
  QTimer::singleShot(0, this, [this] {
    if (!ValidWindow()) return;
    if (TProjectWindowHost* host = GetProjectWindowHost())
      host->CloseProject(*this);
    else
      close();
  });
}

void TProjectWindow::sbIterateClick() {
  ProjectWindowHost().IterateCalc();
}

bool TProjectWindow::IsMaximizedIn(QSize Window, QSize Client) {
  const int w = Window.width(), h = Window.height();
  const int cw = Client.width(), ch = Client.height();
  return (w >= cw - 4 || h >= ch - 4) && w > 2 * (cw / 3) && h > 2 * (ch / 3);
}

bool TProjectWindow::IsMaximized() const {
  QSize client = ProjectWindowHost().ClientSize();
  if (client.isEmpty())
    if (const QScreen* s = screen()) client = s->availableGeometry().size();
  return IsMaximizedIn(size(), client);
}
