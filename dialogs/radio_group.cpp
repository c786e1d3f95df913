/*
 * Builds radio buttons from a list of texts and gives each button its list index as id in the
 * button group, so the checked id is the item index and a click passes it on unchanged.
 */
#include "dialogs/radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>

#include "appframe/radio_button.h"

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), fButtons(new QButtonGroup(this)), fLayout(new QGridLayout(this)) {
  connect(fButtons, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

void TRadioGroup::SetItems(const QStringList& Items, int Columns) {
  for (QAbstractButton* b : fButtons->buttons()) {
    fButtons->removeButton(b);
    delete b;
  }
  fItems = Items;
  // Rounds up, and items run down the columns: 5 items in 2 columns give 3 rows, so item 3 starts
  // the second column.
  const int rows = Columns > 1 ? (static_cast<int>(Items.size()) + Columns - 1) / Columns : 0;
  for (int i = 0; i < Items.size(); ++i) {
    auto* b = new TRadioButton(Items[i], this);
    // Reads the group's own object name, so that must be set before SetItems.
    b->setObjectName(objectName() + '_' + QString::number(i));
    fButtons->addButton(b, i);
    if (rows > 0)
      fLayout->addWidget(b, i % rows, i / rows);
    else
      fLayout->addWidget(b, i, 0);
  }
}

int TRadioGroup::ItemIndex() const {
  return fButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int Index) {
  if (QAbstractButton* b = fButtons->button(Index)) {
    b->setChecked(true);
    return;
  }
  // Unchecking needs the group's exclusivity off for a moment.
  if (QAbstractButton* c = fButtons->checkedButton()) {
    fButtons->setExclusive(false);
    c->setChecked(false);
    fButtons->setExclusive(true);
  }
}
