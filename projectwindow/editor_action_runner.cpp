/*
 * Turns button presses, list choices and committed texts of the edit grid into changes of the
 * bike. EditorReady rewires an editor when it appears; its buttons then lead to a handler that
 * checks the input and either changes the bike directly under an undo level or presses the grid's
 * own commit, saved in fCommits. Committed runs after a text has gone through the grid and adds
 * the update, the messages and the note on the row, using what fTypedByRule kept. Dialogs and
 * queued steps can outlive an editor, so editors are held by QPointer and checked again before
 * use.
 */
#include "projectwindow/editor_action_runner.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <exception>

#include "appframe/html_viewer_form.h"
#include "appframe/inch_edit.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/folders.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "foundation/qv_const.h"
#include "foundation/str_values.h"
#include "geometry/wheel_size.h"
#include "projectwindow/cog_selection.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"
#include "projectwindow/editor_actions.h"
#include "projectwindow/project_dialogs.h"
#include "projectwindow/project_loading.h"

namespace {

// The key doubles as the fallback, so a text without a translation shows its key instead of
// nothing.
QString Tr(const QString& key) {
  return GetLanguageHandler()->GetString(key, key);
}

// "%s : %s" of a translated caption and a length with its unit.
QString CaptionAndLength(const QString& Key, double mm) {
  return Format(u"%s : %s", Tr(Key), LengthToText(true, true, false, mm));
}

// A translation with "%s" directives filled in order; a translation that does not fit is shown as
// it stands rather than not at all.
QString FormatTr(const QString& Key, std::initializer_list<TFormatArg> Args) {
  const QString t = Tr(Key);
  try {
    return FormatArgs(t, Args);
  } catch (const std::exception&) {
    return t;
  }
}

constexpr qint64 kMaxGearsPageBytes = 1 << 20;
// Name of the dynamic property that marks an editor as already taken over.
const char* const kWired = "qvEditorActions";

}  // namespace

QString ReadGearsPage(QString& Error) {
  QString path;
  if (!ResolveDataFile(QStringLiteral("gears.htm"), true, false, path, false)) {
    Error = MissingFileText(QStringLiteral("gears.htm"));
    return {};
  }
  QFile f(path);
  // The size is checked before the file is opened, so an oversized page is never loaded; exactly
  // 1,048,576 bytes still pass. Both failures give the same message, here with the resolved path,
  // whereas a file that was not found is named by its bare name.
  if (f.size() > kMaxGearsPageBytes || !f.open(QIODevice::ReadOnly)) {
    Error = MissingFileText(path);
    return {};
  }
  return QString::fromUtf8(f.readAll());
}

// Fills the dialog callbacks with the real dialogs, so they can be called right after construction
// and replaced one by one later.
TEditorActions::TEditorActions(THost Host, QObject* Parent) : QObject(Parent), fHost(std::move(Host)) {
  Inform = [](const QString& m, const QString& hideAgain) { ShowInfoOnce(m, hideAgain); };
  ShowHtml = [](const QString& html, const QString& title, const QRect& r) {
    return THTMLViewerForm::ShowHTML(html, title, r.topLeft(), r.width(), r.height(), bsSizeable, true);
  };
  // Without project dialogs it shows an error and returns false, which cbDriveSetupClick treats
  // like a cancelled dialog: nothing changes.
  DriveTrainParams = [](TTemplateParams& P) {
    TProjectDialogs* d = GetProjectDialogs();
    if (!d) {
      ShowErrorDlg(Tr(QStringLiteral("DriveSetup")) + QStringLiteral(": ") +
                   Tr(QStringLiteral("NotAvailable")));
      return false;
    }
    return d->ShowParametersForm(P, TParamGroups{TParamGroup::pgDriveTrain});
  };
  AskList = [](bool Rear, int& Selected, QString& Text, int Current) {
    return AskCogList(Rear ? QStringLiteral("RearCogs") : QStringLiteral("FrontCogs"), Selected, Text,
                      Current);
  };
  ShowError = [](const QString& m) { ShowErrorDlg(m); };
}

// Chooses the wiring by the editor's widget type. The mark is set before anything else, because a
// second pass would save this class's own handler as the grid's commit, and Commit would then
// queue clicks back to itself instead of storing the text.
void TEditorActions::EditorReady(int ID, QWidget* Editor) {
  if (!Editor || Editor->property(kWired).toBool()) return;
  Editor->setProperty(kWired, true);
  if (auto* ew = qobject_cast<TEditWithButtons*>(Editor)) {
    // Rows that merely store their text keep the grid's handler and get no entry in fCommits.
    if (EditorActionOf(ID) == eaCommit) return;
    QPointer<TEditWithButtons> ed(ew);
    // The grid's handler is copied before it is replaced. Cancel and the list button still go to
    // it at once; the other buttons go to EditWB1Click.
    auto own = ew->OnClick;
    ew->OnClick = [this, ID, ed, own](TEditButton b) {
      if (!ed) return;
      if (b == ewbCancel || b == ewbComboList) {
        if (own) own(b);
        return;
      }
      EditWB1Click(ID, b, ed);
    };
    // The grid's commit, kept for the rows whose action is to store the text.
    fCommits[ew] = own;
    // The map is keyed by address, and a later editor may be created at the same one, so the entry
    // must go with its widget.
    connect(ew, &QObject::destroyed, this, [this, ew] { fCommits.erase(ew); });
    return;
  }
  if (auto* xy = qobject_cast<TQvXYEdit*>(Editor)) {
    QPointer<TQvXYEdit> ed(xy);
    auto own = xy->OnButtonPressed;
    xy->OnButtonPressed = [this, ID, ed, own](TXYButton b, TXYField f) {
      if (!ed) return;
      if (b != xyCalc) {
        if (own) own(b, f);
        return;
      }
      // Queued because the calculation ends the grid's edit, and that can close the very editor
      // whose button handler is still running.
      fHost.AddDelayedAction(
          QStringLiteral("xycalc"),
          [this, ID, ed, f] {
            if (ed && fHost.ValidWindow()) XYEdit1ButtonPressed(ID, xyCalc, f, ed);
          },
          0);
    };
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(Editor)) {
    connect(button, &QPushButton::clicked, this, [this, ID] { btnGridCustomClick(ID); });
    return;
  }
  auto* cb = qobject_cast<QComboBox*>(Editor);
  if (!cb) return;
  if (cb->objectName() == QLatin1String("cbWheelSize")) {
    // The choice is taken here, not stored as the row's text.
    disconnect(cb, &QComboBox::activated, nullptr, nullptr);
    QPointer<QComboBox> ed(cb);
    connect(cb, &QComboBox::activated, this, [this, ID, ed] { cbWheelSizeClick(ID, ed); });
    // Return in an editable list counts as a choice too. The slot ignores the item's index, since
    // the size is read from the text, which may be typed and in no list.
    if (QLineEdit* le = cb->lineEdit())
      connect(le, &QLineEdit::returnPressed, this, [this, ID, ed] { cbWheelSizeClick(ID, ed); });
  } else if (cb->objectName() == QLatin1String("cbDriveSetup")) {
    // Removes all receivers of this signal, the grid's included, so it has to come before the new
    // connection. Here the item's index is what counts, not its text.
    disconnect(cb, &QComboBox::activated, nullptr, nullptr);
    connect(cb, &QComboBox::activated, this, [this](int item) {
      fHost.AddDelayedAction(
          QStringLiteral("drivesetupclick"),
          [this, item] {
            if (fHost.ValidWindow()) cbDriveSetupClick(item);
          },
          0);
    });
  }
}

// The order matters: the limits and the typed number are read before the update, which may rewrite
// the rows, and the note is made afterwards by comparing the two states.
void TEditorActions::Committed(int ID) {
  TFrameCalculator* b = fHost.Bike();
  if (!b) return;
  if (ID == fldSystemType) {
    // A new system type moves points the user placed: say so, until the user asks not to.
    const int mode = b->LinkMode();
    fHost.UpdateWithUndo(0, nullptr, true);
    if (fHost.ValidWindow() && fHost.Bike() == b && b->LinkMode() != mode)
      Inform(GetLanguageHandler()->GetString(QStringLiteral("AfterNewMessage")),
             QStringLiteral("Software\\Quivert2013\\MsgBoxes\\FrameModeChange"));
    return;
  }
  // A value may move another out of the range the grid keeps it in (a point that shortens the
  // travel the stroke allows): the user is told which.
  TEditGrid* grid = fHost.Grid();
  const std::map<int, double> within = grid ? grid->ValuesWithinLimits() : std::map<int, double>();
  double typed = grid ? grid->Model().ReadFieldValue(grid->Model().CellText(ID).trimmed(), ID).Value : 0;
  // For a row whose editor replaced the text before the commit, the cell no longer holds what the
  // user typed, so the kept number takes its place. It is erased at once and serves one commit
  // only.
  if (const auto kept = fTypedByRule.find(ID); kept != fTypedByRule.end()) {
    typed = kept->second;
    fTypedByRule.erase(kept);
  }
  switch (EditorActionOf(ID)) {
    case eaRearTravel: {
      // A travel typed in frees the stroke, so the stroke follows the travel.
      fHost.UpdateWithUndo(
          0, [b] { b->FixShockStroke = false; }, true);
      // The stroke is read after the update, so the message gives the new one. If it cannot be
      // computed, the failure is only logged and the new travel stands.
      try {
        Inform(CaptionAndLength(QStringLiteral("Stroke"), b->GetShockStroke()),
               QStringLiteral("Software\\Quivert2013\\MsgBoxes\\MsgTravelChanged"));
      } catch (const std::exception& e) {
        GetLogger()->Log(e, QStringLiteral("stroke after travel"));
      }
      break;
    }
    case eaSag:
      fHost.UpdateWithUndo(0, nullptr, true);
      fHost.SagPositions();
      break;
    default:
      fHost.UpdateWithUndo(0, nullptr, true);
  }
  // The update and the messages may have let the window close or the grid or bike be exchanged, so
  // all are checked again. A value stored differently from what was typed is reported first;
  // limits that other rows now exceed are mentioned only if there is no such difference.
  if (grid && fHost.ValidWindow() && fHost.Grid() == grid && fHost.Bike() == b) {
    const QString otherwise = grid->StoredOtherwise(ID, typed);
    grid->ReportNote(ID, otherwise.isEmpty() ? grid->LimitsLeft(ID, within) : otherwise);
  }
}

void TEditorActions::EditWB1Click(int ID, TEditButton Button, TEditWithButtons* Editor) {
  QPointer<TEditWithButtons> ed(Editor);
  fHost.AddDelayedAction(
      QStringLiteral("ewbclick"),
      [this, ID, Button, ed] {
        if (ed && fHost.ValidWindow()) HandleEWBClick(ID, Button, ed);
      },
      0);
}

// The saved handler always gets ewbOK, whichever button was pressed. It is called directly because
// the editor's OnClick now leads back to this class. An editor without a saved commit is left
// alone.
void TEditorActions::Commit(TEditWithButtons* Editor) {
  auto it = fCommits.find(Editor);
  if (it != fCommits.end() && it->second) it->second(ewbOK);
}

void TEditorActions::EndEdit() {
  if (TEditGrid* g = fHost.Grid(); g && g->Grid()->Editor()) g->Grid()->EditNow(-1, -1);
}

// d is the signed difference from the bike's present value. The edit ends even if d is too small
// to count, but the undo level is opened only after that test, so such a press leaves no empty
// undo step.
void TEditorActions::DirectChange(double d, bool BB) {
  TFrameCalculator* b = fHost.Bike();
  if (!b) return;
  EndEdit();
  if (std::abs(d) <= kNoChange) return;
  fHost.NewUndoLevel(0);
  if (BB)
    RaiseDesignBB(*b, d);
  else
    b->GrowWBTTLReach(d, true);
  fHost.UpdateAll();
  fHost.UpdateEditLists();
}

// Input passes three gates before the action: unreadable text is refused, then a value outside the
// row's limits, then a geometric value equal to the present one ends the edit without a change. A
// refused value returns without ending the edit here.
void TEditorActions::HandleEWBClick(int ID, TEditButton Button, TEditWithButtons* Editor) {
  TFrameCalculator* b = fHost.Bike();
  if (!b || !Editor) return;
  const TEditorAction action = EditorActionOf(ID);
  if (auto* n = qobject_cast<TInchEdit*>(Editor->Editor());
      n && !n->Readable() && !Editor->Text().trimmed().isEmpty()) {
    // The last readable value is no answer to a text the user could not mean ("48 f" is not 48).
    if (TEditGrid* g = fHost.Grid()) {
      QString m = GetLanguageHandler()
                      ->GetString(QStringLiteral("InvalidValue"),
                                  QStringLiteral("\"%1\" is not a valid value for %2."))
                      .replace(QStringLiteral("%1"), Editor->Text().trimmed())
                      .replace(QStringLiteral("%2"), g->Model().Caption(ID));
      if (!n->Reason().isEmpty()) m += QLatin1Char(' ') + n->Reason();
      if (const QString range = g->GridRangeHint(ID); !range.isEmpty()) m += QLatin1Char(' ') + range;
      g->ReportError(m);
    }
    return;
  }
  const double v = Editor->Value();
  // Rows whose value is compared with the bike's. The offset at the axle counts only for the
  // Change button, as its other buttons go through the grid's commit. The stroke is checked for
  // its limits but not for being unchanged, because entering the same number still fixes the
  // stroke.
  const bool geometric = action == eaHeadAngle || action == eaTopTubeLength || action == eaWheelbase ||
                         action == eaBBDrop || action == eaBBHeight || action == eaShockLength ||
                         action == eaA2C || (action == eaOffsetAtAxle && Button == ewbChange);
  if (TEditGrid* g = fHost.Grid(); g && (geometric || action == eaStroke)) {
    // The rows the bike takes directly are checked here; the others when the grid commits them.
    TFieldValue typed;
    typed.Value = v;
    if (const QString why = g->ValueProblem(ID, typed); !why.isEmpty()) {
      g->ReportError(why);
      return;
    }
    // The row shows its value rounded: a button pressed on the text as shown would move the bike
    // by the rounding, so an untouched text, like the value the bike has, changes nothing. The
    // edit ends, and the row shows the value as it is.
    if (geometric && (Editor->Text().trimmed() == g->Model().CellText(ID).trimmed() ||
                      std::abs(v - g->GridFieldValue(ID).Value) <= kNoChange)) {
      EndEdit();
      return;
    }
  }
  switch (action) {
    case eaHeadAngle:
      EndEdit();
      fHost.NewUndoLevel(0);
      b->SetHeadAngle(v, false, true);
      fHost.UpdateAll();
      fHost.UpdateEditLists();
      return;
    case eaGearBoxRatio:
      if (Button == ewbChange)
        GearBoxHelp(ID, Editor);
      else
        Commit(Editor);
      return;
    case eaTopTubeLength:
      // With a top tube of 600 and 610 typed, d is 10 and the frame grows by 10.
      DirectChange(v - b->GetTopTubeLength(true), false);
      return;
    case eaWheelbase:
      DirectChange(v - b->CalcWB(true), false);
      return;
    case eaBBDrop:
      // Drop runs against height, so the difference is reversed: a drop of 10 changed to 15 gives
      // -5, which lowers the bottom bracket by 5.
      DirectChange(b->GetBBDropO() - v, true);
      return;
    case eaBBHeight:
      DirectChange(v - b->GetBBHeightO(), true);
      return;
    case eaShockLength:
      EndEdit();
      if (ShockLengthTaken(v, b->Shock.Length))
        fHost.UpdateWithUndo(
            0, [b, v] { b->ChangeShockLength(v, true, TSuspensionKind(0)); }, false);
      return;
    case eaStroke:
      // An empty result means there is no stroke to store, and the edit is left as it is. The
      // stored stroke may differ from the typed one, which is why the note below is given both.
      if (const std::optional<double> s = StrokeToStore(v)) {
        EndEdit();
        fHost.UpdateWithUndo(
            0,
            [b, s] {
              b->TmpFixShockStroke = true;
              b->Shock.MaxStroke = *s;
            },
            false);
        Inform(CaptionAndLength(QStringLiteral("RearTravel"), b->MaxRTravel),
               QStringLiteral("Software\\Quivert2013\\MsgBoxes\\MsgStrokeChanged"));
        if (TEditGrid* g = fHost.Grid(); g && fHost.ValidWindow() && fHost.Bike() == b)
          g->ReportNote(ID, StrokeNote(v, *s, b->MaxRTravel, g->Model().CellText(ID)));
      }
      return;
    case eaPiggyBackMirror: {
      // The turn typed is kept for the note on what the row made of it.
      const int typed = Editor->Text().trimmed().toInt();
      // A typed turn is kept for Committed to compare with the stored one. An arrow steps away
      // from the text on purpose, so nothing is kept, and an older entry is erased lest it be
      // reported for this commit.
      if (Button != ewbUpDownUP && Button != ewbUpDownDOWN)
        fTypedByRule[ID] = typed;
      else
        fTypedByRule.erase(ID);
      Editor->SetText(QString::number(StepPiggyBackMirror(typed, Button)));
      Commit(Editor);
      return;
    }
    case eaShockYokeEnd:
      Editor->SetText(QString::number(StepYokeEnd(Editor->Text().trimmed().toInt(), Button)));
      Commit(Editor);
      return;
    case eaA2C:
      // Only Change acts on this row; unlike the offset below, other buttons are not passed on to
      // the grid's commit.
      if (Button == ewbChange)
        fHost.UpdateWithUndo(
            0, [b, v] { b->ChangeForkAxleToCrown(v); }, false);
      return;
    case eaOffsetAtAxle:
      if (Button == ewbChange)
        fHost.UpdateWithUndo(
            0, [b, v] { b->ChangeForkOffsetAtAxle(v); }, false);
      else
        Commit(Editor);
      return;
    case eaRearTravel:
    case eaSag:
    case eaCommit:
      Commit(Editor);
      return;
  }
}

void TEditorActions::GearBoxHelp(int ID, TEditWithButtons* Editor) {
  QString error;
  const QString html = ReadGearsPage(error);
  if (html.isEmpty()) {
    ShowError(error);
    return;
  }
  const QSize main = fHost.MainSize ? fHost.MainSize() : QSize();
  // The page opens just below the editor, at 60% of the main window's width and 40% of its height,
  // but at least 1000 by 500. A main window of 2000 by 1500 gives 1200 by 600; without a known
  // size the minimum applies.
  const QRect bounds(Editor->mapToGlobal(QPoint(0, Editor->height())),
                     QSize(std::max(1000, main.width() * 6 / 10), std::max(500, main.height() * 4 / 10)));
  QPointer<TEditWithButtons> ed(Editor);
  const QString ratio = GearRatioFromLink(ShowHtml(html, Tr(QStringLiteral("GearBoxRatio")), bounds));
  // The editor or the window may have gone while the page was open, and closing it without a
  // usable link gives no ratio; in each case the row stays as it was.
  if (!ed || ratio.isEmpty() || !fHost.ValidWindow()) return;
  ed->SetText(ratio);
  // As Enter in the editor: its first button of OK, Set and Change.
  for (TEditButton b : {ewbOK, ewbSet, ewbChange})
    if (ed->HasButton(b)) {
      EditWB1Click(ID, b, ed);
      return;
    }
}

// Moves one shock eye while the other stays put. The coordinate in the active field is kept as
// typed and the other one is calculated: with Y active, X is the result. Points other than the two
// shock eyes are ignored.
void TEditorActions::XYEdit1ButtonPressed(int ID, TXYButton Button, TXYField ActiveField, TQvXYEdit* Editor) {
  TFrameCalculator* b = fHost.Bike();
  TEditGrid* g = fHost.Grid();
  const TPointIndex e = ID - kPointFieldBase;
  if (!b || !g || !Editor || Button != xyCalc || (e != piSHK1 && e != piSHK2) || !b->OPoints()) return;
  const TPointIndex f = e == piSHK1 ? piSHK2 : piSHK1;
  const bool yField = ActiveField == Yfield;
  Inform(FormatTr(QStringLiteral("ShockXYCalcMsg"), {yField ? QStringLiteral("X") : QStringLiteral("Y"),
                                                     LengthToText(true, true, false, b->GetShockLength())}),
         QStringLiteral("ShockXYCalcMsg"));
  const TPointsCollection& o = *b->OPoints();
  if (!o.HasPoint(e) || !o.HasPoint(f)) return;
  TGridFrame frame;
  frame.X0 = g->GridX0;
  frame.Y0 = g->GridY0;
  frame.XV = g->GridXV;
  frame.YV = g->GridYV;
  const std::optional<TQvPoint> p =
      ShockEyeOnLine(o.Get3(f), o.Get3(e), frame, yField, yField ? Editor->YValue() : Editor->XValue());
  // Without a solution the method leaves before the edit is ended or an undo level opened, so the
  // typed value can still be corrected.
  if (!p) {
    Inform(Tr(QStringLiteral("NoSolutionForThis")), QStringLiteral("ShockXYCalcNoSolution"));
    return;
  }
  EndEdit();
  fHost.NewUndoLevel(0);
  {
    // The inner block releases the guard before UpdateAll runs, so the switch to the original
    // points covers this one change only.
    auto guard = b->UseOPointsScoped();
    b->ModifyOPoint(e, *p);
  }
  fHost.UpdateAll();
}

void TEditorActions::cbWheelSizeClick(int ID, QComboBox* Combo) {
  // The list also reports its text when the editor loses the focus: the bike's own size is no
  // change. That is judged now, not in the queued step: an undo that comes before it gives the bike
  // its old size back, and the closing editor's text would be taken as a new one.
  if (!Combo || IsBikesWheelSize(ID, Combo->currentText())) return;
  QPointer<QComboBox> ed(Combo);
  fHost.AddIdleTask(
      QStringLiteral("wheelsizeclick"),
      [this, ID, ed] {
        if (ed && fHost.ValidWindow()) WheelSizeChosen(ID, ed);
      },
      0);
}

// Runs from the idle task and reads the list's text afresh, since it may have changed after the
// choice was queued.
void TEditorActions::WheelSizeChosen(int ID, QPointer<QComboBox> Combo) {
  TFrameCalculator* b = fHost.Bike();
  TEditGrid* g = fHost.Grid();
  if (!b || !g) return;
  QString t = Combo->currentText().trimmed();
  // An emptied field gets the row's text back. t is still empty, so the Custom test fails; the
  // text is then read again, found to be the bike's own size, and nothing changes.
  if (t.isEmpty()) Combo->setEditText(g->Model().CellText(ID));
  if (t == Tr(QStringLiteral("Custom"))) {
    Inform(Tr(QStringLiteral("customwheelsizemsg")), QStringLiteral("customwheelsize"));
    // The message may have outlived the editor, hence the second check. The field is then cleared
    // and focused so that a size can be typed, which arrives here as a new choice.
    if (!Combo) return;
    Combo->setEditText(QString());
    Combo->setFocus();
    return;
  }
  t = Combo->currentText().trimmed();
  if (t.isEmpty() || IsBikesWheelSize(ID, t)) return;
  double size = 0, width = 0;
  ParseWheelSize(t, size, width, false);
  const bool rear = ID == fldRearSize;
  fHost.NewUndoLevel(0);
  if (rear) {
    b->RWSize1 = size;
    b->RWSize2 = width;
  } else {
    b->FWSize1 = size;
    b->FWSize2 = width;
  }
  Combo->setEditText(WheelSizeToText(false, size, width));
  fHost.UpdateAll();
}

// Compares the parsed numbers, not the texts, so another spelling of the same size is no change.
// Empty text and Custom are never the bike's size, which lets both reach WheelSizeChosen. An ID
// other than fldRearSize is read as the front wheel.
bool TEditorActions::IsBikesWheelSize(int ID, const QString& Text) const {
  const TFrameCalculator* b = fHost.Bike();
  const QString t = Text.trimmed();
  if (!b || t.isEmpty() || t == Tr(QStringLiteral("Custom"))) return false;
  double size = 0, width = 0;
  ParseWheelSize(t, size, width, false);
  const bool rear = ID == fldRearSize;
  return std::abs((rear ? b->RWSize1 : b->FWSize1) - size) <= kNoChange &&
         std::abs((rear ? b->RWSize2 : b->FWSize2) - width) <= kNoChange;
}

// Item 0 asks for the two cog lists directly; a later item opens the drivetrain page with that
// preset. Everything is collected in local copies first, so a cancelled dialog leaves the bike and
// its undo list untouched.
void TEditorActions::cbDriveSetupClick(int Item) {
  TFrameCalculator* b = fHost.Bike();
  if (!b) return;
  QString fDef = b->FCogDef, rDef = b->RCogDef;
  int fSel = 0, rSel = 0;
  bool ok = false;
  if (Item > 0) {
    TTemplateParams p;
    p.Drivetrain = {b->FCogDef, b->RCogDef, b->FCogs, b->RCogs};
    // Spaces are removed before splitting: "2 x 10" becomes "2x10", giving f = 2 and r = 10. The
    // comparison below puts the spaces back to match the form of GetGearingString.
    const QString preset = TEditGrid::DriveSetupItems().value(Item).remove(QLatin1Char(' '));
    const int f = preset.section(QLatin1Char('x'), 0, 0).toInt();
    const int r = preset.section(QLatin1Char('x'), 1, 1).toInt();
    // Another count of rings or cogs than the bike's own: those still to be chosen.
    if (Format(u"%d x %d", f, r) != b->GetGearingString()) {
      // A bike with 1 x 11 for which 1 x 12 is chosen goes into the dialog with "x1" and "x12"
      // instead of its own lists.
      p.Drivetrain.FCogsDef = Format(u"x%d", f);
      p.Drivetrain.RCogsDef = Format(u"x%d", r);
    }
    ok = DriveTrainParams(p);
    if (ok) {
      fDef = p.Drivetrain.FCogsDef;
      rDef = p.Drivetrain.RCogsDef;
      fSel = p.Drivetrain.FCogs;
      rSel = p.Drivetrain.RCogs;
    }
  } else {
    // Cancelling the front list skips the question for the rear one.
    ok = AskList(false, fSel, fDef, b->FCogs) && AskList(true, rSel, rDef, b->RCogs);
  }
  if (!ok) return;
  // Lists the drivetrain cannot take are refused before anything changes.
  if (const QString why = TFrameCalculator::CogListsProblem(fDef, rDef); !why.isEmpty()) {
    ShowError(why);
    return;
  }
  fHost.NewUndoLevel(0);
  try {
    b->SetupDriveTrain(fDef, rDef, 0, 0);
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
  // A selection of 0 means none was made, so the cog in use stays as SetupDriveTrain left it. The
  // choice must follow that call, which is itself given 0 for both.
  if (fSel != 0) b->FCogs = fSel;
  if (rSel != 0) b->RCogs = rSel;
  fHost.UpdateAll();
}

void TEditorActions::btnGridCustomClick(int ID) {
  if (ID != fldAllGeometry) return;
  if (fHost.Geometry) {
    fHost.Geometry();
    return;
  }
  ShowError(Tr(QStringLiteral("All_Geometry")) + QStringLiteral(": ") + Tr(QStringLiteral("NotAvailable")));
}
