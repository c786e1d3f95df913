#pragma once
// Creation of the program's forms with a log line before and after, so that a crash while a form
// builds itself shows in the log which one it was.

#include <QString>

#include "foundation/logger.h"

class QWidget;

// The form is owned by the application: it is freed when the application quits.
void AdoptForm(QWidget* form);

// Creates a form of class TForm (a Q_OBJECT class). There is no main form to choose here, so a
// direct creation and one through the application are the same.
template <class TForm>
void CreateFormLogged(TForm*& form, bool /*direct*/) {
  const QString name = QString::fromLatin1(TForm::staticMetaObject.className()).mid(1).left(100);
  GetLogger()->Log(llDebug, QStringLiteral("Form create ") + name);
  form = new TForm();
  AdoptForm(form);
  GetLogger()->Log(llDebug, QStringLiteral("Form created ") + name);
}
