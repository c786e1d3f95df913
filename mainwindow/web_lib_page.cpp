/*
 * Builds the page's HTML fragments as strings: escaped text, links that report a command through
 * the console, star ratings, and templates with the shared style put in.
 */
#include "mainwindow/web_lib_page.h"

#include "drawing/bitmap_lib.h"

QString HtmlEscape(const QString& s) {
  QString r;
  r.reserve(s.size() + s.size() / 8);
  for (const QChar c : s) {
    switch (c.unicode()) {
      case '&':
        r += QStringLiteral("&amp;");
        break;
      case '<':
        r += QStringLiteral("&lt;");
        break;
      case '>':
        r += QStringLiteral("&gt;");
        break;
      case '"':
        r += QStringLiteral("&quot;");
        break;
      case '\'':
        r += QStringLiteral("&#39;");
        break;
      default:
        r += c;
    }
  }
  return r;
}

QString JsStringEscape(const QString& s) {
  QString r;
  r.reserve(s.size() * 2);
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
      r += c;
    else
      r += QStringLiteral("\\u%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'));
  }
  return r;
}

QString MakeConsoleLink(const QString& Command, const QString& TextHtml, const QString& Title) {
  const QString onclick = HtmlEscape(QStringLiteral("console.log('") + JsStringEscape(Command) +
                                     QStringLiteral("');return false;"));
  QString r = QStringLiteral("<a href=\"#\" onclick=\"") + onclick + QLatin1Char('"');
  if (!Title.isEmpty()) r += QStringLiteral(" title=\"") + HtmlEscape(Title) + QLatin1Char('"');
  return r + QLatin1Char('>') + TextHtml + QStringLiteral("</a>");
}

QString GetPrecisionHTML(int n) {
  const QString full = QStringLiteral("&#9733;");
  if (n >= 6) return full.repeated(5);
  if (n == 5) return full.repeated(4) + QStringLiteral("<span style=\"font-size:67%;\">&#9733;</span>");
  // A negative level counts as 0, so the two repeat counts add up to five: 3 gives three full and
  // two empty stars.
  n = std::max(0, n);
  return full.repeated(n) + QStringLiteral("&#9734;").repeated(5 - n);
}

QString LoadWebPageTemplate(const QString& Name) {
  // The style is read once, on the first call, and kept for later pages.
  static const QString style = GetLibText(QStringLiteral("style.html"));
  QString page = GetLibText(Name);
  page.replace(QStringLiteral("<head>"), QStringLiteral("<head>") + style);
  return page;
}
