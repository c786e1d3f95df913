/*
 * Turns the dialog's marked-up text into what the form can show: line break escapes become real
 * breaks, and link tags become styled rich text. TaskDialogTextToHtml cuts the text at the tags
 * ParseLink accepts and escapes what lies between them through PlainHtml, so other markup shows as
 * typed.
 */
#include "appframe/task_dialog_decs.h"

#include "appframe/breakable_text.h"

namespace {

void SkipBlanks(const QString& s, qsizetype& i) {
  while (i < s.size() && s.at(i) == QLatin1Char(' ')) ++i;
}

// Moves i only on a match; at the end of s the piece is too short and fails.
bool TakeWord(const QString& s, qsizetype& i, QLatin1String word) {
  if (s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
  i += word.size();
  return true;
}

QString PlainHtml(const QString& text) {
  QString html = BreakableText(text).toHtmlEscaped();
  // The pair goes first, or one CR LF would give two breaks. Escaping comes before all three, as
  // it would spoil the inserted tags.
  html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  html.replace(QLatin1Char('\r'), QLatin1String("<br>"));
  html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  return html;
}

// A link tag at s[start] == '<': its target, its text and the index behind the closing tag.
bool ParseLink(const QString& s, qsizetype start, QString& target, QString& linkText, qsizetype& end) {
  qsizetype i = start + 1;
  SkipBlanks(s, i);
  if (!TakeWord(s, i, QLatin1String("a"))) return false;
  SkipBlanks(s, i);
  TakeWord(s, i, QLatin1String("href"));
  SkipBlanks(s, i);
  if (i >= s.size() || s.at(i) != QLatin1Char('=')) return false;
  const qsizetype close = s.indexOf(QLatin1Char('>'), i);
  if (close < 0) return false;
  target = s.mid(i + 1, close - i - 1).trimmed();
  if (target.size() > 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"'))) {
    target = target.mid(1, target.size() - 2);
  }
  // The link text ends at the next '<', so a tag nested in it makes the parse fail.
  const qsizetype textEnd = s.indexOf(QLatin1Char('<'), close + 1);
  if (textEnd < 0) return false;
  linkText = s.mid(close + 1, textEnd - close - 1);
  i = textEnd + 1;
  SkipBlanks(s, i);
  if (!TakeWord(s, i, QLatin1String("/"))) return false;
  SkipBlanks(s, i);
  if (!TakeWord(s, i, QLatin1String("a"))) return false;
  SkipBlanks(s, i);
  if (!TakeWord(s, i, QLatin1String(">"))) return false;
  end = i;
  return true;
}

}  // namespace

QString TaskDialogTextToHtml(const QString& text, bool hyperlinks, const QColor& linkColor,
                             QStringList* targets) {
  if (!hyperlinks) return PlainHtml(text);
  QString html;
  qsizetype pos = 0;
  qsizetype scan = 0;
  while ((scan = text.indexOf(QLatin1Char('<'), scan)) >= 0) {
    QString target, linkText;
    qsizetype end = 0;
    if (!ParseLink(text, scan, target, linkText, end)) {
      // Only scan moves on; pos stays, so this '<' goes out later as plain text with the stretch
      // around it.
      ++scan;
      continue;
    }
    html += PlainHtml(text.mid(pos, scan - pos));
    html += QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline\">%3</a>")
                .arg(target.toHtmlEscaped(), linkColor.name(), PlainHtml(linkText));
    if (targets) targets->append(target);
    pos = scan = end;
  }
  return html + PlainHtml(text.mid(pos));
}

QString ExpandLineBreakEscapes(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s.at(i);
    // The doubled backslash is taken together with its n as three characters; otherwise its second
    // half and the n would read as a break on the next turn.
    if (c == QLatin1Char('\\') && i + 2 < s.size() && s.at(i + 1) == QLatin1Char('\\') &&
        s.at(i + 2).toLower() == QLatin1Char('n')) {
      out += QLatin1Char('\\');
      out += s.at(i + 2);
      i += 2;
    } else if (c == QLatin1Char('\\') && i + 1 < s.size() && s.at(i + 1).toLower() == QLatin1Char('n')) {
      out += QLatin1String("\r\n");
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}
