#pragma once
// The recent-files list: at most 10 entries, newest first, each the file name, a blank and the
// bike name in double quotes; and the menu items made from it.

#include <QString>
#include <QStringList>
#include <vector>

inline constexpr int kMaxRecentFiles = 10;

// Puts FileName with BikeName at the top; an entry of the same file goes, the eleventh drops out.
void AddToFileList(QStringList& List, const QString& FileName, const QString& BikeName);

struct TRecentItem {
  QString FileName;
  QString BikeName;
  // 1-based position, two blanks, bike name, "|", file name.
  QString Caption;
};
// The menu items in list order; entries whose file no longer exists are removed from List.
std::vector<TRecentItem> RecentMenuItems(QStringList& List);
// The text of an item's menu entry: position and bike name, then the file name in the entry's
// second column; an "&" in either stays an "&" (no keyboard accelerator).
QString RecentMenuText(const TRecentItem& Item);
