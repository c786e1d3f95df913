// Writes the page of gear ratios: quivert_gears_page_maker <output file>.

#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "gears_page_maker/gears_page.h"

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage, 1 a file that could not be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <gears.htm>\n", argv[0]);
    return 2;
  }
  QFile f(QString::fromLocal8Bit(argv[1]));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  // Encoded before writing, so that the size compared below counts bytes; UTF-8 is the charset the
  // page declares.
  const QByteArray page = GearsPageHtml(StandardGearTeeth()).toUtf8();
  if (f.write(page) != page.size()) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
