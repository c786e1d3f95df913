#pragma once
// Tolerant text functions with which every text format of the system is read, and the small
// cutting, searching and editing helpers around them. Nothing here reports an error: a missing or
// malformed number reads as 0, a missing field as the empty text.
//
// Positions count characters (UTF-16 code units) from 1; 0 means "not found". A delimiter set is a
// text each of whose characters is one delimiter. To trim removes all leading and trailing
// characters whose code is 32 or below. Searches are exact; a search for an empty text finds
// nothing. Number texts are read with "." or "," as decimal separator whatever the locale.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

using TStrFuncRef = std::function<QString()>;

// Trimmed in the sense above (codes 32 and below).
QString TrimStr(QStringView s);

// --- Tokens and fields. S is consumed from the front.

// The text up to the earliest delimiter; S loses it and that delimiter (all of S when none
// occurs). With Skip, delimiters directly behind are deleted from S as well.
QString CutToken(QString& s, QStringView delims, bool skip);
// CutToken with the result trimmed: the tokenizer of all text formats.
QString CutTokenTrim(QString& s, QStringView delims, bool skip);
// The trimmed text up to the earliest delimiter; S keeps the delimiter at its start.
QString CutTokenKeepDelim(QString& s, QStringView delims);
// The trimmed text between the first Open character and the next Close character (Close empty:
// Close = Open); S keeps what follows the Close character.
QString CutTokenBetween(QString& s, QStringView open, QStringView close);
// The next token (skipping delimiters) as integer; 0 when empty or not an integer.
int CutInt(QString& s, QStringView delims);
// The next token (skipping delimiters) as real number, one leading "+" ignored; 0 when empty.
double CutFloat(QString& s, QStringView delims);
// The N-th field (from 1; N <= 1 gives the first) of S split at Sep, untrimmed; empty when S has
// fewer fields.
QString GetSeparatedField(const QString& s, QChar sep, int n);
// Count characters of S from Start (from 1); empty when Count <= 0; clipped to S.
QString CopyChars(const QString& s, int start, int count);
// Tokens of S: repeated delimiters give no empty entries, a leading delimiter an empty first one;
// a last token that is empty after trimming is not added.
QStringList SplitTokens(QString s, QStringView delims);
// As SplitTokens, but blanks after the last delimiter (or a text of blanks) give a last empty entry.
QStringList SplitToList(QString s, QStringView delims);
QString JoinStrings(const QStringList& l, QStringView sep);
// Lines First to Last (from 0; Last = -1 is the last line), clipped to the list.
QString JoinStringsRange(const QStringList& l, QStringView sep, int first, int last);

// --- Numbers.

// Characters that may belong to a number text: digits, "+", ",", "-", ".", "%" and the first
// character of the degree sign.
bool IsNumberChar(QChar c);
// Reads the leading number of a text: trimmed, cut at the first character that cannot belong to a
// number; a trailing degree sign is dropped, a trailing "%" divides by 100; "." and "," are both
// decimal separators. Anything that does not convert gives 0.
double ParseFloatTolerant(QStringView s);
// ParseFloatTolerant that tells whether a number was read: false (value 0) when no number stands at
// the start of the trimmed text or it does not convert.
bool TryParseFloatTolerant(QStringView s, double& value);
double StrToFloatSafe(QStringView s);
double ParseFloat(QStringView s);
// Optional leading blanks, optional sign, decimal digits or hexadecimal digits after "$", as a
// signed 32-bit integer; 0 for anything else (trailing characters, overflow, empty text).
int StrToIntDefZero(QStringView s);
// StrToIntDefZero that tells whether the text was an integer (value 0 when not).
bool TryStrToInt(QStringView s, int& value);
int StrToIntOrZero(QStringView s);
int ParseInt(QStringView s);
// The whole text ("," read as ".") is a real number: optional leading blanks, sign, digits with at
// most one ".", optional exponent.
bool IsFloatStr(QStringView s);
// IsFloatStr without any decimal separator (an exponent such as 1e3 passes).
bool IsIntStr(QStringView s);

// The decimal separator of the calling thread's number sections. The program's own number texts
// (Format, FloatToStrDefault) always use ".", so these only bracket sections for callers that ask
// which separator is in force; the state is per thread and nothing here reads another thread's.
void UsePointDecimalSeparator();
// Ends the innermost section; the outermost one installs the user locale's separator.
void UseLocaleDecimalSeparator();
QChar CurrentDecimalSeparator();

// --- Truth values.

QString BoolToStr01(bool b);
// The translated "Yes" when B is 1, else the translated "No".
QString YesNoStr(unsigned char b);
// Lower-cased and trimmed: empty, "no" or the translated No give false; "yes", "true", "t" or the
// translated Yes give true; otherwise an integer above 0 gives true.
bool StrToBoolTolerant(QStringView s);

// --- Searching. The argument order is part of each function's contract.

bool StrContains(QStringView s, QStringView sub);
bool StrStartsWith(QStringView s, QStringView sub);
bool StrEndsWith(QStringView s, QStringView sub);
// Position of the last occurrence of Sub in S (overlapping ones count), 0 when none.
int LastPos(QStringView sub, QStringView s);
int BackPos(QStringView sub, QStringView s);
// Occurrences of Sub in S, overlapping ones counted (aaa holds aa twice).
int CountSubStr(QStringView s, QStringView sub);

// --- Edits. S itself is never changed.

QString ReplaceChar(const QString& s, QChar oldChar, QChar newChar);
// Every occurrence of Old replaced by New; inserted text is not searched again.
QString ReplaceAllStr(const QString& s, QStringView oldText, QStringView newText);
// Deletes Sub as long as it occurs, including occurrences a deletion creates.
QString RemoveStr(const QString& s, QStringView sub);
QString RemoveChar(const QString& s, QChar c);
// Deletes every character that occurs in Set.
QString RemoveCharSet(const QString& s, QStringView set);
// Trimmed, then leading and then trailing characters that occur in Chars deleted.
QString TrimCharSet(const QString& s, QStringView chars);
QString TrimWhiteChars(const QString& s);
// Line ends CR LF and LF become CR; of a run of CRs, pairs found from the left are merged.
QString UnifyLineBreaks(const QString& s);
QString PadLeftStr(const QString& s, int width, QChar ch);
QString PadRightStr(const QString& s, int width, QChar ch);
QString RepeatStr(const QString& s, int n);
// S + Ch when S is not empty and does not end with Ch; Ch alone for an empty S when IfEmpty.
QString AppendCharIfMissing(const QString& s, QChar ch, bool ifEmpty);
// Shortened in the middle to about half of MaxLen, Filler standing for the cut part.
QString ShortenStr(const QString& s, int maxLen, const QString& filler);
// The first MaxLen - 3 characters and "..." when S is longer than MaxLen.
QString ShortenStrEnd(const QString& s, int maxLen);
// Head, "..." and tail when S is longer than MaxLen.
QString ShortenStrMiddle(const QString& s, int maxLen);
QString CapitalizeFirst(const QString& s);
QString IfThenStr(bool cond, const QString& a, const QString& b);
// The result of FA when Cond, else of FB; empty when the chosen function is not set.
QString IfThenStrFunc(bool cond, const TStrFuncRef& fa, const TStrFuncRef& fb);
// N random letters, each upper or lower case by chance.
QString RandomLetterStr(int n);
