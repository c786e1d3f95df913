/*
 * Covers the text work around web requests: percent-encoding, adding parameters to an address,
 * signing a query, reducing HTML to text and the conversion to the Windows code page beneath it. A
 * parameter value is first turned into 8-bit bytes and then encoded, while the signature is taken
 * over the bytes before encoding. Md5Hex works out the expected signatures apart from the tested
 * code, in lower-case hex digits.
 */
#include "foundation/web_text.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "foundation/ansi_text.h"
#include "foundation/settings_store.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QString Md5Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
}  // namespace

TEST(WebTextTest, URLEncodeAnsi) {
  EXPECT_EQ(URLEncodeAnsi("abcXYZ019-"), "abcXYZ019-");
  EXPECT_EQ(URLEncodeAnsi("a b&c"), "a%20b%26c");
  EXPECT_EQ(URLEncodeAnsi("/x?y=z:*@_."), "/x?y=z:*@_.");
  EXPECT_EQ(URLEncodeAnsi("%+#"), "%25%2B%23");
  // The length is given because the array would otherwise end at the zero byte.
  EXPECT_EQ(URLEncodeAnsi(QByteArray("\xe4\x00", 2)), "%E4%00");
  EXPECT_EQ(URLEncodeAnsi(""), "");
}

TEST(WebTextTest, AddURLParamUsesThe8BitCodePage) {
  // The separator depends on the address so far: none after a final "?" or in an empty text, "&"
  // after an earlier parameter.
  EXPECT_EQ(AddURLParam(u"http://h/p?"_s, u"n"_s, u"a b"_s), "http://h/p?n=a%20b");
  EXPECT_EQ(AddURLParam(u"http://h/p?x=1"_s, u"n"_s, u"v"_s), "http://h/p?x=1&n=v");
  EXPECT_EQ(AddURLParam(u""_s, u"n"_s, u"v"_s), "n=v");
  EXPECT_EQ(AddURLParam(u"u?"_s, u"name"_s, u"J\u00F6rg \u20AC"_s), "u?name=J%F6rg%20%80");
  EXPECT_EQ(AddURLParam(u"u?"_s, u"n"_s, u"\u0142"_s), "u?n=?");
}

TEST(WebTextTest, SignedQueryListSignsTheFirstValuesAndTheSuffix) {
  // The last argument is how many values are signed, here only "1", followed by the secret. The
  // secret itself does not appear in the address.
  const QString q =
      MakeSignedQueryList(u"http://lib/q"_s, {u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}, u"S3cret"_s, 1);
  EXPECT_EQ(q, u"http://lib/q?a=1&b=2&md5="_s + Md5Hex("1S3cret"));

  // A count of -1 signs all values.
  const QString all = MakeSignedQueryList(u"http://lib/q?"_s, {u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}, u"S"_s, -1);
  EXPECT_EQ(all, u"http://lib/q?a=1&b=2&md5="_s + Md5Hex("12S"));

  const QString three = MakeSignedQueryList(u"u"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s},
                                            {u"x y"_s, u"\u00E9"_s, u"3"_s, u"4"_s}, u"K"_s, 3);
  // The sum covers the unencoded bytes of the first three values; d=4 is sent but not signed.
  EXPECT_EQ(three, u"u?a=x%20y&b=%E9&c=3&d=4&md5="_s + Md5Hex(StrToAnsi(u"x y\u00E93K")));

  // A name without a value is sent empty and adds nothing to the sum.
  const QString missing = MakeSignedQueryList(u"u"_s, {u"a"_s, u"b"_s}, {u"1"_s}, u"K"_s, -1);
  EXPECT_EQ(missing, u"u?a=1&b=&md5="_s + Md5Hex("1K"));
}

TEST(WebTextTest, SigningSecretIsASetting) {
  const QString builtIn = RequestSigningSecret();
  EXPECT_FALSE(builtIn.isEmpty());
  SettingsIni().WriteString(u"WebLibrary"_s, u"RequestSecret"_s, u"from settings"_s);
  EXPECT_EQ(RequestSigningSecret(), "from settings");
  // An empty setting counts as none, so the built-in value applies again.
  SettingsIni().WriteString(u"WebLibrary"_s, u"RequestSecret"_s, u""_s);
  EXPECT_EQ(RequestSigningSecret(), builtIn);
  SettingsIni().EraseSection(u"WebLibrary"_s);
}

TEST(WebTextTest, HTMLToText) {
  struct Case {
    QString html;
    QString text;
  };
  // A tag becomes a blank and a line break becomes \\r, blanks before the first text vanish, and
  // text after the last tag is dropped: "lead <b>bold</b> tail" loses its tail and keeps the
  // blanks of both tags. Text without tags stays whole.
  const Case cases[] = {
      {u"<html><body>one<br>two</body></html>"_s, u"one\rtwo  "_s},
      {u"plain text"_s, u"plain text"_s},
      {u"lead <b>bold</b> tail"_s, u"lead  bold "_s},
      {u"a<br/>\n<BR>b<p>"_s, u"a\rb "_s},
      {u"<p>x</p>dropped"_s, u"x "_s},
      {u"<p>unclosed <b"_s, u"unclosed "_s},
      {u""_s, u""_s},
  };
  for (const Case& c : cases) EXPECT_EQ(HTMLToText(c.html), c.text) << c.html.toStdString();
}

TEST(AnsiTextTest, WindowsCodePageRoundTrip) {
  QByteArray all;
  // Takes in the bytes for which the code page defines no character; they too must come back
  // unchanged.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(StrToAnsi(AnsiToStr(all)), all);
  EXPECT_EQ(AnsiToStr("\x80\x9f\xe4"), u"\u20AC\u0178\u00E4"_s);
  EXPECT_EQ(StrToAnsi(u"a\u0142\U0001F600"), "a???");
}
