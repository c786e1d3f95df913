/*
 * Builds encoded and signed query strings and strips HTML replies down to text. AddURLParam passes
 * names and values through URLEncodeAnsi, and MakeSignedQueryList calls it for one pair after
 * another while collecting the values for the digest. The digest is therefore taken over the
 * values before URL encoding, in list order.
 */
#include "foundation/web_text.h"

#include "foundation/ansi_text.h"
#include "foundation/code_text.h"
#include "foundation/md5.h"
#include "foundation/program_constants.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"

namespace {

bool KeptInURL(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '/' || c == ':' || c == '=' || c == '?' || c == '@' || c == '_';
}

}  // namespace

QByteArray URLEncodeAnsi(QByteArrayView s) {
  qsizetype size = 0;
  for (const char c : s) size += KeptInURL(static_cast<unsigned char>(c)) ? 1 : 3;
  QByteArray out;
  out.reserve(size);
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (KeptInURL(b)) {
      out += c;
    } else {
      out += '%';
      // The high half of the byte comes first: a blank, 0x20, becomes "%20".
      out += static_cast<char>(HexDigitChar(b >> 4).unicode());
      out += static_cast<char>(HexDigitChar(b & 15).unicode());
    }
  }
  return out;
}

QString AddURLParam(const QString& url, const QString& name, const QString& value) {
  QString r = url;
  if (!url.isEmpty() && !url.endsWith(QLatin1Char('?'))) r += QLatin1Char('&');
  r += QString::fromLatin1(URLEncodeAnsi(StrToAnsi(name)));
  r += QLatin1Char('=');
  r += QString::fromLatin1(URLEncodeAnsi(StrToAnsi(value)));
  return r;
}

QString MakeSignedQueryList(const QString& url, const QStringList& names, const QStringList& values,
                            const QString& suffix, int count) {
  QString q = url;
  // With the "?" in place AddURLParam puts no "&" before the first pair: "u" grows to "u?",
  // "u?a=1" and "u?a=1&b=2".
  if (!url.isEmpty() && !url.endsWith(QLatin1Char('?'))) q += QLatin1Char('?');
  QString signedText;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString value = i < values.size() ? values[i] : QString();
    q = AddURLParam(q, names[i], value);
    if (count == -1 || i < count) signedText += value;
  }
  // The suffix goes into the digest only and is not added to the URL as a parameter.
  return AddURLParam(q, QStringLiteral("md5"),
                     QString::fromLatin1(MD5HexOfString(StrToAnsi(signedText + suffix))));
}

QString RequestSigningSecret() {
  const QString secret =
      SettingsIni().ReadString(QStringLiteral("WebLibrary"), QStringLiteral("RequestSecret"), QString());
  return secret.isEmpty() ? ProgramConstant(TProgramConstant::RequestSigningConstant) : secret;
}

QString HTMLToText(const QString& s) {
  // Line feeds go first, so that a tag broken across lines is still recognised. The breaks are
  // replaced before the scan, which would otherwise drop them like other tags.
  QString t = RemoveChar(s, QLatin1Char('\n'));
  for (const char16_t* br : {u"<br>", u"<br/>", u"<BR>", u"<BR/>"}) t = ReplaceAllStr(t, br, u"\r");
  qsizetype a = t.indexOf(QLatin1Char('<'));
  QString r = a < 0 ? t : t.left(a);
  // Here a is the next "<" and o the ">" that closes it. "x<b>y</b>z" gives "x", then "x y", then
  // "x y ": the z is dropped but its blank stays. A "<" that is never closed ends the scan.
  while (a >= 0) {
    const qsizetype o = t.indexOf(QLatin1Char('>'), a);
    if (o < 0) break;
    a = t.indexOf(QLatin1Char('<'), o);
    if (!r.isEmpty()) r += QLatin1Char(' ');
    if (a >= 0) r += t.mid(o + 1, a - o - 1);
  }
  return ReplaceAllStr(RemoveChar(r, QLatin1Char('\n')), u"\r\r", u"\r");
}
