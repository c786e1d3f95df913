#pragma once
// The window in which the user picks a two-pivot link of the bike and types the length it should
// have: list "cbLink", length "eLength" (in the user's length unit), buttons "bOk" and "bCancel".

#include <QString>
#include <vector>

#include "appframe/base_form.h"

class QComboBox;
class QLabel;
class QPushButton;
class TFrameCalculator;
class TInchEdit;

struct TLinkLengthChoice {
  int Element = 0;
  QString Name;
  double Length = 0;  // design length, mm
};

// The links of the bike whose length can be set, in element order, with their design lengths.
std::vector<TLinkLengthChoice> LinkLengthChoices(const TFrameCalculator& Bike);

class TLinkLengthForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TLinkLengthForm(std::vector<TLinkLengthChoice> Links, QWidget* parent = nullptr);

  // The chosen link's element and the typed length in mm.
  int Element() const;
  double Length();

  QComboBox* cbLink = nullptr;
  TInchEdit* eLength = nullptr;
  QPushButton* bOk = nullptr;
  QPushButton* bCancel = nullptr;

 private:
  void LinkChanged(int Index);

  std::vector<TLinkLengthChoice> fLinks;
};
