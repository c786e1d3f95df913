#pragma once
// Growable arrays of signed (TIntCollection) and unsigned (TCardinalCollection) 32-bit values, with an
// optional sorted mode for Add and an optional ban on duplicates. The store grows by a fixed step and
// is zero-filled, so a value written past Count leaves the skipped positions at what they last held.

#include <QtGlobal>
#include <span>
#include <vector>

#include "foundation/base_object.h"

template <class V>
class TNumberCollection : public TBaseObject {
 public:
  int Count() const { return fCount; }
  int Limit() const { return static_cast<int>(fItems.size()); }
  // The values in use.
  std::span<const V> Items() const { return {fItems.data(), static_cast<size_t>(fCount)}; }

  // Nothing when duplicates are banned and i is present; a sorted list inserts i before the first
  // value that is not less than i, an unsorted one appends.
  void Add(V i);
  void AtInsert(int n, V D);
  // Bad positions are ignored.
  void AtDelete(int n);
  void Delete(V i) { AtDelete(IndexOf(i)); }
  void DeleteAll() { fCount = 0; }
  int IndexOf(V i) const;

  V GetItem(int Index) const;
  // Index may be Count or beyond (up to the capacity, which grows by one step when Index equals it).
  // With duplicates banned, a value held at another position removes the item at Index instead.
  void SetItem(int Index, V Value);

  void XChg(int n1, int n2);
  void ReverseItems();

 protected:
  TNumberCollection(int Size0, bool Duplicates, bool Sorted, const char* ClassName);
  // Copies the duplicates flag of C (not its sorted flag) and adds C's values in order.
  void AssignFrom(const TNumberCollection& C);

 private:
  void GrowIfFull();
  [[noreturn]] void RaiseInvalidIndex(const char* Method) const;

  std::vector<V> fItems;  // the whole zero-filled store; its size is the capacity
  int fCount = 0;
  int fDelta = 1;
  bool fDuplicates = true;
  bool fSorted = false;
  const char* fClassName;
};

extern template class TNumberCollection<qint32>;
extern template class TNumberCollection<quint32>;

class TIntCollection : public TNumberCollection<qint32> {
 public:
  TIntCollection(int Size0, bool Duplicates, bool Sorted)
      : TNumberCollection(Size0, Duplicates, Sorted, "TIntCollection") {}
  void Assign(const TIntCollection& C) { AssignFrom(C); }
};

class TCardinalCollection : public TNumberCollection<quint32> {
 public:
  TCardinalCollection(int Size0, bool Duplicates, bool Sorted)
      : TNumberCollection(Size0, Duplicates, Sorted, "TCardinalCollection") {}
  void Assign(const TCardinalCollection& C) { AssignFrom(C); }
  // Number of own values that C holds; 0 without C.
  int CountSameItems(const TCardinalCollection* C) const;
};
