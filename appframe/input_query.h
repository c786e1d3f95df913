#pragma once
// Asking the user for one line of text or for a number within optional bounds.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "appframe/base_form.h"

// The input window: prompt "Label1", edit "Edit1", buttons "bOk" and "bCancel".
class TFormInputQuery : public TBaseForm {
  Q_OBJECT

 public:
  explicit TFormInputQuery(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// True and Value set to the text when confirmed with OK; Value unchanged otherwise.
bool InputQueryText(const QString& Caption, const QString& Prompt, QString& Value);
// Asks until a number within Min .. Max (a NaN bound is none) is confirmed or the user cancels.
bool InputQueryFloat(const QString& Caption, const QString& Prompt, double& Value, double Min, double Max);
// Checks an answer: true with value set when it is a number within the bounds; otherwise error
// holds the text to show. The answer is read as the edit grid reads a number (blanks around it,
// "," as ".", an exponent).
bool CheckFloatAnswer(const QString& answer, double Min, double Max, double& value, QString& error,
                      bool& notANumber);
// The shortest general form of a number with "." as decimal separator.
QString FloatToQueryStr(double v);
