#pragma once
// A check list whose vertical scroll bar can be switched off (the display options and comparison
// lists of the project window, which are sized to their items).

#include <QListWidget>

class TNoScrollCheckListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TNoScrollCheckListBox(QWidget* parent = nullptr) : QListWidget(parent) {}
  bool EnableVScrollbar() const { return fEnableVScrollbar; }
  void SetEnableVScrollbar(bool On);
  // Adds a checkable item.
  QListWidgetItem* AddCheckItem(const QString& Text, bool Checked);

 private:
  bool fEnableVScrollbar = true;
};
