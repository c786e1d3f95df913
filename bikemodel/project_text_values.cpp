/*
 * Encodes user texts so that they survive in a line-based format, and decodes them again. Each
 * escape function tests for its own set of breaking characters, then both share one encoder that
 * puts the marker first, so a single decoder reads either form and tells escaped texts from plain
 * ones by that marker.
 */
#include "bikemodel/project_text_values.h"

namespace {

QString Escaped(const QString& s) {
  QString r(kTextValueMarker.toString());
  r.reserve(s.size() + 8);
  for (const QChar c : s) {
    switch (c.unicode()) {
      case u'%':
        r += QLatin1String("%25");
        break;
      case u';':
        r += QLatin1String("%3B");
        break;
      case u'\r':
        r += QLatin1String("%0D");
        break;
      case u'\n':
        r += QLatin1String("%0A");
        break;
      default:
        r += c;
    }
  }
  return r;
}

bool HasAny(const QString& s, QStringView chars) {
  for (const QChar c : s)
    if (chars.contains(c)) return true;
  return false;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

}  // namespace

QString EscapeTextValue(const QString& s) {
  // A text that itself begins with the marker is escaped as well; written plain, "%~a" would come
  // back as "a".
  if (!HasAny(s, u";\r\n") && !s.startsWith(kTextValueMarker)) return s;
  return Escaped(s);
}

QString EscapeTextLine(const QString& s) {
  if (!HasAny(s, u"\r\n") && !s.startsWith(kTextValueMarker)) return s;
  return Escaped(s);
}

QString UnescapeText(const QString& s) {
  if (!s.startsWith(kTextValueMarker)) return s;
  QString r;
  r.reserve(s.size());
  const qsizetype n = s.size();
  for (qsizetype i = kTextValueMarker.size(); i < n; ++i) {
    // A "%" stays as it is unless two hex digits after it give one of the four escaped codes:
    // "%~%41%3b" gives "%41;".
    if (s[i] == u'%' && i + 2 < n && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      const int code = HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]);
      if (code == '%' || code == ';' || code == '\r' || code == '\n') {
        r += QChar(code);
        i += 2;
        continue;
      }
    }
    r += s[i];
  }
  return r;
}

QString TitleLineText(const QString& s) {
  QString r = s;
  r.replace(u'\r', u' ');
  r.replace(u'\n', u' ');
  return r;
}
