/*
 * Loads translation files into tables of keys and texts and answers lookups from them, ignoring
 * the case of keys. Two handlers work together: the current language, and English as the default
 * it falls back on; after both come the caller's default text and last the key itself.
 * InitLanguage sets up both; before it has run, GetLanguageHandler makes only a current one on
 * demand. Longer names are put together from several lookups, and a failed lookup is often
 * recognised by getting the key back.
 */
#include "foundation/language_handler.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStringConverter>
#include <memory>

#include "foundation/exceptions.h"
#include "foundation/folders.h"
#include "foundation/forms_charset.h"
#include "foundation/logger.h"
#include "foundation/points_collection.h"
#include "foundation/str_util.h"

namespace {

constexpr qint64 kMaxFileSize = 0x40000;
// The link mode is an index into this text, so the order must match the callers' numbers and the
// keys in the files: 0 gives "M", 2 gives "S", 17 gives "X".
const QString kLinkModeLetters = QStringLiteral("MISFVABTCDEGPHQRYX");

std::unique_ptr<TLanguageHandler> gDefaultLangHandler;
std::unique_ptr<TLanguageHandler> gCurrentLangHandler;
bool gObfuscate = true;
QString gLangShortStr;
QSet<QString> gMissingKeys;
QMutex gMissingKeysLock;
thread_local int gProbing = 0;  // lookups that try keys in turn record nothing

void RecordMissingNow(const QString& id) {
  QMutexLocker lock(&gMissingKeysLock);
  gMissingKeys.insert(id);
}

// Texts handed through the lookup that are values rather than keys ("1.5\"", "[%]") show as
// themselves by intent.
bool KeyShaped(const QString& id) {
  if (id.isEmpty() || !id[0].isLetter()) return false;
  for (QChar c : id)
    if (!c.isLetterOrNumber() && c != u'_') return false;
  return true;
}

void RecordMissing(const QString& id) {
  if (gProbing == 0 && KeyShaped(id)) RecordMissingNow(id);
}

// Lookups made in this scope are probes.
struct TProbeScope {
  TProbeScope() { ++gProbing; }
  ~TProbeScope() { --gProbing; }
  TProbeScope(const TProbeScope&) = delete;
  TProbeScope& operator=(const TProbeScope&) = delete;
};

QString AsciiUpper(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

// Keys compare without case, as the original string lists did.
QString LookupKey(const QString& id) {
  return AsciiUpper(id).toCaseFolded();
}

// "ABCD" becomes "CDAB"; characters after the fourth are dropped, so "ABCD1" gives "CDAB" too.
QString SwapHalves(const QString& id) {
  return id.mid(2, 2) + id.left(2);
}

bool StartsUpper(const QString& s) {
  return !s.isEmpty() && s[0].isUpper();
}
bool StartsLower(const QString& s) {
  return !s.isEmpty() && s[0].isLower();
}

// The directives of a text given to Format, in order: the type letter of each in lower case, "?"
// for a "%" that begins none that Format knows; "%%" is plain text.
QString FormatCodes(const QString& text) {
  // For "%-5.1f %% %q" the result is "f?". Equal results for two texts mean that both take the
  // same kinds of values in the same order; widths and precisions may differ.
  QString codes;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (text[i] != u'%') continue;
    if (++i < n && text[i] == u'%') continue;
    if (i < n && text[i] == u'-') ++i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i;
    if (i < n && text[i] == u'.') {
      ++i;
      while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i;
    }
    const QChar type = i < n ? text[i].toLower() : QChar();
    codes += !type.isNull() && QStringLiteral("dufxs").contains(type) ? type : QChar(u'?');
  }
  return codes;
}

// Keys whose translation was found to take other values than the English text; each is logged once.
QSet<QString> gMismatchedKeys;
QMutex gMismatchedKeysLock;

void LogFormatMismatch(const QString& id, const QString& translation) {
  {
    QMutexLocker lock(&gMismatchedKeysLock);
    if (gMismatchedKeys.contains(LookupKey(id))) return;
    gMismatchedKeys.insert(LookupKey(id));
  }
  GetLogger()->Log(llWarning,
                   QStringLiteral("translation of \"%1\" takes other values than the English text, "
                                  "English used:")
                       .arg(id),
                   translation);
}

QString TranslationFileName(const QString& langExt) {
  QString path;
  ResolveDataFile(QStringLiteral("lng/lang.") + langExt, true, false, path, false);
  return path;
}

// Splits a text of lines (CR LF, LF or CR).
QStringList SplitLines(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  QStringList lines = t.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

TLanguageHandler::TLanguageHandler() = default;

// A missing file leaves the table empty unless failOnMissingFile is set, and lookups then go on to
// the default handler. A file that exists but is invalid raises in either case.
TLanguageHandler::TLanguageHandler(const QString& langExt, bool failOnMissingFile) {
  const QString path = TranslationFileName(langExt);
  GetLogger()->Log(llDebug, QStringLiteral("Lang file \"%1\"").arg(path));
  if (QFileInfo::exists(path)) {
    Load(path);
    fLangID = langExt.toLower();
  } else if (failOnMissingFile) {
    throw EParserError(QStringLiteral("Translation file (%1) not found.").arg(path));
  }
}

void TLanguageHandler::Load(const QString& path) {
  const EParserError invalid(QStringLiteral("Translation file (%1) not valid.").arg(path));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileSize) throw invalid;
  const QByteArray bytes = f.readAll();
  if (bytes.size() > kMaxFileSize) throw invalid;

  // The files are UTF-16 little-endian; a byte-order mark may say otherwise.
  const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf16LE);
  QStringDecoder decode(encoding, QStringConverter::Flag::Default);
  const QStringList lines = SplitLines(decode(bytes));
  if (lines.isEmpty() || lines[0].isEmpty() || !lines[0].startsWith(u';') ||
      !AsciiUpper(lines[0]).contains(QStringLiteral("TRANSLATION FILE")))
    throw invalid;

  // Every section is read into the one table, in file order.
  bool inSection = false;
  for (const QString& raw : lines) {
    const QString line = TrimStr(raw);
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      inSection = true;
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    if (!inSection || eq <= 0) continue;
    const QString key = TrimStr(line.left(eq));
    if (key.isEmpty()) continue;
    QString value = TrimStr(line.mid(eq + 1));
    // A backslash in the file stands for a line break within the text. The next step passes over
    // the text once, so two blanks become one but four become two.
    value.replace(u'\\', u'\r');
    value.replace(QStringLiteral("  "), QStringLiteral(" "));
    fIDs << AsciiUpper(key);
    fValues << TrimStr(value);
    const QString lookup = LookupKey(key);
    // The first of several equal keys wins in lookups, even if its text is empty; the later ones
    // stay in the lists, where GetID can still find them by text.
    if (!fFirstIndex.contains(lookup)) fFirstIndex.insert(lookup, static_cast<int>(fIDs.size() - 1));
  }
}

bool TLanguageHandler::FindTranslation(const QString& id, QString& text) const {
  text = id;
  const auto it = fFirstIndex.constFind(LookupKey(id));
  if (it == fFirstIndex.cend()) return false;
  const QString& value = fValues[*it];
  if (TrimStr(value).isEmpty()) return false;
  text = value;
  return true;
}

QString TLanguageHandler::GetString(const QString& id, const QString& def, bool allowUnderScore) const {
  // The order is own table, default handler, def, id. An empty id gives an empty text even when
  // def is given.
  const QString fallback = def.isEmpty() ? id : def;
  if (id.isEmpty()) return QString();
  QString r;
  if (FindTranslation(id, r)) {
    // A translation that asks for other values than the English text would make Format fail, or
    // show the wrong values: the English text is shown instead.
    QString english = def;
    QString table;
    if (gDefaultLangHandler && gDefaultLangHandler.get() != this &&
        gDefaultLangHandler->FindTranslation(id, table))
      english = table;
    // With the English text "%s: %d", a translation "%d: %s" has the codes "ds" instead of "sd"
    // and is not used. Where there is no English text to compare with, the translation is taken as
    // it is.
    if (fLangID != QLatin1String("eng") && gDefaultLangHandler.get() != this && !english.isEmpty() &&
        FormatCodes(r) != FormatCodes(english)) {
      LogFormatMismatch(id, r);
      r = english;
    }
  } else {
    if (gDefaultLangHandler && gDefaultLangHandler.get() != this) {
      r = gDefaultLangHandler->GetString(id, fallback, allowUnderScore);
    } else {
      r = fallback;
      // Recorded only when the fallback is the key itself; with a default text from the caller,
      // the bare key does not appear on screen.
      if (fallback == id) RecordMissing(id);
    }
  }
  if (!allowUnderScore) r.replace(u'_', u' ');
  return r;
}

bool TLanguageHandler::HasString(const QString& id, bool allowSubstDefaultLang) const {
  QString text;
  if (FindTranslation(id, text)) return true;
  return allowSubstDefaultLang && gDefaultLangHandler && gDefaultLangHandler.get() != this &&
         gDefaultLangHandler->HasString(id, true);
}

QString TLanguageHandler::GetSentence(const QString& id, const QString& def) const {
  if (HasString(id, true) || !id.contains(u'_')) return GetString(id, def, false);
  const QStringList words = id.split(u'_', Qt::SkipEmptyParts);
  if (words.isEmpty()) return GetString(id, def, false);
  QString r = GetString(words[0]);
  for (qsizetype i = 1; i < words.size(); ++i) {
    const QString& w = words[i];
    if (w.size() == 1) {
      r += u' ' + w;
      continue;
    }
    QString t = GetString(w);
    if (t.isEmpty()) {
      r += u' ' + w;
      continue;
    }
    // The first letter follows the key, so a translation "Gabel" for "fork" is joined as "gabel".
    // The opening word keeps the case the lookup gives it.
    if (StartsUpper(w) && !StartsUpper(t))
      t[0] = t[0].toUpper();
    else if (StartsLower(w) && StartsUpper(t))
      t[0] = t[0].toLower();
    r += u' ' + t;
  }
  // Bracket words were joined with blanks around them: an untranslated "A_(_B_)" has become "A ( B
  // )" and ends as "A (B)".
  r.replace(QStringLiteral("( "), QStringLiteral("("));
  r.replace(QStringLiteral(" )"), QStringLiteral(")"));
  return r;
}

QString TLanguageHandler::GetSentence2(const QString& text, QChar separator) const {
  QString rest = text;
  QString r;
  while (!rest.isEmpty()) {
    // Pieces alternate: this one is copied as it stands, the next is trimmed and looked up. The
    // loop ends when the rest is used up after either of them.
    r += CutToken(rest, QStringView(&separator, 1), true);
    if (rest.isEmpty()) break;
    const QString word = CutToken(rest, QStringView(&separator, 1), true).trimmed();
    QString t = GetString(word);
    // Unlike in GetSentence, a word that does not begin with a capital puts its whole translation
    // in lower case.
    if (!t.isEmpty() && StartsUpper(word))
      t[0] = t[0].toUpper();
    else
      t = t.toLower();
    r += t;
  }
  return r;
}

QString TLanguageHandler::GetPointName(const QString& id, int linkMode, const QString& def) const {
  // Many of the keys tried below are expected to fail; without this scope they would be listed as
  // missing.
  const TProbeScope probing;
  if (id.startsWith(QStringLiteral("CHN")) && id.size() > 3)
    return GetLanguageHandler()->GetString(QStringLiteral("Chain")) + QStringLiteral(" #") + id[3];

  const QString letter =
      linkMode >= 0 && linkMode < kLinkModeLetters.size() ? QString(kLinkModeLetters[linkMode]) : QString();
  QString r;
  // GetString returns the key when nothing is found, so a different result means success.
  // Underscores must stay (true), or the changed key would look like a translation. After a
  // failure r holds the last key tried, and the later tests for "P_" depend on that.
  const auto found = [&](const QString& key) {
    r = GetString(key, QString(), true);
    return r != key;
  };
  const QString mode = u'_' + letter;
  bool ok = found(QStringLiteral("P_") + id + mode) || found(QStringLiteral("P_") + SwapHalves(id) + mode);
  const TPointIndex index = ok ? TPointIndex(-1) : TPointsCollection::TranslateShortStringName(id);
  if (index >= 0) {
    // A registered point: its own translation key, then the keys of all its names.
    const QString lngId = TPointsCollection::PointLngID(index);
    if (!lngId.isEmpty()) {
      // GetSentence answers with the key's own words when it finds no translation, so a point with
      // a translation key normally has its name here and the loop below ends at once.
      r = GetSentence(lngId);
      ok = !r.isEmpty();
    }
    for (const QString& n : TPointsCollection::PointIndexToShortNameAll(index)) {
      if (ok) break;
      ok = found(QStringLiteral("P_") + n + mode) || found(QStringLiteral("P_") + SwapHalves(n) + mode);
    }
  }
  // The unswapped key comes second, so that r holds "P_" + id for the steps below if both fail.
  if (!ok) ok = found(QStringLiteral("P_") + SwapHalves(id)) || found(QStringLiteral("P_") + id);
  if (!ok) {
    const QString a = GetString(QStringLiteral("E_") + id.left(2), QString(), true);
    const QString b = GetString(QStringLiteral("E_") + id.mid(2, 2), QString(), true);
    // The name is built from its two ends, "ABCD" from "E_AB" and "E_CD"; one end without a text
    // is not enough.
    if (a != QStringLiteral("E_") + id.left(2) && b != QStringLiteral("E_") + id.mid(2, 2))
      r = GetString(QStringLiteral("Pivot")) + u' ' + a + QStringLiteral(" - ") + b;
  }
  if (r.startsWith(QStringLiteral("P_")) && gDefaultLangHandler && gDefaultLangHandler.get() != this)
    r = gDefaultLangHandler->GetPointName(id, linkMode, def);
  // "ABC2" takes the text of "P_ABC" and adds " 2"; if that key is unknown too, r still begins
  // with "P_" and the steps below apply.
  if (r.startsWith(QStringLiteral("P_")) && !id.isEmpty() && id.back() >= u'1' && id.back() <= u'9')
    r = GetString(QStringLiteral("P_") + id.left(3), QString(), true) + u' ' + id.back();
  if (r.startsWith(QStringLiteral("P_"))) {
    if (!def.isEmpty()) return def;
    // Called directly, because the probe scope keeps RecordMissing silent.
    RecordMissingNow(r);  // the key itself is shown
  }
  return r;
}

QString TLanguageHandler::GetElemName(const QString& id) const {
  // The "-" given as default marks a missing "_L" text, and because it differs from the key, the
  // miss is not recorded.
  const QString r = GetString(id + QStringLiteral("_L"), QStringLiteral("-"));
  return r == QStringLiteral("-") ? GetString(id) : r;
}

QString TLanguageHandler::GetID(const QString& caption) const {
  // Searches from text to key: the first entry in file order with exactly this text, case
  // included, gives its upper-case key. The English table is not searched, and an unknown caption
  // comes back trimmed.
  const QString s = caption.trimmed();
  if (s.isEmpty() || s == QStringLiteral("-")) return QString();
  for (qsizetype i = 0; i < fValues.size(); ++i)
    if (fValues[i].trimmed() == s) return fIDs[i];
  return s;
}

QString TLanguageHandler::GetYesNoCap(bool b) const {
  return GetString(b ? QStringLiteral("yes") : QStringLiteral("no"));
}

QString TLanguageHandler::GetMeasureUnitStr(bool inchToo, bool current, TMetricType which) const {
  switch (current ? GetMetricType() : which) {
    case mtMM:
      return QStringLiteral("mm");
    case mtCM:
      return QStringLiteral("cm");
    case mtM:
      return QStringLiteral("m");
    case mtInch:
      return inchToo ? GetLanguageHandler()->GetString(QStringLiteral("Inch")) : QString();
  }
  return QString();
}

QString TLanguageHandler::DeTranslateCommonWord(const QString& s) const {
  for (const char* word : {"Unknown", "Undefined", "Untitled"})
    if (GetString(QString::fromLatin1(word)) == s) return QString::fromLatin1(word);
  return s;
}

bool TLanguageHandler::SameLangID(const QString& s) const {
  return s.trimmed().toLower() == fLangID;
}

QStringList TLanguageHandler::MissingKeys() {
  QMutexLocker lock(&gMissingKeysLock);
  QStringList keys(gMissingKeys.cbegin(), gMissingKeys.cend());
  // A QSet has no fixed order; sorting makes the list comparable from run to run.
  keys.sort();
  return keys;
}

void TLanguageHandler::ClearMissingKeys() {
  QMutexLocker lock(&gMissingKeysLock);
  gMissingKeys.clear();
}

bool TLanguageHandler::GetObfuscate() {
  return gObfuscate;
}

void TLanguageHandler::SetObfuscate(bool b) {
  gObfuscate = b;
}

TLanguageHandler* GetLanguageHandler() {
  // The handler stays owned here and InitLanguage destroys it, so callers must fetch the pointer
  // anew rather than keep it.
  if (!gCurrentLangHandler) {
    try {
      gCurrentLangHandler = std::make_unique<TLanguageHandler>(QStringLiteral("eng"), false);
    } catch (const std::exception& e) {
      // An English file that cannot be read leaves the texts of the code; the message that tells
      // of the broken file needs texts too.
      GetLogger()->Log(e, QStringLiteral("GetLanguageHandler"));
      gCurrentLangHandler = std::make_unique<TLanguageHandler>();
    }
  }
  return gCurrentLangHandler.get();
}

bool InitLanguage(const QString& id) {
  GetLogger()->Log(llDebug, QStringLiteral("lang init \"%1\"").arg(id));
  {
    // New tables: what they lack is told anew.
    QMutexLocker lock(&gMismatchedKeysLock);
    gMismatchedKeys.clear();
  }
  // "---" empties both tables, so that texts come from the code; this is the only case that
  // returns false.
  if (id == QStringLiteral("---")) {
    gDefaultLangHandler = std::make_unique<TLanguageHandler>();
    gCurrentLangHandler = std::make_unique<TLanguageHandler>();
    return false;
  }
  try {
    // An English table emptied by "---" is loaded again, so that the fallback works once more.
    if (!gDefaultLangHandler || gDefaultLangHandler->LangID() != QStringLiteral("eng"))
      gDefaultLangHandler = std::make_unique<TLanguageHandler>(QStringLiteral("eng"), false);
    // Dropped before loading: if the new file is invalid, no current handler is left, and
    // GetLanguageHandler makes an English one at its next call.
    gCurrentLangHandler.reset();
    gCurrentLangHandler = std::make_unique<TLanguageHandler>(id, false);

    const bool oldObfuscate = TLanguageHandler::GetObfuscate();
    TLanguageHandler::SetObfuscate(false);
    const QString c = gCurrentLangHandler->GetString(QStringLiteral("Charset"));
    TLanguageHandler::SetObfuscate(oldObfuscate);
    bool isInt = false;
    const int charset = c.toInt(&isInt);
    // A number is taken as it is, so "5" gives 5, and a text that is no number gives 0. When
    // neither table has the key, GetString returns the key itself and the result is 1.
    gCurrentLangHandler->SetCharset(c != QStringLiteral("Charset") ? (isInt ? charset : 0) : 1);
    GiveFormsCharset(gCurrentLangHandler->Charset());
  } catch (...) {
    GetLogger()->Log(llDebug, QStringLiteral("lang init failed"));
    throw;
  }
  GetLogger()->Log(llDebug, QStringLiteral("lang init end"));
  return true;
}

void SetLangShortStr(const QString& s) {
  gLangShortStr = s.left(255);
}

QString GetLangShortStr() {
  return gLangShortStr;
}
