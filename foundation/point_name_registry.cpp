// The class-wide name registry of TPointsCollection.

#include <vector>

#include "foundation/exceptions.h"
#include "foundation/logger.h"
#include "foundation/points_collection.h"

namespace {

constexpr int kRegistryCapacity = 1000;
// Compared with IndexCount before an index is taken, so valid indexes run from 0 to 198. Names
// have their own, larger limit because one index may have several.
constexpr int kMaxRegisteredIndexes = 199;

struct TPointNameTable {
  std::vector<TRegPointDataItem> Data;  // the names of one index are consecutive
  std::vector<int> First;               // per index: position of its first name in Data
  int NameCount = 0;
  int IndexCount = 0;
  TQvPoint DefaultNewPoint;
};

// A function-local static is built on first use, so the table can be reached during static
// initialisation. Its vectors stay empty until InitPointNameRegistry has run.
TPointNameTable& PointNameTable() {
  static TPointNameTable registry;
  return registry;
}

// Changes a to z alone, so the result does not depend on the locale.
QChar UpperAscii(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 'a' + 'A') : c;
}

QString AsciiUpper(const QString& s) {
  QString r = s;
  for (QChar& c : r) c = UpperAscii(c);
  return r;
}

// The registry entry of the index's first name; raises for an index that is not registered.
const TRegPointDataItem* FirstItem(int aNameIndex, const char* operation) {
  const TPointNameTable& r = PointNameTable();
  if (aNameIndex < 0 || aNameIndex >= r.IndexCount) {
    throw EInvalidOperation(QStringLiteral("%1 %2").arg(QLatin1String(operation)).arg(aNameIndex));
  }
  // An index whose registration failed after taking it has no name.
  if (static_cast<size_t>(aNameIndex) >= r.First.size()) return nullptr;
  const int pos = r.First[static_cast<size_t>(aNameIndex)];
  // Catches an index without names. If registering index 5 fails with First[5] = 12, index 6 also
  // starts at 12 and its name lands in Data[12]; a lookup of 5 then finds Index 6 there and gives
  // nullptr.
  if (pos >= r.NameCount || r.Data[static_cast<size_t>(pos)].Index != aNameIndex) return nullptr;
  return &r.Data[static_cast<size_t>(pos)];
}

// Adds the flags that others imply. The order matters: fHidden brings in fNoEditAndExport and
// fHeadset brings in fFork, which later tests rely on. {fHeadset} ends as fHeadset, fFork,
// fNoSuspension and fNoPointPath. fMoveable is added just when no flag was given.
TQvPointFlags DeriveFlags(TQvPointFlags f) {
  if (f.IsEmpty()) f = {fMoveable};
  if (f.Has(fHidden)) {
    for (TQvPointFlag g : {fNoEditAndExport, fNoSuspension, fNoPointPath, fNoExtents}) f.Include(g);
  }
  if (f.Has(fHeadset)) {
    f.Include(fNoSuspension);
    f.Include(fFork);
  }
  if (f.HasAny({fFork, fNoEditAndExport, fDrivetrain})) f.Include(fNoSuspension);
  if (f.Has(fNoEditAndExport) && !f.Has(fAllowExport)) {
    f.Include(fNoPointPath);
    f.Include(fNoExtents);
  }
  if (f.Has(fFork)) f.Include(fNoPointPath);
  return f;
}

// The first registered name equal to aName.
const TRegPointDataItem* FindName(const QString& aName) {
  // The first match settles the index, because RegisterShortStringName refuses a name that equals
  // one of another index.
  const TPointNameTable& r = PointNameTable();
  for (int i = 0; i < r.NameCount; ++i) {
    const TRegPointDataItem& item = r.Data[static_cast<size_t>(i)];
    if (TPointsCollection::EqualShortStringName(item.Name, aName)) return &item;
  }
  return nullptr;
}

}  // namespace

// Has to run before names are registered: until then Data has no room and RegisterShortStringName
// raises its overflow error. Running it again drops earlier registrations and restarts the indexes
// at 0.
void InitPointNameRegistry() {
  GetLogger()->Log(llDebug, QStringLiteral("collpt init start"));
  TPointNameTable& r = PointNameTable();
  r.Data.assign(kRegistryCapacity, TRegPointDataItem{});
  r.First.assign(kRegistryCapacity, 0);
  r.NameCount = 0;
  r.IndexCount = 0;
  r.DefaultNewPoint = TQvPoint::Create(-1000.0, 0.0);
  GetLogger()->Log(llDebug, QStringLiteral("collpt init end"));
}

void ReleasePointNameRegistry() {
  TPointNameTable& r = PointNameTable();
  r.Data.clear();
  r.Data.shrink_to_fit();
  r.First.clear();
  r.First.shrink_to_fit();
  r.NameCount = 0;
  r.IndexCount = 0;
}

int TPointsCollection::RegisterShortStringName(const QString& aNames, std::initializer_list<TPointIndex*> Res,
                                               TQvPointFlags Flags, const QString& LngID) {
  TPointNameTable& r = PointNameTable();
  if (r.IndexCount >= kMaxRegisteredIndexes)
    throw EInvalidOperation(QStringLiteral("Too many RegisterShortStringName..."));
  // Cleared first, so a registration that raises further down leaves -1 in the caller's variables
  // rather than an old index.
  for (TPointIndex* v : Res)
    if (v) *v = -1;
  const QStringList names = AsciiUpper(aNames).split(QLatin1Char(' '), Qt::SkipEmptyParts);

  // The index is taken before the names are checked, as the original registry did.
  const int index = r.IndexCount;
  if (static_cast<size_t>(index) < r.First.size()) r.First[static_cast<size_t>(index)] = r.NameCount;
  ++r.IndexCount;

  // All names are compared with the table before one is written, so a duplicate leaves Data
  // unchanged, though the index stays used. Names of the same call are not compared with each
  // other, as they share the index.
  for (int i = 0; i < r.NameCount; ++i) {
    for (const QString& name : names) {
      if (EqualShortStringName(r.Data[static_cast<size_t>(i)].Name, name))
        throw EInvalidOperation(QStringLiteral("Point %1 already registered with another index!").arg(name));
    }
  }

  const TQvPointFlags flags = DeriveFlags(Flags);
  for (const QString& name : names) {
    if (static_cast<size_t>(r.NameCount) >= r.Data.size())
      throw EInvalidOperation(QStringLiteral("length _RegPointData overflow!"));
    r.Data[static_cast<size_t>(r.NameCount)] = {name, flags, static_cast<TPointIndex>(index), LngID};
    ++r.NameCount;
  }

  for (TPointIndex* v : Res)
    if (v) *v = static_cast<TPointIndex>(index);
  return index;
}

// Ignores ASCII case and accepts the two halves of a four-letter name in either order: "ABCD"
// equals "cdab". Names of a length other than 2 or 4 equal nothing, not even themselves.
bool TPointsCollection::EqualShortStringName(const QString& aN1, const QString& aN2) {
  const qsizetype n = aN1.size();
  if (n != aN2.size() || (n != 2 && n != 4)) return false;
  // Names are read from every file and table, so compare without building upper-case copies.
  const auto same = [&](qsizetype i, qsizetype j) { return UpperAscii(aN1[i]) == UpperAscii(aN2[j]); };
  bool equal = true;
  for (qsizetype i = 0; i < n && equal; ++i) equal = same(i, i);
  if (equal || n != 4) return equal;
  return same(0, 2) && same(1, 3) && same(2, 0) && same(3, 1);
}

TPointIndex TPointsCollection::TranslateShortStringName(const QString& aName) {
  const TRegPointDataItem* item = FindName(aName);
  return item ? item->Index : TPointIndex(-1);
}

QString TPointsCollection::PointIndexToShortName(int aNameIndex) {
  const TRegPointDataItem* item = FirstItem(aNameIndex, "PointIndexToShortName");
  return item ? item->Name : QString();
}

QStringList TPointsCollection::PointIndexToShortNameAll(int aNameIndex) {
  QStringList names;
  if (!FirstItem(aNameIndex, "PointIndexToShortNameAll")) return names;
  const TPointNameTable& r = PointNameTable();
  // Names of one index lie next to each other, so the walk ends at the first entry with a
  // different Index.
  for (int i = r.First[static_cast<size_t>(aNameIndex)];
       i < r.NameCount && r.Data[static_cast<size_t>(i)].Index == aNameIndex; ++i) {
    names.append(r.Data[static_cast<size_t>(i)].Name);
  }
  return names;
}

QString TPointsCollection::PointLngID(int aNameIndex) {
  const TRegPointDataItem* item = FirstItem(aNameIndex, "PointLngID");
  return item ? item->LngID : QString();
}

TQvPointFlags TPointsCollection::PointFlags(int aNameIndex) {
  const TRegPointDataItem* item = FirstItem(aNameIndex, "PointFlags");
  return item ? item->Flags : TQvPointFlags();
}

bool TPointsCollection::PointHidden(int aNameIndex) {
  const TRegPointDataItem* item = FirstItem(aNameIndex, "PointHidden");
  return item && item->Flags.Has(fHidden);
}

// An unknown name counts as not hidden, whereas the overload by index raises for an unregistered
// index.
bool TPointsCollection::PointHidden(const QString& aShortName) {
  const TRegPointDataItem* item = FindName(aShortName);
  return item && item->Flags.Has(fHidden);
}

int TPointsCollection::MaxNameIndex() {
  return PointNameTable().IndexCount - 1;
}

// Includes indexes whose registration failed after the index was taken.
int TPointsCollection::RegPointIndexCount() {
  return PointNameTable().IndexCount;
}

int TPointsCollection::RegPointNameCount() {
  return PointNameTable().NameCount;
}

const TQvPoint& TPointsCollection::DefaultNewPoint() {
  return PointNameTable().DefaultNewPoint;
}
