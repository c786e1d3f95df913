#pragma once
// A row of tool buttons that never runs past its window: when the row is narrower than its
// controls, the last ones fold into a menu behind a "»" button at its end, where their commands
// stay one click away. A control whose actions are all hidden is not on the row nor on the menu.

#include <QList>
#include <QPoint>
#include <QWidget>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

class TOverflowStrip : public QWidget {
 public:
  explicit TOverflowStrip(QWidget* Parent = nullptr);

  // Adds Control, a child of the strip, at the end; Actions are what the menu offers for it while
  // it is folded.
  void AddControl(QWidget* Control, const QList<QAction*>& Actions);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QToolButton* OverflowButton() const { return fMore; }
  QMenu* OverflowMenu() const { return fMenu; }
  bool IsFolded(const QWidget* Control) const;
  // Where a menu that Button (a control of the row or a part of one) opens is placed: under the
  // button while it shows, under "»" while it is folded; none when it is not on the row.
  std::optional<QPoint> MenuPlace(const QWidget* Button) const;

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct TControl {
    QWidget* Widget = nullptr;
    QList<QAction*> Actions;
    bool Folded = false;
  };

  void Arrange();
  void FillMenu();
  int FullWidth() const;
  static bool Present(const TControl& C);

  std::vector<TControl> fControls;
  QToolButton* fMore;
  QMenu* fMenu;
  bool fArranging = false;
};
