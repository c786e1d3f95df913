// Writes the seed corpus of the project-file fuzz target into the folder given as argument: a
// fixture bike as XML container with a picture, as encoded file and as old plain line text.

#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "fuzz/fuzz_environment.h"

namespace {

// Returns a new project owned by the caller, loaded at the fixture's own travel; the two names are
// set after the load.
std::unique_ptr<TFrameCalculator> FixtureProject(const TFixtureBike& b) {
  auto fc = std::make_unique<TFrameCalculator>();
  LoadFixtureProject(*fc, b, b.Travel);
  fc->BrandName = QStringLiteral("Fixture");
  fc->ModelName = b.Name;
  return fc;
}

// Ends every line, the last included, with CR LF in UTF-8; false means the file could not be
// opened.
bool WriteLines(const QString& fn, const QStringList& lines) {
  QFile f(fn);
  if (!f.open(QIODevice::WriteOnly)) return false;
  for (const QString& l : lines) f.write(l.toUtf8() + "\r\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: project_file_seeds <folder>\n");
    return 2;
  }
  // Taken from argv before the Qt application object is built, since QCoreApplication may remove
  // arguments it recognises from argc and argv.
  const QString dir = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
  InitFuzzEnvironment(argc, argv);

  auto xml = FixtureProject(FixtureBikes()[3]);
  QImage pic(6, 4, QImage::Format_ARGB32);
  pic.fill(qRgba(200, 100, 50, 128));
  TFrameCalcImage e;
  e.FileName = QStringLiteral("side.png");
  e.Image = std::make_unique<QImage>(pic);
  e.Size = {60, 40, 0};
  // Moved because the entry owns its picture through a unique_ptr and so cannot be copied.
  xml->Images.push_back(std::move(e));
  bool ok = WriteLines(dir + QStringLiteral("container.qvk"), *xml->SaveToStringList(smLocalFile));

  auto encoded = FixtureProject(FixtureBikes()[0]);
  encoded->SaveToFile(dir + QStringLiteral("encoded.qvk"), true);

  auto plain = FixtureProject(FixtureBikes()[8]);
  QStringList lines = *plain->SavePartToStringListText(smWebLibrary);
  // Overwrites the second line; a shorter list is written as it stands.
  if (lines.size() > 1) lines[1] = QStringLiteral("Version 9");
  // WriteLines stands left of && so this seed is written even when the container failed.
  ok = WriteLines(dir + QStringLiteral("plain.qvk"), lines) && ok;
  return ok ? 0 : 1;
}
