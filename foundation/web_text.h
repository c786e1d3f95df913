#pragma once
// Texts exchanged with the web library server: URL encoding, signed query lists and the plain
// text of simple HTML replies.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Bytes outside "*-./0-9:=?@A-Z_a-z" become "%" and two upper-case hexadecimal digits.
QByteArray URLEncodeAnsi(QByteArrayView s);
// URL + "&" (unless URL is empty or ends with "?") + Name=Value, both in the 8-bit code page and
// URL-encoded.
QString AddURLParam(const QString& url, const QString& name, const QString& value);
// URL with "?" and every Name=Value pair, then md5= the MD5 digest (lower-case hexadecimal) of the
// first Count values (all when Count is -1) followed by Suffix. Missing values count as empty.
QString MakeSignedQueryList(const QString& url, const QStringList& names, const QStringList& values,
                            const QString& suffix, int count);

// The secret that the web library's requests are signed with (the Suffix of MakeSignedQueryList):
// the value "RequestSecret" of section "WebLibrary" of the settings store, with the shipped
// (deciphered) constant when it is not set. Never write it to a log or a file.
QString RequestSigningSecret();

// The text outside the tags of a simple HTML reply: "<br>" becomes CR, each piece behind a tag is
// preceded by one blank once the result is not empty, text behind the last tag is dropped.
QString HTMLToText(const QString& s);
