// The project window's comparison with other open projects (list, ghosts, compare curves), the graph
// selector, the element colour menu, splitter limits, travel synchronisation, the edit and
// current-values panels and the point-path list.

#include <QColorDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSplitterHandle>
#include <QToolButton>
#include <QVBoxLayout>

#include "appframe/at_scrollbar.h"
#include "appframe/graph_widget.h"
#include "appframe/message_dialogs.h"
#include "appframe/no_scroll_check_list_box.h"
#include "appframe/system_colors.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/bike_drawing.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/qv_const.h"
#include "projectwindow/compare_list.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/graph_area_rules.h"
#include "projectwindow/limited_splitter.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/ref_point_list.h"
#include "projectwindow/renderer_factory.h"
#include "projectwindow/window_links.h"

namespace {

// The shock's element code; its two parts are 109 and 110.
constexpr int kShockElement = 108;

// Default may be left out; the handler then receives a null string as the fallback text.
QString Tr(const char* Key, const char* Default = nullptr) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key),
                                         Default ? QString::fromLatin1(Default) : QString());
}

// The open project window with this caption, closing ones left out.
TProjectWindow* WindowWithCaption(const QString& Caption) {
  // The search stops at the first match, so of two open windows with the same caption only the one
  // with the lower index is ever found. The calling window is not left out here; callers that must
  // not meet themselves compare the result with this.
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    if (w && !w->Closing && w->windowTitle() == Caption) return w;
  }
  return nullptr;
}

// The button is checkable, so Qt flips its state before it emits clicked: a handler connected to
// that signal receives the new state, not the old one.
QToolButton* MakeToggle(QWidget* Parent, const char* Name, const QString& Text) {
  auto* b = new QToolButton(Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setText(Text);
  b->setCheckable(true);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

// ---- building

QWidget* TProjectWindow::BuildComparePanel(QWidget* Parent) {
  // Builds the comparison box above the point-path list. The closing call of
  // sbShowOtherCurvesClick uses the compare list and all three toggles, so it has to stay after
  // their creation.
  auto* box = new QWidget(Parent);
  box->setObjectName(QStringLiteral("pnOptsBottom"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  fCompareBox = new QWidget(box);
  fCompareBox->setObjectName(QStringLiteral("pnShowOther"));
  auto* cl = new QVBoxLayout(fCompareBox);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(1);
  auto* buttons = new QWidget(fCompareBox);
  buttons->setObjectName(QStringLiteral("pnCompareBtn"));
  auto* bl = new QHBoxLayout(buttons);
  bl->setContentsMargins(0, 0, 0, 0);
  fShowOther = MakeToggle(buttons, "sbShowOtherCurves", Tr("ShowOtherCurves", "Compare..."));
  fShowOther->setToolButtonStyle(Qt::ToolButtonTextOnly);
  fGhostButton = MakeToggle(buttons, "sbGhostBikes", Tr("GhostBikes", "Ghosts"));
  fGhostButton->setToolTip(Tr("GhostBikesHint", "Draw the compared bike behind this one"));
  fBWButton = MakeToggle(buttons, "sbBWGhost", Tr("BWGhost", "B/W"));
  fBWButton->setToolTip(Tr("BWGhostHint", "Ghost bikes in black and white"));
  // The toggles are connected through clicked, which setChecked does not emit. The handlers can
  // therefore set the buttons' state themselves without being called again.
  connect(fShowOther, &QToolButton::clicked, this, [this](bool on) { sbShowOtherCurvesClick(on, true); });
  connect(fGhostButton, &QToolButton::clicked, this, [this](bool on) { sbGhostBikesClick(on); });
  connect(fBWButton, &QToolButton::clicked, this, [this](bool on) { sbBWGhostClick(on); });
  bl->addWidget(fShowOther);
  bl->addStretch();
  bl->addWidget(fGhostButton);
  bl->addWidget(fBWButton);
  fCompare = new TCompareList(fCompareBox);
  fCompare->OnClick = [this](TCompareList::TClick) { clFramesClick(); };
  cl->addWidget(buttons);
  cl->addWidget(fCompare, 1);
  layout->addWidget(fCompareBox);

  auto* pathsTop = new QLabel(Tr("ShowPointPaths", "Point paths:"), box);
  pathsTop->setObjectName(QStringLiteral("lbShowPointPaths"));
  fPaths = new TNoScrollCheckListBox(box);
  fPaths->setObjectName(QStringLiteral("clPaths"));
  fPaths->SetRowsShown(TNoScrollCheckListBox::kAllRows);
  // itemChanged also fires when code sets a tick, once for each item. Code that changes many ticks
  // blocks the list's signals and then refreshes the paths once by itself.
  connect(fPaths, &QListWidget::itemChanged, this, [this] {
    // A tick set with the mouse or the space key.
    UpdatePathsList();
    DrawQuivert(false);
  });
  pathsTop->setBuddy(fPaths);
  auto* pathsRow = new QHBoxLayout;
  pathsRow->setContentsMargins(0, 0, 0, 0);
  pathsRow->addWidget(pathsTop, 1);
  auto* all = new QToolButton(box);
  all->setObjectName(QStringLiteral("bPathAll"));
  all->setText(Tr("All", "All"));
  auto* none = new QToolButton(box);
  none->setObjectName(QStringLiteral("bPathNone"));
  none->setText(u' ' + Tr("None", "None") + u' ');
  connect(all, &QToolButton::clicked, this, [this] { ShowAll1Click(); });
  connect(none, &QToolButton::clicked, this, [this] { HideAll1Click(); });
  pathsRow->addWidget(all);
  pathsRow->addWidget(none);
  layout->addLayout(pathsRow);
  layout->addWidget(fPaths, 1);
  // The panel starts folded: the compare list and the two ghost buttons are hidden. ByUser is
  // false, so no hint about opening more bikes appears while the window is being built.
  sbShowOtherCurvesClick(false, false);
  return box;
}

// The label and both arrows are children of the graph picture and sit in no layout;
// PlaceGraphSelect sets their geometry by hand. Up steps the position by 1 and down by -1.
void TProjectWindow::BuildGraphSelect() {
  fGraphSelectLabel = new QLabel(fGraphImage);
  fGraphSelectLabel->setObjectName(QStringLiteral("lbGraphSelect"));
  fGraphSelectUp = new QToolButton(fGraphImage);
  fGraphSelectUp->setObjectName(QStringLiteral("sbGraphSelectUp"));
  fGraphSelectUp->setArrowType(Qt::UpArrow);
  fGraphSelectDown = new QToolButton(fGraphImage);
  fGraphSelectDown->setObjectName(QStringLiteral("sbGraphSelectDown"));
  fGraphSelectDown->setArrowType(Qt::DownArrow);
  connect(fGraphSelectUp, &QToolButton::clicked, this, [this] { sbGraphSelectUpClick(1); });
  connect(fGraphSelectDown, &QToolButton::clicked, this, [this] { sbGraphSelectUpClick(-1); });
  // The plot's area is known once its picture is painted; the selector follows it.
  connect(
      fGraphImage, &TGraphWidget::Painted, this,
      [this] {
        // The connection is queued, so the controls are moved after the paint event has ended and
        // not in the middle of it.
        if (fGraphSelectVisible) PlaceGraphSelect();
      },
      Qt::QueuedConnection);
  ShowGraphSelectControls();
}

// ---- comparison

void TProjectWindow::UpdateOtherFramesList() {
  // Offers each caption once, because the comparison finds windows by caption and a second entry
  // with the same text would lead to the same window. Closing windows and this one are left out.
  if (!fCompare) return;
  QStringList others;
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    if (w && w != this && !w->Closing && !others.contains(w->windowTitle())) others << w->windowTitle();
  }
  fCompare->Sync(others);
}

// Shows or folds the comparison. Folding also unticks every compared bike and turns the ghosts
// off, so nothing hidden goes on being drawn. ByUser decides whether an empty list brings up the
// hint.
void TProjectWindow::sbShowOtherCurvesClick(bool Down, bool ByUser) {
  const QSignalBlocker block(fShowOther);
  fShowOther->setChecked(Down);
  fCompare->setVisible(Down);
  fGhostButton->setVisible(Down);
  fBWButton->setVisible(Down);
  if (!Down) {
    fCompare->UntickAll();
    sbGhostBikesClick(false);
    if (fCompare->count() > 0) clFramesClick();
    return;
  }
  UpdateOtherFramesList();
  if (ByUser && fCompare->count() == 0)
    ShowInfoDlg(Tr("OpenMoreBikesToCompare", "Open another bike to compare it with this one."), 0, false,
                nullptr, QStringLiteral("comparemsg1"));
}

// The state is kept in three places that must agree: the button, the view settings that GhostBikes
// reads, and the list, which is repainted because its ShowGhosts flag has changed.
void TProjectWindow::sbGhostBikesClick(bool Down) {
  const QSignalBlocker block(fGhostButton);
  fGhostButton->setChecked(Down);
  fView.Settings().ShowGhostBikes = Down;
  fCompare->ShowGhosts = Down;
  fCompare->viewport()->update();
  RedrawAll(false);
}

void TProjectWindow::sbBWGhostClick(bool Down) {
  const QSignalBlocker block(fBWButton);
  fBWButton->setChecked(Down);
  fView.Settings().BWGhost = Down;
  DrawQuivert(false);
}

void TProjectWindow::clFramesClick() {
  RedrawAll(false);
}

// Collects the bikes to draw behind this one. A bike needs both its tick and its own ghost mark,
// and its window must still be open with a calculated bike; one that fails a test is passed over
// without a message.
std::vector<TGhostBike> TProjectWindow::GhostBikes() {
  std::vector<TGhostBike> ghosts;
  if (!fView.Settings().ShowGhostBikes || !fCompare) return ghosts;
  for (const QString& caption : fCompare->Ticked()) {
    if (!fCompare->GhostOn(caption)) continue;
    TProjectWindow* w = WindowWithCaption(caption);
    if (!w || w == this || !w->Bike() || !w->Bike()->Calculated) continue;
    ghosts.push_back({w->Bike(), w->ViewState()});
  }
  return ghosts;
}

// Adds the curves named in IDs from each ticked window's plot to Plot. The other window is first
// brought to the same options and, where needed, the same tab and selector position, because the
// curves are taken from what it has already plotted.
void TProjectWindow::AddCompareCurves(TGraphDraw& Plot, int Kind, const QStringList& IDs) {
  if (!fCompare) return;
  const bool gradients = GlobalSettings().GraphShowGradients;
  // Only the active window hands its selector on. Two windows that compare each other would
  // otherwise each push their own position onto the other while drawing.
  const bool syncSelector = fGraphSelectVisible && IsActive();
  for (const QString& caption : fCompare->Ticked()) {
    TProjectWindow* w = WindowWithCaption(caption);
    if (!w || w == this) continue;
    // This may recalculate the other bike, so it comes before the check of Calculated and before
    // its curves are read.
    HandOverCompareOptions(*w, Kind);
    if (syncSelector) {
      // The position is set before the tab, since a tab change redraws the other window's graphs
      // and these should use the new position.
      w->fGraphSelectPosition = fGraphSelectPosition;
      // A changed tab redraws the other window's graphs by itself.
      w->fGraphTabs->setCurrentIndex(fGraphTabs->currentIndex());
      // A step of 0 refreshes the label and stores the graph variant for that position, but
      // returns before it would redraw the graphs.
      w->sbGraphSelectUpClick(0);
    }
    if (!w->Bike() || !w->Bike()->Calculated) continue;
    // The other window shows the same graph, so its plot holds curves of the same kind.
    const TGraphKindChoice choice = GraphForKind(Kind, GraphVariants, w->Bike()->CanCalcAntiSquat(true));
    if (!choice.Valid) continue;
    TGraphDraw& other = w->Graphs().Plot(choice.Slot);
    // A plot must not be added to itself, and one without values has nothing to give.
    if (&other == &Plot || other.ValuesCount() == 0) continue;
    // The second group of curves is added only when gradients are switched on; otherwise the
    // compared bike contributes its first group alone.
    const TGraphGroupSet groups = gradients ? TGraphGroupSet{ggOne, ggTwo} : TGraphGroupSet{ggOne};
    for (const QString& id : IDs) Plot.AddGraph(other, id, groups);
  }
}

// Copies the one option that matters for this kind of graph to the other window: anti-squat for
// kind 0, horizontal for kinds 5, -3 and -5. For other kinds nothing is handed over.
void TProjectWindow::HandOverCompareOptions(TProjectWindow& W, int Kind) {
  // The compared curves are only alike when both windows measure them the same way.
  TDisplayOption option = cbAntiSquat;
  if (Kind == 5 || Kind == -3 || Kind == -5)
    option = cbHorizontal;
  else if (Kind != 0)
    return;
  // Equal options end the matter without a redraw. This also stops two windows that tick each
  // other from redrawing in turn: once the option is copied, the way back finds no difference.
  if (W.GetOption(option) == GetOption(option)) return;
  W.SetOption(option, GetOption(option));
  // The horizontal mode changes the travel the other bike's curves are measured along.
  if (option == cbHorizontal && W.Bike() && W.Bike()->Loaded)
    W.UpdateAll(false);
  else
    W.RedrawAll(false);
}

// The reverse direction of the comparison: it redraws the graphs of those windows that have this
// window's caption ticked, so that their copies of its curves are renewed.
void TProjectWindow::RedrawComparers() {
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    if (w && w != this && !w->Closing && w->CompareList() &&
        w->CompareList()->Ticked().contains(windowTitle()))
      w->DrawGraphs();
  }
}

// ---- graph selector

void TProjectWindow::ShowGraphSelect(int Position, const QStringList& Captions) {
  // The position is forced into the range of captions: with three captions the maximum is 2, so a
  // requested 5 becomes 2. With no captions the maximum is -1, the position is 0 and the label
  // stays empty.
  fGraphSelectVisible = true;
  fGraphSelectCaps = Captions;
  fGraphSelectMax = static_cast<int>(Captions.size()) - 1;
  fGraphSelectPosition = std::clamp(Position, 0, std::max(fGraphSelectMax, 0));
  // In its place from the first picture on, not where a new control starts.
  fGraphSelectLabel->setText(fGraphSelectCaps.value(fGraphSelectPosition));
  PlaceGraphSelect();
  // The rest runs later through the delayed action, when the window may already be gone; hence the
  // ValidWindow test. It shows the controls and stores the variant without a redraw of its own.
  AddDelayedAction(
      QStringLiteral("ShowGraphSelect"),
      [this] {
        if (ValidWindow()) sbGraphSelectUpClick(0);
      },
      0);
}

// Moves the selector by Direction; 0 means refresh without a step. The new position is set first,
// because the label text, the label's width and the stored variant all depend on it.
void TProjectWindow::sbGraphSelectUpClick(int Direction) {
  fGraphSelectPosition = GraphSelectStep(fGraphSelectPosition, fGraphSelectMax, Direction);
  fGraphSelectLabel->setText(fGraphSelectCaps.value(fGraphSelectPosition));
  PlaceGraphSelect();
  ShowGraphSelectControls();
  // The variant follows the selector also without a step: a compared window set to another's
  // position keeps it when it draws its own graphs next.
  int display = -1;
  StoreGraphSelectPosition(GraphVariants, SelectedGraphKind(), fGraphSelectPosition, fView.ForceMode(),
                           display);
  // A refresh ends here, which lets ShowGraphSelect and a comparing window call this without
  // starting another round of drawing. For a real step, display still at -1 means that the force
  // mode stays as it is.
  if (Direction == 0) return;
  if (display >= 0) fView.SetForceMode(display);
  UpdateGraphs(false);
}

// The label is measured from its present text, so this must run after each change of the text.
// While the picture holds no graph, an empty rectangle is passed as the plot area and the place
// depends on the picture's size.
void TProjectWindow::PlaceGraphSelect() {
  const QSize button(fGraphSelectUp->sizeHint().width(), fGraphSelectUp->sizeHint().height());
  const QSize label(fGraphSelectLabel->fontMetrics().horizontalAdvance(fGraphSelectLabel->text()) + 4,
                    fGraphSelectLabel->sizeHint().height());
  const QRect area =
      GraphSelectArea(fGraphImage->Graph() ? fGraphImage->PlotArea() : QRect(), fGraphImage->size());
  const TGraphSelectPlace p = GraphSelectPlace(area, fGraphImage->size(), button, label);
  fGraphSelectUp->setGeometry(p.Up);
  fGraphSelectDown->setGeometry(p.Down);
  fGraphSelectLabel->setGeometry(p.Label);
}

void TProjectWindow::FitGraphLeastSize() {
  // Room for a plot with its axis rows at the form's scale.
  fGraphImage->setMinimumSize(ScaleToCurrentMonitorDPI(120), ScaleToCurrentMonitorDPI(150));
}

// Returns the corner a plot should leave free, in device pixels. The widest caption counts, not
// the current one, so the reserve stays the same while stepping. With 16 by 16 buttons and a
// widest text of 60, the room is 64 + 8 + 16 = 88 by 32 + 6 = 38, which becomes 176 by 76 at a
// pixel ratio of 2.
QSize TProjectWindow::GraphSelectReserve() const {
  const QSize button = fGraphSelectUp->sizeHint();
  int label = 0;
  for (const QString& c : fGraphSelectCaps)
    label = std::max(label, fGraphSelectLabel->fontMetrics().horizontalAdvance(c) + 4);
  // As GraphSelectPlace lays them: the label 8 pixels left of the buttons, the pair 4 pixels above
  // the picture's bottom; and a gap of 2 above.
  const QSize room(label + 8 + button.width(), 2 * button.height() + 4 + 2);
  return (QSizeF(room) * fGraphImage->devicePixelRatioF()).toSize();
}

void TProjectWindow::ShowGraphSelectControls() {
  fGraphSelectLabel->setVisible(fGraphSelectVisible);
  fGraphSelectUp->setVisible(fGraphSelectVisible);
  fGraphSelectDown->setVisible(fGraphSelectVisible);
}

// ---- element colours

QMenu* TProjectWindow::pmElemColorsPopup() {
  // The menu object is made once and kept, but its entries are built anew at each call, so that
  // names, swatches and the greyscale tick match the bike as it is now.
  if (!fElemColorsMenu) {
    fElemColorsMenu = new QMenu(this);
    fElemColorsMenu->setObjectName(QStringLiteral("pmElemColors"));
  }
  QMenu* m = fElemColorsMenu;
  m->clear();
  const int side = ScaleToCurrentMonitorDPI(16);
  auto add = [&](const QString& Caption, int Code) {
    QAction* a = m->addAction(Caption);
    a->setData(Code);
    a->setObjectName(QStringLiteral("mnElemColor") + QString::number(Code));
    connect(a, &QAction::triggered, this, [this, Code] { pmElemColorsClick(Code); });
    // A negative code stands for a command and not for an element, so there is no colour to look
    // up and no swatch to paint.
    if (Code < 0) return a;
    QPixmap swatch(side, side);
    QPainter p(&swatch);
    const TColor c = fBike->GetElemColor(Code);
    QLinearGradient g(0, 0, side, side);
    g.setColorAt(0, TColorToQColor(c));
    g.setColorAt(1, TColorToQColor(ScaleColor(c, 1.1f)));
    p.fillRect(swatch.rect(), g);
    p.setPen(Qt::black);
    // drawRect covers one pixel more than the width and height it is given: with a side of 16, a
    // size of 15 puts the frame on pixels 0 to 15, just inside the swatch.
    p.drawRect(0, 0, side - 1, side - 1);
    // Painting has to be finished before the pixmap is copied into the icon.
    p.end();
    a->setIcon(QIcon(swatch));
    return a;
  };
  auto pair = [](const char* a, const char* b) { return Tr(a) + QLatin1Char(' ') + Tr(b); };
  // The frame's own elements use their index as the code, starting at 0. The shock, fork, crank
  // and wheels follow with fixed codes from 100 upwards.
  for (int n = 0; n < fBike->ElemCount(); ++n) add(fBike->GetElementName(n, true), n);
  add(Tr("Shock"), kShockElement);
  m->addSeparator();
  add(pair("Fork", "Tubes"), 111);
  add(pair("Fork", "Casing"), 112);
  add(pair("Fork", "Crown"), 113);
  add(Tr("Crank"), 102);
  add(pair("Rear", "Wheel"), 100);
  add(pair("Front", "Wheel"), 101);
  m->addSeparator();
  QAction* grey = add(Tr("Grayscale"), kColorGrayscale);
  grey->setCheckable(true);
  // setChecked does not emit triggered, so showing the state does not switch it. A click makes the
  // handler invert the bike's own setting, and the tick is read from the bike again at the next
  // popup.
  grey->setChecked(fBike->GetElemColorGrayScale());
  add(pair("Apply", "Default"), kColorApplyDefault);
  add(pair("Save", "Default"), kColorSaveDefault);
  m->addSeparator();
  add(Tr("Reset"), kColorReset);
  return m;
}

void TProjectWindow::ElemColorsButtonClick() {
  QMenu* m = pmElemColorsPopup();
  PreparePopupMenu(m);
  m->popup(ToolMenuPlace("sbElemColors"));
}

// Each branch that changes the bike opens an undo level before the change. The branches that leave
// the switch with break share the redraw at the end; those that change nothing on the bike return
// early.
void TProjectWindow::pmElemColorsClick(int Code) {
  if (!fBike) return;
  switch (Code) {
    case kColorApplyDefault:
      NewUndoLevel(1);
      // A colour the bike does not set is the program's default of the moment, whatever it becomes.
      fBike->ResetDrawColors();
      break;
    case kColorSaveDefault:
      // Saving the defaults copies the bike's colours to the program and leaves the bike alone, so
      // it needs neither an undo level nor a redraw.
      DefaultElemColors = fBike->GetDrawColors();
      SaveRendererSettings();  // the main window's writer of the program settings
      UpdateControls();
      return;
    case kColorReset:
      NewUndoLevel(1);
      // Reset goes further than applying the defaults: the program's default colours first return
      // to the standard ones and are saved, then the bike's own colours are dropped.
      DefaultElemColors = StdElemColors;
      fBike->ResetDrawColors();
      SaveRendererSettings();
      break;
    case kColorGrayscale:
      NewUndoLevel(1);
      fBike->SetElemColorGrayScale(!fBike->GetElemColorGrayScale());
      break;
    default: {
      if (Code < 0) return;
      const TColor old = fBike->GetElemColor(Code);
      // When ChooseElemColor is set, it answers in place of the colour dialog.
      const QColor chosen = ChooseElemColor ? ChooseElemColor(TColorToQColor(old))
                                            : QColorDialog::getColor(TColorToQColor(old), this, QString());
      // A cancelled or unchanged choice changes nothing.
      if (!chosen.isValid() || QColorToTColor(chosen) == old) {
        UpdateControls();
        return;
      }
      // The undo level is opened only once a different colour has been chosen, so a cancelled
      // dialog leaves no empty step in the history.
      NewUndoLevel(1);
      const TColor c = ElemColorForStore(QColorToTColor(chosen));
      fBike->SetElemColor(Code, c);
      // The shock is one entry in the menu, but its two parts have codes of their own and must be
      // given the same colour.
      if (Code == kShockElement) {
        fBike->SetElemColor(109, c);
        fBike->SetElemColor(110, c);
      }
      break;
    }
  }
  DrawQuivert(false);
  UpdateControls();
}

// ---- panels and splitters

void TProjectWindow::ToggleCurrentValues() {
  fCurrValuesVisible = !fCurrValuesVisible;
  DrawQuivert(false);
}

TLimitedSplitter* TProjectWindow::MainSplitter() const {
  return fSplitter;
}

QColor TProjectWindow::SplitterColor() {
  return {0x88, 0x88, 0xBB};
}

void TProjectWindow::StyleSplitters() {
  // Thin bars of their own colour, 3 pixels at 96 DPI.
  for (QSplitter* s : {static_cast<QSplitter*>(fSplitter), static_cast<QSplitter*>(fLeftMid)}) {
    // Set anew only when it changes: a splitter lays its panes out again on every setting.
    if (const int thickness = ScaleToCurrentMonitorDPI(3); s->handleWidth() != thickness)
      s->setHandleWidth(thickness);
    // Handle 0 of a QSplitter exists but stays hidden, so the loop can treat all handles alike.
    for (int i = 0; i < s->count(); ++i) {
      QSplitterHandle* h = s->handle(i);
      QPalette p = h->palette();
      p.setColor(QPalette::Window, SplitterColor());
      h->setPalette(p);
      h->setAutoFillBackground(true);
    }
  }
}

// Translates a handle number into the splitter kind the rule expects: 0 is the left-middle bar, 1
// the left one and any other the right one. The leading :: selects the free function; without it
// the call would look to this method instead.
bool TProjectWindow::SplitterCanResize(int Handle, int NewSize) {
  const QSize client = size();
  // The tool bar must already exist under this object name when a splitter asks for its limits.
  const int stretcher = findChild<QWidget*>(QStringLiteral("fpToolBar"))->height();
  if (Handle == 0) return ::SplitterCanResize(skLeftMid, NewSize, client, stretcher);
  return ::SplitterCanResize(Handle == 1 ? skLeft : skRight, NewSize, client, stretcher);
}

void TProjectWindow::SplitterMoved(int) {
  fPaneFractions = {};  // the user's layout from now on
  RememberEditWidth();
  RememberUserPanes();
  RedrawAll(false);
}

// A closed or nearly closed pane is not remembered, so that opening it again gives a usable width.
// In a window 1200 wide, 300 is stored but 100 is not.
void TProjectWindow::RememberEditWidth() {
  if (const int edit = fSplitter->sizes().value(2); edit > width() / 10) fEditWidth = edit;
}

bool TProjectWindow::EditVisible() const {
  return fSplitter->sizes().value(2) > 0;
}

// Opens the edit pane at the expense of the middle one, or closes it and gives the width back. The
// left pane keeps its size both ways.
void TProjectWindow::ToggleEdit() {
  QList<int> s = fSplitter->sizes();
  if (s.size() != 3) return;
  fPaneFractions = {};
  const int client = width();
  if (!EditVisible()) {
    const int want = fEditWidth > client / 10 ? fEditWidth : client / 3;
    // The middle pane keeps at least 200. In a window 1200 wide with no remembered width, a third
    // is 400; if the middle has 500, only 300 is taken. A middle pane of 200 or less gives
    // nothing, and the edit pane stays closed.
    const int take = std::min(want, std::max(s[1] - 200, 0));
    s[1] -= take;
    s[2] = take;
    fSplitter->setSizes(s);
    ResetTravelPositions();
    UpdateEditLists();
  } else {
    fEditGrid->Grid()->EditNow(-1, -1);
    // The width is read from the splitter's present sizes, so it must be remembered before the
    // pane is set to 0.
    RememberEditWidth();
    s[1] += s[2];
    s[2] = 0;
    fSplitter->setSizes(s);
  }
  fSplitter->Remember();
  RememberUserPanes();
  // The tick follows the size the pane really got, since an attempt to open it can end with a
  // width of 0.
  if (QAction* a = Command(pcEdit)) a->setChecked(EditVisible());
  UpdateControls();
  DrawQuivert(false);
}

// ---- point paths

void TProjectWindow::UpdatePathsList() {
  // Carries the ticks from the list into the view settings, replacing the paths held there. It
  // does not redraw; the callers that need a new picture ask for it afterwards.
  std::vector<TPointIndex> paths;
  for (int i = 0; i < fPaths->count(); ++i)
    if (fPaths->item(i)->checkState() == Qt::Checked)
      paths.push_back(static_cast<TPointIndex>(fPaths->item(i)->data(Qt::UserRole).toInt()));
  fView.Settings().Paths = paths;
  fView.Settings().PathsVisible = !paths.empty();
}

// Works in the opposite direction to UpdatePathsList: ticks are set from the paths in the view
// settings. Without a bike the list becomes empty, and so do the stored paths.
void TProjectWindow::FillPathsList() {
  if (!fPaths) return;
  // Ticks stay with their points; an unchanged list is left alone (its scroll position too).
  std::vector<TRefPointItem> items;
  if (fBike) {
    const TBikeViewState& v = fView.Settings();
    items = PathPointItems(*fBike, v.GetOption(cbHideWheel) || v.GetOption(cbHideDriveTrain));
  }
  // Count, order, names and point indices must all agree for the items to be kept; a changed name
  // alone is enough to fill the list anew.
  bool same = fPaths->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < fPaths->count(); ++i)
    same = fPaths->item(i)->text() == items[static_cast<size_t>(i)].Name &&
           fPaths->item(i)->data(Qt::UserRole).toInt() == int(items[static_cast<size_t>(i)].Index);
  const std::vector<TPointIndex> ticked = fView.Settings().Paths;
  const auto tick = [&ticked](QListWidgetItem* It) {
    const bool on = std::find(ticked.begin(), ticked.end(), It->data(Qt::UserRole).toInt()) != ticked.end();
    It->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  };
  // Without the blocker the first tick set here would run the itemChanged handler, which would
  // store a half-filled list as the chosen paths and redraw for each item.
  const QSignalBlocker block(fPaths);
  if (same) {
    // The items stay; their ticks follow the paths a loaded line asked for.
    for (int i = 0; i < fPaths->count(); ++i) tick(fPaths->item(i));
  } else {
    fPaths->clear();
    for (const TRefPointItem& i : items) {
      // Constructing the item with the list as its parent appends it and makes the list its owner.
      auto* it = new QListWidgetItem(i.Name, fPaths);
      it->setData(Qt::UserRole, int(i.Index));
      it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      tick(it);
    }
  }
  // Brings the settings in line with the list: a path whose point is no longer offered is dropped
  // from them here.
  UpdatePathsList();
}

void TProjectWindow::SetAllPaths(bool On) {
  {
    // Blocks the signals for the loop, so that the picture is drawn once at the end and not once
    // for each item.
    const QSignalBlocker block(fPaths);
    for (int i = 0; i < fPaths->count(); ++i)
      fPaths->item(i)->setCheckState(On ? Qt::Checked : Qt::Unchecked);
  }
  UpdatePathsList();
  DrawQuivert(false);
}

void TProjectWindow::ShowAll1Click() {
  SetAllPaths(true);
}

void TProjectWindow::HideAll1Click() {
  SetAllPaths(false);
}

void TProjectWindow::clPathsClick(int Row) {
  QListWidgetItem* it = fPaths->item(Row);
  // A row outside the list yields no item and is ignored.
  if (!it) return;
  it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  UpdatePathsList();
  DrawQuivert(false);
}

// ---- travel

void TProjectWindow::TravelPosChanged() {
  // While TravelPosChangeGhost is set, the new position is not passed on to the shared settings;
  // only the hints below are renewed.
  if (!TravelPosChangeGhost) {
    TGlobals& g = GlobalSettings();
    // Front synchronisation counts only in the active window, whereas rear synchronisation is
    // enough by itself in any window. Either way both positions are stored.
    if ((IsActive() && g.SyncFrontTravel) || g.SyncRearTravel) {
      // The shared values relate each position to this bike's own maximum travel, so that bikes
      // with different travel can be matched.
      g.SyncFrontPct = TravelFraction(fView.FrontPos(), fBike->MaxFTravel);
      g.SyncRearPct = TravelFraction(fView.RearPos(), fBike->MaxRTravel);
      RunSyncTravel();
      if (!fRedraw.NoDrawAllowed && !AnimationRunning()) DrawQuivert(false);
    }
  }
  UpdateTravelScrollHints();
}

// Renews the scroll bars' tooltips. For a bike that is not calculated or has an error, the input
// keeps its initial values. If the head angle cannot be had, the failure is logged and the hints
// are still set from the positions.
void TProjectWindow::UpdateTravelScrollHints() {
  TTravelHintInput in;
  in.Calculated = fBike && fBike->Loaded && fBike->Calculated && !fBike->Error();
  if (in.Calculated) {
    in.RearPos = fView.RearPos();
    in.FrontPos = fView.FrontPos();
    in.MaxRTravel = fBike->MaxRTravel;
    in.MaxFTravel = fBike->MaxFTravel;
    try {
      // The current point set, or the one of the travel positions for the moment.
      if (fBike->Points() != nullptr) {
        in.HeadAngleDeg = fBike->GetCurrentHeadAngleDeg(true, true);
      } else {
        TPointsStackGuard points = fBike->UseResultScoped(in.RearPos, in.FrontPos, false);
        in.HeadAngleDeg = fBike->GetCurrentHeadAngleDeg(true, true);
      }
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("travelhints"));
    }
  }
  const TTravelHints h = TravelScrollHints(in);
  // The hint text separates its lines with carriage returns, while a Qt tooltip breaks lines at
  // line feeds.
  fRearBar->setToolTip(QString(h.Rear).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  fFrontBar->setToolTip(QString(h.Front).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TProjectWindow::sbSyncFrontClick(bool Down) {
  GlobalSettings().SyncFrontTravel = Down;
  UpdateControls();
}

void TProjectWindow::sbSyncRearClick(bool Down) {
  GlobalSettings().SyncRearTravel = Down;
  UpdateControls();
}

void TProjectWindow::ValuesCornerMaybeMoved() {
  const int corner = static_cast<int>(CurrValuesPanel.Corner);
  // A negative value means that no corner has been noted yet. The first call only takes the
  // present corner as the starting point, so it is not mistaken for a move by the user.
  if (fStoredCorner < 0) fStoredCorner = corner;
  if (corner == fStoredCorner) return;
  // The next window puts its panel where the user left this one.
  fStoredCorner = corner;
  StoreValuePanelCorner(corner);
  // A fitted bike moves clear of the panel in its new corner.
  if (fView.Fitted()) DrawQuivert(true);
}

// ---- update cycle: the narrower refreshes

void TProjectWindow::StoreCurrentWithUndo(const QString& s, double v) {
  // Puts a value into the grid's current field as one undoable change. A negative ID means that no
  // field is current, and nothing happens.
  const int id = fEditGrid->Grid()->CurrentID();
  if (id < 0 || !fBike) return;
  fEditGrid->Model().SetCellText(id, s);
  // An open editor holds its own copy of the text and would go on showing the old one.
  if (QWidget* e = fEditGrid->Grid()->Editor()) e->setProperty("text", s);
  // The undo level has to come before the field is stored, so that the step keeps the bike with
  // its old value.
  NewUndoLevel(0);
  TFieldValue value;
  value.Value = v;
  value.StringValue = s;
  fEditGrid->GridStoreField(id, value);
  UpdateEditGrid();
  UpdateEditLists();
  RedrawAll(false);
  UpdateControls();
}

void TProjectWindow::UpdatePolys() {
  // Edited outlines are taken over as the design ones before the recalculation below, which would
  // otherwise start from the old ones and lose the edit. OnUndoRedo clears the flag first, so an
  // undone edit is not saved back here.
  if (PolyEdited && fBike) {
    fBike->SaveCurrentPolysAsZeroPos();
    PolyEdited = false;
  }
  // The outline tools edit and show the current outlines at the design position: they follow the
  // design ones, also after an undo step gave those back.
  if (fBike && fBike->OPoints()) {
    const TPointsStackGuard design = fBike->UseOPointsScoped();
    fBike->CalcPolygons();
  }
  UpdateBike(true, true);
}

// Recalculates the forces alone and then the graphs. A standard exception is logged and does not
// leave the method, so the busy state is lifted in that case too.
void TProjectWindow::UpdateForces() {
  if (!fBike || UpdatingBike()) return;
  // The force curves are made anew: the plots must not read the old ones meanwhile.
  SetBusy(true);
  try {
    fBike->CalcAllForces(-1);
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("updateforces"));
  }
  SetBusy(false);
  if (fGraphTabs->currentIndex() == 0)
    UpdateGraphs(false);
  else
    DrawGraphs();
}

void TProjectWindow::UpdateChainResults() {
  if (!fBike || !fBike->Calculated || fBike->Error() || UpdatingBike()) return;
  SetBusy(true);
  bool failed = false;
  try {
    // The chain results are calculated with AbsVertical set to true whatever the window shows. The
    // window's own setting is put back after the try block, so it returns after a failure as well.
    fBike->AbsVertical = true;
    fBike->UpdateChainResults(-1, false);
    fBike->CreateDisplayResults();
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("updatechainresults"));
    failed = true;
  }
  fBike->AbsVertical = AbsVertical();
  SetBusy(false);
  // The whole calculation puts every curve right again.
  if (failed) UpdateBike(false, false);
  UpdateGraphs(false);
}

// Calculates the forces for the current rear travel in the direction the force mode asks for. It
// needs a current point set, and it returns without calculating when no direction can be found.
void TProjectWindow::CalculateCurrentForces() {
  TFrameCalculator* b = fBike.get();
  if (!b || b->Points() == nullptr) return;
  const int rear = fView.RearPos();
  Vect3 dir;
  switch (fView.ForceMode()) {
    case 0: {
      // The angle is measured from the x axis: 90 degrees gives the direction (0, 1). In
      // horizontal mode the ground's angle is added to it.
      const double deg =
          b->ForceDeg + (fView.Settings().GetOption(cbHorizontal) ? b->GetFlatGroundAngleDeg() : 0.0);
      const double rad = deg * M_PI / 180.0;
      dir = Vect3{std::cos(rad), std::sin(rad), 0};
      break;
    }
    case 1: {
      TPointsCollectionCollection* sets = b->ResultPoints();
      // The direction comes from the step between the previous travel position and this one. At
      // position 0 the previous one is -1, which exists only if there is at least one result set
      // on the minus side.
      if (!sets || rear >= sets->Count() || (rear - 1 < 0 && sets->MinusCount() < 1)) return;
      TPointsCollection* p0 = b->GetResultPoints(rear - 1);
      TPointsCollection* p1 = b->GetResultPoints(rear);
      if (!p0 || !p1 || !p0->HasPoint(piRW) || !p1->HasPoint(piRW)) return;
      const TQvPoint a = p0->Get3(piRW);
      const TQvPoint c = p1->Get3(piRW);
      const double dx = c.X - a.X;
      const double dy = c.Y - a.Y;
      // Two nearly equal wheel positions give no direction, and dividing by their distance would
      // blow up rounding errors. Otherwise the step is brought to length 1: (3, 4) has length 5
      // and becomes (0.6, 0.8).
      if (std::abs(dx) < 1e-5 && std::abs(dy) < 1e-5) return;
      const double len = std::hypot(dx, dy);
      dir = Vect3{dx / len, dy / len, 0};
      break;
    }
    default:
      return;
  }
  // The shock force belongs to the compression at this same rear position, so the force and the
  // direction describe one moment of the travel.
  const TRealCollection* compression = b->Res[ShockCompression].get();
  const double shockForce = b->GetShockForce(TRealCollection::At(compression, rear), true);
  double res = 0;
  b->CalcForces(rear, shockForce, fmCurrent, dir, res);
}
