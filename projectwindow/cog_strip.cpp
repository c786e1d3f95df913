/*
 * Shows and changes the rear cog and the chainring of the bike that the Bike callback returns.
 * Each quick list has two modes: in the plain one it holds single counts, in the preset one whole
 * sets drawn by a delegate of their own. Entering the preset mode sets fGroupSelect and
 * fGroupRear; closing the list leads through a zero timer to LeavePresetMode, which applies the
 * choice and puts the counts back. Changes are written to the bike first and reported through
 * GearChanged afterwards. Bike is asked anew in each operation and may return null, in which case
 * nothing is changed.
 */
#include "projectwindow/cog_strip.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <exception>

#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "projectwindow/cog_selection.h"

namespace {

QString Tr(const QString& key) {
  return GetLanguageHandler()->GetString(key, key);
}

// The preset entries: the count in a grey box, the range of a cassette in a lighter one, then the
// counts themselves.
class TCogPresetDelegate : public QStyledItemDelegate {
 public:
  TCogPresetDelegate(bool Rear, QObject* Parent) : QStyledItemDelegate(Parent), fRear(Rear) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // A quarter more than the font height, so a 16 pixel font gives rows of 20 pixels.
    s.setHeight(option.fontMetrics.height() * 5 / 4);
    return s;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data().toString().trimmed();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    p->save();
    p->fillRect(option.rect, selected ? pal.highlight() : pal.button());
    p->setPen(selected ? pal.highlightedText().color() : pal.buttonText().color());
    QRect r = option.rect;
    const QStringList parts = text.split(QLatin1Char('|'));
    // The translated "Custom" entry is not a set and is drawn as plain text, as is an entry
    // without a bar.
    if (parts.size() >= 2 && text != Tr(QStringLiteral("Custom"))) {
      QFont bold = option.font;
      bold.setBold(true);
      const QFontMetrics fm(bold);
      // The width comes from a fixed sample text rather than from s, so the columns line up from
      // row to row. Each box moves the left edge of r, and what remains is for the counts.
      auto box = [&](const QString& s, const QString& widthOf, QColor bg) {
        const QRect b(r.left(), r.top(), fm.horizontalAdvance(widthOf), r.height());
        p->fillRect(b, bg);
        p->setFont(bold);
        p->setPen(Qt::black);
        p->drawText(b, Qt::AlignVCenter | Qt::AlignLeft, QLatin1Char(' ') + s);
        r.setLeft(b.right() + 1);
      };
      box(parts.at(0), fRear ? QStringLiteral(" 99 ") : QStringLiteral(" 9 "), QColor(0xB0, 0xB0, 0xB0));
      if (fRear && parts.size() >= 3) box(parts.at(1), QStringLiteral(" 33-33 "), QColor(0xE0, 0xE0, 0xE0));
      QFont normal = option.font;
      normal.setBold(false);
      p->setFont(normal);
      p->setPen(selected ? pal.highlightedText().color() : pal.buttonText().color());
      p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QLatin1Char(' ') + parts.last().trimmed());
    } else {
      p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QLatin1Char(' ') + text);
    }
    p->restore();
  }

 private:
  bool fRear;
};

// Whether the list deletes a delegate it lets go differs between Qt versions; an old one still
// alive afterwards goes here.
void SwapDelegate(QComboBox* c, QAbstractItemDelegate* d) {
  // The guarded pointer turns null if setItemDelegate deletes the old delegate, so it is not
  // deleted twice. Only a delegate owned by this combo box is removed, and deleteLater lets an
  // event that still uses it finish first.
  QPointer<QAbstractItemDelegate> old(c->itemDelegate());
  c->setItemDelegate(d);
  if (old && old != d && old->parent() == c) old->deleteLater();
}

// Counts in either direction with both ends included: 4 and 50 give 4, 5 .. 50, while 80 and 10
// give 80, 79 .. 10.
QStringList NumberItems(int From, int To) {
  QStringList r;
  for (int i = From; From <= To ? i <= To : i >= To; i += From <= To ? 1 : -1) r << QString::number(i);
  return r;
}

}  // namespace

// The signal follows the base call, so its receivers find the list closed. It comes after a choice
// and after a dismissal alike; the current index tells the two apart.
void TCogQuickList::hidePopup() {
  QComboBox::hidePopup();
  emit ClosedUp();
}

TCogStrip::TCogStrip(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("pnCogs"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  auto button = [this, layout](const char* name, const QString& text, const QString& hintKey) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(Tr(hintKey));
    b->setAutoRaise(true);
    layout->addWidget(b);
    return b;
  };
  auto list = [this, layout](const char* name, bool rear) {
    auto* c = new TCogQuickList(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setMaxVisibleItems(20);
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->setToolTip(Tr(rear ? QStringLiteral("RearCogs") : QStringLiteral("FrontCogs")));
    layout->addWidget(c);
    // In the preset mode the text is a whole set, not a count, so the choice is left to the
    // ClosedUp path below.
    connect(c, &QComboBox::activated, this, [this] {
      if (!fGroupSelect) QuickClick();
    });
    connect(c, &TCogQuickList::ClosedUp, this, [this, rear] {
      // The chosen set is applied once the list has closed, outside its own event.
      if (fGroupSelect && fGroupRear == rear)
        QTimer::singleShot(0, this, [this, rear] { LeavePresetMode(rear); });
    });
    return c;
  };
  fSprocketSel = button("sbSprocketSel", QStringLiteral("\u2261"), QStringLiteral("SprocketSel"));
  fDecR = button("sbDecRCogs", QStringLiteral("\u2212"), QStringLiteral("DecRCogs"));
  fRear = list("cbRCogsQuick", true);
  fIncR = button("sbIncRCogs", QStringLiteral("+"), QStringLiteral("IncRCogs"));
  fDecF = button("sbDecFCogs", QStringLiteral("\u2212"), QStringLiteral("DecFCogs"));
  fFront = list("cbFCogsQuick", false);
  fIncF = button("sbIncFCogs", QStringLiteral("+"), QStringLiteral("IncFCogs"));
  fCrankCogSel = button("sbCrankCogSel", QStringLiteral("\u2261"), QStringLiteral("CrankCogSel"));
  fSync = button("sbSyncCogs", QStringLiteral("\u21c4"), QStringLiteral("SyncCogs"));
  fSync->setCheckable(true);
  connect(fDecR, &QToolButton::clicked, this, [this] { StepClick(true, false); });
  connect(fIncR, &QToolButton::clicked, this, [this] { StepClick(true, true); });
  connect(fDecF, &QToolButton::clicked, this, [this] { StepClick(false, false); });
  connect(fIncF, &QToolButton::clicked, this, [this] { StepClick(false, true); });
  connect(fSprocketSel, &QToolButton::clicked, this, [this] { EnterPresetMode(true); });
  connect(fCrankCogSel, &QToolButton::clicked, this, [this] { EnterPresetMode(false); });
  // toggled also fires when the program changes the state, which is why UpdateFromBike blocks it.
  // Switching on reports the gear at once, so that it can be handed on without waiting for the
  // next change.
  connect(fSync, &QToolButton::toggled, this, [this](bool on) {
    GlobalSettings().SyncCogs = on;
    if (on && GearChanged) GearChanged();
  });
  AskList = [](bool Rear, int& Selected, QString& Text, int Current) {
    return AskCogList(Rear ? QStringLiteral("RearCogs") : QStringLiteral("FrontCogs"), Selected, Text,
                      Current);
  };
  ShowError = [](const QString& m) { ShowErrorDlg(m); };
}

QToolButton* TCogStrip::StepButton(bool Rear, bool Up) const {
  return Rear ? (Up ? fIncR : fDecR) : (Up ? fIncF : fDecF);
}

bool TCogStrip::FreeFront(const TFrameCalculator& b) const {
  return b.ChainGuideType() == ctJackShaft || b.ChainGuideType() == ctGearBox;
}

void TCogStrip::StepClick(bool Rear, bool Up) {
  TFrameCalculator* b = Bike ? Bike() : nullptr;
  if (!b) return;
  // A reference into the bike, so the assignment below changes the bike itself.
  int& cur = Rear ? b->RCogs : b->FCogs;
  const int next = StepCog(cur, Up, Rear ? b->GetRearCogs() : b->GetFrontCogs(), !Rear && FreeFront(*b));
  // At the end of a list StepCog returns the same count; the bike is then not reported as changed.
  if (next == cur) return;
  cur = next;
  UpdateFromBike();
  if (GearChanged) GearChanged();
}

// Reads both lists, whichever was used. An empty or non-numeric text converts to 0 and leaves that
// count of the bike alone.
void TCogStrip::QuickClick() {
  TFrameCalculator* b = Bike ? Bike() : nullptr;
  if (!b) return;
  const int f = fFront->currentText().trimmed().toInt();
  const int r = fRear->currentText().trimmed().toInt();
  if (f > 0) b->FCogs = f;
  if (r > 0) b->RCogs = r;
  // With a single cog the definition is that one count, so it has to follow the chosen number; a
  // longer definition stays as it is.
  if (b->GetRearCogsCount() == 1) b->RCogDef = QString::number(b->RCogs);
  if (b->GetFrontCogsCount() == 1) b->FCogDef = QString::number(b->FCogs);
  if (GearChanged) GearChanged();
}

// The flags are set before the list is filled, since from then on FillQuickList must leave this
// list alone. The signals are blocked only while the entries are exchanged, so that ClosedUp is
// heard once the list is open.
void TCogStrip::EnterPresetMode(bool Rear, bool Open) {
  TCogQuickList* c = QuickList(Rear);
  fGroupSelect = true;
  fGroupRear = Rear;
  {
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(Rear ? RearCogPresets() : FrontCogPresets());
    c->addItem(Tr(QStringLiteral("Custom")));
    c->setCurrentIndex(-1);  // closing without a choice applies nothing
  }
  SwapDelegate(c, new TCogPresetDelegate(Rear, c));
  // Measured after the delegate is exchanged, as the size hint comes from the delegate. The extra
  // width is there because paint puts boxes in front of the counts.
  c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 160);
  c->setFocus();
  if (Open) c->showPopup();
}

// Reads the entry before anything refills the list; index -1 means it was closed without a choice.
// fGroupSelect has to be cleared before FillQuickList, which otherwise returns early and leaves
// the presets standing. The refill at the end also covers a choice that ApplyPreset refused.
void TCogStrip::LeavePresetMode(bool Rear) {
  TCogQuickList* c = QuickList(Rear);
  const QString entry = c->currentIndex() >= 0 ? c->currentText() : QString();
  fGroupSelect = false;
  SwapDelegate(c, new QStyledItemDelegate(c));
  c->view()->setMinimumWidth(0);
  if (!entry.trimmed().isEmpty()) ApplyPreset(Rear, entry);
  FillQuickList(Rear);
}

// Takes the new list for one end and keeps the other end's definition. For a cassette of 11 13 15
// 17 20 23 26 30 34 and a current cog of 18, the parser selects 17, which is 1 away while 20 is 2
// away.
void TCogStrip::ApplyPreset(bool Rear, const QString& Entry) {
  TFrameCalculator* b = Bike ? Bike() : nullptr;
  const QString text = Entry.trimmed();
  if (!b || text.isEmpty()) return;
  const int current = Rear ? b->RCogs : b->FCogs;
  int selected = current;
  QString list;
  if (text == Tr(QStringLiteral("Custom"))) {
    // The question starts from the bike's present definition; a cancelled one returns before an
    // undo step is made.
    list = Rear ? b->RCogDef : b->FCogDef;
    if (!AskList || !AskList(Rear, selected, list, current)) return;
  } else {
    list = CogPresetList(text, Rear);
    if (!ParseCogList(list, selected, current)) return;
  }
  const QString f = Rear ? b->FCogDef : list;
  const QString r = Rear ? list : b->RCogDef;
  // A set the drivetrain cannot take is refused before anything changes.
  if (const QString why = TFrameCalculator::CogListsProblem(f, r); !why.isEmpty()) {
    if (ShowError) ShowError(why);
    return;
  }
  // Taken after the checks and before the first change, so a refused set leaves no undo step and
  // the step holds the old drivetrain.
  if (NewUndoLevel) NewUndoLevel();
  try {
    b->SetupDriveTrain(f, r, Rear ? b->FCogs : selected, Rear ? selected : b->RCogs);
  } catch (const std::exception& e) {
    // The failure is shown and the method ends without reporting a new gear.
    if (ShowError) ShowError(QString::fromUtf8(e.what()));
    return;
  }
  (Rear ? b->RCogs : b->FCogs) = selected;
  UpdateFromBike();
  if (GearChanged) GearChanged();
}

// Rebuilds the plain list from the bike. An end with a single count, or a free front, offers a
// whole range of numbers; otherwise the bike's own cogs are offered. Without a bike the list ends
// up empty.
void TCogStrip::FillQuickList(bool Rear) {
  if (fGroupSelect && fGroupRear == Rear) return;
  TFrameCalculator* b = Bike ? Bike() : nullptr;
  TCogQuickList* c = QuickList(Rear);
  if (c->view()->isVisible()) return;  // not under the user's hand
  const QSignalBlocker block(c);
  c->clear();
  if (!b) return;
  QStringList items;
  if (Rear)
    items = b->GetRearCogsCount() == 1 ? NumberItems(4, 50) : b->GetRearCogs();
  else
    items = FreeFront(*b) || b->GetFrontCogsCount() == 1 ? NumberItems(80, 10) : b->GetFrontCogs();
  const QString cur = QString::number(Rear ? b->RCogs : b->FCogs);
  // A count outside the offered items is put first, so the index below is found: a chainring of 9
  // is not in 80 .. 10 and is added above 80.
  if (!items.contains(cur)) items.prepend(cur);
  c->addItems(items);
  c->setCurrentIndex(int(items.indexOf(cur)));
}

void TCogStrip::UpdateFromBike() {
  FillQuickList(true);
  FillQuickList(false);
  // A jackshaft or a gearbox takes any chainring count; the crank sets are for a plain drivetrain.
  const TFrameCalculator* b = Bike ? Bike() : nullptr;
  fCrankCogSel->setEnabled(b && (b->ChainGuideType() == ctNone || b->ChainGuideType() == ctSimple));
  // Without the blocker, showing the stored setting would run the toggled handler and could report
  // a gear change.
  const QSignalBlocker block(fSync);
  fSync->setChecked(GlobalSettings().SyncCogs);
}
