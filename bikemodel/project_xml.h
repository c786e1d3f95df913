#pragma once
// XML access of the project file: documents parsed from text with one repair attempt, written as
// ASCII-only text with a fixed declaration, and the element, text and attribute helpers of the
// project container. Attribute values written by AddChildWithAttributes carry a second escaping
// layer; read them back with GetAttrDef.
//
// Project files come from anyone: no DTD is read, no entity other than the five predefined ones
// and character references is expanded, and texts longer than kMaxXMLTextLength or of more than
// kMaxXMLElements elements are refused, so that a parse takes a few times the text's size at most.

#include <QString>
#include <QStringList>
#include <memory>
#include <pugixml.hpp>

using TXMLDoc = std::unique_ptr<pugi::xml_document>;
using TXMLNode = pugi::xml_node;

// A container that would not fit a project file once encoded (which doubles it) is no project.
inline constexpr qsizetype kMaxXMLTextLength = 32 * 1024 * 1024;
// A container holds its root, three parts, the picture list and one element per picture.
inline constexpr qsizetype kMaxXMLElements = 10000;
inline const QString kXMLDeclaration = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)");

QString XMLEscape(const QString& s);
// Inverse of XMLEscape; "&amp;" is resolved last, so "&amp;lt;" gives "&lt;".
QString XMLUnescape(const QString& s);
QString XMLEscapeAttr(const QString& s);
QString XMLUnescapeAttr(const QString& s);

// An empty document of XML version 1.0.
TXMLDoc NewXMLDoc();
// Codes of 128 and above become "_", codes below 32 other than LF and CR a blank.
QString SanitizeXMLText(const QString& s);
// Every character above 127 as a decimal character reference (a surrogate pair as one character).
QString EscapeNonAscii(const QString& s);

// Parses Text into Doc. With AddDecl a missing declaration is added. A text that does not parse is
// retried once in its sanitised form when RetryRepair (setting UnicodeLoadProblem); when that fails
// too Doc is an empty document without a root element. An empty or over-long text gives no
// document. Never raises on bad text.
void ParseXMLText(const QString& text, bool addDecl, bool retryRepair, TXMLDoc& doc);
// The document as text with one element per line, UTF-8 declared and every non-ASCII character
// written as a character reference. With ForceDecl the text begins with Decl (the standard
// declaration when Decl is empty).
void XMLDocToText(pugi::xml_document& doc, bool forceDecl, const QString& decl, QString& text);

// The element's text: its first text child; empty when it has none.
QString GetNodeText(const TXMLNode& node);
// Replaces the element's children by the text.
void SetNodeText(TXMLNode node, const QString& text);
void AddChildNode(TXMLNode parent, const QString& name, TXMLNode& child);
void AddChildWithText(TXMLNode parent, const QString& name, const QString& text, TXMLNode& child);
// Pairs holds name, value, name, value ...; pairs with an empty name are skipped, an odd last
// entry is ignored. Values are stored through XMLEscapeAttr.
void AddChildWithAttributes(TXMLNode parent, const QString& name, const QString& text, TXMLNode& child,
                            const QStringList& pairs);
QString GetAttrDef(const TXMLNode& node, const QString& name, const QString& def);
// 0 when the attribute is missing or not an integer.
int GetAttrInt(const TXMLNode& node, const QString& name);
// Without After (a null node): the first child of Node named Name; with After: the next sibling
// after After so named. False (and a null Child) when there is none.
bool FindChildNode(const TXMLNode& node, const QString& name, TXMLNode& child,
                   const TXMLNode& after = TXMLNode());
