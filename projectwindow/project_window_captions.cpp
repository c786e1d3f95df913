// Every text of the project window in the current language: command captions and hints with
// their shortcuts, the force selector, the graph tabs, the labels and the grid.

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>

#include "foundation/language_handler.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_shortcuts.h"
#include "projectwindow/project_window.h"

namespace {

struct THintRow {
  const char* Name;
  const char* Key;      // empty: the hint is the shortcut alone, in brackets
  const char* Command;  // the command of the shortcut table whose keys the hint names
};

// The hints of the tool bar; the shortcut's text follows the translation in brackets.
const std::vector<THintRow>& HintRows() {
  static const std::vector<THintRow> kRows = {
      {"bSave", "Save", "Save"},
      {"bSaveAs", "SaveAs", "SaveAs"},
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
      {"bTopR", "", "TopPosition"},
      {"bTopF", "", "TopPosition"},
      {"bBottomR", "", "BottomPosition"},
      {"bBottomF", "", "BottomPosition"},
      {"bUndo", "Undo", "Undo"},
      {"bRedo", "Redo", "Redo"},
      {"sbGridVisible", "CoordGrid", nullptr},
      {"sbFillMode", "PolyFillMode", nullptr},
      {"bAnimFaster", "Faster", nullptr},
      {"bAnimSlower", "Slower", nullptr},
      {"bRZeroPos", "Sag", nullptr},
      {"bFZeroPos", "Sag", nullptr},
  };
  return kRows;
}

// The display options in list order.
constexpr const char* kOptionKeys[] = {"HorizMode",
                                       "ShowFrameGeo",
                                       "ShowAPP",
                                       "ShowICCC",
                                       "ShowCPs",
                                       "ShowTrail",
                                       nullptr,
                                       "ShowPdKb",
                                       "Steering_,_ _Cockpit",
                                       "HideFrontSuspension",
                                       "HideWheels",
                                       "HideDrivetrain"};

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
  for (const TProjectCommand& c : ProjectCommands())
    fCommands[c.Id]->setText(
        GetLanguageHandler()->GetString(QString::fromLatin1(c.Name), QString::fromLatin1(c.CaptionKey)));
  for (const THintRow& r : HintRows()) {
    auto* a = findChild<QAction*>(QString::fromLatin1(r.Name));
    if (a == nullptr) continue;
    const QString keys =
        r.Command ? ShortcutText(ProjectShortcuts(), QString::fromLatin1(r.Command), true) : QString();
    QString hint;
    if (r.Key[0] == '\0')
      hint = QLatin1Char('(') + keys + QLatin1Char(')');
    else
      hint = keys.isEmpty() ? Tr(r.Key) : Tr(r.Key) + QStringLiteral(" (") + keys + QLatin1Char(')');
    a->setToolTip(hint);
  }
  if (auto* l = findChild<QLabel*>(QStringLiteral("lbRefPoint"))) l->setText(Tr("RefPoint"));

  // The display-option list, where the window has it.
  if (auto* options = findChild<QListWidget*>(QStringLiteral("clOptions"))) {
    for (int i = 0; i < options->count() && i < int(std::size(kOptionKeys)); ++i) {
      const QString key = kOptionKeys[i] ? QString::fromLatin1(kOptionKeys[i])
                                         : Tr("AntiSquat") + QStringLiteral(" , ") + Tr("AntiRise ");
      options->item(i)->setText(Sentence(key));
    }
  }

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
    for (int i = 0; i < fGraphTabs->count() && i < int(tabs.size()); ++i)
      fGraphTabs->setTabText(i, Tr(tabs[size_t(i)].CaptionKey));
    if (tab >= 0 && tab < fGraphTabs->count()) fGraphTabs->setCurrentIndex(tab);
  }
  UpdateMoveRateHint();
  UpdateCombos();
  UpdateEditGrid();
  // Graph names and axis titles are taken when the graphs are built.
  DetachGraphs();
  DrawGraphs();
  DrawQuivert(false);
}
