#include "mainwindow/recent_files.h"

#include <QFileInfo>

void AddToFileList(QStringList& List, const QString& FileName, const QString& BikeName) {
  if (FileName.isEmpty()) return;
  // The file name ends at the blank before the bike name, so "a.qvk" does not take "a.qvk2".
  const QString key = FileName + QLatin1String(" \"");
  List.removeIf([&](const QString& e) { return e.startsWith(key) || e == FileName; });
  while (List.size() >= kMaxRecentFiles) List.removeLast();
  List.prepend(FileName + QLatin1String(" \"") + BikeName + QLatin1Char('"'));
}

std::vector<TRecentItem> RecentMenuItems(QStringList& List) {
  std::vector<TRecentItem> items;
  for (qsizetype i = 0; i < List.size();) {
    const QString& e = List[i];
    const qsizetype q1 = e.indexOf(QLatin1Char('"'));
    const qsizetype q2 = q1 < 0 ? -1 : e.indexOf(QLatin1Char('"'), q1 + 1);
    TRecentItem it;
    it.FileName = (q1 < 0 ? e : e.left(q1)).trimmed();
    it.BikeName = q1 < 0 ? QString() : e.mid(q1 + 1, q2 < 0 ? -1 : q2 - q1 - 1).trimmed();
    if (!QFileInfo(it.FileName).isFile()) {
      List.removeAt(i);
      continue;
    }
    it.Caption = QStringLiteral("%1  %2|%3").arg(items.size() + 1).arg(it.BikeName, it.FileName);
    items.push_back(it);
    ++i;
  }
  return items;
}

QString RecentMenuText(const TRecentItem& Item) {
  const qsizetype bar = Item.Caption.indexOf(QLatin1Char('|'));
  const auto plain = [](QString t) { return t.replace(QLatin1Char('&'), QLatin1String("&&")); };
  if (bar < 0) return plain(Item.Caption);
  // A menu shows the text after a tab in a column of its own, right of every entry's name.
  return plain(Item.Caption.left(bar).trimmed()) + QLatin1Char('\t') + plain(Item.Caption.mid(bar + 1));
}
