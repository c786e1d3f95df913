#pragma once
// MD5 digests as 32 lower-case hexadecimal digits: the web library signs its requests with them and
// the tour compares files by them.

#include <QByteArray>
#include <QString>

// Digest of the bytes of s.
QByteArray MD5HexOfString(const QByteArray& s);

// Digest of the whole content of the file; the empty text on any failure (logged, never raises).
QString MD5HexOfFile(const QString& fileName);
