/*
 * Keeps options as texts in declaration order and parses, checks, compares and stores them.
 * ProcessKeyString cuts a declaration string into records; ParseOptionDescr is run afresh on a
 * record's Descr whenever a default, limit or type is needed. SetOption stores a value first and
 * then hands it to ValidateAndNotify, which chooses between OnError, a return to the default and
 * OnChange. fDontCallOnChange mutes OnChange on that path while OnSetValue handlers run, and
 * fWasError remembers failures until EndUpdate. Rules between options are held as text and
 * evaluated by CheckRules.
 */
#include "foundation/options_handler.h"

#include <cmath>

#include "foundation/exceptions.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "foundation/str_util.h"
#include "platform/registry_ini_file.h"

namespace {

QString WithoutDegree(QString s) {
  s.remove(QChar(0x00B0));
  if (!DegreeSign().isEmpty()) s.remove(DegreeSign());
  return s.trimmed();
}

double NumberOf(QChar Type, const QString& s) {
  return ParseFloatTolerant(Type == 'A' ? WithoutDegree(s) : s.trimmed());
}

QString Translated(const QString& Sentence) {
  const TLanguageHandler* lh = GetLanguageHandler();
  return lh ? lh->GetSentence(Sentence) : Sentence;
}

}  // namespace

QStringList SplitAtAnyOf(QStringView s, QStringView Delims) {
  QStringList out;
  QString cur;
  for (QChar c : s) {
    if (Delims.contains(c)) {
      if (!cur.isEmpty()) out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last token has no delimiter after it when the text ends without ")", so it is added here.
  if (!cur.isEmpty()) out << cur;
  return out;
}

QString OptionKey(const QString& Key) {
  return Key.trimmed().toLower();
}

bool IsNumericOptionType(QChar Type) {
  return QStringView(u"ABFIMPU").contains(Type);
}

// Traced on "M(50_10_500)": the type word is "M", Default is "50", Items are "10" and "500", hence
// A = "10" and B = "500". Without "(" just the type word and its flags are filled.
TOptionDescr ParseOptionDescr(const QString& Descr) {
  TOptionDescr d;
  const QString s = Descr.trimmed();
  const qsizetype open = s.indexOf('(');
  d.TypeWord = (open < 0 ? s : s.left(open)).trimmed();
  if (!d.TypeWord.isEmpty()) {
    d.Type = d.TypeWord[0].toUpper();
    // The case of the first letter carries the flag: "m(50)" is type 'M' and read-only.
    d.ReadOnly = d.TypeWord[0].isLower();
  }
  d.Hidden = d.TypeWord.contains('~');
  d.HeaderBg = d.TypeWord.contains('!');
  if (open < 0) return d;
  const QString rest = s.mid(open + 1);
  const qsizetype us = rest.indexOf('_');
  d.Default = (us < 0 ? rest : rest.left(us));
  d.Default.remove(')');
  if (us >= 0) d.Items = SplitAtAnyOf(QStringView(rest).mid(us + 1), u"_)");
  if (!d.Items.isEmpty()) d.A = d.Items[0];
  if (d.Items.size() > 1) d.B = d.Items[1];
  // A single limit serves as both ends: "I(5_3)" gives A = B = "3", so ValueValid accepts nothing
  // but 3. A list is exempt, since one item is not a range.
  if (d.Type != 'L' && d.B.isEmpty()) d.B = d.A;
  return d;
}

bool TOptionsHandler::ValueValid(const QString& Value, const QString& Descr) {
  const TOptionDescr d = ParseOptionDescr(Descr);
  if (d.A.isEmpty() || d.B.isEmpty()) return true;
  switch (d.Type.unicode()) {
    case 'I':
    case 'U': {
      const int v = StrToIntDefZero(Value.trimmed());
      return StrToIntDefZero(d.A) <= v && v <= StrToIntDefZero(d.B);
    }
    case 'A':
    case 'F':
    case 'M':
    case 'P': {
      // Lengths are millimetres in the value and in the limits alike.
      const double v = NumberOf(d.Type, Value);
      // Written as a negation so that a not-a-number value, for which both comparisons are false,
      // is accepted.
      return !(v < NumberOf(d.Type, d.A) || v > NumberOf(d.Type, d.B));
    }
    case 'S':
      // Texts are compared by character order, so limits "a" and "c" admit "bz" as well. The list
      // test adds items outside that range, such as "x" in "S(a_a_c_x)".
      return (d.A <= Value && Value <= d.B) || d.Items.contains(Value);
    // Lists and the remaining types are not checked, so an "L" value that is none of its items
    // passes.
    default:
      return true;
  }
}

// Compares exactly, so the key must already have gone through OptionKey. -1 means absent.
int TOptionsHandler::IndexOfKey(const QString& Key) const {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].first == Key) return static_cast<int>(i);
  return -1;
}

void TOptionsHandler::Put(const QString& Key, const TOptionsHandlerRec& Rec) {
  const int i = IndexOfKey(Key);
  if (i >= 0) {
    // Replacing in place keeps the option's position, so the cached key list stays right and
    // fKeysValid is left alone.
    fItems[size_t(i)].second = Rec;
    return;
  }
  fItems.emplace_back(Key, Rec);
  fKeysValid = false;
}

void TOptionsHandler::Clear() {
  fItems.clear();
  fKeysValid = false;
}

// Rebuilt on the first call after options were added or cleared. The result refers to the cache
// itself, so a loop whose body may change options needs a copy.
const QStringList& TOptionsHandler::Keys() const {
  if (!fKeysValid) {
    fKeysTmp.clear();
    for (const auto& [k, r] : fItems) fKeysTmp << k;
    fKeysValid = true;
  }
  return fKeysTmp;
}

TOptionsHandlerRec TOptionsHandler::Rec(const QString& Key) const {
  const int i = IndexOfKey(OptionKey(Key));
  return i < 0 ? TOptionsHandlerRec{} : fItems[size_t(i)].second;
}

// Traced on "[MaxShockCompr|Travel:M(50_10_500)]": the key is "maxshockcompr", the caption is the
// translation of "Travel" and the value is "50". Items without a colon, key or type word are
// skipped. A key declared again gets a whole new record, so its earlier value gives way to the
// default.
void TOptionsHandler::ProcessKeyString(const QString& sKeys, bool ClearFirst, bool UseDefaultValues) {
  if (ClearFirst) Clear();
  // An OnSetValue handler may answer with SetOption, and the flag keeps that call from raising
  // OnChange. The direct OnChange call below ignores the flag.
  fDontCallOnChange = true;
  qsizetype pos = 0;
  while (pos < sKeys.size()) {
    const qsizetype open = sKeys.indexOf('[', pos);
    if (open < 0) break;
    qsizetype close = sKeys.indexOf(']', open + 1);
    if (close < 0) close = sKeys.size();
    const QString item = sKeys.mid(open + 1, close - open - 1);
    pos = close + 1;
    const qsizetype colon = item.indexOf(':');
    if (colon < 0) continue;
    const QString keyPart = item.left(colon);
    const qsizetype bar = keyPart.indexOf('|');
    const QString keyText = (bar < 0 ? keyPart : keyPart.left(bar)).trimmed();
    const QString key = keyText.toLower();
    const QString caption = bar < 0 ? QString() : Translated(keyPart.mid(bar + 1).trimmed());
    const QString descr = item.mid(colon + 1).trimmed();
    const TOptionDescr d = ParseOptionDescr(descr);
    if (key.isEmpty() || descr.isEmpty() || d.TypeWord.isEmpty()) continue;
    Put(key, TOptionsHandlerRec{caption, descr, d.Default, keyText});
    if (!UseDefaultValues) {
      if (OnSetValue) OnSetValue(key);
    } else if (OnChange) {
      OnChange(key, QString(), d.Default);
    }
  }
  fDontCallOnChange = false;
}

void TOptionsHandler::SetOption(const QString& Key, const QString& Value, const QString& Descr,
                                bool CorrectToDefault) {
  const QString key = OptionKey(Key);
  const int i = IndexOfKey(key);
  QString oldValue;
  QString descr = Descr;
  if (i < 0) {
    fItems.emplace_back(key, TOptionsHandlerRec{key, Descr, Value, key});
    fKeysValid = false;
  } else {
    TOptionsHandlerRec& r = fItems[size_t(i)].second;
    oldValue = r.Value;
    r.Value = Value;
    descr = r.Descr;
  }
  // Runs after the value is stored, so handlers that call GetOption see the new one. It works on
  // copies, because a handler that adds options can move the records.
  ValidateAndNotify(key, oldValue, Value, descr, CorrectToDefault);
}

// The default is compared with the value before the change: with old "60", rejected "900" and
// default "50", OnChange reports "60" to "50"; with old "50" it is not raised.
void TOptionsHandler::SetToDefault(const QString& Key, const QString& Descr, const QString& OldValue) {
  const QString def = ParseOptionDescr(Descr).Default;
  // Set directly: the intermediate invalid value is never announced.
  const int i = IndexOfKey(Key);
  if (i >= 0) fItems[size_t(i)].second.Value = def;
  if (!fDontCallOnChange && OnChange && def != OldValue) OnChange(Key, OldValue, def);
}

// An invalid value is reported when CheckValues is on and OnError is set; it stays stored unless
// CorrectToDefault is given, and OnChange does not announce it. Without that reporting,
// CorrectToDefault still restores the default. In the remaining cases OnChange is raised if the
// text differs, even for an invalid value.
void TOptionsHandler::ValidateAndNotify(const QString& Key, const QString& OldValue, const QString& NewValue,
                                        const QString& Descr, bool CorrectToDefault) {
  const bool valid = ValueValid(NewValue, Descr);
  if (CheckValues && OnError && !valid) {
    fWasError = true;
    const QStringList limits = GetLimits(Key);
    OnError(Key, OldValue, NewValue, &limits, QString());
    if (CorrectToDefault) SetToDefault(Key, Descr, OldValue);
    return;
  }
  if (CorrectToDefault && !valid) {
    SetToDefault(Key, Descr, OldValue);
    return;
  }
  if (!fDontCallOnChange && OnChange && OldValue != NewValue) OnChange(Key, OldValue, NewValue);
}

QString TOptionsHandler::GetOption(const QString& Key, const QString& Default) const {
  const int i = IndexOfKey(OptionKey(Key));
  return i < 0 ? Default : fItems[size_t(i)].second.Value;
}

void TOptionsHandler::SetOptionInt(const QString& Key, int Value) {
  SetOption(Key, QString::number(Value));
}

void TOptionsHandler::SetOptionBool(const QString& Key, bool Value) {
  SetOption(Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TOptionsHandler::SetOptionFloat(const QString& Key, double Value) {
  SetOption(Key, QString::number(Value, 'f', 4));
}

int TOptionsHandler::GetOptionInt(const QString& Key) const {
  return StrToIntDefZero(GetOption(Key).trimmed());
}

bool TOptionsHandler::GetOptionBool(const QString& Key) const {
  return GetOptionInt(Key) != 0;
}

double TOptionsHandler::GetOptionFloat(const QString& Key) const {
  // The tolerant reader divides a trailing "%" by 100.
  return ParseFloatTolerant(WithoutDegree(GetOption(Key)));
}

// The first two entries come from A and B, so a single limit appears twice: "I(5_3)" gives "3" and
// "3".
QStringList TOptionsHandler::GetLimits(const QString& Key) const {
  const TOptionDescr d = ParseOptionDescr(Rec(Key).Descr);
  QStringList out;
  if (!d.A.isEmpty()) out << d.A;
  if (!d.B.isEmpty()) out << d.B;
  for (qsizetype i = 2; i < d.Items.size(); ++i) out << d.Items[i];
  return out;
}

QString TOptionsHandler::GetLimit1(const QString& Key) const {
  return ParseOptionDescr(Rec(Key).Descr).A;
}

QString TOptionsHandler::GetLimit2(const QString& Key) const {
  return ParseOptionDescr(Rec(Key).Descr).B;
}

namespace {

// The registry key of a section of R.
QString SectionKeyOf(const TRegistryIniFile& R, const QString& Section) {
  return Section.isEmpty() ? R.RootKey() : R.RootKey() + u'\\' + Section;
}

}  // namespace

void TOptionsHandler::SaveToRegistry(TRegistryIniFile& R, const QString& Section) const {
  SaveToRegistry(R.Registry(), SectionKeyOf(R, Section));
}

void TOptionsHandler::LoadFromRegistry(TRegistryIniFile& R, const QString& Section, bool OnlyExisting,
                                       bool Append, bool CorrectToDefault) {
  LoadFromRegistry(R.Registry(), SectionKeyOf(R, Section), OnlyExisting, Append, CorrectToDefault);
}

void TOptionsHandler::SaveToRegistry(TRegistry& R, const QString& Key) const {
  for (const auto& [k, r] : fItems) R.WriteString(Key, k, r.Value);
}

void TOptionsHandler::LoadFromRegistry(TRegistry& R, const QString& Key, bool OnlyExisting, bool Append,
                                       bool CorrectToDefault) {
  // A missing key leaves the values as they are; a missing value reads as the option's default, not
  // as an empty text that would wipe it.
  if (!R.KeyExists(Key)) return;
  if (OnlyExisting) {
    // A copy, because SetOption runs handlers that may change the options and so the cached list.
    const QStringList keys = Keys();
    for (const QString& k : keys) {
      const QString descr = Rec(k).Descr;
      SetOption(k, R.ReadString(Key, k, ParseOptionDescr(descr).Default), descr, CorrectToDefault);
    }
    return;
  }
  if (!Append) Clear();
  // Known keys take the value and keep their descriptor; the others become "S" options without
  // limits. SetOption is bypassed so that handlers run after all values are in place.
  for (const QString& name : R.GetValueNames(Key)) {
    const QString key = OptionKey(name);
    const int i = IndexOfKey(key);
    const QString value = R.ReadString(Key, name, QString());
    if (i < 0)
      fItems.emplace_back(key, TOptionsHandlerRec{key, QStringLiteral("S"), value, name});
    else
      fItems[size_t(i)].second.Value = value;
    fKeysValid = false;
  }
  if (!OnChange) return;
  // Options missing from the registry are announced too. The old value is passed as empty, so an
  // empty value raises no OnChange. Handlers must not add or clear options here, since the loop
  // walks fItems itself.
  for (const auto& [k, r] : fItems) ValidateAndNotify(k, QString(), r.Value, r.Descr, false);
}

QStringList TOptionsHandler::SaveToStringList() const {
  QStringList out;
  for (const auto& [k, r] : fItems) out << k + '=' + r.Value;
  return out;
}

void TOptionsHandler::LoadFromStringList(const QStringList& SL, bool OnlyExisting, bool Append,
                                         bool CorrectToDefault) {
  if (!Append) Clear();
  for (const QString& line : SL) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    // A run of "=" counts as one separator: "a==5" gives "5", so a value cannot begin with "=".
    qsizetype v = eq + 1;
    while (v < line.size() && line[v] == '=') ++v;
    const QString key = OptionKey(line.left(eq));
    if (key.isEmpty()) continue;
    const QString value = line.mid(v).trimmed();
    if (ContainsKey(key))
      SetOption(key, value, Rec(key).Descr, CorrectToDefault);
    else if (!OnlyExisting)
      SetOption(key, value, QStringLiteral("S"), false);
  }
}

void TOptionsHandler::SetValidRules(const QString& s) {
  fValidationRules.clear();
  qsizetype pos = 0;
  while (true) {
    const qsizetype open = s.indexOf('[', pos);
    if (open < 0) break;
    qsizetype close = s.indexOf(']', open + 1);
    if (close < 0) close = s.size();
    const QString rule = s.mid(open + 1, close - open - 1).trimmed();
    if (!rule.isEmpty()) fValidationRules << rule;
    pos = close + 1;
  }
}

// For "ChangePos LT MaxShockCompr" with values 600 and 500, cmp is 1 while LT needs -1, so OnError
// receives "changepos < maxshockcompr". Operators are matched case-sensitively.
bool TOptionsHandler::CheckRule(const QString& Rule) {
  const QStringList t = Rule.split(' ', Qt::SkipEmptyParts);
  if (t.size() != 3) throw EInvalidOperation(QStringLiteral("A rule reads: key operator key"));
  const QString a = OptionKey(t[0]), op = t[1], b = OptionKey(t[2]);
  for (const QString& k : {a, b})
    if (!ContainsKey(k)) throw EInvalidOperation(QStringLiteral("Key not found :") + k);
  const QString wa = ParseOptionDescr(Rec(a).Descr).TypeWord, wb = ParseOptionDescr(Rec(b).Descr).TypeWord;
  // Checked before the numeric test, because two options of these types would otherwise pass as a
  // comparison of texts.
  for (const auto& [k, w] : {std::pair{a, wa}, std::pair{b, wb}}) {
    const QChar c = w.isEmpty() ? QChar() : w[0].toUpper();
    if (c == 'C' || c == 'O')
      throw EInvalidOperation(QStringLiteral("Data type not comparable for \"%1\": %2").arg(k, w));
  }
  const bool na = !wa.isEmpty() && IsNumericOptionType(wa[0].toUpper());
  const bool nb = !wb.isEmpty() && IsNumericOptionType(wb[0].toUpper());
  if (na != nb) throw EInvalidOperation(QStringLiteral("Can't compare data types %1 and %2").arg(wa, wb));
  int cmp;  // -1, 0, 1; 2 for a comparison with not-a-number
  if (na) {
    const double x = GetOptionFloat(a), y = GetOptionFloat(b);
    cmp = std::isnan(x) || std::isnan(y) ? 2 : (x < y ? -1 : (x > y ? 1 : 0));
  } else {
    const int c = GetOption(a).compare(GetOption(b), Qt::CaseSensitive);
    cmp = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  QString symbol;
  bool holds;
  if (op == QLatin1String("LT")) {
    symbol = QStringLiteral("<");
    holds = cmp == -1;
  } else if (op == QLatin1String("LTEQ")) {
    symbol = QStringLiteral("<=");
    holds = cmp <= 0;
  } else if (op == QLatin1String("GT")) {
    symbol = QStringLiteral(">");
    holds = cmp == 1;
  } else if (op == QLatin1String("GTEQ")) {
    symbol = QStringLiteral(">=");
    holds = cmp >= 0;
  } else {
    throw EInvalidOperation(QStringLiteral("Unknown operator ") + op);
  }
  // A comparison with not-a-number counts as satisfied. This comes after the operator chain, where
  // cmp = 2 would fail LTEQ but pass GTEQ, so that an unknown operator still raises.
  if (cmp == 2) holds = true;
  if (holds) return true;
  fWasError = true;
  if (OnError) OnError(QString(), QString(), QString(), nullptr, a + ' ' + symbol + ' ' + b);
  return false;
}

// A rule that does not hold does not stop the loop, so later failures are reported as well.
bool TOptionsHandler::CheckRules() {
  bool result = true;
  for (const QString& rule : fValidationRules) {
    try {
      if (!CheckRule(rule)) result = false;
    } catch (const EInvalidOperation& e) {
      throw EInvalidOperation(QStringLiteral("Invalid rule @TOptionsHandler.CheckRules : ") + rule + '(' +
                              e.Message() + ')');
    }
  }
  return result;
}

// Raises OnErrorsEnd once however many checks failed since BeginUpdate. The flag is cleared after
// the handler, so errors it causes do not count towards the next batch.
void TOptionsHandler::EndUpdate() {
  if (fWasError && OnErrorsEnd) OnErrorsEnd();
  fWasError = false;
}

void TOptionsHandler::RefreshValues() {
  if (!OnSetValue) return;
  fDontCallOnChange = true;
  const QStringList keys = Keys();
  for (const QString& k : keys) OnSetValue(k);
  fDontCallOnChange = false;
}
