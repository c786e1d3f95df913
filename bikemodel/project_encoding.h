#pragma once
// The program's own coding of project files (mode 0) and author fields (mode 1): texts scrambled
// into groups of code characters with a checksum, the encoded project form behind its two header
// lines, and the process-wide flag that tells the project window a load had to tolerate damaged
// text.
//
// The bit permutations, the checksum constant and the old author key are settings (section
// "Scrambler" of the settings store); their defaults are the same in every installation, so files
// stay exchangeable unless a user sets other tables on purpose.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

// Bit i of a permuted word is bit Perm[i] of the plain word.
using TBitPermutation = std::array<std::uint8_t, 32>;

struct TScramblerTables {
  std::array<TBitPermutation, 2> Perm;  // per mode
  std::uint32_t CheckConst;
  std::array<std::uint8_t, 6> OldAuthorKey;
};

inline const QString kScramblerSection = QStringLiteral("Scrambler");
inline const QString kProjectFileHeader = QStringLiteral("QUIVERT DATA FILE");
inline const QString kAuthorFieldMarker = QStringLiteral("*1*2*3*4*");

TScramblerTables DefaultScramblerTables();
// The tables from the settings store; a missing or malformed entry keeps its default (logged).
TScramblerTables ScramblerTables();
// Stores the tables as settings entries.
void WriteScramblerTables(const TScramblerTables& tables);

// Set when a project text was accepted despite a failed checksum or had to be repaired before
// parsing; cleared when decoding of a project file starts.
bool UnicodeLoadProblem();
void SetUnicodeLoadProblem(bool value);

std::uint32_t PermuteBits(std::uint32_t w, const TBitPermutation& perm);
std::uint32_t UnpermuteBits(std::uint32_t w, const TBitPermutation& perm);

// The bytes filled up with blanks to whole groups of four, each group and then the checksum as
// eight code characters of the mode's alphabet.
QString ScrambleText(QByteArrayView s, int mode);
// The bytes back (with the fill-up blanks); Separator texts between groups are skipped. Empty
// when the checksum fails, except that a mode-0 text that still reads as an XML document is
// returned and sets UnicodeLoadProblem.
QByteArray DescrambleText(QStringView s, int mode, QStringView separator);

// The 8-bit form in which texts are scrambled: Windows-1252 when it holds every character, else
// UTF-8 behind a byte-order mark, so that no character is lost.
QByteArray TextToScramblerBytes(const QString& s);
QString ScramblerBytesToText(QByteArrayView bytes);

// Header, "Version " + version, then the scrambled text in lines of 80 characters.
QStringList EncodeTextToList(const QString& text, int version, const QString& header, int mode);
// The lines joined with Separator, then EncodeTextToList.
QStringList EncodeListToList(const QStringList& l, int version, const QString& header, int mode,
                             const QString& separator);
// The lines of an encoded list: trimmed, empty ones dropped. None when the list has fewer than
// three lines, its second line does not start with "version" (any case), it is too long, or the
// checksum fails.
std::optional<QStringList> DecodeListToList(const QStringList& l, int mode, const QString& separator);
// Header := the first line trimmed; when the second line's first word is exactly "Version", Version
// := the integer behind it (else unchanged). False when the list has fewer than two lines.
bool ReadProjectHeader(const QStringList& l, QString& header, int& version);

QString EncodeAuthorField(const QString& s);
// Inverse of EncodeAuthorField, trimmed; empty for a damaged field. A text without the marker is
// read in the old form of older program versions.
QString DecodeAuthorField(const QString& s);
