// The project window's rider-strength and brake-strength lists under the force graphs.

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cmath>

#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "projectwindow/project_window.h"

namespace {

// Offers the rider and brake strength as two editable lists and carries values between them and
// the bike. BuildStrengthPanel creates both and leaves the panel hidden; ShowStrengthList then
// shows one of them or neither. A pick or Return ends in StrengthEnter, which reads the text,
// stores a changed value as an undoable edit and has UpdateStrengthLists write the stored value
// back. DoUpdateControls calls UpdateStrengthLists as well, so the lists also follow changes made
// elsewhere.
struct TStrengthListTexts {
  const char* Name;
  const char* NameDefault;
  const char* Hint;
  const char* HintDefault;
  const char* ListName;
};

// The texts are static, so the returned reference stays valid after the call. They hold keys and
// defaults only; the translation is looked up at each use.
const TStrengthListTexts& StrengthTexts(TStrengthKind Kind) {
  static const TStrengthListTexts rider{
      "RiderStrength", "Rider strength:", "RiderStrengthHint",
      "The rider's pedalling force for the anti-squat forces: 1 accelerates "
      "at half a g. Pick a value or type one from 0.01 to 4 and press Enter.",
      "cbRiderStrength"};
  static const TStrengthListTexts brake{
      "BrakeStrength", "Braking:", "BrakeStrengthHint",
      "The braking deceleration in g for the anti-rise forces. Pick a value or "
      "type one from 0.01 to 4 and press Enter.",
      "cbBrakeStrength"};
  return Kind == TStrengthKind::Rider ? rider : brake;
}

QString StrengthTr(const char* Key, const char* Default) {
  return GetLanguageHandler()->GetString(QString::fromLatin1(Key), QString::fromUtf8(Default));
}

// The position of a kind in both fStrengthParts and fStrengthLists. A further kind would need room
// in both arrays and a place in the loops that name Rider and Brake.
size_t StrengthIndex(TStrengthKind Kind) {
  return Kind == TStrengthKind::Rider ? 0 : 1;
}

}  // namespace

QWidget* TProjectWindow::BuildStrengthPanel(QWidget* Parent) {
  fStrengthPanel = new QWidget(Parent);
  fStrengthPanel->setObjectName(QStringLiteral("pnStrength"));
  auto* layout = new QHBoxLayout(fStrengthPanel);
  layout->setContentsMargins(2, 2, 2, 2);
  for (TStrengthKind kind : {TStrengthKind::Rider, TStrengthKind::Brake}) {
    const TStrengthListTexts& t = StrengthTexts(kind);
    auto* part = new QWidget(fStrengthPanel);
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(StrengthTr(t.Name, t.NameDefault), part);
    auto* list = new QComboBox(part);
    list->setObjectName(QString::fromLatin1(t.ListName));
    list->setEditable(true);
    // A typed value is stored, never added to the offered ones; the lists find no item for a typed
    // text, so Return is handled once, by the line.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setDuplicatesEnabled(true);
    list->addItems(StrengthItems(kind));
    list->setToolTip(StrengthTr(t.Hint, t.HintDefault));
    label->setBuddy(list);
    // Qt sends activated only for a choice by the user, even of the entry already current, so
    // filling or updating the list from code does not store anything.
    connect(list, &QComboBox::activated, this, [this, kind] { StrengthEnter(kind); });
    connect(list->lineEdit(), &QLineEdit::returnPressed, this, [this, kind] { StrengthEnter(kind); });
    row->addWidget(label);
    row->addWidget(list);
    if (kind == TStrengthKind::Brake) row->addWidget(new QLabel(StrengthTr("BrakeStrengthUnit", "g"), part));
    row->addStretch();
    layout->addWidget(part);
    fStrengthParts[StrengthIndex(kind)] = part;
    fStrengthLists[StrengthIndex(kind)] = list;
  }
  fStrengthPanel->hide();
  return fStrengthPanel;
}

QComboBox* TProjectWindow::StrengthList(TStrengthKind Kind) const {
  return fStrengthLists[StrengthIndex(Kind)];
}

// An empty Kind equals neither k, so both parts and then the panel are hidden. With Brake, the
// rider part hides, the brake part shows and so does the panel.
void TProjectWindow::ShowStrengthList(std::optional<TStrengthKind> Kind) {
  if (!fStrengthPanel) return;
  for (TStrengthKind k : {TStrengthKind::Rider, TStrengthKind::Brake})
    fStrengthParts[StrengthIndex(k)]->setVisible(Kind == k);
  fStrengthPanel->setVisible(Kind.has_value());
}

// Only a list that has the focus and a modified text is left alone. A text typed and then
// abandoned by moving the focus away is replaced by the stored value at the next update.
void TProjectWindow::UpdateStrengthLists() {
  if (!fBike) return;
  for (TStrengthKind k : {TStrengthKind::Rider, TStrengthKind::Brake}) {
    QComboBox* list = StrengthList(k);
    // A value being typed stays until Return.
    if (!list || (list->hasFocus() && list->lineEdit()->isModified())) continue;
    const QSignalBlocker block(list);
    list->setEditText(StrengthText(StrengthValue(*fBike, k)));
  }
}

// Returns true when the text was read as a value, even if it equals the stored one and no undo
// step is made; false when it was refused or when there is no bike, no list or an update of the
// bike under way.
bool TProjectWindow::StrengthEnter(TStrengthKind Kind) {
  QComboBox* list = StrengthList(Kind);
  if (!fBike || !list || UpdatingBike()) return false;
  const QString text = list->currentText();
  const std::optional<double> value = ReadStrength(text);
  if (!value) {
    const TStrengthListTexts& t = StrengthTexts(Kind);
    QString name = StrengthTr(t.Name, t.NameDefault);
    // The label's caption ends in a colon, which has no place inside the message: "Rider
    // strength:" becomes "Rider strength".
    if (name.endsWith(u':')) name.chop(1);
    ShowErrorDlg(
        GetLanguageHandler()
            ->GetString(QStringLiteral("InvalidValue"), QStringLiteral("\"%1\" is not a valid value for %2."))
            .arg(text, name));
    // The window may have been closed while the message was up; its widgets are not touched then.
    if (!ValidWindow()) return false;
    // The list may still have the focus, and with the text marked as modified UpdateStrengthLists
    // would skip it and leave the refused text standing.
    list->lineEdit()->setModified(false);
    UpdateStrengthLists();
    return false;
  }
  // A pick of the value already stored (the list may report one entry twice) is no change.
  if (std::abs(StrengthValue(*fBike, Kind) - *value) > 1e-9)
    UpdateWithUndo(
        0, [this, Kind, v = *value] { StrengthValue(*fBike, Kind) = v; }, false);
  // Return keeps the focus in the line, so the mark must go here too, or the typed text would stay
  // instead of the stored value in its usual form.
  list->lineEdit()->setModified(false);
  UpdateStrengthLists();
  return true;
}
