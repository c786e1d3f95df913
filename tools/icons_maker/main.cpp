// Builds the icon archive "icons.dat" that ships with the program: every button glyph, menu icon,
// logo and picture the windows load by name, and the text resources (page templates, shader
// sources, saddle outline), all drawn and written by the project itself, encrypted with the icon
// archive password. The written archive is read back and every entry checked before the run ends.
//
//   quivert_icons_maker <output file> [--password <password>]

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>

#include "drawing/bitmap_lib.h"
#include "foundation/logger.h"
#include "foundation/zipper.h"
#include "tools/archive_maker.h"
#include "tools/icons_maker/icon_set.h"

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, format == QByteArrayLiteral("jpg") ? 90 : -1);
  return buffer.data();
}

QList<std::pair<QString, QByteArray>> Entries() {
  QList<std::pair<QString, QByteArray>> entries;
  for (const TGlyph& glyph : Glyphs())
    entries.append({QString::fromLatin1(glyph.name) + QStringLiteral(".PNG"),
                    Encoded(RenderGlyph(glyph, glyph.size), "png")});
  for (const auto& [name, picture] : Pictures())
    entries.append({name, Encoded(picture, name.endsWith(QStringLiteral(".jpg")) ? "jpg" : "png")});
  entries.append(Texts());
  return entries;
}

// False, after saying why, when an entry of the written archive does not read back as written or
// a picture does not decode.
bool ReadsBack(const QString& path, const QByteArray& password,
               const QList<std::pair<QString, QByteArray>>& entries) {
  TZipper zip = TZipper::CreateFromFile(path, password);
  for (const auto& [name, data] : entries) {
    const std::unique_ptr<QBuffer> back = zip.Extract(name);
    if (!back || back->data() != data) {
      MakerErr() << name << ": does not read back\n";
      return false;
    }
    if (name.endsWith(QStringLiteral(".PNG"), Qt::CaseInsensitive) || name.endsWith(QStringLiteral(".jpg"))) {
      QImageReader reader(back.get());
      if (reader.read().isNull()) {
        MakerErr() << name << ": picture does not decode\n";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // No log file, and the settings and data folders of the run in a scratch folder.
  const QTemporaryDir scratch;
  if (!scratch.isValid()) return 1;
  PrepareMakerRun(scratch);
  QGuiApplication app(argc, argv);
  TMakerArgs args;
  if (!ParseMakerArgs(QCoreApplication::arguments(), "quivert_icons_maker", kDefaultBitmapLibPassword, args))
    return 2;

  const QList<std::pair<QString, QByteArray>> entries = Entries();
  if (!WriteMakerArchive(args, entries) || !ReadsBack(args.Output, args.Password, entries)) return 1;
  MakerErr() << "wrote " << entries.size() << " entries to " << args.Output << "\n";
  return 0;
}
