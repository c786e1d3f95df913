#pragma once
// Texts that come from files: loading as lines, byte-order marks read as 8-bit characters, path
// delimiters and file-name parts, and small list clean-ups.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

// Pieces of N characters (the last may be shorter); N below 1 counts as 1.
QStringList SplitFixedLength(const QString& s, int n);
// The file's lines joined with CR. The encoding follows a byte-order mark (UTF-8, UTF-16); without
// one the text is UTF-8 when it is valid UTF-8, else the 8-bit code page. A missing or unreadable
// file raises EReadError.
QString LoadTextFileCR(const QString& fileName);
// The same for the bytes of a file already read.
QString TextFromFileBytes(const QByteArray& bytes);
// Removes a UTF-8 byte-order mark that was read as 8-bit characters (Central European or Western
// code page); with XMLTrim also whatever stands in front of a "<?xml" found at positions 2 to 19.
QString StripUTF8BOM(const QString& s, bool xmlTrim);

QChar GetPathDelim();
// Path with a delimiter at its end; an empty path stays empty.
QString AddPathDelim(const QString& path);
QString RemovePathDelim(const QString& path);
// The file name of Path (behind the last "/", "\" or ":") up to its first "." (a.b.c gives a).
QString ExtractFileNameToDot(const QString& path);
// S without the characters that file names must not hold: " : / \ ? * > | <
QString RemoveFileNameChars(const QString& s);
// Sorts by the integer value of each line (a line that is no number counts as 0); lines that
// change place are rewritten as the decimal text of their value, the others keep their text.
void SortIntStrings(QStringList& l);
// Deletes every line equal to an earlier one, keeping the order.
void RemoveDuplicateStrings(QStringList& l);
