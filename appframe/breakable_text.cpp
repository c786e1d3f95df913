#include "appframe/breakable_text.h"

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

bool BreaksLine(QChar c) {
  return c.isSpace() || c == kZeroWidthSpace;
}

bool GoodBreakAfter(QChar c) {
  return c == u'/' || c == u'\\' || c == u'.' || c == u'-' || c == u'_' || c == u',' || c == u';';
}

// The length of the run of characters without a line break that starts at i.
qsizetype RunLength(const QString& Text, qsizetype i) {
  qsizetype end = i;
  while (end < Text.size() && !BreaksLine(Text.at(end))) ++end;
  return end - i;
}

}  // namespace

QString BreakableText(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  qsizetype i = 0;
  while (i < Text.size()) {
    if (BreaksLine(Text.at(i))) {
      out += Text.at(i++);
      continue;
    }
    const qsizetype run = RunLength(Text, i);
    const qsizetype end = i + run;
    if (run <= kLongestUnbrokenRun) {
      out += Text.mid(i, run);
      i = end;
      continue;
    }
    int sinceBreak = 0;
    for (; i < end; ++i) {
      const QChar c = Text.at(i);
      out += c;
      ++sinceBreak;
      // Never between the two halves of a character outside the basic plane.
      const bool pairStarts = c.isHighSurrogate();
      if (i + 1 < end && !pairStarts && (GoodBreakAfter(c) || sinceBreak >= kLongestUnbrokenRun)) {
        out += kZeroWidthSpace;
        sinceBreak = 0;
      }
    }
  }
  return out;
}
