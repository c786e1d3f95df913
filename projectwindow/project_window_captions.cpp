// Every text of the project window in the current language: command captions and hints with
// their shortcuts, the force selector, the graph tabs, the labels and the grid.

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>

#include "foundation/language_handler.h"
#include "foundation/measure_time.h"
#include "foundation/str_util.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_commands.h"
#include "projectwindow/project_images.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/project_window.h"

namespace {

struct THintRow {
  const char* Name;
  const char* Key;
  const char* Command;  // the command of the shortcut table whose keys the hint names
  bool Capitalize = false;
};

// The hints of the window's buttons; a shortcut's text follows the translation in brackets.
const std::vector<THintRow>& HintRows() {
  static const std::vector<THintRow> kRows = {
      {"bSave", "Save", "Save"},
      {"bSaveAs", "SaveAs", "SaveAs"},
      {"bSag", "SagCalculation", "SagCalculation"},
      {"bZoomIn", "ZoomIn", "ZoomIn"},
      {"bZoomOut", "ZoomOut", "ZoomOut"},
      {"bZoomExtents", "ZoomExtents", "ZoomExtents"},
      {"bZoomRear", "ShowRP", "ZoomRear"},
      {"sbPan", "Pan", "Pan"},
      {"sbTravel", "TravelMM", "TravelMM"},
      {"sbMove", "Move", "Move"},
      {"sbRuler", "Ruler", "Measure"},
      {"sbElements", "Elements", "Elements"},
      {"sbPolygons", "Polygons", "Polygons"},
      {"sbImages", "Images", "Images"},
      {"bZeroPos", "Sag", "SagPosition"},
      // The top of a travel bar is full travel, the bottom none: the suspension's bottom-out and
      // top-out positions of the shortcuts.
      {"bTopR", "FullTravelPosition", "BottomPosition"},
      {"bTopF", "FullTravelPosition", "BottomPosition"},
      {"bBottomR", "TopOutPosition", "TopPosition"},
      {"bBottomF", "TopOutPosition", "TopPosition"},
      {"bAnimFaster", "Faster", nullptr},
      {"bAnimSlower", "Slower", nullptr},
      {"bSameFRMove", "FRTravelSamePct", nullptr},
      {"sbMaximizeClose", "Close", "Close"},
      {"bUndo", "Undo", "Undo"},
      {"bRedo", "Redo", "Redo"},
      {"bScale", "ScaleBike", nullptr},
      {"sbGridVisible", "CoordGrid", nullptr},
      {"sbFillMode", "PolyFillMode", nullptr},
      {"sbElemColors", "Colors", nullptr},
      {"bDuplicate", "Clone", "Duplicate"},
      {"sbSyncCogs", "SyncCogs", nullptr},
      {"sbSyncRear", "SyncTravel", nullptr},
      {"sbSyncFront", "SyncTravel", nullptr},
      {"bRZeroPos", "Sag", nullptr},
      {"bFZeroPos", "Sag", nullptr},
      {"sbReport", "Report", nullptr},
      {"sbIterate", "Iterate", nullptr},
      {"sbOverflow", "MoreTools", nullptr},
      {"sbSelectPoly", "SelectPoly", nullptr},
      {"sbDelPoly", "DelPoly", nullptr},
      {"sbNewPoly", "NewPoly", nullptr},
      {"sbPolyInsPoint", "PolyInsPoint", nullptr},
      {"sbPolyDelPoint", "PolyDelPoint", nullptr},
      {"sbPolyDrawGroup", "PolyDrawGroup", nullptr},
      {"sbPolyClosed", "PolyClosed", nullptr},
      {"sbBWGhost", "BW", nullptr},
      {"sbGhostBikes", "DrawGhost", nullptr},
      {"bDelPolys", "DelFramePolys", nullptr, true},
  };
  return kRows;
}

struct TCaptionRow {
  const char* Name;
  const char* Key;
  const char* Default;  // the English text where the key has none of its own
};

// Captions of the labels and buttons outside the command table.
constexpr TCaptionRow kCaptionRows[] = {
    {"mnScreenshot", "BikeScreenshot", nullptr},
    {"lbShowPointPaths", "ShowPointPaths", nullptr},
    {"sbShowOtherCurves", "ShowOtherCurves", nullptr},
    {"sbGhostBikes", "GhostBikes", nullptr},
    {"sbBWGhost", "BWGhost", nullptr},
    {"lbForce", "Forces", nullptr},
    {"lbForceAngle", "ForceDeg", nullptr},
    {"lbRefPoint", "RefPoint", nullptr},
    {"lbMoveR", "_R", nullptr},
    {"lbMoveF", "_F", nullptr},
    {"bPathAll", "All", nullptr},
};

// The display options in list order, and their hints.
struct TOptionText {
  const char* Key;  // null: the anti-squat and anti-rise item, made of two keys
  const char* Hint;
};
constexpr TOptionText kOptionTexts[] = {
    {"HorizMode", "HorizontalModeLong"}, {"ShowFrameGeo", nullptr},   {"ShowAPP", nullptr},
    {"ShowICCC", "ShowICLong"},          {"ShowCPs", nullptr},        {"ShowTrail", "ShowTrailLong"},
    {nullptr, "ShowASARLong"},           {"ShowPdKb", "ShowPKBLong"}, {"Steering_,_ _Cockpit", nullptr},
    {"HideFrontSuspension", nullptr},    {"HideWheels", nullptr},     {"HideDrivetrain", nullptr},
};

// A control of the window by name: the action where there is one, else the widget.
QObject* Named(const QObject& W, const char* Name) {
  const QString n = QString::fromLatin1(Name);
  if (auto* a = W.findChild<QAction*>(n)) return a;
  return W.findChild<QWidget*>(n);
}

void SetHint(QObject* O, const QString& Hint) {
  if (auto* a = qobject_cast<QAction*>(O))
    a->setToolTip(Hint);
  else if (auto* w = qobject_cast<QWidget*>(O))
    w->setToolTip(Hint);
}

void SetCaption(QObject* O, const QString& Text) {
  if (auto* a = qobject_cast<QAction*>(O))
    a->setText(Text);
  else if (auto* l = qobject_cast<QLabel*>(O))
    l->setText(Text);
  else if (auto* b = qobject_cast<QAbstractButton*>(O))
    b->setText(Text);
}

QString Tr(const QString& Key) {
  return GetLanguageHandler()->GetString(Key);
}

QString Tr(const char* Key) {
  return Tr(QString::fromLatin1(Key));
}

QString Sentence(const QString& Key) {
  return GetLanguageHandler()->GetSentence(Key);
}

}  // namespace

void TProjectWindow::LoadCaptions() {
  const TAnalTimeSection section(tLoadCaptions);
  for (const TProjectCommand& c : ProjectCommands()) {
    QAction* a = fCommands[c.Id];
    a->setText(ProjectCommandCaption(c));
    if (c.KeyCommand)
      a->setToolTip(WithShortcut(ProjectShortcuts(), a->text(), QString::fromLatin1(c.KeyCommand)));
  }
  for (const THintRow& r : HintRows()) {
    QObject* o = Named(*this, r.Name);
    if (o == nullptr) continue;
    const QString keys =
        r.Command ? ShortcutText(ProjectShortcuts(), QString::fromLatin1(r.Command), true) : QString();
    const QString hint =
        keys.isEmpty() ? Tr(r.Key) : Tr(r.Key) + QStringLiteral(" (") + keys + QLatin1Char(')');
    SetHint(o, r.Capitalize ? CapitalizeFirst(hint) : hint);
  }
  if (QObject* menu = Named(*this, "sbImagesMenu"))
    SetHint(menu, Tr("Images") + QStringLiteral("... (") +
                      ShortcutText(ProjectShortcuts(), QStringLiteral("Images"), true) + QLatin1Char(')'));
  // The images tool's menu as the row's "»" menu offers it.
  if (QObject* folded = Named(*this, "mnImagesMenu"))
    SetCaption(folded, Tr("Images") + QStringLiteral("..."));
  for (const TCaptionRow& r : kCaptionRows)
    if (QObject* o = Named(*this, r.Name)) SetCaption(o, Tr(r.Key));
  if (QObject* none = Named(*this, "bPathNone")) SetCaption(none, u' ' + Tr("None") + u' ');
  TProjectImages::Of(*this).LoadCaptions();

  LoadOptionCaptions();

  {
    const QSignalBlocker block(fForceMode);
    const int item = fForceMode->currentIndex();
    fForceMode->clear();
    for (const char* k : {"None", "Vertical (Angled)", "Axle Path Tangent", "Squat"})
      fForceMode->addItem(Tr(k));
    fForceMode->setCurrentIndex(std::clamp(item < 0 ? fView.ForceMode() + 1 : item, 0, 3));
  }

  {
    const QSignalBlocker block(fGraphTabs);
    const int tab = fGraphTabs->currentIndex();
    const std::vector<TGraphTab>& tabs = GraphTabs();
    for (int i = 0; i < int(tabs.size()); ++i)
      SetTab(i, QString::fromLatin1(tabs[size_t(i)].CaptionKey),
             QString::fromLatin1(tabs[size_t(i)].ContentID));
    if (tab >= 0 && tab < fGraphTabs->count()) fGraphTabs->setCurrentIndex(tab);
  }
  UpdateMoveRateHint();
  UpdateCombos();
  // The grid is made anew with the new captions; its values are filled in again here, since a
  // language change the settings dialog then cancels is followed by no other refresh.
  UpdateEditGrid();
  UpdateEditLists();
  fGraphs.LoadCaptions();
  // The legends and the titles made with the curves follow when the graphs are built again.
  DetachGraphs();
  DrawGraphs();
  DrawQuivert(false);
}

void TProjectWindow::SetTab(int n, const QString& id, const QString& ContentID) {
  if (n < 0) return;
  const QSignalBlocker block(fGraphTabs);
  while (fGraphTabs->count() <= n) fGraphTabs->addTab(QStringLiteral(" "));
  fGraphTabs->setTabText(n, Tr(id));
  while (GraphTabContentIDs.size() <= n) GraphTabContentIDs << QString();
  GraphTabContentIDs[n] = ContentID;
}

void TProjectWindow::SetOptionCaption(int n, const QString& Key) {
  if (n >= 128 || !fOptions) return;
  QListWidgetItem* item = fOptions->item(n);
  if (!item) return;
  // The words are joined with blanks: no blank before a comma, one after it.
  item->setText(Sentence(Key).simplified().replace(QStringLiteral(" ,"), QStringLiteral(",")));
}

void TProjectWindow::LoadOptionCaptions() {
  if (!fOptions) return;
  for (int n = 0; n < int(std::size(kOptionTexts)); ++n) {
    SetOptionCaption(n, kOptionTexts[n].Key ? QString::fromLatin1(kOptionTexts[n].Key)
                                            : Tr("AntiSquat") + QStringLiteral(" , ") + Tr("AntiRise"));
    if (QListWidgetItem* item = fOptions->item(n); item && kOptionTexts[n].Hint)
      item->setToolTip(Tr(kOptionTexts[n].Hint));
  }
}
