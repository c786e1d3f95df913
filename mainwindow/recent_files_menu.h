#pragma once
// How the recent-files menu draws its entries: the position and bike name 2 pixels in from the
// left and top, and the file name in grey 14 pixels after the name, not in a column of its own.

#include <QFontMetrics>
#include <QProxyStyle>
#include <QString>

// Where the two texts of an entry go, in the entry's own coordinates.
struct TRecentItemLayout {
  QString Name;  // position and bike name
  QString File;  // the file name, empty for an entry without one
  int NameX = 0;
  int FileX = 0;
  int Top = 0;
};
// MenuText: the text of the entry's menu item (RecentMenuText).
TRecentItemLayout RecentItemLayout(const QString& MenuText, const QFontMetrics& Metrics);

class TRecentFilesMenuStyle : public QProxyStyle {
  Q_OBJECT

 public:
  TRecentFilesMenuStyle();

  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget = nullptr) const override;
  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget = nullptr) const override;
};
