/*
 * Reads and edits option lists held as plain strings. Lookups first wrap the list in separators,
 * so that the first and last items match like those in between. FlagListSet codes a value on its
 * way in and FlagListGetValue decodes it on its way out; edits return a new string.
 */
#include "foundation/flag_list.h"

#include "foundation/str_util.h"

namespace {
const QString kSep = QStringLiteral("|");
const QString kSepCode = QStringLiteral("[#-SEP-#]");
const QString kValCode = QStringLiteral("[#-VAL-#]");

QString Wrapped(const QString& list) {
  return kSep + list + kSep;
}
}  // namespace

QString CleanFlagList(const QString& list) {
  return TrimCharSet(ReplaceAllStr(list, u"||", u"|"), u" |");
}

QString TrimFlagItem(const QString& name) {
  return TrimCharSet(name, u" |");
}

QString EncodeFlagValue(const QString& value) {
  // The separator's code holds no "=", so the second replacement leaves it whole: "a|b=c" becomes
  // "a[#-SEP-#]b[#-VAL-#]c".
  return ReplaceAllStr(ReplaceAllStr(value, kSep, kSepCode), u"=", kValCode);
}

QString DecodeFlagValue(const QString& value) {
  return ReplaceAllStr(ReplaceAllStr(value, kSepCode, kSep), kValCode, u"=");
}

bool FlagListHas(const QString& list, const QString& name) {
  const QString n = TrimFlagItem(name);
  if (n.isEmpty()) return false;
  const QString w = Wrapped(list);
  // "Grid|Size=3" is searched as "|Grid|Size=3|": "Grid" is found bare, "Size" by its "=", and
  // "Siz" not at all.
  return w.contains(kSep + n + kSep) || w.contains(kSep + n + QLatin1Char('='));
}

bool FlagListGetValue(const QString& list, const QString& name, QString& value) {
  const QString n = TrimFlagItem(name);
  if (n.isEmpty()) return false;
  const QString w = Wrapped(list);
  // A bare item is looked for first and wins over a valued one of the same name.
  if (w.contains(kSep + n + kSep)) {
    value.clear();
    return true;
  }
  const QString key = kSep + n + QLatin1Char('=');
  const qsizetype p = w.indexOf(key);
  if (p < 0) return false;
  const qsizetype start = p + key.size();
  // Wrapped put a "|" at the end, so this finds one for the last item too.
  const qsizetype q = w.indexOf(kSep, start);
  value = DecodeFlagValue(w.mid(start, q - start));
  return true;
}

QString FlagListValue(const QString& list, const QString& name) {
  QString value;
  return FlagListGetValue(list, name, value) ? value : QString();
}

QString FlagListRemove(const QString& list, const QString& name) {
  const QString n = TrimFlagItem(name);
  if (n.isEmpty()) return CleanFlagList(list);
  QString w = Wrapped(list);
  // The "|" behind the removed item stays, so its neighbours stay apart.
  qsizetype p = w.indexOf(kSep + n + kSep);
  if (p >= 0) {
    w.remove(p, n.size() + 1);
  } else {
    const QString key = kSep + n + QLatin1Char('=');
    p = w.indexOf(key);
    if (p >= 0) w.remove(p, w.indexOf(kSep, p + key.size()) - p);
  }
  return CleanFlagList(w);
}

QString FlagListSet(const QString& list, const QString& name, const QString& value) {
  const QString n = TrimStr(name);
  if (n.isEmpty()) return list;
  if (FlagListHas(list, n)) {
    if (value.isEmpty()) return CleanFlagList(list);
    // Each round takes out one item of the name, so the recursion ends when none is left and the
    // new item is appended.
    return FlagListSet(FlagListRemove(list, n), n, value);
  }
  QString item = n;
  if (!value.isEmpty()) item += QLatin1Char('=') + EncodeFlagValue(value);
  // An empty list gives "|item" here; the clean-up takes the leading "|" off.
  return CleanFlagList(list + kSep + item);
}

QString FlagListFromArray(const QStringList& names) {
  QString list;
  for (const QString& name : names) list = FlagListSet(list, name, QString());
  return list;
}

QString FlagListFromPairs(const QStringList& items) {
  QString list;
  for (qsizetype i = 0; i + 1 < items.size(); i += 2) list = FlagListSet(list, items[i], items[i + 1]);
  return list;
}
