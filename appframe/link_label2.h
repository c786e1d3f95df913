#pragma once
// A label that opens its link (a web or mail address) when clicked; hovering underlines it and
// shows the link as its hint.

#include <QColor>
#include <QLabel>

class TLinkLabel2 : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel2(QWidget* parent = nullptr);
  QString Link;
  QColor ActiveColor{Qt::blue};
  bool ClickEnabled = true;
  bool Hovered() const { return fHovered; }

 signals:
  // The link that a click opened.
  void LinkOpened(const QString& Link);

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void SetUnderline(bool On);
  bool fHovered = false;
  QPalette fSavedPalette;
};
