#pragma once
// The lines of a settings file that read cleanly: section headers, values and comments in text.
// Whatever else a damaged file holds (random bytes, a line cut short) QSettings would read as junk
// keys and write back.

#include <QByteArray>
#include <QByteArrayView>

// The lines of content that read cleanly, each with its own line end, in order. Lines below a
// section header that does not read cleanly are left out with it: their section is unknown.
// dropped tells whether anything was left out.
QByteArray CleanRegistryLines(QByteArrayView content, bool* dropped);
