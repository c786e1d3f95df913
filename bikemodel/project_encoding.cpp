/*
 * Turns project text into lines of code text and back. Encoding picks a byte form for the text,
 * permutes the bits of each four-byte group, appends a checksum group and cuts the result into
 * lines below a header and a version line; decoding runs the same steps backwards. Both directions
 * fetch the tables from the settings on each call, so text is readable only under the tables it
 * was written with. Author fields use the same scrambler in mode 1, wrapped in Base64. One static
 * flag records that a mode 0 text was kept despite a wrong checksum.
 */
#include "bikemodel/project_encoding.h"


#include "bikemodel/project_xml.h"
#include "foundation/ansi_text.h"
#include "foundation/base64.h"
#include "foundation/code_text.h"
#include "foundation/file_text.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"

namespace {

// Indexed by the scrambler mode, like Perm in the tables.
const QString kPermIdent[2] = {QStringLiteral("Permutation0"), QStringLiteral("Permutation1")};
const QString kCheckConstIdent = QStringLiteral("ChecksumConstant");
const QString kOldKeyIdent = QStringLiteral("OldAuthorKey");

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
// A multiple of the 8 characters that stand for one group: a full line holds 10 whole groups, so
// line breaks fall where DescrambleText looks for a separator.
constexpr qsizetype kEncodedLineLength = 80;
// Scrambling doubles the length; a bit more allows for the separators and the checksum group.
constexpr qsizetype kMaxEncodedTextLength = 3 * kMaxXMLTextLength;

// The getter and the setter share this one static through the reference.
bool& UnicodeLoadProblemFlag() {
  static bool flag = false;
  return flag;
}

QString NumbersText(const auto& values) {
  QStringList parts;
  for (const auto v : values) parts << QString::number(v);
  return parts.join(QLatin1Char(','));
}

// Exactly N comma-separated numbers 0..255; with Distinct all different (a permutation when N is
// 32 and each is below 32).
template <size_t N>
bool ParseByteTable(const QString& text, int limit, bool distinct, std::array<std::uint8_t, N>& out) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != static_cast<qsizetype>(N)) return false;
  std::array<bool, 256> seen{};
  // Filled apart from the result, so a bad entry late in the list leaves the caller's table, here
  // the default, untouched.
  std::array<std::uint8_t, N> table{};
  for (size_t i = 0; i < N; ++i) {
    bool ok = false;
    const int v = parts[static_cast<qsizetype>(i)].trimmed().toInt(&ok);
    if (!ok || v < 0 || v >= limit || (distinct && seen[static_cast<size_t>(v)])) return false;
    seen[static_cast<size_t>(v)] = true;
    table[i] = static_cast<std::uint8_t>(v);
  }
  out = table;
  return true;
}

void LogBadSetting(const QString& ident) {
  GetLogger()->Log(llWarning, QStringLiteral("Scrambler setting ignored"), ident);
}

// The 14 characters are compared without regard to case, after an optional byte order mark.
bool IsXMLStart(QByteArrayView r) {
  if (r.startsWith(QByteArrayView(kUtf8Bom))) r = r.sliced(3);
  return r.size() >= 14 && r.first(14).toByteArray().toLower() == "<?xml version=";
}

}  // namespace

// Each row names every bit from 0 to 31 once. UnpermuteBits depends on that: a repeated bit would
// lose another one for good.
TScramblerTables DefaultScramblerTables() {
  TScramblerTables t{};
  t.Perm[0] = {13, 2, 27, 8,  19, 30, 5,  22, 0,  16, 11, 25, 7,  28, 3,  18,
               24, 9, 31, 14, 1,  21, 26, 6,  17, 29, 10, 4,  23, 15, 20, 12};
  t.Perm[1] = {21, 7,  14, 30, 2,  25, 10, 19, 28, 5,  16, 0,  23, 12, 31, 8,
               3,  26, 18, 11, 29, 6,  22, 1,  15, 27, 9,  20, 4,  24, 13, 17};
  t.CheckConst = 0x5A3C96E1u;
  t.OldAuthorKey = {0x4B, 0x1F, 0x73, 0x2D, 0x59, 0x66};
  return t;
}

// Each setting is judged alone: a missing one silently keeps its default, a malformed one keeps it
// and is logged.
TScramblerTables ScramblerTables() {
  TScramblerTables t = DefaultScramblerTables();
  const TRegistryIniFile& ini = SettingsIni();
  for (int mode = 0; mode < 2; ++mode) {
    if (!ini.ValueExists(kScramblerSection, kPermIdent[mode])) continue;
    if (!ParseByteTable(ini.ReadString(kScramblerSection, kPermIdent[mode], QString()), 32, true,
                        t.Perm[static_cast<size_t>(mode)])) {
      LogBadSetting(kPermIdent[mode]);
    }
  }
  if (ini.ValueExists(kScramblerSection, kCheckConstIdent)) {
    bool ok = false;
    const QString text = ini.ReadString(kScramblerSection, kCheckConstIdent, QString()).trimmed();
    // Read as hexadecimal; a value beyond 32 bits clears ok and so keeps the default.
    const uint v = text.toUInt(&ok, 16);
    if (ok && !text.isEmpty()) {
      t.CheckConst = v;
    } else {
      LogBadSetting(kCheckConstIdent);
    }
  }
  if (ini.ValueExists(kScramblerSection, kOldKeyIdent) &&
      !ParseByteTable(ini.ReadString(kScramblerSection, kOldKeyIdent, QString()), 256, false,
                      t.OldAuthorKey)) {
    LogBadSetting(kOldKeyIdent);
  }
  return t;
}

void WriteScramblerTables(const TScramblerTables& tables) {
  TRegistryIniFile& ini = SettingsIni();
  for (int mode = 0; mode < 2; ++mode) {
    ini.WriteString(kScramblerSection, kPermIdent[mode], NumbersText(tables.Perm[static_cast<size_t>(mode)]));
  }
  // Padded to eight hexadecimal digits, so 0xABCD is stored as 0000ABCD, which ScramblerTables
  // reads back in base 16.
  ini.WriteString(kScramblerSection, kCheckConstIdent,
                  QStringLiteral("%1").arg(tables.CheckConst, 8, 16, QLatin1Char('0')).toUpper());
  ini.WriteString(kScramblerSection, kOldKeyIdent, NumbersText(tables.OldAuthorKey));
}

bool UnicodeLoadProblem() {
  return UnicodeLoadProblemFlag();
}

void SetUnicodeLoadProblem(bool value) {
  UnicodeLoadProblemFlag() = value;
}

// Bit i of the result is bit perm[i] of w. With perm[0] = 13, the word 0x2000 gives 1, and
// UnpermuteBits turns 1 back into 0x2000.
std::uint32_t PermuteBits(std::uint32_t w, const TBitPermutation& perm) {
  std::uint32_t r = 0;
  for (int i = 31; i >= 0; --i) r = (r << 1) | ((w >> perm[static_cast<size_t>(i)]) & 1u);
  return r;
}

std::uint32_t UnpermuteBits(std::uint32_t w, const TBitPermutation& perm) {
  std::uint32_t r = 0;
  for (size_t i = 0; i < 32; ++i) r |= ((w >> i) & 1u) << perm[i];
  return r;
}

QString ScrambleText(QByteArrayView s, int mode) {
  const TScramblerTables tables = ScramblerTables();
  const TBitPermutation& perm = tables.Perm[mode == 1 ? 1 : 0];
  // The byte count is not stored, so the spaces added to fill the last group come back with the
  // decoded text. Five bytes become eight, which makes 16 code characters plus 8 for the checksum.
  QByteArray bytes = s.toByteArray();
  while (bytes.size() % 4 != 0) bytes += ' ';
  QString r;
  r.reserve((bytes.size() / 4 + 1) * 8);
  std::uint32_t sum = 0;
  for (qsizetype p = 0; p < bytes.size(); p += 4) {
    std::uint32_t w = 0;
    for (qsizetype k = 0; k < 4; ++k) {
      const auto b = static_cast<std::uint8_t>(bytes[p + k]);
      sum += b;
      // The first byte ends up on top: "ABCD" gives 0x41424344 and adds 266 to the sum, which
      // wraps at 32 bits in both directions.
      w = (w << 8) | b;
    }
    r += CardinalToCodeText(PermuteBits(w, perm), mode);
  }
  // Empty input still yields this group, so the shortest result is one checksum.
  r += CardinalToCodeText(PermuteBits(sum ^ tables.CheckConst, perm), mode);
  return r;
}

QByteArray DescrambleText(QStringView s, int mode, QStringView separator) {
  // Only mode 0 clears the flag, so decoding an author field does not wipe the outcome of a
  // project load.
  if (mode == 0) SetUnicodeLoadProblem(false);
  const TScramblerTables tables = ScramblerTables();
  const TBitPermutation& perm = tables.Perm[mode == 1 ? 1 : 0];
  QByteArray r;
  r.reserve(s.size() / 2);
  std::uint32_t sum = 0;
  std::uint32_t stored = 0;
  qsizetype p = 0;
  while (p + 8 <= s.size()) {
    // An empty separator would never advance.
    if (!separator.isEmpty() && s.sliced(p).startsWith(separator)) {
      p += separator.size();
      continue;
    }
    const std::uint32_t w = UnpermuteBits(CodeTextToCardinal(s.sliced(p, 8), mode), perm);
    // The group that ends exactly at the end of s is the checksum: in 24 characters, those at 0
    // and 8 are data and the one at 16 is stored.
    if (p + 8 < s.size()) {
      for (int shift = 24; shift >= 0; shift -= 8) {
        const auto b = static_cast<std::uint8_t>(w >> shift);
        r += static_cast<char>(b);
        sum += b;
      }
    } else {
      stored = w;
    }
    p += 8;
  }
  if ((stored ^ tables.CheckConst) == sum) return r;
  // In mode 0 a text that still starts as XML is worth keeping; the flag lets the caller find out.
  // Otherwise a mismatch gives an empty array.
  if (mode == 0 && IsXMLStart(r)) {
    GetLogger()->Log(llWarning, QStringLiteral("Project checksum failed, text kept"));
    SetUnicodeLoadProblem(true);
    return r;
  }
  return QByteArray();
}

QByteArray TextToScramblerBytes(const QString& s) {
  const QByteArray ansi = StrToAnsi(s);
  // The ANSI form is used only if it converts back to the same text; one character outside the
  // code page switches the whole text to UTF-8, which the mark announces to ScramblerBytesToText.
  if (AnsiToStr(ansi) == s) return ansi;
  return QByteArray(kUtf8Bom) + s.toUtf8();
}

QString ScramblerBytesToText(QByteArrayView bytes) {
  if (bytes.startsWith(QByteArrayView(kUtf8Bom))) return QString::fromUtf8(bytes.sliced(3));
  return AnsiToStr(bytes);
}

QStringList EncodeTextToList(const QString& text, int version, const QString& header, int mode) {
  QStringList l = SplitFixedLength(ScrambleText(TextToScramblerBytes(text), mode), kEncodedLineLength);
  // Prepended in reverse, so the header ends up at index 0, the version line at 1 and the code
  // from 2 on, as DecodeListToList expects.
  l.prepend(QStringLiteral("Version ") + QString::number(version));
  l.prepend(header);
  return l;
}

QStringList EncodeListToList(const QStringList& l, int version, const QString& header, int mode,
                             const QString& separator) {
  return EncodeTextToList(l.join(separator), version, header, mode);
}

std::optional<QStringList> DecodeListToList(const QStringList& l, int mode, const QString& separator) {
  if (l.size() < 3) return std::nullopt;
  if (l[1].left(7).toLower() != QLatin1String("version")) return std::nullopt;
  // Added up before joining, so an overlong project is refused without building the joined text.
  qsizetype length = 0;
  for (qsizetype i = 2; i < l.size(); ++i) length += l[i].size() + separator.size();
  if (length > kMaxEncodedTextLength) {
    GetLogger()->Log(llWarning, QStringLiteral("Encoded project too long"), QString::number(length));
    return std::nullopt;
  }
  const QString text = JoinStringsRange(l, separator, 2, -1);
  // The separator that joined the lines is passed on to be skipped between groups; after decoding,
  // the same one splits the text into the list.
  const QByteArray r = DescrambleText(text, mode, separator);
  if (r.isEmpty()) return std::nullopt;
  return SplitTokens(ScramblerBytesToText(r), separator);
}

bool ReadProjectHeader(const QStringList& l, QString& header, int& version) {
  if (l.size() < 2) {
    GetLogger()->Log(llWarning, QStringLiteral("Project header needs two lines"));
    return false;
  }
  QString line = l[1];
  // Without the word "Version" the caller's version stays as it was, and the header is still
  // returned with true.
  if (CutToken(line, u" ", true) == QLatin1String("Version")) version = CutInt(line, u" ");
  header = TrimStr(l[0]);
  return true;
}

QString EncodeAuthorField(const QString& s) {
  return kAuthorFieldMarker +
         QString::fromLatin1(Base64Encode(ScrambleText(TextToScramblerBytes(s), 1).toLatin1()));
}

QString DecodeAuthorField(const QString& s) {
  if (s.startsWith(kAuthorFieldMarker)) {
    const QByteArray code = Base64Decode(s.mid(kAuthorFieldMarker.size()).toLatin1());
    // A failed checksum gives an empty author, since the XML exception applies to mode 0 only.
    return TrimStr(ScramblerBytesToText(DescrambleText(QString::fromLatin1(code), 1, u"\r")));
  }
  // A field without the marker is in the older form, where each character is XORed with a
  // repeating six-byte key.
  const std::array<std::uint8_t, 6> key = ScramblerTables().OldAuthorKey;
  QString r = s;
  for (qsizetype i = 0; i < r.size(); ++i) {
    const auto low = static_cast<std::uint8_t>(r[i].unicode() & 0xFF);
    // The key starts at its second byte: the first character uses key[1], the sixth key[0]. Only
    // the low byte of a character counts, so the result stays below 256.
    r[i] = QChar(static_cast<char16_t>(low ^ key[static_cast<size_t>((i + 1) % 6)]));
  }
  return r;
}
