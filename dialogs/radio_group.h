#pragma once
// A titled group of radio buttons built from a list of items, with the index of the checked one.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // Replaces the buttons (named "<group>_<index>"); none is checked afterwards.
  void SetItems(const QStringList& Items, int Columns = 1);
  const QStringList& Items() const { return fItems; }
  // -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int Index);
  QString Text() const { return fItems.value(ItemIndex()); }

 signals:
  // The user checked an item.
  void Clicked(int Index);

 private:
  QStringList fItems;
  QButtonGroup* fButtons;
  QGridLayout* fLayout;
};
