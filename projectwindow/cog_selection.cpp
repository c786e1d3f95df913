/*
 * Turns sets of tooth counts into texts and back, and picks one count out of a set. The preset
 * sets are formatted once into entries that carry a count, and for cassettes a range, in front of
 * the list; CogPresetList cuts that head off again, so the bare list can go through ParseCogList
 * like typed text. AskCogList repeats its question around the same parser until an answer is
 * accepted or the input ends. StepCog stands apart and moves a count along a list it is given. The
 * catalogues are the one state kept here.
 */
#include "projectwindow/cog_selection.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "appframe/input_query.h"
#include "appframe/message_dialogs.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/unit_init.h"

namespace {

QString Tr(const QString& key) {
  return GetLanguageHandler()->GetString(key, key);
}

// The counts of a list sorted as texts, which is numeric order for two-digit counts.
QStringList SortedTokens(const QString& Cogs) {
  QStringList t = Cogs.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  t.sort();
  return t;
}

struct TCatalogues {
  QStringList Rear, Front;
  TCatalogues() {
    static const char* const kCassettes[] = {
        "11 13 15 17 20 23 26 30 34",          "11 12 14 16 18 21 24 28 32",
        "11 12 13 14 16 18 21 24 28",          "11 12 13 15 17 19 21 23 25",
        "11 12 13 14 15 16 17 19 21",          "11 13 15 17 19 21 24 28 32 36",
        "11 13 15 17 19 21 23 26 30 34",       "11 12 14 16 18 20 22 25 28 32",
        "11 12 13 14 15 17 19 21 24 28",       "11 12 13 14 15 17 19 21 23 25",
        "11 12 13 14 15 16 17 18 19 21",       "11 13 15 17 19 21 24 27 31 35 40",
        "10 12 14 16 18 21 24 28 32 36 42",    "11 13 15 17 19 21 24 28 32 37 42",
        "11 13 15 17 19 21 24 28 32 37 46",    "10 12 14 16 18 21 24 28 32 36 40 45",
        "10 12 14 16 18 21 24 28 32 36 42 50", "11 13 15 17 19 21 24 28 32 36 42 50",
        "10 12 14 16 18 21 24 28 33 39 45 51"};
    static const char* const kChainrings[] = {
        "44 32 22", "44 33 22", "42 32 22", "46 36 26", "44 30", "42 28", "39 26", "36 24",
        "38 24",    "36 22",    "34 22",    "40",       "38",    "36",    "34",    "32"};
    for (const char* c : kCassettes) Rear << RearCogPresetText(QString::fromLatin1(c));
    for (const char* c : kChainrings) Front << FrontCogPresetText(QString::fromLatin1(c));
  }
};

// The local static is built by the first call, so the presets are there whether or not the
// start-up step has run.
const TCatalogues& Catalogues() {
  static const TCatalogues c;
  return c;
}

}  // namespace

// The set "11 13 15 17 20 23 26 30 34" becomes "9|34-11|11 13 15 17 20 23 26 30 34" and six
// blanks. An empty set returns early, as first() and last() need at least one token.
QString RearCogPresetText(const QString& Cogs) {
  const QStringList t = SortedTokens(Cogs);
  if (t.isEmpty()) return {};
  return Format(u"%d|%s-%s|%s      ", int(t.size()), t.last(), t.first(), t.join(QLatin1Char(' ')));
}

QString FrontCogPresetText(const QString& Rings) {
  const QStringList t = SortedTokens(Rings);
  if (t.isEmpty()) return {};
  return Format(u"%d|%s      ", int(t.size()), t.join(QLatin1Char(' ')));
}

const QStringList& RearCogPresets() {
  return Catalogues().Rear;
}

const QStringList& FrontCogPresets() {
  return Catalogues().Front;
}

void RegisterCogPresetsUnit() {
  RegisterUnitInit(
      QStringLiteral("CogPresets"), [] { Catalogues(); }, nullptr, QString());
}

int StepCog(int Cur, bool Up, const QStringList& List, bool Free) {
  int r = Cur;
  if (Free || List.size() < 2) {
    r = Up ? Cur + 1 : Cur - 1;
  } else if (const qsizetype i = List.indexOf(QString::number(Cur)); i >= 0) {
    // The index is clamped, so a step past either end gives Cur back and the caller sees no
    // change.
    r = List.at(std::clamp<qsizetype>(Up ? i + 1 : i - 1, 0, List.size() - 1)).toInt();
  } else {
    // Sorted numbers of its own, so the search for the neighbours does not depend on the order of
    // List.
    std::vector<int> v;
    for (const QString& s : List) v.push_back(s.trimmed().toInt());
    std::sort(v.begin(), v.end());
    r = v.back();  // above every entry
    for (size_t k = 0; k < v.size(); ++k) {
      const int a = v[k];
      if (a >= Cur) {
        r = a;  // below the list, or listed after all
        break;
      }
      if (k + 1 < v.size() && Cur < v[k + 1]) {
        const int b = v[k + 1];
        const int da = Cur - a, db = b - Cur;
        // Between 11 and 15, a count of 12 goes to 11 even on a step up, as 1 is less than 3; 13
        // is midway and goes to 15 up or 11 down.
        r = da < db ? a : db < da ? b : (Up ? b : a);
        break;
      }
    }
  }
  return std::clamp(r, kMinCogTeeth, kMaxCogTeeth);
}

// Collects the tokens separately and writes Text last, so a refused text stays as typed. "13 x 11
// 13" is read as 13 and 11 and comes back as "11 13".
bool ParseCogList(QString& Text, int& Selected, int Current) {
  QStringList tokens;
  for (const QString& raw : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString t = raw.trimmed();
    if (t.isEmpty() || tokens.contains(t)) continue;
    bool ok = false;
    t.toInt(&ok);
    if (ok) tokens << t;
  }
  if (tokens.isEmpty()) return false;
  // A list with a count no cog has (200, -5, 0) is refused as a single one is: the list would
  // offer it.
  for (const QString& t : tokens)
    if (t.toInt() < kMinCogTeeth || t.toInt() > kMaxCogTeeth) return false;
  if (tokens.size() == 1) {
    Selected = tokens.first().toInt();
  } else {
    // Compared as numbers, since as text "9" would land behind "11".
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    int best = std::abs(Current);
    for (const QString& t : tokens) {
      const int d = std::abs(t.toInt() - Current);
      // Strictly less, so the smaller of two equally near counts stays: for Current 14, 13 is met
      // before 15.
      if (d < best) {
        best = d;
        Selected = t.toInt();
        if (d == 0) break;
      }
    }
  }
  Text = tokens.join(QLatin1Char(' '));
  return true;
}

// A cassette entry has two fields before its counts, a chainring entry one. With too few bars the
// result is empty, which ParseCogList refuses.
QString CogPresetList(const QString& Entry, bool Rear) {
  QString rest = Entry.trimmed();
  const int cuts = Rear ? 2 : 1;
  for (int i = 0; i < cuts; ++i) {
    const qsizetype bar = rest.indexOf(QLatin1Char('|'));
    if (bar < 0) return {};
    rest = rest.mid(bar + 1);
  }
  return rest.trimmed();
}

bool AskCogList(const QString& PromptKey, int& Selected, QString& Text, int Current, const TAskLine& Ask,
                const TShowError& Error) {
  const QString prompt = Tr(PromptKey);
  // Lives outside the loop, so after a refusal the input starts from what was just typed. Text and
  // Selected are written only once a list is accepted.
  QString answer = Text;
  for (;;) {
    if (!Ask(Tr(QStringLiteral("Custom")), prompt, answer)) return false;
    QString t = answer;
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    t = t.trimmed();
    // An answer of blanks ends the question like a cancel, without an error message.
    if (t.isEmpty()) return false;
    int sel = Selected;
    if (ParseCogList(t, sel, Current)) {
      Text = t;
      Selected = sel;
      return true;
    }
    Error(Format(u"%s : %d .. %d", prompt, kMinCogTeeth, kMaxCogTeeth));
  }
}

bool AskCogList(const QString& PromptKey, int& Selected, QString& Text, int Current) {
  return AskCogList(PromptKey, Selected, Text, Current, InputQueryText,
                    [](const QString& m) { ShowErrorDlg(m); });
}
