#pragma once
// A small typed key-value store. The options are declared by one descriptor string such as
// "[MaxShockCompr:M(50_10_500)]" (key, type letter, default, limits), kept in declaration order,
// checked against their descriptors and against rules between two options ("[ChangePos LT
// MaxShockCompr]"), and saved to a settings-store section or to key=value lines. Keys are
// case-insensitive and kept in lower case; values are texts. Lengths (type "M") are millimetres.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TRegistry;
class TRegistryIniFile;

struct TOptionsHandlerRec {
  QString Caption;  // empty when the declaration gave none
  QString Descr;    // T(default_a_b...); "S" for options set without a declaration
  QString Value;
  QString KeyText;  // the key as declared, before lower-casing; shown when there is no caption
};

// A descriptor split into its parts.
struct TOptionDescr {
  QString TypeWord;  // everything before "(", trimmed
  QChar Type;        // first letter of the type word, upper case; null when the word is empty
  QString Default;
  QString A, B;       // the limits; for "L" the first two list items
  QStringList Items;  // every token after the default (a, b, c, ...)
  bool ReadOnly = false;
  bool Hidden = false;
  bool HeaderBg = false;
};
TOptionDescr ParseOptionDescr(const QString& Descr);
// Option types whose values are numbers (and rules compare as numbers).
bool IsNumericOptionType(QChar Type);

class TOptionsHandler {
 public:
  using TChangeEvent =
      std::function<void(const QString& Key, const QString& OldValue, const QString& NewValue)>;
  using TSetEvent = std::function<void(const QString& Key)>;
  // Limits is null for a rule failure, which carries Msg instead.
  using TErrorEvent = std::function<void(const QString& Key, const QString& OldValue, const QString& NewValue,
                                         const QStringList* Limits, const QString& Msg)>;

  TOptionsHandler() = default;
  virtual ~TOptionsHandler() = default;
  TOptionsHandler(const TOptionsHandler&) = delete;
  TOptionsHandler& operator=(const TOptionsHandler&) = delete;

  TChangeEvent OnChange;
  TSetEvent OnSetValue;
  TErrorEvent OnError;
  std::function<void()> OnErrorsEnd;
  // Values are checked against their descriptors only while set.
  bool CheckValues = true;

  void Clear();
  // Declares the options of a declaration string; each starts with its default value.
  void ProcessKeyString(const QString& sKeys, bool ClearFirst, bool UseDefaultValues);

  // Sets a value; a new key is created with Descr, a known key keeps its own descriptor.
  virtual void SetOption(const QString& Key, const QString& Value, const QString& Descr = QStringLiteral("S"),
                         bool CorrectToDefault = false);
  virtual QString GetOption(const QString& Key, const QString& Default = QString()) const;

  void SetOptionInt(const QString& Key, int Value);
  void SetOptionBool(const QString& Key, bool Value);
  // Stored with four decimals and a decimal point.
  void SetOptionFloat(const QString& Key, double Value);
  // 0, false, 0.0 for an absent key or a text that does not read.
  int GetOptionInt(const QString& Key) const;
  bool GetOptionBool(const QString& Key) const;
  // Tolerant: degree signs dropped, a trailing "%" divides by 100.
  double GetOptionFloat(const QString& Key) const;

  // All keys in declaration order (lower case).
  const QStringList& Keys() const;
  bool ContainsKey(const QString& Key) const { return IndexOfKey(Key) >= 0; }
  // The record of a key; an empty record for an absent one.
  TOptionsHandlerRec Rec(const QString& Key) const;
  int Count() const { return static_cast<int>(fItems.size()); }

  // The limits of a numeric option, the items of a list option.
  QStringList GetLimits(const QString& Key) const;
  QString GetLimit1(const QString& Key) const;
  QString GetLimit2(const QString& Key) const;

  // Every option as a text value named by its key, in a section of R.
  void SaveToRegistry(TRegistryIniFile& R, const QString& Section) const;
  // Nothing happens when the section does not exist. OnlyExisting: the declared options take their
  // values (a missing one its default), other values are ignored; else every value becomes an
  // option (the others are cleared first unless Append).
  void LoadFromRegistry(TRegistryIniFile& R, const QString& Section, bool OnlyExisting, bool Append,
                        bool CorrectToDefault);
  // The same under a key of the registry itself, a path such as "Software\Quivert2013\Shock".
  void SaveToRegistry(TRegistry& R, const QString& Key) const;
  void LoadFromRegistry(TRegistry& R, const QString& Key, bool OnlyExisting, bool Append, bool CorrectToDefault);
  // One "key=value" line per option.
  QStringList SaveToStringList() const;
  void LoadFromStringList(const QStringList& SL, bool OnlyExisting, bool Append, bool CorrectToDefault);

  void SetValidRules(const QString& s);
  const QStringList& ValidRules() const { return fValidationRules; }
  // False when a rule does not hold (each failure goes to OnError). A rule that cannot be checked
  // (unknown key, types that do not compare, unknown operator) raises EInvalidOperation.
  bool CheckRules();

  void BeginUpdate() { fWasError = false; }
  void EndUpdate();
  // OnSetValue for every key in order.
  void RefreshValues();

  // Value against descriptor; a descriptor without both limits accepts everything.
  static bool ValueValid(const QString& Value, const QString& Descr);

 private:
  int IndexOfKey(const QString& Key) const;
  void Put(const QString& Key, const TOptionsHandlerRec& Rec);
  void ValidateAndNotify(const QString& Key, const QString& OldValue, const QString& NewValue,
                         const QString& Descr, bool CorrectToDefault);
  void SetToDefault(const QString& Key, const QString& Descr, const QString& OldValue);
  bool CheckRule(const QString& Rule);

  std::vector<std::pair<QString, TOptionsHandlerRec>> fItems;
  mutable QStringList fKeysTmp;
  mutable bool fKeysValid = false;
  bool fDontCallOnChange = false;
  bool fWasError = false;
  QStringList fValidationRules;
};

// The tokens of s cut at any character of Delims; runs of delimiters give no empty tokens.
QStringList SplitAtAnyOf(QStringView s, QStringView Delims);

// Keys are trimmed and lower-cased before use.
QString OptionKey(const QString& Key);
