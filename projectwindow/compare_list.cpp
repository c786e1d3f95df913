/*
 * Lists other projects with a check mark each and, on a ticked row, a button-like glyph that
 * switches its ghost on or off. The check state and a data role of the items hold the whole state,
 * and the delegate reads it back through the list when painting. Mouse presses go through
 * ClickItem; check changes made in other ways arrive at ItemChanged. Both keep at most one row
 * ticked and report through OnClick. fApplying is set while the list changes its own items, so
 * that these changes are not taken for the user's.
 */
#include "projectwindow/compare_list.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <array>

#include "appframe/system_colors.h"

namespace {

constexpr std::array<TColor, 5> kGhostColors{0xFFFF00, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF};
// The ghost-off mark of an entry.
constexpr int kGhostOffRole = Qt::UserRole + 1;

}  // namespace

// The colours repeat after the fifth, so entry 5 is entry 0 again.
TColor GhostColorEntry(int n) {
  return kGhostColors[static_cast<size_t>(n) % kGhostColors.size()];
}

class TCompareListDelegate : public TCheckListItemDelegate {
 public:
  explicit TCompareListDelegate(TCompareList* List) : TCheckListItemDelegate(List), fList(List) {}

  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const int row = Index.row();
    // Without ghosts, or on an unticked row, there is no glyph and the check and caption keep
    // their usual place.
    if (!fList->ShowGhosts || !fList->IsTicked(row)) {
      QStyledItemDelegate::paint(P, Option, Index);
      return;
    }
    // The glyph stands left of the usual check and caption.
    const int glyph = GlyphSide(Option);
    const QRect frame(Option.rect.left() + 1, Option.rect.top() + 1, glyph + 4, Option.rect.height() - 2);
    const bool on = fList->GhostOn(row);
    // A light top and left with a dark bottom and right make the frame look raised; with the ghost
    // on, both shades come from its colour.
    const QColor light = on ? TColorToQColor(fList->GhostColor(row)) : Option.palette.light().color();
    const QColor dark =
        on ? TColorToQColor(ScaleColor(fList->GhostColor(row), 0.5f)) : Option.palette.shadow().color();
    P->save();
    P->fillRect(frame, Option.palette.button());
    P->setPen(QPen(light, 2));
    P->drawLine(frame.topLeft(), frame.topRight());
    P->drawLine(frame.topLeft(), frame.bottomLeft());
    P->setPen(QPen(dark, 2));
    P->drawLine(frame.bottomLeft(), frame.bottomRight());
    P->drawLine(frame.topRight(), frame.bottomRight());
    // The ghost: a bike's two wheels in the ghost colour, faint when switched off.
    QColor c = TColorToQColor(fList->GhostColor(row));
    if (!on) c = Option.palette.mid().color();
    P->setRenderHint(QPainter::Antialiasing);
    P->setPen(QPen(c, 1.5));
    const int r = glyph / 4;
    const int cy = frame.center().y() + r / 2;
    P->drawEllipse(QPoint(frame.left() + 2 + r, cy), r, r);
    P->drawEllipse(QPoint(frame.left() + 2 + glyph - r, cy), r, r);
    P->drawLine(QPoint(frame.left() + 2 + r, cy), QPoint(frame.left() + 2 + glyph / 2, cy - r - 1));
    P->drawLine(QPoint(frame.left() + 2 + glyph / 2, cy - r - 1), QPoint(frame.left() + 2 + glyph - r, cy));
    P->restore();
    fList->fGhostRect = frame;
    QStyleOptionViewItem rest = Option;
    // The frame ends glyph + 5 pixels from the row's left edge, so this leaves one pixel before
    // the check box.
    rest.rect.setLeft(Option.rect.left() + glyph + 6);
    QStyledItemDelegate::paint(P, rest, Index);
  }

  // A row 20 pixels high gives a glyph of 16. GlyphFrameWidth repeats this formula for the clicks,
  // so the two must change together.
  static int GlyphSide(const QStyleOptionViewItem& Option) { return std::max(8, Option.rect.height() - 4); }

 private:
  TCompareList* fList;
};

TCompareList::TCompareList(QWidget* Parent) : TNoScrollCheckListBox(Parent) {
  setObjectName(QStringLiteral("clFrames"));
  setItemDelegate(new TCompareListDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) { ItemChanged(it); });
}

void TCompareList::ItemChanged(QListWidgetItem* Item) {
  // Changes made by Sync, UntickAll and ClickItem end here; the loop below sets the flag as well,
  // since each SetTicked would call this method again.
  if (fApplying) return;
  const int row = this->row(Item);
  const bool on = IsTicked(row);
  if (on) {
    fApplying = true;
    for (int i = 0; i < count(); ++i)
      if (i != row) SetTicked(i, false);
    fApplying = false;
  }
  viewport()->update();
  if (OnClick) OnClick(on ? ckTicked : ckUnticked);
}

// Matches entries by caption, so those that remain keep their tick and ghost mark. New ones are
// added at the end, unticked and with the ghost on.
void TCompareList::Sync(const QStringList& Others) {
  fApplying = true;
  // Runs backwards, so that taking a row out does not shift the rows still to be looked at.
  // takeItem hands over ownership, hence the delete.
  for (int i = count() - 1; i >= 0; --i)
    if (!Others.contains(item(i)->text())) delete takeItem(i);
  for (const QString& caption : Others) {
    if (!findItems(caption, Qt::MatchExactly).isEmpty()) continue;
    auto* it = new QListWidgetItem(caption, this);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    it->setData(kGhostOffRole, 0);
  }
  fApplying = false;
}

bool TCompareList::IsTicked(int Row) const {
  const QListWidgetItem* it = item(Row);
  return it != nullptr && it->checkState() == Qt::Checked;
}

void TCompareList::SetTicked(int Row, bool On) {
  if (QListWidgetItem* it = item(Row)) it->setCheckState(On ? Qt::Checked : Qt::Unchecked);
}

bool TCompareList::GhostOn(int Row) const {
  const QListWidgetItem* it = item(Row);
  return it != nullptr && it->data(kGhostOffRole).toInt() == 0;
}

bool TCompareList::GhostOn(const QString& Caption) const {
  const QList<QListWidgetItem*> found = findItems(Caption, Qt::MatchExactly);
  return !found.isEmpty() && found.first()->data(kGhostOffRole).toInt() == 0;
}

// Counts the ticked rows above that show a ghost: with two of them this row gets entry 2. Rows
// with the ghost off use up no colour.
TColor TCompareList::GhostColor(int Row) const {
  int c = 0;
  for (int i = 0; i < Row; ++i)
    if (IsTicked(i) && GhostOn(i)) ++c;
  return GhostColorEntry(c);
}

// For a first row of 20 pixels the result is 20, the width the delegate draws. An empty list has
// no row to measure and uses the font height instead.
int TCompareList::GlyphFrameWidth() const {
  const int h = count() > 0 ? visualItemRect(item(0)).height() : fontMetrics().height() + 4;
  return std::max(8, h - 4) + 4;
}

QStringList TCompareList::Ticked() const {
  QStringList r;
  for (int i = 0; i < count(); ++i)
    if (IsTicked(i)) r << item(i)->text();
  return r;
}

// Works silently: with fApplying set, OnClick is not called.
void TCompareList::UntickAll() {
  fApplying = true;
  for (int i = 0; i < count(); ++i) SetTicked(i, false);
  fApplying = false;
}

// Holds fApplying around the whole click, so the caller gets one result instead of a report for
// each item changed. A row that does not exist gives ckNone.
TCompareList::TClick TCompareList::ClickItem(int Row, int X) {
  QListWidgetItem* it = item(Row);
  if (it == nullptr) return ckNone;
  fApplying = true;
  const TClick click = ApplyClick(Row, X);
  fApplying = false;
  return click;
}

TCompareList::TClick TCompareList::ApplyClick(int Row, int X) {
  QListWidgetItem* it = item(Row);
  setCurrentRow(Row);
  // The glyph's frame: left edge inclusive, right edge exclusive.
  if (ShowGhosts && IsTicked(Row) && X >= 1 && X < 1 + GlyphFrameWidth()) {
    it->setData(kGhostOffRole, GhostOn(Row) ? 1 : 0);
    viewport()->update();
    return ckGhostToggled;
  }
  const bool on = !IsTicked(Row);
  SetTicked(Row, on);
  // One other project is compared at a time.
  if (on)
    for (int i = 0; i < count(); ++i)
      if (i != Row) SetTicked(i, false);
  viewport()->update();
  return on ? ckTicked : ckUnticked;
}

void TCompareList::mousePressEvent(QMouseEvent* e) {
  const QModelIndex index = indexAt(e->position().toPoint());
  if (!index.isValid() || e->button() != Qt::LeftButton) {
    TNoScrollCheckListBox::mousePressEvent(e);
    return;
  }
  // The base class is not called for a left press on an item, as the click is handled completely
  // here.
  const TClick click = ClickItem(index.row(), e->position().toPoint().x());
  if (OnClick) OnClick(click);
  e->accept();
}

void TCompareList::mouseReleaseEvent(QMouseEvent* e) {
  // The base class would flip the check box on release and so undo what the press has just set.
  if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) {
    e->accept();
    return;
  }
  TNoScrollCheckListBox::mouseReleaseEvent(e);
}

void TCompareList::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a quick pair arrives as a double click, so it is treated as one more press
  // and two fast clicks count as two.
  mousePressEvent(e);
}
