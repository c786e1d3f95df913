/*
 * Holds the component list and formats it as text. The list is built once, on the first call, and
 * handed out by reference, while the text is put together anew at each call and so follows the
 * current language in its heading; the entries themselves are not translated.
 */
#include "mainwindow/software_components.h"

#include <QtGlobal>

#include "foundation/language_handler.h"

const std::vector<TSoftwareComponent>& SoftwareComponents() {
  // qVersion() names the Qt library loaded at run time, which can differ from the one compiled
  // against.
  static const std::vector<TSoftwareComponent> list = {
      {QStringLiteral("Qt ") + QString::fromLatin1(qVersion()), QStringLiteral("LGPL 3.0"),
       QStringLiteral("windows, drawing, network")},
      {QStringLiteral("libzip"), QStringLiteral("BSD 3-clause"), QStringLiteral("archives")},
      {QStringLiteral("zlib"), QStringLiteral("zlib licence"), QStringLiteral("compression")},
      {QStringLiteral("libjpeg-turbo"), QStringLiteral("IJG and BSD 3-clause"),
       QStringLiteral("JPEG pictures")},
      {QStringLiteral("pugixml"), QStringLiteral("MIT"), QStringLiteral("XML files")},
      {QStringLiteral("OpenSSL"), QStringLiteral("Apache 2.0"), QStringLiteral("secure connections")},
      {QStringLiteral("Mesa GLU"), QStringLiteral("SGI Free Software Licence B"),
       QStringLiteral("OpenGL tessellation")},
      {QStringLiteral("FFmpeg"), QStringLiteral("LGPL 2.1 or later"), QStringLiteral("movies")},
      {QStringLiteral("Qt WebEngine"), QStringLiteral("LGPL 3.0"), QStringLiteral("web pages")},
      {QStringLiteral("QtKeychain"), QStringLiteral("BSD 2-clause"),
       QStringLiteral("the proxy password in the keyring")},
  };
  return list;
}

QString SoftwareComponentsText() {
  QString s = GetLanguageHandler()->GetString(QStringLiteral("SWComponentsUsed"),
                                              QStringLiteral("Software components used:"));
  // Each line starts with its break, so the text ends without one: "zlib (zlib licence):
  // compression".
  for (const TSoftwareComponent& c : SoftwareComponents())
    s += QStringLiteral("\n%1 (%2): %3").arg(c.Name, c.Licence, c.Use);
  return s;
}
