/*
 * Translates texts through a web service and remembers the answers. CachedTranslate looks in the
 * cache under a key made of both languages and the text's MD5, and on a miss calls TranslateText,
 * which sends one request and hands the reply to TranslationFromReply. Module-wide flags carry the
 * outcome back to CachedTranslate, which stores a result only when neither is set. The registered
 * unit step loads the cache file and its release writes it back, so entries added in between reach
 * the disk at that release.
 */
#include "mainwindow/online_translate.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QUrl>
#include <memory>

#include "appframe/wait_cursor.h"
#include "foundation/ansi_text.h"
#include "foundation/file_text.h"
#include "foundation/folders.h"
#include "foundation/logger.h"
#include "foundation/md5.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"
#include "foundation/unit_init.h"
#include "foundation/whole_file_writer.h"
#include "mainwindow/http_get.h"

namespace {

const QString kSection = QStringLiteral("Translate");
const QString kDefaultBase = QStringLiteral("https://www.googleapis.com");
const QString kDefaultKey = QStringLiteral("Kp7tWm2Hq9Lx4Rv8Ne3Zb6Yd1Gc5Sf0Jh2Tk8Pw");
// A value written with this mark holds escaped line breaks; values of older files never start so.
const QString kEscapeMark = QStringLiteral("\\esc:");
constexpr int kRequestTimeOut = 10000;

// Describes the last TranslateText call; a cache hit in CachedTranslate leaves it as it was.
bool gFailed = false;
// The last answer was the service's error reply: shown like a translation, never kept as one.
bool gServiceError = false;
QString gError;
std::unique_ptr<TTranslationCache> gCache;

// The file holds one entry a line, so a raw line break would split it. A, line feed, B\C becomes
// \esc:A\nB\\C, while B\C alone is written unchanged. A value that itself starts with the mark is
// escaped too, or Unescape would strip the mark.
QString Escape(const QString& v) {
  if (!v.contains(QLatin1Char('\r')) && !v.contains(QLatin1Char('\n')) && !v.startsWith(kEscapeMark))
    return v;
  QString r = kEscapeMark;
  r.reserve(v.size() + 8);
  for (const QChar c : v) {
    if (c == QLatin1Char('\\'))
      r += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\r'))
      r += QStringLiteral("\\r");
    else if (c == QLatin1Char('\n'))
      r += QStringLiteral("\\n");
    else
      r += c;
  }
  return r;
}

QString Unescape(const QString& v) {
  if (!v.startsWith(kEscapeMark)) return v;
  QString r;
  r.reserve(v.size());
  for (qsizetype i = kEscapeMark.size(); i < v.size(); ++i) {
    const QChar c = v[i];
    if (c != QLatin1Char('\\') || i + 1 >= v.size()) {
      r += c;
      continue;
    }
    const QChar n = v[++i];
    // Other characters stand for themselves, which turns the doubled backslash back into one.
    r += n == QLatin1Char('r') ? QChar(u'\r') : n == QLatin1Char('n') ? QChar(u'\n') : n;
  }
  return r;
}

}  // namespace

void TTranslationCache::SetValue(const QString& Key, const QString& Value) {
  const QString k = Key.toLower();
  auto it = fValues.find(k);
  // fKeys grows only for a new key, so an overwritten entry keeps its place and is saved once.
  if (it == fValues.end()) {
    fValues.insert(k, Value);
    fKeys << k;
  } else {
    *it = Value;
  }
}

void TTranslationCache::Clear() {
  fValues.clear();
  fKeys.clear();
}

QStringList TTranslationCache::SaveToStringList() const {
  QStringList r;
  r.reserve(fKeys.size());
  for (const QString& k : fKeys) r << k + QLatin1Char('=') + Escape(fValues.value(k));
  return r;
}

void TTranslationCache::LoadFromStringList(const QStringList& Lines) {
  fValues.reserve(fValues.size() + Lines.size());
  for (const QString& line : Lines) {
    // The first equals sign ends the key, so a value may contain more of them. A later line with
    // the same key replaces the earlier value.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
    if (key.isEmpty()) continue;
    SetValue(key, eq < 0 ? QString() : Unescape(line.mid(eq + 1).trimmed()));
  }
}

QString TranslationCacheFileName() {
  return GetAppDataFolder() + QStringLiteral("translated.dat");
}

void LoadTranslationCache(TTranslationCache& Cache, const QString& FileName) {
  QFile f(FileName);
  if (!QFileInfo(FileName).isFile()) return;
  if (f.size() > kMaxTranslationCacheSize) {
    GetLogger()->Log(llWarning, QStringLiteral("translation cache too large, not read: ") + FileName);
    return;
  }
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.read(kMaxTranslationCacheSize);
  Cache.LoadFromStringList(
      UnifyLineBreaks(TextFromFileBytes(bytes)).split(QLatin1Char('\r'), Qt::SkipEmptyParts));
}

bool SaveTranslationCache(const TTranslationCache& Cache, const QString& FileName) {
  QString text;
  for (const QString& l : Cache.SaveToStringList()) text += l + QStringLiteral("\r\n");
  // The encoder writes no byte-order mark by default, so it is put in front by hand; without it
  // LoadTranslationCache would take the file for UTF-8.
  QByteArray bytes("\xFF\xFE", 2);
  bytes += QStringEncoder(QStringEncoder::Utf16LE).encode(text);
  QString error;
  if (!WriteWholeFile(FileName, bytes, &error)) {
    GetLogger()->Log(llError, QStringLiteral("translation cache not written: ") + error);
    return false;
  }
  return true;
}

QString TranslationCacheKey(const QString& Text, const QString& Source, const QString& Target) {
  // One arg() call fills the three places in a single pass. The hash is of the untrimmed text, so
  // the same words with an extra blank get an entry of their own.
  return QStringLiteral("%1-%2-%3")
      .arg(Source, Target, QString::fromLatin1(MD5HexOfString(StrToAnsi(Text))))
      .toLower();
}

QString UrlEncodeText(const QString& s) {
  return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// Decodes in one pass, so &amp;lt; gives &lt; and is not decoded again. A reference that is not
// understood stays as written.
QString HtmlDecodeText(const QString& s) {
  if (!s.contains(QLatin1Char('&'))) return s;
  static const QHash<QString, QString> named = {
      {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))},
  };
  QString r;
  r.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const qsizetype semi = s[i] == QLatin1Char('&') ? s.indexOf(QLatin1Char(';'), i + 1) : -1;
    // The longest reference taken has 9 characters between ampersand and semicolon, so a plain
    // ampersand with a semicolon far behind it is left alone.
    if (semi < 0 || semi - i > 10) {
      r += s[i];
      continue;
    }
    const QString ref = s.mid(i + 1, semi - i - 1);
    QString out;
    if (ref.startsWith(QLatin1Char('#'))) {
      bool ok = false;
      const bool hex = ref.size() > 1 && (ref[1] == QLatin1Char('x') || ref[1] == QLatin1Char('X'));
      const uint code = hex ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
      // Zero, surrogate halves and numbers past 0x10FFFF are refused; out then stays empty and the
      // reference is kept as text.
      if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
        const char32_t c = code;
        out = QString::fromUcs4(&c, 1);
      }
    } else {
      out = named.value(ref);
    }
    if (out.isEmpty()) {
      r += s[i];
      continue;
    }
    r += out;
    i = semi;
  }
  return r;
}

QString TranslateBaseAddress() {
  // Trailing slashes are cut because the request path begins with one.
  QString a = SettingsIni().ReadString(kSection, QStringLiteral("BaseAddress"), kDefaultBase).trimmed();
  while (a.endsWith(QLatin1Char('/'))) a.chop(1);
  return a;
}

QString TranslateAPIKey() {
  return SettingsIni().ReadString(kSection, QStringLiteral("APIKey"), kDefaultKey).trimmed();
}

// Ok and IsError answer different questions: an error reply with code 403 and message Denied is
// readable, so Ok and IsError are both true and the text is Error Code 403 message Denied.
QString TranslationFromReply(const QByteArray& Reply, bool& Ok, bool* IsError) {
  if (IsError) *IsError = false;
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(Reply, &err);
  Ok = err.error == QJsonParseError::NoError && doc.isObject();
  if (!Ok) return QString();
  const QJsonObject o = doc.object();
  if (o.contains(QStringLiteral("error"))) {
    const QJsonObject e = o.value(QStringLiteral("error")).toObject();
    if (IsError) *IsError = true;
    return HtmlDecodeText(QStringLiteral("Error Code %1 message %2")
                              .arg(e.value(QStringLiteral("code")).toInt())
                              .arg(e.value(QStringLiteral("message")).toString()));
  }
  // Missing parts yield empty JSON values down the chain, an empty array included, so a reply of
  // another shape ends as a non-string and Ok false.
  const QJsonValue t = o.value(QStringLiteral("data"))
                           .toObject()
                           .value(QStringLiteral("translations"))
                           .toArray()
                           .at(0)
                           .toObject()
                           .value(QStringLiteral("translatedText"));
  Ok = t.isString();
  return Ok ? HtmlDecodeText(t.toString()) : QString();
}

QString TranslateText(const QString& Text, const QString& Source, const QString& Target) {
  // Cleared before the blank-text return, so such a call counts as a success.
  gFailed = false;
  gServiceError = false;
  if (Text.trimmed().isEmpty()) return Text;
  const QString q = UrlEncodeText(Text.trimmed());
  const QString key = UrlEncodeText(TranslateAPIKey());
  // The encoded parts hold sequences such as %20, which chained arg() calls would take for place
  // markers; one call with all the parts fills them in a single pass.
  const QString path =
      Source == QLatin1String("Autodetect")
          ? QStringLiteral("/language/translate/v2?key=%1&target=%2&q=%3").arg(key, UrlEncodeText(Target), q)
          : QStringLiteral("/language/translate/v2?key=%1&q=%2&source=%3&target=%4")
                .arg(key, q, UrlEncodeText(Source), UrlEncodeText(Target));
  THTTPGet http;
  http.URL = TranslateBaseAddress() + path;
  http.UseCache = true;
  http.WaitThread = true;
  http.TimeOut = kRequestTimeOut;
  http.AcceptTypes = QStringLiteral("application/json");
  QString failure;
  http.OnError = [&](THTTPGet* h) { failure = h->ErrorMsg(); };
  http.OnTimeOut = [&](THTTPGet*) { failure = QStringLiteral("TimeOut"); };
  http.GetString();
  QString result;
  if (failure.isEmpty()) {
    bool ok = false;
    result = TranslationFromReply(http.StringResult().toUtf8(), ok, &gServiceError);
    if (!ok) failure = QStringLiteral("Unreadable reply");
  }
  // The service's own error reply does not come here: it was readable, so its text is returned and
  // gFailed stays false.
  if (!failure.isEmpty()) {
    const QString src = Source.size() > 40 ? Source.left(37) + QStringLiteral("...") : Source;
    GetLogger()->Log(llError, QStringLiteral("GoogleTranslate (") + src + QStringLiteral(") ") + failure);
    gError = failure.left(40);
    gFailed = true;
    return QString();
  }
  return result;
}

// With UseCache false the cache is neither read nor written. An empty Text gives false without
// LastTranslateFailed turning true.
bool CachedTranslate(const QString& Text, const QString& Source, const QString& Target, QString& Result,
                     bool UseCache) {
  const TWaitCursor busy(Qt::BusyCursor);
  const QString key = TranslationCacheKey(Text, Source, Target);
  if (UseCache) {
    Result = TranslationCache().Value(key);
    if (!Result.isEmpty()) return true;
  }
  Result = TranslateText(Text, Source, Target);
  const bool ok = !Result.isEmpty();
  // An error reply (a used-up quota, a refused key) would otherwise stand for the text for good.
  if (UseCache && ok && !gFailed && !gServiceError) TranslationCache().SetValue(key, Result);
  return ok;
}

bool LastTranslateFailed() {
  return gFailed;
}

QString LastTranslateError() {
  return gError;
}

void ClearLastTranslateError() {
  gError.clear();
}

TTranslationCache& TranslationCache() {
  if (!gCache) gCache = std::make_unique<TTranslationCache>();
  return *gCache;
}

void RegisterTranslateUnit() {
  RegisterUnitInit(
      QStringLiteral("GTranslate"),
      [] {
        TranslationCache().Clear();
        LoadTranslationCache(TranslationCache(), TranslationCacheFileName());
      },
      [] {
        // Tests the pointer instead of calling TranslationCache(), which would make an empty cache
        // and have it written over the file.
        if (gCache) SaveTranslationCache(*gCache, TranslationCacheFileName());
        gCache.reset();
      },
      QString());
}
