#pragma once
// Translation tables: every text the program shows is looked up by key. One handler holds one
// language's translation file; the English handler answers what the chosen language lacks, and a
// key that no table holds is shown as its default (the key itself), so the program works without
// any translation file.

#include <QHash>
#include <QString>
#include <QStringList>

#include "foundation/length_text.h"

class TLanguageHandler {
 public:
  // An empty handler: every lookup answers its default.
  TLanguageHandler();
  // Loads the translation file "lng/lang." + langExt. A missing file gives an empty handler, or
  // raises EParserError "... not found." with failOnMissingFile; a file that is too large, cannot
  // be read or lacks the marker line raises EParserError "... not valid.".
  TLanguageHandler(const QString& langExt, bool failOnMissingFile);

  // The text of id: this language's, else English, else def (id itself when def is empty). Unless
  // allowUnderScore, every "_" of the result becomes a blank. An empty id gives an empty text.
  QString GetString(const QString& id, const QString& def = QString(), bool allowUnderScore = false) const;
  // id has a non-blank text here, or, when allowed, in the English table.
  bool HasString(const QString& id, bool allowSubstDefaultLang) const;
  // The text of id, or of its "_"-separated words one by one.
  QString GetSentence(const QString& id, const QString& def = QString()) const;
  // text with every word enclosed in separator characters translated.
  QString GetSentence2(const QString& text, QChar separator) const;
  // Display name of a point short name in a link mode (0..17).
  QString GetPointName(const QString& id, int linkMode, const QString& def = QString()) const;
  QString GetElemName(const QString& id) const;
  // The key whose text equals caption (trimmed), else caption itself; empty for "" and "-".
  QString GetID(const QString& caption) const;
  QString GetYesNoCap(bool b) const;
  // "mm", "cm", "m"; inches only with inchToo. current takes the user's length unit instead of which.
  QString GetMeasureUnitStr(bool inchToo, bool current, TMetricType which) const;
  // A translated "Unknown", "Undefined" or "Untitled" back to the English word.
  QString DeTranslateCommonWord(const QString& s) const;
  bool SameLangID(const QString& s) const;

  // Font character set of the language, kept for the windows; Qt's texts need none.
  int Charset() const { return fCharset; }
  void SetCharset(int c) { fCharset = c; }
  const QString& LangID() const { return fLangID; }

  // Keys looked up (process-wide, since start or the last clear) that no table holds and no default
  // covers, so that the key itself was shown; sorted. Probing lookups are left out.
  static QStringList MissingKeys();
  static void ClearMissingKeys();

  // One process-wide switch that callers turn off around some lookups; no lookup depends on it.
  static bool GetObfuscate();
  static void SetObfuscate(bool b);

 private:
  // The first entry of the key decides; a blank text counts as none.
  bool FindTranslation(const QString& id, QString& text) const;
  void Load(const QString& path);

  QStringList fIDs;     // keys, upper-cased, in file order
  QStringList fValues;  // texts, parallel to fIDs
  QHash<QString, int> fFirstIndex;
  int fCharset = 0;
  QString fLangID;
};

// The handler of the chosen language; created for "eng" on first use. Never null.
TLanguageHandler* GetLanguageHandler();
// Makes the English tables (once) and the tables of id the current ones. "---" switches translation
// off (both tables empty) and gives false. An exception is logged and passed on.
bool InitLanguage(const QString& id);

// A text slot of at most 255 characters kept for the About box.
void SetLangShortStr(const QString& s);
QString GetLangShortStr();
