/*
 * Builds a modal one-line prompt and layers a number prompt on top of it. InputQueryFloat formats
 * the current value, lets InputQueryText show it and hands the answer to CheckFloatAnswer,
 * repeating with a message until the answer passes or the user cancels. The caller's variable is
 * written only on success.
 */
#include "appframe/input_query.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "appframe/message_dialogs.h"
#include "drawing/num_mode.h"
#include "foundation/language_handler.h"
#include "foundation/str_util.h"

TFormInputQuery::TFormInputQuery(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("FormInputQuery"));
  setWindowTitle(QStringLiteral("FormInputQuery"));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label1->setMinimumWidth(147);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(290);
  bOk = new QPushButton(QStringLiteral("OK"), this);
  bOk->setObjectName(QStringLiteral("bOk"));
  bOk->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("Cancel"), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout();
  top->addWidget(Label1);
  top->addWidget(Edit1, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
}

// The captions are looked up at each showing, not in the constructor, so a form built earlier
// still takes the language in force when it appears.
void TFormInputQuery::showEvent(QShowEvent* event) {
  TBaseForm::showEvent(event);
  bOk->setText(GetLanguageHandler()->GetString(QStringLiteral("ok"), QStringLiteral("OK")));
  bCancel->setText(GetLanguageHandler()->GetString(QStringLiteral("cancel"), QStringLiteral("Cancel")));
  Edit1->setFocus();
}

bool InputQueryText(const QString& Caption, const QString& Prompt, QString& Value) {
  TFormInputQuery form;
  form.Label1->setText(Prompt);
  form.setWindowTitle(Caption);
  form.Edit1->setText(Value);
  // Sizing comes after the prompt and text are set, and before centring, which depends on the
  // final size.
  form.adjustSize();
  form.CenterOnScreen();
  if (form.exec() != QDialog::Accepted) return false;
  Value = form.Edit1->text();
  return true;
}

QString FloatToQueryStr(double v) {
  // Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0.3. A value that needs more digits comes
  // back rounded even if the user confirms it untouched.
  return QString::number(v, 'g', 15);
}

bool CheckFloatAnswer(const QString& answer, double Min, double Max, double& value, QString& error,
                      bool& notANumber) {
  error.clear();
  // Read as the edit grid reads a typed number: blanks around it, "," or "." and an exponent.
  const TNumReading r = ReadNumber(answer, nmFloat);
  // Blank text is refused whatever the reader makes of it. The finite test matters most when both
  // bounds are NaN, since the range check below would then let an infinity through.
  notANumber = TrimStr(answer).isEmpty() || !r.Readable || !std::isfinite(r.Value);
  if (notANumber) {
    error = GetLanguageHandler()->GetString(QStringLiteral("EnterValidNumbers"));
    if (!r.Reason.isEmpty()) error += QLatin1Char(' ') + r.Reason;
    return false;
  }
  const double d = r.Value;
  if ((std::isnan(Min) || Min <= d) && (std::isnan(Max) || d <= Max)) {
    value = d;
    return true;
  }
  // The message lists the refused ranges: bounds 1 and 5 give "N < 1" and "N > 5", while 1 and 5
  // themselves are accepted.
  error = GetLanguageHandler()->GetString(QStringLiteral("Error")) + QStringLiteral(":\n");
  if (!std::isnan(Min)) error += QStringLiteral("N < ") + FloatToQueryStr(Min) + QLatin1Char('\n');
  if (!std::isnan(Max)) error += QStringLiteral("N > ") + FloatToQueryStr(Max);
  return false;
}

bool InputQueryFloat(const QString& Caption, const QString& Prompt, double& Value, double Min, double Max) {
  for (;;) {
    // Each round starts again from Value, so a rejected answer is not offered for correction.
    QString answer = FloatToQueryStr(Value);
    if (!InputQueryText(Caption, Prompt, answer)) return false;
    QString error;
    bool notANumber = false;
    double d = 0;
    if (CheckFloatAnswer(answer, Min, Max, d, error, notANumber)) {
      Value = d;
      return true;
    }
    if (notANumber) {
      ShowWarningDlg(error);
    } else {
      ShowErrorDlg(error);
    }
  }
}
