// The link-length command: the user picks a two-pivot link and types its length; the design changes
// so that the link has it while the other links keep theirs and the frame pivots stay.

#include <QDialog>
#include <cmath>
#include <memory>

#include "appframe/inch_edit.h"
#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/num_mode.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "projectwindow/link_length_form.h"
#include "projectwindow/project_window.h"

namespace {

QString Tr(const QString& Key, const QString& English) {
  return GetLanguageHandler()->GetString(Key, English);
}

// A length this close to the link's own is the length it has already.
constexpr double kSameLinkLength = 1.0;

}  // namespace

void TProjectWindow::bSetLinkLengthClick() {
  if (!fBike) return;
  std::vector<TLinkLengthChoice> links = LinkLengthChoices(*fBike);
  if (links.empty()) {
    ShowInfoDlg(Tr(QStringLiteral("NoSettableLink"),
                   QStringLiteral("This bike has no link with two pivots whose length can be set.")));
    return;
  }
  TLinkLengthForm form(std::move(links), this);
  int element = -1;
  double length = 0;
  for (;;) {
    if (form.exec() != QDialog::Accepted) return;
    element = form.Element();
    length = form.Length();
    if (form.eLength->Readable() && length > 0) break;
    ShowWarningDlg(Tr(QStringLiteral("EnterValidNumbers"), QStringLiteral("Please enter valid numbers.")));
  }
  if (!ValidWindow()) return;
  // The length the link has, give or take a millimetre: nothing needs to move.
  if (std::abs(length - fBike->LinkLengthO(element)) <= kSameLinkLength) return;

  // A length the links cannot take changes nothing, so it is tried on a copy first: no undo step
  // and no modified state for a refusal. The copy is calculated, as the shock end held during the
  // change is chosen from the travel.
  const std::unique_ptr<TFrameCalculator> trial = fBike->Clone(false);
  trial->CalcAll(0);
  double reached = 0;
  if (!trial->SetLinkLength(element, length, &reached)) {
    ShowWarningDlg(Format(Tr(QStringLiteral("LinkLengthNotReached"),
                             QStringLiteral("The link cannot be given the length %s: the other links cannot "
                                            "follow.\nIt stays %s long.")),
                          NumModeText(length, nmDefault),
                          NumModeText(fBike->LinkLengthO(element), nmDefault)));
    return;
  }
  NewUndoLevel(0);
  fBike->SetLinkLength(element, length, &reached);
  UpdateAll(false);
  UpdateEditLists();
}
