#pragma once
// The comparison list "clFrames" of a project window: one entry per other open project, by window
// caption. A ticked entry is compared; one project at a time. While ghost bikes are shown, a ticked
// entry carries a ghost glyph in its ghost colour, and a click on the glyph switches that ghost
// off or on again without unticking the entry.

#include <QRect>
#include <QStringList>
#include <functional>

#include "appframe/no_scroll_check_list_box.h"
#include "foundation/color_utils.h"

class TCompareList : public TNoScrollCheckListBox {
  Q_OBJECT

 public:
  explicit TCompareList(QWidget* Parent);

  // Drops entries whose caption is not in Others and appends the new ones; entries keep their
  // place and tick.
  void Sync(const QStringList& Others);
  // What a click on Row at pixel X did.
  enum TClick { ckNone, ckGhostToggled, ckTicked, ckUnticked };
  TClick ClickItem(int Row, int X);
  // Ticked captions in list order, and whether an entry's ghost is switched on.
  QStringList Ticked() const;
  bool GhostOn(int Row) const;
  bool GhostOn(const QString& Caption) const;
  void UntickAll();
  bool IsTicked(int Row) const;
  void SetTicked(int Row, bool On);

  // The list draws ghost glyphs while the window shows ghost bikes.
  bool ShowGhosts = false;
  // The ghost colour of entry Row: entry c mod 5 of the ghost colours, c the ticked entries with
  // their ghost on above it.
  TColor GhostColor(int Row) const;
  // Where the ghost glyph of an entry was last drawn (list coordinates).
  QRect GhostGlyphRect() const { return fGhostRect; }
  // Width of the glyph's frame: the glyph and 2 pixels on either side.
  int GlyphFrameWidth() const;
  // A mouse click on an entry, after ClickItem.
  std::function<void(TClick)> OnClick;

 protected:
  // A press toggles; the release does not toggle again, and a quick second press counts.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  friend class TCompareListDelegate;
  // A tick set from the keyboard: the same rule as a click.
  void ItemChanged(QListWidgetItem* Item);
  TClick ApplyClick(int Row, int X);
  QRect fGhostRect;
  bool fApplying = false;  // the list itself changes ticks
};

// The ghost colour table: aqua, red, lime, blue, fuchsia (blue in the high byte).
TColor GhostColorEntry(int n);
