#pragma once
// The lines of a settings file that can be settings lines: any line of text (no NUL, no control
// character but a tab), in whatever encoding, whether the reader takes a section or a value from
// it or passes over it. Whatever else a damaged file holds (random bytes) QSettings would read as
// junk keys and write back.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The lines of content that can be settings lines, each with its own line end, in order. Lines
// below a section header that is no text are left out with it: their section is unknown. In a
// file whose lines are mostly no text (random bytes) no line is kept. dropped
// tells whether anything was left out; droppedLines, when given, gets the numbers (from 1) of the
// lines left out.
// Lines that are no UTF-8 come back in UTF-8 as read in Latin-1; recoded, when given, tells
// whether any did.
QByteArray CleanRegistryLines(QByteArrayView content, bool* dropped, QList<qsizetype>* droppedLines = nullptr,
                              bool* recoded = nullptr);

// Line numbers in ascending order as a short text: "3, 7-9".
QString LineRangesText(const QList<qsizetype>& lines);
