#pragma once
// The web library page's text pieces. Every text from the server is escaped before it enters the
// page: HTML text and attributes, and a JavaScript string inside a link's onclick, so a file or
// author name can never become markup or script.

#include <QString>

// & < > " ' as character references.
QString HtmlEscape(const QString& s);
// A JavaScript string body: letters and digits as they are, every other UTF-16 unit as \uXXXX.
QString JsStringEscape(const QString& s);
// A link whose click sends Command to the program through the page's console.
QString MakeConsoleLink(const QString& Command, const QString& TextHtml, const QString& Title);
// Five stars for a precision level (6 full, 5 four and a small one, else n full and 5 - n empty).
QString GetPrecisionHTML(int n);
// A page template of the icon archive with the style sheet after "<head>".
QString LoadWebPageTemplate(const QString& Name);
