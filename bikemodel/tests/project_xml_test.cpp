/*
 * Pins down the XML helpers from plain strings up to whole documents: escaping, parsing with an
 * optional repair, writing, and node access. Most tests hand text to ParseXMLText and inspect the
 * tree it leaves in the last argument, and some write the tree out and parse it again. The flag
 * behind UnicodeLoadProblem outlives a call, so tests that read it reset it first. A null document
 * and a document without a root element are different outcomes, checked separately.
 */
#include "bikemodel/project_xml.h"

#include <gtest/gtest.h>

#include "bikemodel/project_encoding.h"

namespace {

// The placeholder for a null document contains angle brackets, so it can't be mistaken for a real
// element name.
QString Root(const TXMLDoc& doc) {
  return doc ? QString::fromUtf8(doc->document_element().name()) : QStringLiteral("<none>");
}

// The ampersands that escaping writes must not be escaped again: < has to become &lt;, not
// &amp;lt;. The attribute variants must agree with the text variants on all five characters.
TEST(XMLEscapeTest, EscapesAndRestoresMarkupCharacters) {
  const QString plain = QStringLiteral("a&b<c>d\"e'f");
  const QString escaped = QStringLiteral("a&amp;b&lt;c&gt;d&quot;e&apos;f");
  EXPECT_EQ(XMLEscape(plain), escaped);
  EXPECT_EQ(XMLUnescape(escaped), plain);
  EXPECT_EQ(XMLEscapeAttr(plain), escaped);
  EXPECT_EQ(XMLUnescapeAttr(escaped), plain);
  // The ampersand is resolved last, so an escaped entity text survives one level.
  EXPECT_EQ(XMLUnescape(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
}

// Only characters above 127 change, so markup in already built XML stays intact. The number is the
// decimal code point: U+0141 becomes &#321;.
TEST(XMLTextTest, EscapeNonAsciiWritesCharacterReferences) {
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {QStringLiteral("plain <a> & 127\x7f"), QStringLiteral("plain <a> & 127\x7f")},
      {QString::fromUtf8("caf\u00e9"), QStringLiteral("caf&#233;")},
      {QString::fromUtf8("\u0141\u00fc"), QStringLiteral("&#321;&#252;")},
      // A character outside the basic plane is one reference, not two surrogate halves.
      {QString::fromUtf8("x\U0001F6B2y"), QStringLiteral("x&#128690;y")},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeNonAscii(c.in), c.out) << c.in.toStdString();
}

TEST(XMLTextTest, SanitizeReplacesHighAndControlCharacters) {
  // The ü becomes an underscore, while \x01 and the tab each become a space, hence two spaces
  // before c. The line break survives.
  EXPECT_EQ(SanitizeXMLText(QString::fromUtf8("a\u00fcb\x01\tc\r\nd")), QStringLiteral("a_b  c\r\nd"));
}

TEST(ParseXMLTextTest, AddsMissingDeclaration) {
  TXMLDoc doc;
  ParseXMLText(QStringLiteral("<Container/>"), true, true, doc);
  EXPECT_EQ(Root(doc), QStringLiteral("Container"));
  ParseXMLText(QStringLiteral("<Container></Container>"), false, false, doc);
  EXPECT_EQ(Root(doc), QStringLiteral("Container"));
}

TEST(ParseXMLTextTest, StripsByteOrderMarkReadAsAnsi) {
  TXMLDoc doc;
  // These three characters are the UTF-8 mark's bytes EF BB BF, each read as one character. The
  // repair retry is off, so the mark has to go before the first parse.
  ParseXMLText(QString::fromUtf8("\u00ef\u00bb\u00bf<?xml version=\"1.0\"?><R/>"), false, false, doc);
  EXPECT_EQ(Root(doc), QStringLiteral("R"));
}

// Each call starts with a live document, so the null result shows that ParseXMLText cleared it.
// The second text is one character over the limit.
TEST(ParseXMLTextTest, EmptyOrOversizedTextGivesNoDocument) {
  TXMLDoc doc = NewXMLDoc();
  ParseXMLText(QString(), true, true, doc);
  EXPECT_FALSE(doc);
  doc = NewXMLDoc();
  ParseXMLText(QString(kMaxXMLTextLength + 1, QLatin1Char(' ')), true, true, doc);
  EXPECT_FALSE(doc);
}

TEST(ParseXMLTextTest, RepairRetryReplacesOffendingCharacters) {
  SetUnicodeLoadProblem(false);
  TXMLDoc doc;
  // Once the repair runs, it replaces ü as well as the control character, so the name reads M_ller
  // with a trailing space.
  ParseXMLText(QString::fromUtf8("<Bike><Brand>M\u00fcller\x01</Brand></Bike>"), true, true, doc);
  ASSERT_TRUE(doc);
  EXPECT_EQ(GetNodeText(doc->document_element().child("Brand")), QStringLiteral("M_ller "));
  EXPECT_TRUE(UnicodeLoadProblem());
}

TEST(ParseXMLTextTest, CleanTextLeavesFlagAlone) {
  SetUnicodeLoadProblem(false);
  TXMLDoc doc;
  // The references are ASCII in the source text and need no repair: decimal 252 gives ü, 9 gives a
  // tab and hexadecimal 41 gives A.
  ParseXMLText(QStringLiteral("<Bike><Brand>M&#252;ller&#9;&#x41;</Brand></Bike>"), true, true, doc);
  ASSERT_TRUE(doc);
  EXPECT_EQ(GetNodeText(doc->document_element().child("Brand")), QString::fromUtf8("M\u00fcller\tA"));
  EXPECT_FALSE(UnicodeLoadProblem());
}

TEST(ParseXMLTextTest, UnreadableTextGivesEmptyDocument) {
  // A long run of zeros is still character 0, so the length of a reference must not hide its
  // value. In the last case the Bike element itself takes the count one past the limit.
  const QString cases[] = {
      QStringLiteral("<Bike><Brand>x</Bike>"),
      QStringLiteral("<Bike"),
      QStringLiteral("garbage & more"),
      QStringLiteral("<?xml version=\"1.0\"?>"),
      // References to characters XML forbids; read, the first would end the text at itself.
      QStringLiteral("<Bike><Brand>ab&#0;cd</Brand></Bike>"),
      QStringLiteral("<Bike><Brand>ab&#x1f;cd</Brand></Bike>"),
      QStringLiteral("<Bike><Brand>ab&#0000000000000000000000;cd</Brand></Bike>"),
      QStringLiteral("<Bike><Brand>ab&#xFFFE;cd</Brand></Bike>"),
      // More elements than a project container can hold.
      QStringLiteral("<Bike>") + QStringLiteral("<a/>").repeated(kMaxXMLElements) + QStringLiteral("</Bike>"),
  };
  for (const QString& text : cases) {
    // The repair rescues none of these texts, but attempting it raises the flag. The flag
    // therefore has to equal retry, and it is reset for each round.
    for (const bool retry : {false, true}) {
      SetUnicodeLoadProblem(false);
      TXMLDoc doc;
      ParseXMLText(text, true, retry, doc);
      ASSERT_TRUE(doc) << text.toStdString();
      EXPECT_FALSE(doc->document_element()) << text.toStdString();
      EXPECT_EQ(UnicodeLoadProblem(), retry) << text.toStdString();
    }
  }
}

// References to entities declared in the DOCTYPE stay as literal text, whether they nest or name a
// file. Predefined ones such as &lt; are still resolved.
TEST(ParseXMLTextTest, DeclaredEntitiesAreNeverExpanded) {
  const QString text = QStringLiteral(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE Bike [\n"
      "  <!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">\n"
      "  <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
      "  <!ENTITY ext SYSTEM \"file:///etc/passwd\">\n"
      "]>\n"
      "<Bike><Brand>&b;</Brand><Model>&ext;</Model><Size>&lt;L&gt;</Size></Bike>");
  TXMLDoc doc;
  ParseXMLText(text, true, true, doc);
  ASSERT_TRUE(doc);
  const TXMLNode bike = doc->document_element();
  EXPECT_EQ(Root(doc), QStringLiteral("Bike"));
  EXPECT_EQ(GetNodeText(bike.child("Brand")), QStringLiteral("&b;"));
  EXPECT_EQ(GetNodeText(bike.child("Model")), QStringLiteral("&ext;"));
  EXPECT_EQ(GetNodeText(bike.child("Size")), QStringLiteral("<L>"));
}

TEST(XMLDocToTextTest, ReplacesShortDeclarationAndWritesAscii) {
  TXMLDoc doc;
  ParseXMLText(
      QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?><R><Name>Jos&#233;\nline 2</Name></R>"),
      false, false, doc);
  ASSERT_TRUE(doc);
  QString text;
  XMLDocToText(*doc, true, QString(), text);
  EXPECT_TRUE(text.startsWith(kXMLDeclaration + QStringLiteral("\n<R>"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("<Name>Jos&#233;\nline 2</Name>"))) << text.toStdString();
  // With every character below 128, é can only appear as a reference, and the second parse must
  // turn it back.
  for (const QChar c : text) EXPECT_LT(c.unicode(), 128);

  TXMLDoc again;
  ParseXMLText(text, false, false, again);
  ASSERT_TRUE(again);
  EXPECT_EQ(GetNodeText(again->document_element().child("Name")), QString::fromUtf8("Jos\u00e9\nline 2"));
}

TEST(XMLDocToTextTest, GivenDeclarationReplacesTheDocumentsOwn) {
  TXMLDoc doc = NewXMLDoc();
  TXMLNode root;
  AddChildNode(*doc, QStringLiteral("R"), root);
  const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
  QString text;
  XMLDocToText(*doc, true, decl, text);
  EXPECT_TRUE(text.startsWith(decl + QStringLiteral("\n<R"))) << text.toStdString();
  // With the flag false the passed declaration is ignored and the standard one is written. The
  // earlier content of text is replaced, not appended to.
  XMLDocToText(*doc, false, decl, text);
  EXPECT_TRUE(text.startsWith(kXMLDeclaration)) << text.toStdString();
}

TEST(XMLNodeTest, AttributesAreEscapedTwiceAndReadBack) {
  TXMLDoc doc = NewXMLDoc();
  TXMLNode root;
  TXMLNode pic;
  AddChildNode(*doc, QStringLiteral("Container"), root);
  // The list holds name and value pairs. The pair with an empty name and the last name without a
  // value are both dropped, leaving f and n.
  AddChildWithAttributes(root, QStringLiteral("Picture"), QStringLiteral("data"), pic,
                         {QStringLiteral("f"), QStringLiteral("A&B.png"), QString(), QStringLiteral("x"),
                          QStringLiteral("n"), QStringLiteral("12"), QStringLiteral("odd")});
  QString text;
  XMLDocToText(*doc, true, QString(), text);
  // A&B.png is escaped once when the attribute is set and again when the document is written.
  // Parsing undoes one level and GetAttrDef the other.
  EXPECT_TRUE(text.contains(QStringLiteral("<Picture f=\"A&amp;amp;B.png\" n=\"12\">data</Picture>")))
      << text.toStdString();

  TXMLDoc read;
  ParseXMLText(text, true, true, read);
  ASSERT_TRUE(read);
  TXMLNode p;
  ASSERT_TRUE(FindChildNode(read->document_element(), QStringLiteral("Picture"), p));
  EXPECT_EQ(GetAttrDef(p, QStringLiteral("f"), QStringLiteral("-")), QStringLiteral("A&B.png"));
  EXPECT_EQ(GetAttrDef(p, QStringLiteral("missing"), QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(GetAttrInt(p, QStringLiteral("n")), 12);
  // A value that isn't a number reads as 0, just like a missing attribute.
  EXPECT_EQ(GetAttrInt(p, QStringLiteral("f")), 0);
  EXPECT_EQ(GetAttrInt(p, QStringLiteral("missing")), 0);
  EXPECT_EQ(GetNodeText(p), QStringLiteral("data"));
}

TEST(XMLNodeTest, FindChildNodeWalksSiblingsOfThatName) {
  TXMLDoc doc;
  ParseXMLText(QStringLiteral("<R><P>1</P><Q>x</Q><P>2</P><P>3</P></R>"), true, false, doc);
  ASSERT_TRUE(doc);
  QStringList found;
  TXMLNode p;
  // From the second call on, p is both the node to continue after and the result, so the search
  // must step past it or the loop would never end.
  for (bool ok = FindChildNode(doc->document_element(), QStringLiteral("P"), p); ok;
       ok = FindChildNode(doc->document_element(), QStringLiteral("P"), p, p)) {
    found << GetNodeText(p);
  }
  EXPECT_EQ(found, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

  // Starts as a valid node to show that a failed search clears the result.
  TXMLNode none = doc->document_element();
  EXPECT_FALSE(FindChildNode(doc->document_element(), QStringLiteral("Z"), none));
  EXPECT_FALSE(none);
}

TEST(XMLNodeTest, NodeTextOfMixedAndEmptyElements) {
  TXMLDoc doc;
  ParseXMLText(QStringLiteral("<R><M><X/>tail<Y/></M><E/><C><![CDATA[a<b]]></C></R>"), true, false, doc);
  ASSERT_TRUE(doc);
  const TXMLNode r = doc->document_element();
  EXPECT_EQ(GetNodeText(r.child("M")), QStringLiteral("tail"));
  EXPECT_EQ(GetNodeText(r.child("E")), QString());
  EXPECT_EQ(GetNodeText(r.child("C")), QStringLiteral("a<b"));

  TXMLNode m = r.child("M");
  // Setting the text replaces the element's whole content, including its child elements.
  SetNodeText(m, QStringLiteral("new"));
  EXPECT_FALSE(m.child("X"));
  EXPECT_EQ(GetNodeText(m), QStringLiteral("new"));
}

}  // namespace
