/*
 * Keeps numbers in a vector whose whole size is the capacity, with fCount marking how many leading
 * values are in use. Insertions first make room at the end, then shift the values behind the
 * position; deletions close the gap and lower the count without shrinking the store. Iterators are
 * taken only after growing, as growing invalidates them.
 */
#include "foundation/int_collection.h"

#include <algorithm>

#include "foundation/exceptions.h"

template <class V>
TNumberCollection<V>::TNumberCollection(int Size0, bool Duplicates, bool Sorted, const char* ClassName)
    : fItems(std::max(Size0, 1), V(0)),
      fDelta(std::max(Size0, 1)),
      fDuplicates(Duplicates),
      fSorted(Sorted),
      fClassName(ClassName) {}

template <class V>
void TNumberCollection<V>::RaiseInvalidIndex(const char* Method) const {
  throw EInvalidOperation(
      QStringLiteral("Invalid index @ %1.%2").arg(QLatin1String(fClassName), QLatin1String(Method)));
}

template <class V>
void TNumberCollection<V>::GrowIfFull() {
  if (fCount == Limit()) fItems.resize(fItems.size() + fDelta, V(0));
}

template <class V>
void TNumberCollection<V>::Add(V i) {
  if (!fDuplicates && IndexOf(i) >= 0) return;
  GrowIfFull();
  const auto end = fItems.begin() + fCount;
  // The search needs ascending values, an order that AtInsert, SetItem, XChg and ReverseItems do
  // not keep. Adding 5 to a sorted 2, 5, 9 places it at index 1.
  const auto pos = fSorted ? std::lower_bound(fItems.begin(), end, i) : end;
  std::move_backward(pos, end, end + 1);
  *pos = i;
  ++fCount;
}

template <class V>
void TNumberCollection<V>::AtInsert(int n, V D) {
  if (n < 0 || n > fCount) RaiseInvalidIndex("AtInsert");
  GrowIfFull();
  const auto end = fItems.begin() + fCount;
  std::move_backward(fItems.begin() + n, end, end + 1);
  fItems[n] = D;
  ++fCount;
}

template <class V>
void TNumberCollection<V>::AtDelete(int n) {
  if (n < 0 || n >= fCount) return;
  std::move(fItems.begin() + n + 1, fItems.begin() + fCount, fItems.begin() + n);
  --fCount;
}

template <class V>
int TNumberCollection<V>::IndexOf(V i) const {
  const auto end = fItems.begin() + fCount;
  const auto it = std::find(fItems.begin(), end, i);
  return it == end ? -1 : static_cast<int>(it - fItems.begin());
}

template <class V>
V TNumberCollection<V>::GetItem(int Index) const {
  if (Index < 0 || Index >= fCount)
    throw EInvalidOperation(
        QStringLiteral("Invalid index %1 @ %2.GetItem").arg(Index).arg(QLatin1String(fClassName)));
  return fItems[Index];
}

template <class V>
void TNumberCollection<V>::SetItem(int Index, V Value) {
  // With a step of 4 and a capacity of 4, index 4 enlarges the store to 8, while index 5 raises.
  if (Index == Limit()) fItems.resize(fItems.size() + fDelta, V(0));
  if (Index < 0 || Index >= Limit()) RaiseInvalidIndex("SetItem");
  const int present = fDuplicates ? -1 : IndexOf(Value);
  // When Index is not yet in use, AtDelete ignores it and the list stays unchanged.
  if (present >= 0 && present != Index) {
    AtDelete(Index);  // storing Value here would make it a duplicate
    return;
  }
  fItems[Index] = Value;
  if (Index >= fCount) fCount = Index + 1;
}

template <class V>
void TNumberCollection<V>::XChg(int n1, int n2) {
  if (n1 < 0 || n1 >= fCount || n2 < 0 || n2 >= fCount) return;
  std::swap(fItems[n1], fItems[n2]);
}

template <class V>
void TNumberCollection<V>::ReverseItems() {
  std::reverse(fItems.begin(), fItems.begin() + fCount);
}

template <class V>
void TNumberCollection<V>::AssignFrom(const TNumberCollection& C) {
  // DeleteAll would otherwise empty the source too.
  if (&C == this) return;
  DeleteAll();
  fDuplicates = C.fDuplicates;
  for (V v : C.Items()) Add(v);
}

// The template bodies are only here, so a further value type needs its own line.
template class TNumberCollection<qint32>;
template class TNumberCollection<quint32>;

// Repeated own values count each time: 3, 3, 5 against 3 gives 2.
int TCardinalCollection::CountSameItems(const TCardinalCollection* C) const {
  if (!C) return 0;
  return static_cast<int>(
      std::count_if(Items().begin(), Items().end(), [C](quint32 v) { return C->IndexOf(v) >= 0; }));
}
