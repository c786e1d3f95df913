#pragma once
// What the picture form asks of the user besides clicks: single pages of the new-bike wizard, the
// picture file and whether to give up. The default shows the wizard's page and the dialogs
// modally; tests script the answers.

#include <QString>

class TNewSettingsForm;

class TPageAsker {
 public:
  virtual ~TPageAsker() = default;
  // Shows page Page of the wizard; true when it closed with OK.
  virtual bool AskPage(int Page) = 0;
  // A picture file to open, starting in Folder; empty when the user cancelled.
  virtual QString AskPictureFile(const QString& Folder) = 0;
  // The question "AbortSure"; true for Yes.
  virtual bool AskAbort() = 0;
};

class TWizardPageAsker final : public TPageAsker {
 public:
  explicit TWizardPageAsker(TNewSettingsForm& Wizard) : fWizard(Wizard) {}
  bool AskPage(int Page) override;
  QString AskPictureFile(const QString& Folder) override;
  bool AskAbort() override;

 private:
  TNewSettingsForm& fWizard;
};
