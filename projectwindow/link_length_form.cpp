/*
 * Lists the links that have a length and lets the user choose one and edit its value. The combo
 * box rows and fLinks run in parallel, so the row index leads to the element and its design
 * length.
 */
#include "projectwindow/link_length_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appframe/inch_edit.h"
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/language_handler.h"

namespace {

QString Tr(const QString& Key, const QString& English) {
  return GetLanguageHandler()->GetString(Key, English);
}

}  // namespace

std::vector<TLinkLengthChoice> LinkLengthChoices(const TFrameCalculator& Bike) {
  std::vector<TLinkLengthChoice> r;
  // Element 0 is skipped, and so are elements without a positive length. Row and element numbers
  // therefore differ, and each choice stores its own element number.
  for (int e = 1; e < ElementCountByMode(Bike.LinkMode()); ++e) {
    const double len = Bike.LinkLengthO(e);
    if (len > 0) r.push_back({e, Bike.GetElementName(e, true), len});
  }
  return r;
}

TLinkLengthForm::TLinkLengthForm(std::vector<TLinkLengthChoice> Links, QWidget* parent)
    : TBaseForm(parent), fLinks(std::move(Links)) {
  setObjectName(QStringLiteral("FormLinkLength"));
  setWindowTitle(Tr(QStringLiteral("SetLinkLengthCaption"), QStringLiteral("Set link length")));
  cbLink = new QComboBox(this);
  cbLink->setObjectName(QStringLiteral("cbLink"));
  cbLink->setMinimumWidth(220);
  for (const TLinkLengthChoice& l : fLinks) cbLink->addItem(l.Name);
  eLength = new TInchEdit(this);
  eLength->setObjectName(QStringLiteral("eLength"));
  eLength->SetMode(nmDefault);
  bOk = new QPushButton(Tr(QStringLiteral("ok"), QStringLiteral("OK")), this);
  bOk->setObjectName(QStringLiteral("bOk"));
  bOk->setDefault(true);
  bCancel = new QPushButton(Tr(QStringLiteral("cancel"), QStringLiteral("Cancel")), this);
  bCancel->setObjectName(QStringLiteral("bCancel"));
  connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected only after the rows are added and eLength exists: adding the first row already
  // changes the current index. The explicit LinkChanged call below then fills in the first length.
  connect(cbLink, &QComboBox::currentIndexChanged, this, &TLinkLengthForm::LinkChanged);

  auto* fields = new QFormLayout();
  fields->addRow(Tr(QStringLiteral("LinkLengthLink"), QStringLiteral("Link")), cbLink);
  fields->addRow(Tr(QStringLiteral("LinkLengthValue"), QStringLiteral("Length")), eLength);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  LinkChanged(cbLink->currentIndex());
  adjustSize();
  CenterOnScreen();
}

// An empty list gives index -1, and the length field is left as it is. Choosing another link
// replaces whatever was typed.
void TLinkLengthForm::LinkChanged(int Index) {
  if (Index < 0 || Index >= static_cast<int>(fLinks.size())) return;
  eLength->SetValue(fLinks[size_t(Index)].Length);
  eLength->selectAll();
}

// Gives -1 when there is no chosen link, so callers must check before using it.
int TLinkLengthForm::Element() const {
  const int i = cbLink->currentIndex();
  return i < 0 || i >= static_cast<int>(fLinks.size()) ? -1 : fLinks[size_t(i)].Element;
}

// Evaluates the field first, so that text still being typed counts in the value.
double TLinkLengthForm::Length() {
  eLength->Evaluate();
  return eLength->Value();
}
