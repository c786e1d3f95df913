/*
 * Holds the program's single settings record, fills it at start-up and converts the graph options
 * from and to bracketed text. The start-up step replaces the entire record, so stored settings
 * must be loaded after it. Parsing collects the pairs aside and stores them only at the end.
 */
#include "foundation/globals.h"

#include <QDir>

#include "foundation/exceptions.h"
#include "foundation/folders.h"
#include "foundation/logger.h"
#include "foundation/str_util.h"
#include "foundation/system_font.h"

TGlobals& GlobalSettings() {
  static TGlobals globals;
  return globals;
}

void InitGlobals() {
  TGlobals& g = GlobalSettings();
  GetLogger()->Log(llDebug, QStringLiteral("globals init start"));
  QFont font;
  SetSystemUIFont(font);
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  GetLogger()->Log(llDebug, QStringLiteral("globals init end"));

  // The reset comes before the font and the folder are stored, as it would wipe them.
  g = TGlobals();
  g.DrawingFont = font;
  g.BackupDir = GetTempFolder() + QStringLiteral("Backup/");
  if (!QDir().mkpath(g.BackupDir))
    throw EInOutError(QStringLiteral("Unable to create directory ") + g.BackupDir);
}

void TGlobals::LoadGraphOptions(const QString& s) {
  QMap<QString, QString> options;
  QString rest = s;
  while (!rest.isEmpty()) {
    // Text before a "[" is skipped, and a missing "]" lets the group run to the end: "x[a:1][b"
    // gives a = "1" and b = "".
    const qsizetype open = rest.indexOf(u'[');
    rest = open < 0 ? QString() : rest.mid(open + 1);
    const qsizetype close = rest.indexOf(u']');
    const QString group = close < 0 ? rest : rest.left(close);
    rest = close < 0 ? QString() : rest.mid(close + 1);
    const qsizetype colon = group.indexOf(u':');
    const QString key = TrimStr(colon < 0 ? group : group.left(colon));
    const QString value = colon < 0 ? QString() : TrimStr(group.mid(colon + 1));
    if (options.contains(key)) throw ECollectionError(QStringLiteral("Duplicates not allowed"));
    options.insert(key, value);
  }
  GraphOptions = options;
}

QString TGlobals::SaveGraphOptions() const {
  QString r;
  for (auto it = GraphOptions.cbegin(); it != GraphOptions.cend(); ++it)
    r += u'[' + it.key() + u':' + it.value() + u']';
  return r;
}
