/*
 * Puts the picture form's questions to the user modally: the page is chosen before the showing
 * because ShowModal starts on it, and any result other than OK or Yes counts as a refusal.
 */
#include "dialogs/page_asker.h"

#include <QFileDialog>
#include <QImageReader>

#include "appframe/message_dialogs.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/new_settings_form.h"

bool TWizardPageAsker::AskPage(int Page) {
  fWizard.SetPage(Page);
  return fWizard.ShowModal() == QDialog::Accepted;
}

QString TWizardPageAsker::AskPictureFile(const QString& Folder) {
  // Joined with spaces, these make one filter, such as "*.png *.jpg".
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    patterns << "*." + QString::fromLatin1(format);
  return QFileDialog::getOpenFileName(nullptr, DlgText(QStringLiteral("OpenSidePic")), Folder,
                                      patterns.join(' '));
}

bool TWizardPageAsker::AskAbort() {
  return MessageDlg2(DlgText(QStringLiteral("AbortSure")), mtConfirmation, MsgDlgButtons({mbYes, mbNo})) ==
         mrYes;
}
