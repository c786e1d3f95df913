#pragma once
// The project window's edit grid: every editable value of the bike as a typed row in ten
// collapsible groups, in the user's units, each with the editor that suits it, and a tab strip that
// jumps to a group. It fills the rows from the bike, checks what the user commits against the
// field's limits, and stores changed rows into the bike when the window processes the grid (after
// its undo step). Point rows show positions along the ground line of the design, measured from the
// reference point.

#include <QStringList>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "appframe/adv_grid_edit.h"
#include "foundation/point_index.h"
#include "foundation/pt_index.h"
#include "geometry/vectors.h"
#include "projectwindow/edit_field_table.h"

class QModelIndex;
class QTabBar;
class QTimer;
class TFrameCalculator;

class TEditGrid : public TAdvGridHost, public TAdvGridEditorHost {
 public:
  // Bike: the window's bike at the moment of the call. The grid and the tab strip are children of
  // Parent, laid out by the caller.
  TEditGrid(std::function<TFrameCalculator*()> Bike, QWidget* Parent);

  TAdvGridEdit* Grid() const { return fGrid; }
  QTabBar* JumpTabs() const { return fTabs; }
  TAdvGridModel& Model() { return fGrid->Model(); }

  // Rebuilds groups and rows for the bike as it is now; reopens the editor of the row being edited.
  void UpdateEditGrid();
  // Refreshes the drop-down lists and every row's text.
  void UpdateEditLists();
  // Closes the editor of the row being edited without storing what was typed; the grid keeps the
  // focus the editor had. False when no editor was open.
  bool CancelEdit();
  // Stores every row whose text the user changed.
  void ProcessGrid() { Model().ProcessGrid(); }

  // Groups shown; all ten after creation.
  bool GroupShown[kEditGroupCount] = {true, true, true, true, true, true, true, true, true, true};

  // The reference point the point frame is measured from; "RW" unless the window says otherwise.
  std::function<TPointIndex()> RefPointIndex = [] { return piRW; };
  // The farthest a point row may lie from the reference point, millimetres (100 m).
  static constexpr double kMaxPointCoord = 100000;
  // Point frame: origin and unit axes (ground direction and its normal).
  double GridX0 = 0, GridY0 = 0;
  Vect3 GridXV{1, 0, 0};
  Vect3 GridYV{0, 1, 0};
  // Coordinates of a design point in the point frame; false and (0, 0) without the point.
  bool GetPointGridCoords(TPointIndex Index, double& u, double& v) const;
  // Moves a design point to frame coordinates (u, v), through the bike's point rules.
  void SetPointFromGridCoords(TPointIndex Index, double u, double v);

  // A committed row (the window stores it with an undo step) and a refused one (its message).
  std::function<void(int ID)> OnCommitted;
  // Set when the grid control changes size; the edit panel's layout reads and clears it. OnResized
  // tells the window, whose background task lays the panel out again.
  bool GridResized = false;
  std::function<void()> OnResized;
  void EditGridResize() {
    GridResized = true;
    if (OnResized) OnResized();
  }
  // Told of a refused text (OnError) and of a value stored other than typed (OnNote), besides the
  // note the grid shows beside the row.
  std::function<void(const QString& Message)> OnError;
  std::function<void(int ID, const QString& Message)> OnNote;
  // A refused text of the row being edited, or a note on row ID.
  void ReportError(const QString& Message);
  void ReportNote(int ID, const QString& Message);
  // The note beside a row (ID -1: the row being edited) stays until the row's value changes, the
  // window stores another edit (DropNote), the edit is given up or the focus leaves the grid.
  void ShowNote(int ID, const QString& Text);
  void DropNote();
  // The row of the note shown, -1 without one.
  int NoteID() const;
  // Why a number typed into row ID is not taken: outside the row's limits, a length that is not
  // positive, a point far beyond any bike; empty when it is taken.
  QString ValueProblem(int ID, const TFieldValue& V);
  // The values of the shown rows with limits that lie within them, by row id; after a store,
  // LimitsLeft names each of them whose value now lies outside its limits (empty when none), with
  // row ID as the one that moved it.
  std::map<int, double> ValuesWithinLimits();
  QString LimitsLeft(int ID, const std::map<int, double>& Before);
  // After row ID was stored from Typed: what its own rule made of a value outside the values it
  // keeps, naming them; empty when the row holds what was typed.
  QString StoredOtherwise(int ID, double Typed);
  // The value rows whose value, as the bike stands, would not be taken if typed (a drag can
  // bring the shock's stroke there): their ids and why.
  std::vector<std::pair<int, QString>> RefusedValues();
  // An editor was set up for row ID; the window's editor actions take over its buttons here.
  std::function<void(int ID, QWidget* Editor)> OnEditorReady;

  // The lists of the drop-down editors.
  QStringList ShockAttachItems() const { return fShockAttach; }
  QStringList ShockLinkAttachItems() const { return fShockLinkAttach; }
  static QStringList YearItems();
  static QStringList DriveSetupItems();
  static QStringList FrameSizeItems();

  // TAdvGridHost
  void GridAddGroup(int GroupID) override;
  void GridFillStarted() override;
  TFieldValue GridFieldValue(int ID) override;
  QStringList GridComboItems(int ID) override;
  bool GridComboIsList(int ID) override;
  bool GridReadNumber(int ID, const QString& Text, TNumReading& Reading) override;
  QString GridRangeHint(int ID) override;
  QString GridCheckField(int ID, const TFieldValue& V) override;
  void GridStoreField(int ID, const TFieldValue& V) override;
  // TAdvGridEditorHost
  QWidget* GridGetEditor(int ID, QWidget* Parent) override;
  void GridPrepareEdit(int ID, QWidget* Editor) override;

 private:
  // The group of a row of the grid (a group's header row included); -1 for no row.
  int GroupOfRow(const QModelIndex& Row);
  // The jump tab of the group that Row belongs to becomes the current one.
  void TabFollowsRow(const QModelIndex& Row);
  // After a refill: the note goes when it was put away before, when its row went or shows another
  // value; else it moves with its row.
  void KeepOrDropNote(bool WasShown);
  // Row becomes the grid's current row, without an editor, selected or not; nothing for a row that
  // does not exist.
  void StandAtRow(int Row, bool Selected);
  // Shows the group of a jump tab at the top of the grid, standing at its first row; with Edit
  // that row's editor opens.
  void JumpToTab(int Tab, bool Edit);
  // Reopens the editor of row ID (none for -1) 250 ms later.
  void ReopenEditorLater(int ID);
  // Rows of one group from the field table, evaluated against the bike as it is now.
  void AddGroupFields(TEditGroup g, TFrameCalculator& b);
  void PrepareEditor(int ID, QWidget* Editor);
  void AddPointFields(TFrameCalculator& b);
  TFieldValue FieldValue(TFrameCalculator& b, int ID);
  void StoreField(TFrameCalculator& b, int ID, const TFieldValue& V);

  std::function<TFrameCalculator*()> fBike;
  TAdvGridEdit* fGrid = nullptr;
  QTabBar* fTabs = nullptr;
  QTimer* fReopenTimer = nullptr;
  int fReopenID = -1;
  int fClickedTab = -1;  // the tab a mouse press is changing to
  std::vector<int> fTabGroups;
  int fNoteID = -1;
  QString fNoteText;
  QString fNoteValue;  // the row's value text when the note came
  QStringList fShockAttach;
  QStringList fShockLinkAttach;
};

// The caption column's width in a grid GridWidth wide (without its scroll bar): 12/20 of it, wider
// when a caption needs it, up to 3/4.
int EditGridCaptionWidth(int GridWidth, int WidestCaption);
