#pragma once
// Online translation of tour texts from English, with a per-user cache so that each text is asked
// for once. The service address and its API key are settings ("Translate": "BaseAddress",
// "APIKey"); the key travels only in the request and is never logged. A request waits at most
// 10 s in a local event loop, so windows keep painting meanwhile.

#include <QHash>
#include <QString>
#include <QStringList>

// The cache store: key "<source>-<target>-<md5 of the source text>" (lower case) to translated text,
// in the order the entries came.
class TTranslationCache {
 public:
  QString Value(const QString& Key) const { return fValues.value(Key.toLower()); }
  void SetValue(const QString& Key, const QString& Value);
  int Count() const { return static_cast<int>(fKeys.size()); }
  void Clear();

  // Key=value lines; a value that holds a line break is written escaped.
  QStringList SaveToStringList() const;
  // Appends every line's entry; lines of older files (never escaped) read as they are.
  void LoadFromStringList(const QStringList& Lines);

 private:
  QHash<QString, QString> fValues;
  QStringList fKeys;
};

// Larger cache files are not read.
inline constexpr qint64 kMaxTranslationCacheSize = 16 * 1024 * 1024;

// "translated.dat" in the app-data folder.
QString TranslationCacheFileName();
// Reads the file into the cache when it exists and is not too large (UTF-16 with byte-order mark;
// a file without one is read as UTF-8).
void LoadTranslationCache(TTranslationCache& Cache, const QString& FileName);
// Writes every entry as UTF-16 little-endian text with byte-order mark, replacing the file only once
// the new one is complete (a link or pipe at the name is left alone). False (and logged with the
// reason) when it could not be written; the old file then stays.
bool SaveTranslationCache(const TTranslationCache& Cache, const QString& FileName);

QString TranslationCacheKey(const QString& Text, const QString& Source, const QString& Target);
// Query value encoding and the decoding of HTML character references (&amp; &#38; &#x26; ...).
QString UrlEncodeText(const QString& s);
QString HtmlDecodeText(const QString& s);

// The service's base address ("Translate"/"BaseAddress", the public Google APIs host by default)
// and the API key ("Translate"/"APIKey", the program's own key by default).
QString TranslateBaseAddress();
QString TranslateAPIKey();

// The text of a reply: the translation, or "Error Code %d message %s" for an error reply, HTML
// character references decoded; Ok false when the reply is no JSON object of either kind; IsError
// tells the error reply.
QString TranslationFromReply(const QByteArray& Reply, bool& Ok, bool* IsError = nullptr);

// One request; the text itself for a blank text; empty (and LastTranslateFailed) on a failure.
QString TranslateText(const QString& Text, const QString& Source, const QString& Target);
// The cache-aware call of the tour; true with a non-empty Result. The service's error reply is the
// Result but is not cached.
bool CachedTranslate(const QString& Text, const QString& Source, const QString& Target, QString& Result,
                     bool UseCache);

bool LastTranslateFailed();
QString LastTranslateError();
void ClearLastTranslateError();
// The program's cache, made and loaded by the start-up step "GTranslate", saved by its release.
TTranslationCache& TranslationCache();
void RegisterTranslateUnit();
