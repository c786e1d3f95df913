/*
 * Cuts strings into tokens, reads numbers and truth values from loosely written text, and searches
 * and edits strings. Floats pass through one chain: the tolerant reader drops a trailing word or
 * sign, CheckedNumber checks the syntax and ConvertNumber makes the double, so the C locale has no
 * influence. The Cut functions shorten the caller's string, while the Split functions move a
 * position over their own. The decimal separator state is kept per thread, and the parsers here do
 * not consult it.
 */
#include "foundation/str_util.h"

#include <QRandomGenerator>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <limits>
#include <string>

#include "foundation/language_handler.h"
#include "foundation/length_text.h"

namespace {

QString Translate(const QString& key) {
  return GetLanguageHandler()->GetString(key);
}

// Counts control characters as blanks along with the space; a no-break space (160) is not one.
bool IsLow(QChar c) {
  return c.unicode() <= 32;
}

// Position (from 0) of the earliest delimiter in S, or S.size() when none occurs.
qsizetype TokenEnd(QStringView s, QStringView delims) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (delims.contains(s[i])) return i;
  }
  return s.size();
}

// Changes A to Z only; any other letter, accented ones included, keeps its case.
QString AsciiLower(QStringView s) {
  QString r = s.toString();
  for (QChar& c : r) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  }
  return r;
}

// Syntax check of a real number as the run time reads it: optional leading blanks, sign, digits
// with at most one ".", optional exponent. Returns the text without the leading blanks and "+"
// (ready for from_chars), or an empty text when it is no number.
std::string CheckedNumber(QStringView s, bool allowExponent) {
  qsizetype i = 0;
  while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
  std::string out;
  if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
    if (s[i] == QLatin1Char('-')) out += '-';
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c >= u'0' && c <= u'9') {
      digits = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
    out += static_cast<char>(c);
  }
  // At least one digit is needed before the exponent: "5." and ".5" pass, "." and "-" do not.
  if (!digits) return {};
  if (allowExponent && i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
    out += 'e';
    ++i;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
      out += static_cast<char>(s[i].unicode());
      ++i;
    }
    bool expDigits = false;
    for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i) {
      out += static_cast<char>(s[i].unicode());
      expDigits = true;
    }
    if (!expDigits) return {};
  }
  // Anything left over makes the whole text invalid, even a trailing blank, so callers trim first
  // if they want to allow one.
  if (i != s.size()) return {};
  return out;
}

// Reads a checked number text; false when it lies outside the range of a double.
bool ConvertNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  // from_chars always expects a point, whatever the locale, and reports a value out of range as an
  // error. Comparing the end pointer makes sure the whole text was used.
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

bool IsRealNumber(QStringView s) {
  QString t = s.toString();
  // "1,5" is read as 1.5, but "1,234.5" then has two points and is refused, so thousands
  // separators are not accepted.
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  double v = 0;
  return ConvertNumber(CheckedNumber(t, true), v);
}

struct TSeparatorState {
  int depth = 0;
  QChar separator = QLatin1Char('.');
};

TSeparatorState& SeparatorState() {
  // Each thread has its own depth and separator and starts at depth 0 with a point, so no lock is
  // needed.
  thread_local TSeparatorState state;
  return state;
}

QChar LocaleDecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  if (conv == nullptr || conv->decimal_point == nullptr || conv->decimal_point[0] == '\0') {
    return QLatin1Char('.');
  }
  return QString::fromLocal8Bit(conv->decimal_point).at(0);
}

}  // namespace

QString TrimStr(QStringView s) {
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && IsLow(s[b])) ++b;
  while (e > b && IsLow(s[e - 1])) --e;
  return s.mid(b, e - b).toString();
}

// --- Tokens and fields.

QString CutToken(QString& s, QStringView delims, bool skip) {
  const qsizetype e = TokenEnd(s, delims);
  QString token = s.left(e);
  // Takes the delimiter away too; without one, the token was the whole text and s ends up empty.
  // From "a;;b" this leaves ";b", and skip then shortens it to "b".
  s.remove(0, e + 1);
  if (skip) {
    qsizetype n = 0;
    while (n < s.size() && delims.contains(s[n])) ++n;
    s.remove(0, n);
  }
  return token;
}

QString CutTokenTrim(QString& s, QStringView delims, bool skip) {
  return TrimStr(CutToken(s, delims, skip));
}

QString CutTokenKeepDelim(QString& s, QStringView delims) {
  const qsizetype e = TokenEnd(s, delims);
  QString token = TrimStr(QStringView(s).left(e));
  // The delimiter stays at the front of s so the caller can see which one it was. The caller must
  // remove it before the next call, which would otherwise return an empty token and make no
  // progress.
  s.remove(0, e);
  return token;
}

QString CutTokenBetween(QString& s, QStringView open, QStringView close) {
  if (close.isEmpty()) close = open;
  // Throws away everything up to the opening delimiter. With a quote as open, x "abc" y returns
  // abc and leaves the text behind the second quote in s; without an opening delimiter s becomes
  // empty and so does the result.
  CutTokenTrim(s, open, false);
  return CutTokenTrim(s, close, false);
}

int CutInt(QString& s, QStringView delims) {
  const QString token = CutTokenTrim(s, delims, true);
  return token.isEmpty() ? 0 : StrToIntDefZero(token);
}

double CutFloat(QString& s, QStringView delims) {
  QString token = CutTokenTrim(s, delims, true);
  if (token.startsWith(QLatin1Char('+'))) token.remove(0, 1);
  return token.isEmpty() ? 0 : StrToFloatSafe(token);
}

QString GetSeparatedField(const QString& s, QChar sep, int n) {
  // Fields count from 1, and a smaller n means the first. In "a;;c" field 2 is empty and field 3
  // is "c"; field 4 does not exist and gives an empty text too.
  if (n < 1) n = 1;
  qsizetype start = 0;
  for (int field = 1; field < n; ++field) {
    const qsizetype p = s.indexOf(sep, start);
    if (p < 0) return QString();
    start = p + 1;
  }
  const qsizetype end = s.indexOf(sep, start);
  return s.mid(start, end < 0 ? -1 : end - start);
}

QString CopyChars(const QString& s, int start, int count) {
  if (count <= 0) return QString();
  // Moving start up to 1 does not reduce count: start -1 with count 2 on "abcd" gives "ab".
  if (start < 1) start = 1;
  if (start > s.size()) return QString();
  return s.mid(start - 1, count);
}

namespace {

// CutTokenTrim with skipping over the text from Pos on, without shortening the text: cutting a long
// text token by token would move the rest of it each time.
QString NextToken(QStringView s, qsizetype& pos, QStringView delims) {
  const qsizetype e = pos + TokenEnd(s.sliced(pos), delims);
  QString token = TrimStr(s.sliced(pos, e - pos));
  // Stepping past the delimiter could go one beyond the end when the last token has none; the
  // limit keeps pos valid for the next sliced().
  pos = std::min(e + 1, s.size());
  while (pos < s.size() && delims.contains(s[pos])) ++pos;
  return token;
}

}  // namespace

QStringList SplitTokens(QString s, QStringView delims) {
  QStringList list;
  qsizetype pos = 0;
  QString t = NextToken(s, pos, delims);
  // Goes on while text remains or the last token has content, so an empty token is kept in the
  // middle but not at the end: "a; " split at ";" gives only "a", where SplitToList gives "a" and
  // an empty entry.
  while (pos < s.size() || !t.isEmpty()) {
    list.append(t);
    t = NextToken(s, pos, delims);
  }
  return list;
}

QStringList SplitToList(QString s, QStringView delims) {
  QStringList list;
  qsizetype pos = 0;
  while (pos < s.size()) list.append(NextToken(s, pos, delims));
  return list;
}

QString JoinStrings(const QStringList& l, QStringView sep) {
  return l.join(sep);
}

QString JoinStringsRange(const QStringList& l, QStringView sep, int first, int last) {
  // A last of -1 means up to the end. For an empty list last becomes -1 here, which the test below
  // turns into an empty result.
  if (last == -1 || last >= l.size()) last = static_cast<int>(l.size()) - 1;
  if (first < 0) first = 0;
  if (last < first) return QString();
  return l.mid(first, last - first + 1).join(sep);
}

// --- Numbers.

namespace {
// Takes the degree text as a parameter so that a loop over many characters has to fetch it only
// once.
bool IsNumberCharWith(QChar c, const QString& degree) {
  switch (c.unicode()) {
    case u'+':
    case u',':
    case u'-':
    case u'.':
    case u'%':
      return true;
    default:
      break;
  }
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
  return !degree.isEmpty() && c == degree[0];
}
}  // namespace

bool IsNumberChar(QChar c) {
  return IsNumberCharWith(c, DegreeSign());
}

bool TryParseFloatTolerant(QStringView text, double& value) {
  // Set before any test, so value is 0 on each failing path; ParseFloatTolerant ignores the result
  // and relies on this.
  value = 0;
  QString s = TrimStr(text);
  if (s.isEmpty()) return false;
  const QString degree = DegreeSign();
  const auto digit = [&s](qsizetype i) { return i < s.size() && s[i] >= u'0' && s[i] <= u'9'; };
  bool exponent = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (!IsNumberCharWith(s[i], degree)) {
      // "1e9" is a number in exponent form, not 1 and a trailing word.
      const qsizetype sign = i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-') ? 1 : 0;
      // Needs a digit on both sides and accepts one exponent only: "1e-3" is taken whole, with i
      // moved onto the sign, while "1e5e3" is cut to "1e5".
      if (!exponent && (s[i] == u'e' || s[i] == u'E') && i > 0 && digit(i - 1) && digit(i + 1 + sign)) {
        exponent = true;
        i += sign;
        continue;
      }
      // A text that starts with a foreign character is no number. Since the cut happens at 1 or
      // later, s is never empty when back() is called below.
      if (i == 0) return false;
      s.truncate(i);
      break;
    }
  }
  double factor = 1;
  if (degree == QString(s.back())) {
    s = TrimStr(RemoveStr(s, degree));
  } else if (s.back() == QLatin1Char('%')) {
    s = TrimStr(RemoveChar(s, QLatin1Char('%')));
    // The factor is applied after conversion, so "50%" yields 0.5.
    factor = 0.01;
  }
  // Every character left is a number character, so "," is the only other decimal separator a
  // locale could have put here; no process-wide setting is read or changed.
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  double number = 0;
  if (!ConvertNumber(CheckedNumber(s, exponent), number)) return false;
  value = number * factor;
  return true;
}

double ParseFloatTolerant(QStringView text) {
  double value = 0;
  TryParseFloatTolerant(text, value);
  return value;
}

double StrToFloatSafe(QStringView s) {
  return ParseFloatTolerant(s);
}

double ParseFloat(QStringView s) {
  return StrToFloatSafe(s);
}

bool TryStrToInt(QStringView s, int& result) {
  result = 0;
  qsizetype i = 0;
  while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
    negative = s[i] == QLatin1Char('-');
    ++i;
  }
  const bool hex = i < s.size() && s[i] == QLatin1Char('$');
  if (hex) ++i;
  // A sign or "$" with no digit behind it is no number.
  if (i >= s.size()) return false;
  // Decimal values are limited to the signed range; hexadecimal ones to 32 bits, which then
  // wrap ($FFFFFFFF is -1), as the class library's conversion does.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t value = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    int digit;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (hex && c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (hex && c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return false;
    }
    value = value * (hex ? 16 : 10) + digit;
    // Checking after every digit also keeps the 64-bit value from overflowing, however long the
    // text is.
    if (value > limit) return false;
  }
  // Negation wraps in 64 bits and the cast keeps the low 32, so "-2147483648" reaches the smallest
  // int without signed overflow.
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
  result = static_cast<int>(bits);
  return true;
}

int StrToIntDefZero(QStringView s) {
  int value = 0;
  TryStrToInt(s, value);
  return value;
}

int StrToIntOrZero(QStringView s) {
  return StrToIntDefZero(s);
}

int ParseInt(QStringView s) {
  return StrToIntDefZero(s);
}

bool IsFloatStr(QStringView s) {
  return IsRealNumber(s);
}

bool IsIntStr(QStringView s) {
  if (s.contains(QLatin1Char('.')) || s.contains(QLatin1Char(','))) return false;
  return IsRealNumber(s);
}

void UsePointDecimalSeparator() {
  TSeparatorState& state = SeparatorState();
  // Calls nest: after two of these, the first UseLocaleDecimalSeparator() still leaves the point
  // and the second one brings in the locale's separator.
  ++state.depth;
  state.separator = QLatin1Char('.');
}

void UseLocaleDecimalSeparator() {
  TSeparatorState& state = SeparatorState();
  if (--state.depth <= 0) {
    // An unpaired call must not leave a negative depth, or the next pair would be counted wrongly.
    state.depth = 0;
    state.separator = LocaleDecimalSeparator();
  }
}

QChar CurrentDecimalSeparator() {
  return SeparatorState().separator;
}

// --- Truth values.

QString BoolToStr01(bool b) {
  return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString YesNoStr(unsigned char b) {
  // Only exactly 1 is "Yes"; any other nonzero value gives "No".
  return b == 1 ? Translate(QStringLiteral("Yes")) : Translate(QStringLiteral("No"));
}

bool StrToBoolTolerant(QStringView s) {
  const QString t = TrimStr(AsciiLower(s));
  if (t.isEmpty() || t == QLatin1String("no")) return false;
  // Both sides are lowered and trimmed alike. An empty translation cannot match, because t is not
  // empty here.
  if (t == TrimStr(AsciiLower(Translate(QStringLiteral("No"))))) return false;
  if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("t")) return true;
  if (t == TrimStr(AsciiLower(Translate(QStringLiteral("Yes"))))) return true;
  // Other texts count as numbers: "2" is true, while "0", "-1" and "abc" (read as 0) are false.
  return StrToIntOrZero(t) > 0;
}

// --- Searching.

bool StrContains(QStringView s, QStringView sub) {
  // Qt finds an empty text in any string; here it counts as not found.
  return !sub.isEmpty() && s.contains(sub);
}

bool StrStartsWith(QStringView s, QStringView sub) {
  return !sub.isEmpty() && s.startsWith(sub);
}

bool StrEndsWith(QStringView s, QStringView sub) {
  return !s.isEmpty() && !sub.isEmpty() && s.endsWith(sub);
}

int LastPos(QStringView sub, QStringView s) {
  if (sub.isEmpty()) return 0;
  // Counts from 1; lastIndexOf gives -1 when nothing is found, which becomes 0.
  return static_cast<int>(s.lastIndexOf(sub)) + 1;
}

int BackPos(QStringView sub, QStringView s) {
  return LastPos(sub, s);
}

int CountSubStr(QStringView s, QStringView sub) {
  if (sub.isEmpty()) return 0;
  int n = 0;
  // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
  for (qsizetype p = s.indexOf(sub); p >= 0; p = s.indexOf(sub, p + 1)) ++n;
  return n;
}

// --- Edits.

QString ReplaceChar(const QString& s, QChar oldChar, QChar newChar) {
  QString r = s;
  return r.replace(oldChar, newChar);
}

QString ReplaceAllStr(const QString& s, QStringView oldText, QStringView newText) {
  if (oldText.isEmpty()) return s;
  // One pass from left to right; replacing in place would move the rest of the text each time.
  QString r = s;
  return r.replace(oldText.toString(), newText.toString());
}

QString RemoveStr(const QString& s, QStringView sub) {
  if (sub.isEmpty()) return s;
  QString r = s;
  // A deletion can only create a new occurrence that ends behind its place, so the search may
  // go on shortly before it instead of from the start.
  for (qsizetype p = r.indexOf(sub); p >= 0; p = r.indexOf(sub, qMax<qsizetype>(0, p - sub.size()))) {
    r.remove(p, sub.size());
  }
  return r;
}

QString RemoveChar(const QString& s, QChar c) {
  QString r = s;
  return r.remove(c);
}

QString RemoveCharSet(const QString& s, QStringView set) {
  QString r;
  r.reserve(s.size());
  for (const QChar c : s) {
    if (!set.contains(c)) r += c;
  }
  return r;
}

// Blanks go first, then the given characters, in one round each: with a quote as chars, the quoted
// text " x" keeps its inner leading blank.
QString TrimCharSet(const QString& s, QStringView chars) {
  QStringView t = s;
  qsizetype b = 0;
  qsizetype e = t.size();
  while (b < e && IsLow(t[b])) ++b;
  while (e > b && IsLow(t[e - 1])) --e;
  while (b < e && chars.contains(t[b])) ++b;
  while (e > b && chars.contains(t[e - 1])) --e;
  return t.mid(b, e - b).toString();
}

QString TrimWhiteChars(const QString& s) {
  return TrimCharSet(s, u"\r\n\t");
}

QString UnifyLineBreaks(const QString& s) {
  // "\r\n" first becomes "\r\r" and then a single "\r"; two line feeds in a row also end up as one
  // "\r".
  return ReplaceAllStr(ReplaceChar(s, QLatin1Char('\n'), QLatin1Char('\r')), u"\r\r", u"\r");
}

QString PadLeftStr(const QString& s, int width, QChar ch) {
  return s.size() < width ? QString(width - s.size(), ch) + s : s;
}

QString PadRightStr(const QString& s, int width, QChar ch) {
  return s.size() < width ? s + QString(width - s.size(), ch) : s;
}

QString RepeatStr(const QString& s, int n) {
  return n <= 0 ? QString() : s.repeated(n);
}

QString AppendCharIfMissing(const QString& s, QChar ch, bool ifEmpty) {
  if (s.isEmpty()) return ifEmpty ? QString(ch) : s;
  return s.endsWith(ch) ? s : s + ch;
}

QString ShortenStr(const QString& s, int maxLen, const QString& filler) {
  const int len = static_cast<int>(s.size());
  if (len <= maxLen) return s;
  const int h = (maxLen - static_cast<int>(filler.size())) / 4;
  return CopyChars(s, 1, h) + filler + CopyChars(s, len - static_cast<int>(filler.size()) - h, maxLen);
}

QString ShortenStrEnd(const QString& s, int maxLen) {
  if (s.size() <= maxLen) return s;
  // The three points count towards maxLen: with 10, seven characters of the text remain.
  return CopyChars(s, 1, maxLen - 3) + QStringLiteral("...");
}

QString ShortenStrMiddle(const QString& s, int maxLen) {
  const int len = static_cast<int>(s.size());
  if (len <= maxLen) return s;
  // With maxLen 20, h is 8: the first 8 characters, three points and the last 9 make 20. An odd
  // maxLen of 21 gives the same 20.
  const int h = maxLen / 2 - 2;
  return CopyChars(s, 1, h) + QStringLiteral("...") + CopyChars(s, len - h, h + 1);
}

QString CapitalizeFirst(const QString& s) {
  if (s.isEmpty()) return s;
  return s.left(1).toUpper() + s.mid(1).toLower();
}

QString IfThenStr(bool cond, const QString& a, const QString& b) {
  return cond ? a : b;
}

QString IfThenStrFunc(bool cond, const TStrFuncRef& fa, const TStrFuncRef& fb) {
  // Only the chosen function is called, so the other may be costly or have side effects; an empty
  // one gives an empty text.
  const TStrFuncRef& f = cond ? fa : fb;
  return f ? f() : QString();
}

QString RandomLetterStr(int n) {
  QString r;
  for (int i = 0; i < n; ++i) {
    // The case is drawn separately from the letter, so each of the 52 letters is equally likely.
    const bool lower = QRandomGenerator::global()->bounded(2) == 1;
    const int letter = QRandomGenerator::global()->bounded(26);
    r += QChar((lower ? u'a' : u'A') + letter);
  }
  return r;
}
