/*
 * Turns XML text into a pugixml document and back, and reads and writes the text and attributes of
 * its elements. Parsing passes a length limit, then a check for forbidden characters and too many
 * tags, and only then the parser; a refused text may go through the same path once more in
 * sanitised form. Writing fixes the declaration in the document first and turns the finished text
 * into ASCII last. Attribute values are escaped here in addition to what pugixml does, so the
 * writing and reading helpers belong together.
 */
#include "bikemodel/project_xml.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "bikemodel/project_encoding.h"
#include "foundation/file_text.h"
#include "foundation/logger.h"
#include "foundation/str_util.h"

namespace {

// In escaping order: the ampersand first, so escapes are not escaped again; unescaping runs
// backwards and resolves it last.
constexpr std::pair<const char*, const char*> kEscapes[] = {
    {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&apos;"}};

QString FromUtf8(const pugi::char_t* s) {
  return QString::fromUtf8(s);
}

// Surrogate codes count as forbidden because a reference has to name a whole character: "&#xD83D;"
// is refused, while a proper pair standing in the text itself is accepted by HasForbiddenChars.
bool IsForbiddenCode(char32_t c) {
  return (c < 32 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
         c == 0xFFFF || c > 0x10FFFF;
}

// "&#" at I starts a character reference to a character XML forbids ("&#0;" would end the text
// read from the parsed document there).
bool IsForbiddenReference(const QString& s, qsizetype i) {
  qsizetype p = i + 2;
  const bool hex = p < s.size() && (s[p] == QLatin1Char('x') || s[p] == QLatin1Char('X'));
  if (hex) ++p;
  const qsizetype start = p;
  // Held at 0x110000, one past the last character, so that a long run of digits cannot wrap round
  // to an allowed code; the next step from there still fits 32 bits.
  char32_t code = 0;
  for (; p < s.size(); ++p) {
    const char16_t c = s[p].unicode();
    int value = -1;
    if (c >= u'0' && c <= u'9') {
      value = c - u'0';
    } else if (hex && c >= u'a' && c <= u'f') {
      value = c - u'a' + 10;
    } else if (hex && c >= u'A' && c <= u'F') {
      value = c - u'A' + 10;
    }
    if (value < 0) break;
    // Leading zeros may be many; any value beyond the last character is as bad as the next one.
    code = std::min<char32_t>(code * (hex ? 16 : 10) + char32_t(value), 0x110000);
  }
  // Without a digit or the closing ";" this is no reference and is left to the parser. "&#x1F;"
  // gives 31 and is forbidden, "&#10;" is allowed.
  return p > start && p < s.size() && s[p] == QLatin1Char(';') && IsForbiddenCode(code);
}

// Characters XML 1.0 forbids anywhere in a document, also written as references. The parser
// itself lets them through, so a text holding them is treated as unreadable and goes through the
// repair attempt.
bool HasForbiddenChars(const QString& s) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c == u'&' && i + 1 < s.size() && s[i + 1] == QLatin1Char('#') && IsForbiddenReference(s, i))
      return true;
    if (c < 32 && c != u'\t' && c != u'\n' && c != u'\r') return true;
    if (c == 0xFFFE || c == 0xFFFF) return true;
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate()) return true;
      ++i;
    } else if (QChar::isLowSurrogate(c)) {
      return true;
    }
  }
  return false;
}

void InitDoc(pugi::xml_document& doc) {
  doc.reset();
  doc.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
}

// Leaves Doc empty when the text does not parse; a half-read tree is never handed on.
bool LoadDoc(pugi::xml_document& doc, const QString& s) {
  if (HasForbiddenChars(s)) {
    GetLogger()->Log(llWarning, QStringLiteral("XML text holds characters that XML forbids"));
    return false;
  }
  // Every element takes the parser far more memory than its text: their number is bounded.
  if (s.count(QLatin1Char('<')) > kMaxXMLElements) {
    // Every "<" was counted, so an element with a closing tag takes two and the declaration one;
    // the limit therefore bites before that many elements are present.
    GetLogger()->Log(llWarning, QStringLiteral("XML text of too many elements"));
    return false;
  }
  const QByteArray utf8 = s.toUtf8();
  // Without parse_doctype the document type declaration is skipped: no entity it declares is
  // ever expanded, and nothing external is fetched.
  const pugi::xml_parse_result result =
      doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                      pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (result) return true;
  GetLogger()->Log(llWarning, QStringLiteral("XML parse error"), QString::fromUtf8(result.description()),
                   QString::number(result.offset));
  InitDoc(doc);
  return false;
}

void SetUtf8Encoding(pugi::xml_document& doc) {
  pugi::xml_node decl = doc.first_child();
  if (decl.type() != pugi::node_declaration) {
    decl = doc.prepend_child(pugi::node_declaration);
  }
  // Removed and inserted anew so that it stands directly after the version, the order an XML
  // declaration requires.
  decl.remove_attribute("encoding");
  pugi::xml_attribute version = decl.attribute("version");
  if (!version) {
    version = decl.prepend_attribute("version");
    version.set_value("1.0");
  }
  decl.insert_attribute_after("encoding", version).set_value("UTF-8");
}

}  // namespace

QString XMLEscape(const QString& s) {
  QString r = s;
  for (const auto& [plain, escaped] : kEscapes) r.replace(QLatin1String(plain), QLatin1String(escaped));
  return r;
}

QString XMLUnescape(const QString& s) {
  QString r = s;
  for (auto it = std::rbegin(kEscapes); it != std::rend(kEscapes); ++it) {
    r.replace(QLatin1String(it->second), QLatin1String(it->first));
  }
  return r;
}

QString XMLEscapeAttr(const QString& s) {
  return XMLEscape(s);
}

QString XMLUnescapeAttr(const QString& s) {
  return XMLUnescape(s);
}

TXMLDoc NewXMLDoc() {
  auto doc = std::make_unique<pugi::xml_document>();
  InitDoc(*doc);
  return doc;
}

QString SanitizeXMLText(const QString& s) {
  QString r = s;
  for (QChar& c : r) {
    if (c.unicode() >= 128) {
      c = QLatin1Char('_');
    } else if (c.unicode() < 32 && c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
      c = QLatin1Char(' ');
    }
  }
  return r;
}

QString EscapeNonAscii(const QString& s) {
  QString r;
  r.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c.unicode() <= 127) {
      r += c;
      continue;
    }
    char32_t code = c.unicode();
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      // The pair D83D DE00 becomes the single reference "&#128512;".
      code = QChar::surrogateToUcs4(c, s[i + 1]);
      ++i;
    }
    r += QLatin1String("&#") + QString::number(static_cast<uint>(code)) + QLatin1Char(';');
  }
  return r;
}

void ParseXMLText(const QString& text, bool addDecl, bool retryRepair, TXMLDoc& doc) {
  // The early returns below leave the pointer null, which callers must tell apart from an empty
  // document.
  doc.reset();
  if (text.size() > kMaxXMLTextLength) {
    GetLogger()->Log(llWarning, QStringLiteral("XML text too long"), QString::number(text.size()));
    return;
  }
  QString s = StripUTF8BOM(text, true);
  if (s.isEmpty()) return;
  if (addDecl && !s.startsWith(QLatin1String("<?xml"))) s.prepend(kXMLDeclaration);
  doc = NewXMLDoc();
  // A failed load leaves an empty document, so without a repair attempt the caller gets that and
  // not null.
  if (LoadDoc(*doc, s) || !retryRepair) return;
  ParseXMLText(SanitizeXMLText(text), addDecl, false, doc);
  // The inner call resets the pointer and can return without a document; once a parse was
  // attempted, the caller still gets one.
  if (!doc) doc = NewXMLDoc();
  SetUnicodeLoadProblem(true);
}

void XMLDocToText(pugi::xml_document& doc, bool forceDecl, const QString& decl, QString& text) {
  SetUtf8Encoding(doc);
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  text = QString::fromStdString(out.str());
  if (forceDecl) {
    const QString d = decl.isEmpty() ? kXMLDeclaration : decl;
    if (!text.startsWith(d)) {
      // The document's own declaration is replaced up to its first ">", as a second one in front
      // of it would make the text malformed.
      const qsizetype end = text.indexOf(QLatin1Char('>'));
      if (text.startsWith(QLatin1String("<?xml")) && end >= 0) {
        text.replace(0, end + 1, d);
      } else {
        text.prepend(d);
      }
    }
  }
  // Comes last so that a declaration passed in is covered too. The result is pure ASCII and so
  // still valid under the declared UTF-8.
  text = EscapeNonAscii(text);
}

QString GetNodeText(const TXMLNode& node) {
  const TXMLNode first = node.first_child();
  // A CDATA section counts only as the sole child. Line breaks around it do no harm, since the
  // parser's default flags drop text made of white space alone. In any other case the first plain
  // text child is taken.
  if (first && !first.next_sibling() && first.type() == pugi::node_cdata) {
    return FromUtf8(first.value());
  }
  for (const TXMLNode child : node.children()) {
    if (child.type() == pugi::node_pcdata) return FromUtf8(child.value());
  }
  return QString();
}

// Child elements are removed along with the old text, but attributes stay. An empty text leaves no
// child at all, which GetNodeText reads back as empty.
void SetNodeText(TXMLNode node, const QString& text) {
  while (node.first_child()) node.remove_child(node.first_child());
  if (!text.isEmpty()) node.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

void AddChildNode(TXMLNode parent, const QString& name, TXMLNode& child) {
  child = parent.append_child(name.toUtf8().constData());
}

void AddChildWithText(TXMLNode parent, const QString& name, const QString& text, TXMLNode& child) {
  AddChildNode(parent, name, child);
  SetNodeText(child, text);
}

void AddChildWithAttributes(TXMLNode parent, const QString& name, const QString& text, TXMLNode& child,
                            const QStringList& pairs) {
  AddChildWithText(parent, name, text, child);
  for (qsizetype k = 0; k + 1 < pairs.size(); k += 2) {
    if (pairs[k].isEmpty()) continue;
    const QByteArray attrName = pairs[k].toUtf8();
    // A name given twice overwrites its first value, so the element does not end up with duplicate
    // attributes, which XML forbids.
    pugi::xml_attribute attr = child.attribute(attrName.constData());
    if (!attr) attr = child.append_attribute(attrName.constData());
    // pugixml escapes again on saving: "&" is stored as "&amp;" and reaches the text as
    // "&amp;amp;".
    attr.set_value(XMLEscapeAttr(pairs[k + 1]).toUtf8().constData());
  }
}

QString GetAttrDef(const TXMLNode& node, const QString& name, const QString& def) {
  const pugi::xml_attribute attr = node.attribute(name.toUtf8().constData());
  // The parser has already resolved the outer escaping. An attribute that is present but empty
  // gives an empty text, not the default.
  return attr ? XMLUnescapeAttr(FromUtf8(attr.value())) : def;
}

int GetAttrInt(const TXMLNode& node, const QString& name) {
  return StrToIntOrZero(GetAttrDef(node, name, QString()));
}

bool FindChildNode(const TXMLNode& node, const QString& name, TXMLNode& child, const TXMLNode& after) {
  const QByteArray n = name.toUtf8();
  // The search is finished before the assignment, so one handle may serve as both child and after
  // in a loop over elements of one name. Stop at the first false: the null handle passed on as
  // after would start again at the first child.
  child = after ? after.next_sibling(n.constData()) : node.child(n.constData());
  return static_cast<bool>(child);
}
