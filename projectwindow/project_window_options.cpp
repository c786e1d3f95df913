// The project window's display options, force display, sag calculator and move-mode menu.

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "appframe/inch_edit.h"
#include "appframe/message_dialogs.h"
#include "appframe/no_scroll_check_list_box.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "projectwindow/display_options.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/project_window.h"

namespace {

// Space ticks the current display option as a click does: the window toggles the options itself,
// so the list's own tick handling never sees them.
class TOptionSpaceKey : public QObject {
 public:
  // The list is also the QObject parent, so it deletes the filter with itself and fList cannot
  // outlive its target.
  TOptionSpaceKey(QListWidget* List, std::function<void(int)> Click)
      : QObject(List), fList(List), fClick(std::move(Click)) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return QObject::eventFilter(Watched, Event);
    const auto* k = static_cast<QKeyEvent*>(Event);
    // Space with a modifier, and every other key, goes on to the list, which still needs the
    // arrows to move its current row.
    if (k->key() != Qt::Key_Space || k->modifiers() != Qt::NoModifier) return false;
    // A held Space counts once: repeats are swallowed without a click. The row is -1 while the
    // list has no current item.
    if (!k->isAutoRepeat() && fList->currentRow() >= 0) fClick(fList->currentRow());
    return true;
  }

 private:
  QListWidget* fList;
  std::function<void(int)> fClick;
};

}  // namespace

// Builds the option list and below it the force row, which starts disabled and hidden. The closing
// calls bring the widgets in line with the view's settings, so they come after the widgets exist.
QWidget* TProjectWindow::BuildOptionsPanel(QWidget* Parent) {
  auto* panel = new QWidget(Parent);
  panel->setObjectName(QStringLiteral("pnOptsTop"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  fOptions = new TNoScrollCheckListBox(panel);
  fOptions->setObjectName(QStringLiteral("clOptions"));
  fOptions->setSelectionMode(QAbstractItemView::SingleSelection);
  // Items are added in the order of TDisplayOption, so a row number is the option's value;
  // SyncOptionList, GetOption and the click handlers rely on that.
  for (int n = 0; n < kDisplayOptionCount; ++n) {
    auto* item = new QListWidgetItem(QStringLiteral(" "), fOptions);
    // The window toggles the check itself, so that a click anywhere on the item counts.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (n == 0) {
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
    }
  }
  LoadOptionCaptions();
  // The list takes the button colour as its background, so that it blends in with the panel around
  // it.
  fOptions->setPalette([p = fOptions->palette()]() mutable {
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    return p;
  }());
  fOptions->SetRowsShown(kDisplayOptionCount);
  connect(fOptions, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* i) { clOptionsClick(fOptions->row(i)); });
  connect(fOptions, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* i) { clOptionsClick(fOptions->row(i)); });
  fOptions->installEventFilter(new TOptionSpaceKey(fOptions, [this](int Row) { clOptionsClick(Row); }));
  layout->addWidget(fOptions);

  // Forces are chosen by the forces graph; the list only shows what it chose.
  fForcePanel = new QWidget(panel);
  fForcePanel->setObjectName(QStringLiteral("pnForce"));
  auto* forceLayout = new QHBoxLayout(fForcePanel);
  forceLayout->setContentsMargins(0, 0, 0, 0);
  auto* forceLabel = new QLabel(GetLanguageHandler()->GetString(QStringLiteral("Forces")), fForcePanel);
  forceLabel->setObjectName(QStringLiteral("lbForce"));
  fForceMode = new QComboBox(fForcePanel);
  fForceMode->setObjectName(QStringLiteral("cbForceMode"));
  for (const char* k : {"None", "Vertical (Angled)", "Axle Path Tangent", "Squat"})
    fForceMode->addItem(GetLanguageHandler()->GetString(QString::fromLatin1(k), QString::fromLatin1(k)));
  // A change by the user's hand; the window's own settings block it.
  connect(fForceMode, &QComboBox::currentIndexChanged, this, [this] { cbForceCaseChange(); });
  connect(fForceMode, &QComboBox::activated, this, [this](int i) { cbForceModeClick(i); });
  forceLayout->addWidget(forceLabel);
  forceLayout->addWidget(fForceMode, 1);
  // The angle of the wheel force: 30 to 150 degrees.
  auto* angleLabel = new QLabel(GetLanguageHandler()->GetString(QStringLiteral("ForceDeg")), fForcePanel);
  angleLabel->setObjectName(QStringLiteral("lbForceAngle"));
  fForceDeg = new TInchEdit(fForcePanel);
  fForceDeg->setObjectName(QStringLiteral("eForceDeg"));
  fForceDeg->SetMode(nmDeg);
  fForceDeg->SetValue(90);
  fForceDegUpDown = new QSpinBox(fForcePanel);
  fForceDegUpDown->setObjectName(QStringLiteral("udForceDeg"));
  // These limits also serve eForceDegEnter, which clamps a typed angle to them.
  fForceDegUpDown->setRange(30, 150);
  fForceDegUpDown->setValue(90);
  fForceDegUpDown->setFixedWidth(fForceDegUpDown->sizeHint().height());
  // Connected after the starting value is set, so that building the panel does not run the angle
  // handler.
  connect(fForceDegUpDown, &QSpinBox::valueChanged, this, [this] { udForceDegClick(); });
  // A typed angle is applied on Return or Enter only, not at each keystroke.
  connect(fForceDeg, &TInchEdit::KeyUp, this, [this](int Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) eForceDegEnter();
  });
  forceLayout->addWidget(angleLabel);
  forceLayout->addWidget(fForceDeg);
  forceLayout->addWidget(fForceDegUpDown);
  layout->addWidget(fForcePanel);
  SetForceDisplayMode(-1);
  fForceMode->setEnabled(false);
  fForceDeg->setEnabled(false);
  fForceDegUpDown->setEnabled(false);
  fForcePanel->hide();
  SyncOptionList();
  return panel;
}

// Copies one way, from the view's settings to the list. A disabled option loses its flags but
// keeps its tick, so it still shows whether it is on. Does nothing before the list is built.
void TProjectWindow::SyncOptionList() {
  if (!fOptions) return;
  for (int n = 0; n < kDisplayOptionCount; ++n) {
    QListWidgetItem* item = fOptions->item(n);
    const auto o = static_cast<TDisplayOption>(n);
    item->setCheckState(fView.Settings().GetOption(o) ? Qt::Checked : Qt::Unchecked);
    item->setFlags(fOptionsDisabled.Contains(o) ? Qt::ItemFlags() : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
}

// Reads the tick in the list, not the settings, so a change to the settings shows here only after
// SyncOptionList has run. Without a list the answer is false.
bool TProjectWindow::GetOption(TDisplayOption N) const {
  if (!fOptions || N >= kDisplayOptionCount) return false;
  const QListWidgetItem* item = fOptions->item(N);
  return item && item->checkState() == Qt::Checked;
}

// The rule works on a copy of the state; its ticks and values are written back, while the set of
// disabled options stays as it was. Nothing is redrawn here, unlike after a click, so that is left
// to the caller.
void TProjectWindow::SetOption(TDisplayOption N, bool On) {
  if (N >= kDisplayOptionCount) return;
  TOptionState s{fView.Settings().Options, fOptionsDisabled, BikeValues};
  SetOptionRule(s, N, On);
  fView.Settings().Options = s.Checked;
  BikeValues = s.Values;
  SyncOptionList();
}

bool TProjectWindow::IsOptionEnabled(TDisplayOption N) const {
  return N < kDisplayOptionCount && !fOptionsDisabled.Contains(N);
}

void TProjectWindow::SetOptionEnabled(TDisplayOption N, bool Enabled) {
  if (N >= kDisplayOptionCount) return;
  if (Enabled)
    fOptionsDisabled.Exclude(N);
  else
    fOptionsDisabled.Include(N);
  SyncOptionList();
}

// Row of the clicked option, or a negative number. An item the rule does not handle changes
// nothing, since the rule only saw a copy; a negative one still goes on to write back the state
// and refresh the display.
void TProjectWindow::clOptionsClick(int Item) {
  TOptionState s{fView.Settings().Options, fOptionsDisabled, BikeValues};
  const TOptionClick r = OptionClickRule(s, Item);
  if (Item >= 0 && !r.Handled) return;
  fView.Settings().Options = s.Checked;
  BikeValues = s.Values;
  SyncOptionList();
  if (r.FrontToZero) bBottomFClick();
  // Horizontal mode changes the travel the curves are measured along.
  if (Item == cbHorizontal && fBike && fBike->Loaded) {
    // The full update takes the place of the two lighter calls below.
    UpdateAll(false);
    return;
  }
  UpdateCurrentValues();
  RedrawAll(false);
}

// The combo box has "None" at index 0, so modes are one lower than the index: "Squat" at index 3
// is mode 2. "None", no selection and a missing box all give -1.
int TProjectWindow::GetForceDisplayMode() const {
  const int i = fForceMode ? fForceMode->currentIndex() : -1;
  return i >= 1 && i <= 3 ? i - 1 : -1;
}

// The reverse of GetForceDisplayMode: mode 1 selects index 2, and a mode outside 0 to 2 selects
// "None". Signals are blocked so that this does not count as a choice by the user. The view gets
// the mode read back from the box, so an out-of-range mode reaches it as -1.
void TProjectWindow::SetForceDisplayMode(int Mode) {
  if (fForceMode) {
    const QSignalBlocker block(fForceMode);
    fForceMode->setCurrentIndex(Mode < 0 || Mode > 2 ? 0 : Mode + 1);
  }
  fView.SetForceMode(GetForceDisplayMode());
}

void TProjectWindow::bSagClick() {
  CancelAnimation();
  TProjectDialogs* d = GetProjectDialogs();
  if (!d) {
    ShowInfoDlg(GetLanguageHandler()->GetString(QStringLiteral("NotAvailable")));
    return;
  }
  // The calculator shows the sags it works on at the travel; closed without a save, it leaves the
  // bike where it found it.
  const int rear = fView.RearPos();
  const int front = fView.FrontPos();
  const bool ok = d->ShowSagCalculator(*this);
  // The window's state may have changed while the calculator was open, so it is checked before the
  // bike is touched again.
  if (!ValidWindow()) return;
  if (!ok) {
    // The rear result is stored first so that both positions are restored whatever either call
    // returns, with one redraw for the two.
    const bool moved = SetRearPos(rear, false);
    if (SetFrontPos(front, false) || moved) DrawQuivert(false);
    return;
  }
  // After a save the bike is recalculated before it moves to the sag position, so that the move
  // uses the new values.
  UpdateAll(false);
  bZeroPosClick(0);
}

// Screen position just right of the graph tabs' width and two pixels below the top of the options
// panel: a panel 40 pixels down gives a y of 42 in the window. Without the panel the window's top
// edge counts.
QPoint TProjectWindow::SagCalculatorCorner() const {
  const QWidget* top = findChild<QWidget*>(QStringLiteral("pnOptsTop"));
  const int y = top ? top->mapTo(this, QPoint(0, 0)).y() : 0;
  return mapToGlobal(QPoint(fGraphTabs->width(), y + 2));
}

// The menu is built at its first use and kept. Its ticks are set from MoveMode each time it is
// about to show, so they are right even when the mode was changed elsewhere.
void TProjectWindow::sbMoveModeClick() {
  if (!fMoveModeMenu) {
    fMoveModeMenu = new QMenu(this);
    fMoveModeMenu->setObjectName(QStringLiteral("pmMoveMode"));
    const struct {
      const char* Name;
      const char* Key;
      bool Check;
    } items[] = {{"mnMoveFree", "FreeMove", true},
                 {"mnMoveConstraint", "ConstraintMove", true},
                 {"mnSetLinkLength", "SetLinkLength", false}};
    // The position in the table is the Item that mnMoveModeClick receives, and the first two are
    // also the actions ticked below, so the order must stay in step with both.
    for (int i = 0; i < 3; ++i) {
      QAction* a =
          fMoveModeMenu->addAction(GetLanguageHandler()->GetString(QString::fromLatin1(items[i].Key)));
      a->setObjectName(QString::fromLatin1(items[i].Name));
      a->setCheckable(items[i].Check);
      connect(a, &QAction::triggered, this, [this, i] { mnMoveModeClick(i); });
    }
    connect(fMoveModeMenu, &QMenu::aboutToShow, this, [this] {
      const QList<QAction*> a = fMoveModeMenu->actions();
      a[0]->setChecked(MoveMode == mmFree);
      a[1]->setChecked(MoveMode == mmConstrainted);
    });
  }
  PreparePopupMenu(fMoveModeMenu);
  fMoveModeMenu->popup(ToolMenuPlace("sbMoveMode"));
}

// Items 0 and 1 choose free or constrained moving, and item 2 runs the link-length command without
// changing MoveMode.
void TProjectWindow::mnMoveModeClick(int Item) {
  if (Item == 0 || Item == 1) {
    MoveMode = Item == 0 ? mmFree : mmConstrainted;
    // With the move command disabled the choice is only remembered in MoveMode and the current
    // tool stays.
    if (Command(pcMove)->isEnabled()) fView.Settings().ModeButton = bMove;
  } else if (Item == 2) {
    bSetLinkLengthClick();
  }
  // The drag-points mode starts as a click on its button would start it: both travels at top-out.
  if (fView.Settings().ModeButton == bMove) MouseModeClick(Command(pcMove));
  UpdateControls();
}

// An arrow click takes the same way as a typed angle: it fills the edit, then applies it.
void TProjectWindow::udForceDegClick() {
  fForceDeg->SetValue(fForceDegUpDown->value());
  eForceDegEnter();
}

// Clamps the angle and writes it back, so a typed 200 shows as 150.
void TProjectWindow::eForceDegEnter() {
  const double v =
      std::clamp(fForceDeg->Value(), double(fForceDegUpDown->minimum()), double(fForceDegUpDown->maximum()));
  fForceDeg->SetValue(v);
  // An unchanged angle stops here, which spares the forces a needless recalculation.
  if (!fBike || std::abs(v - fBike->ForceDeg) < 1e-5) return;
  fBike->ForceDeg = v;
  UpdateForces();
}
