/*
 * Fills combo boxes with years, countries and precisions. Each public function builds its list of
 * texts and leaves the exchange to Refill, which carries the selection over by position, not by
 * text.
 */
#include "projectwindow/combo_fillers.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "foundation/language_handler.h"

namespace {

constexpr int kFirstYear = 1997;
constexpr int kCountryCount = 10;
constexpr int kPrecisionCount = 7;

QString Translated(const QString& Key) {
  return GetLanguageHandler()->GetString(Key);
}

// Refills Combo with Items after FirstItem, keeping the selected index.
void Refill(QComboBox* Combo, const QString& FirstItem, const QStringList& Items, bool YearData) {
  if (!Combo) return;
  const int selected = Combo->currentIndex();
  // Clearing and adding would otherwise report passing selections to the combo box's listeners.
  const QSignalBlocker quiet(Combo);
  Combo->clear();
  if (!FirstItem.isEmpty()) Combo->addItem(FirstItem, 0);
  for (const QString& item : Items) {
    if (YearData)
      Combo->addItem(item, item.toInt());
    else
      Combo->addItem(item);
  }
  // Set explicitly, because adding to an empty combo box selects its first item. A former index of
  // -1 stays -1, and one beyond the new end also becomes -1: index 8 does not survive a refill
  // with 7 items.
  Combo->setCurrentIndex(selected < Combo->count() ? selected : -1);
}

QStringList Keyed(const char* Prefix, int Count) {
  QStringList items;
  for (int i = 0; i < Count; ++i) items << Translated(QString::fromLatin1(Prefix) + QString::number(i));
  return items;
}

}  // namespace

void FillYearCombo(QComboBox* Combo, const QString& FirstItem, const QDate& Today) {
  QStringList years;
  for (int y = kFirstYear; y <= Today.year() + 2; ++y) years << QString::number(y);
  Refill(Combo, FirstItem, years, true);
}

void FillCountryCombo(QComboBox* Combo, const QString& FirstItem) {
  Refill(Combo, FirstItem.isEmpty() ? FirstItem : Translated(FirstItem), Keyed("COUNTRY_", kCountryCount),
         false);
}

void FillPrecisionCombo(QComboBox* Combo, const QString& FirstItem) {
  Refill(Combo, FirstItem.isEmpty() ? FirstItem : Translated(FirstItem), Keyed("PREC_", kPrecisionCount),
         false);
}
