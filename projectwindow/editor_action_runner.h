#pragma once
// Runs the edit grid's editor actions for a project window: it takes over the buttons of the
// editors whose rows change the bike directly (see editor_actions.h), the point editor's
// calculate button, the wheel-size list, the drivetrain presets and the geometry button row. Each
// action runs queued, after the editor's own event, and only while the window is still valid;
// each change is one undo step.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <map>

#include "appframe/edit_with_buttons.h"
#include "appframe/qv_xy_edit.h"
#include "foundation/template_params.h"
#include "foundation/unit_init.h"

class QComboBox;
class TEditGrid;
class TFrameCalculator;

class TEditorActions : public QObject {
  Q_OBJECT

 public:
  struct THost {
    std::function<TFrameCalculator*()> Bike;
    std::function<TEditGrid*()> Grid;
    std::function<bool()> ValidWindow;
    std::function<void(int UndoType, const TProcref& DoProc, bool DoProcessGrid)> UpdateWithUndo;
    std::function<void(int Info)> NewUndoLevel;
    std::function<void()> UpdateAll;
    std::function<void()> UpdateEditLists;
    // Both travel bars to their sag positions.
    std::function<void()> SagPositions;
    // The window's geometry command; unset: not available yet.
    std::function<void()> Geometry;
    std::function<void(const QString& Name, TProcref Proc, int DelayMs)> AddDelayedAction;
    std::function<void(const QString& Name, TProcref Proc, int MinWait)> AddIdleTask;
    // The size of the main window (the page of gear ratios is sized from it).
    std::function<QSize()> MainSize;
  };

  explicit TEditorActions(THost Host, QObject* Parent = nullptr);

  // Takes over the buttons of a freshly prepared editor of row ID (once per editor).
  void EditorReady(int ID, QWidget* Editor);
  // A row's text was committed through the grid: one update with undo and the row's after-steps.
  void Committed(int ID);

  // The queued steps, public for the window's tests.
  void EditWB1Click(int ID, TEditButton Button, TEditWithButtons* Editor);
  void HandleEWBClick(int ID, TEditButton Button, TEditWithButtons* Editor);
  void XYEdit1ButtonPressed(int ID, TXYButton Button, TXYField ActiveField, TQvXYEdit* Editor);
  void cbWheelSizeClick(int ID, QComboBox* Combo);
  void cbDriveSetupClick(int Item);
  void btnGridCustomClick(int ID);

  // Replaceable dialogs (tests): an information message with its hide-again name, the HTML window
  // (returns the clicked link), the drivetrain page of the parameters dialog, the typed cog list.
  std::function<void(const QString& Message, const QString& HideAgain)> Inform;
  std::function<QString(const QString& Html, const QString& Title, const QRect& Bounds)> ShowHtml;
  std::function<bool(TTemplateParams& P)> DriveTrainParams;
  std::function<bool(bool Rear, int& Selected, QString& Text, int Current)> AskList;
  std::function<void(const QString& Message)> ShowError;

 private:
  void WheelSizeChosen(int ID, QPointer<QComboBox> Combo);
  // Whether Text names the size the bike has on that wheel now.
  bool IsBikesWheelSize(int ID, const QString& Text) const;
  void GearBoxHelp(int ID, TEditWithButtons* Editor);
  // Presses the delegate's own commit of the editor (the grid checks and stores the text).
  void Commit(TEditWithButtons* Editor);
  // Ends the grid's edit without storing it: the row shows the bike's new value once refilled.
  void EndEdit();
  // Grows wheel base, top tube and reach by d, or moves the bottom bracket up by d, as one step.
  void DirectChange(double d, bool BB);

  THost fHost;
  // The grid's own commit of each editor taken over.
  std::map<const QObject*, std::function<void(TEditButton)>> fCommits;
  // What was typed into a row whose editor turns it into one of the row's values before the commit.
  std::map<int, double> fTypedByRule;
};

// The text of the page of gear ratios, resolved in the user's data folder; empty with Error set
// when it cannot be read.
QString ReadGearsPage(QString& Error);
