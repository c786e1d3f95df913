/*
 * Pairs two numeric edits and four optional buttons into one point editor. Keys and focus events
 * of both edits pass through one event filter, which notes the field last focused and lets the
 * owner's handlers swallow or replace keys, while an application-wide focus watch turns the focus
 * moves into one entry or exit for the whole control. Text in the "x ; y" form is written by
 * XYText and read back by ParseXY. Copied texts live in two function-local statics, so every
 * instance sees the last copy. LoadXYEditGlyphs has to run before an editor is constructed for the
 * kept glyphs to be used, as the constructor picks the icons.
 */
#include "appframe/qv_xy_edit.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <memory>

#include "appframe/inch_edit.h"
#include "appframe/picture_provider.h"
#include "drawing/bitmap_lib.h"
#include "foundation/str_util.h"

namespace {

QString& SharedX() {
  static QString s;
  return s;
}
QString& SharedY() {
  static QString s;
  return s;
}

// Clears ok on an empty or unreadable text but never sets it, so one flag can gather the result of
// several calls.
double ReadLength(const QString& s, bool& ok) {
  const TNumReading r = ReadNumber(s, nmDefault);
  ok = ok && r.Readable && !s.isEmpty();
  return r.Value;
}

}  // namespace

namespace {

// Indexed by TXYButton, so the order must follow that enum: "change" is the picture of xyCalc.
const char* const kGlyphNames[] = {"ok", "copy", "paste", "change"};

std::array<QImage, 4>& Glyphs() {
  static std::array<QImage, 4> glyphs;
  return glyphs;
}

// The kept glyph; an editor made before the start-up step (a tool, a test) asks the program's
// picture provider.
QImage ButtonGlyph(int i) {
  const QImage& kept = Glyphs()[size_t(i)];
  return kept.isNull() ? GetLibPicture(QString::fromLatin1(kGlyphNames[i])) : kept;
}

}  // namespace

void LoadXYEditGlyphs() {
  for (int i = 0; i < 4; ++i) {
    const std::unique_ptr<TBitmapEx> glyph = GetLibIcon(QString::fromLatin1(kGlyphNames[i]), 16, 0, -1, true);
    // A missing icon is kept as a null image, which ButtonGlyph takes as the sign to ask the
    // picture provider.
    Glyphs()[size_t(i)] = glyph ? glyph->Image() : QImage();
  }
}

TQvXYEdit::TQvXYEdit(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  resize(100, 21);
  fXEdit = new TInchEdit(this);
  fXEdit->setObjectName(QStringLiteral("XEdit"));
  fYEdit = new TInchEdit(this);
  fYEdit->setObjectName(QStringLiteral("YEdit"));
  for (TInchEdit* e : {fXEdit, fYEdit}) {
    e->installEventFilter(this);
    connect(e, &QLineEdit::textChanged, this, &TQvXYEdit::Changed);
    connect(e, &QLineEdit::returnPressed, this, &TQvXYEdit::Accepted);
  }
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("xybutton%1").arg(i));
    const QImage img = ButtonGlyph(i);
    if (img.isNull())
      b->setText(QStringLiteral("B%1").arg(i));
    else
      b->setIcon(QIcon(QPixmap::fromImage(img)));
    // Buttons that take no focus leave it in the edit being used, so a click neither exits the
    // control nor alters fLastField.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, i] { ButtonClick(TXYButton(i)); });
    fButtons[size_t(i)] = b;
  }
  // Focus given to the control goes to the active field.
  setFocusProxy(fXEdit);
  // Entering and leaving are judged on the whole control: moving between its two fields is neither.
  fFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
    const bool inside = Now && isAncestorOf(Now);
    if (inside && !fEntered) {
      // Set before DoEnter, because its setFocus can raise focusChanged again; the nested call
      // then finds the control already entered.
      fEntered = true;
      DoEnter(qobject_cast<TInchEdit*>(Now), fFocusReason);
    } else if (!inside && Now && fEntered) {
      // No focus at all is a window that lost the activation: the focus comes back here with it.
      fEntered = false;
      emit Exited();
    }
  });
  SetMode(nmDefault);
  LayoutFields();
}

TQvXYEdit::~TQvXYEdit() {
  // The fields go after this part of the control: their focus changes are no business of it.
  disconnect(fFocusWatch);
}

void TQvXYEdit::SetMode(TNumMode m) {
  fNumMode = m;
  fXEdit->SetMode(m);
  fYEdit->SetMode(m);
}

double TQvXYEdit::XValue() const {
  return fXEdit->Value();
}
double TQvXYEdit::YValue() const {
  return fYEdit->Value();
}
void TQvXYEdit::SetXValue(double v) {
  fXEdit->SetValue(v);
}
void TQvXYEdit::SetYValue(double v) {
  fYEdit->SetValue(v);
}

QString TQvXYEdit::XYText(double X, double Y) {
  return QStringLiteral("%1 ; %2").arg(NumModeText(X, nmDefault), NumModeText(Y, nmDefault));
}

QString TQvXYEdit::StringValue() const {
  return XYText(XValue(), YValue());
}

// The full " ; " is tried first: in "10 ; 20" it is found at 2, so X reads "10" and Y reads from
// position 5, "20". Without it, as in "10;20", the text is cut into tokens instead. X and Y are
// assigned even when the result is false, so callers that care must check it.
bool TQvXYEdit::ParseXY(const QString& s, double& X, double& Y) {
  bool ok = true;
  const qsizetype sep = s.indexOf(QStringLiteral(" ; "));
  if (sep >= 0) {
    X = ReadLength(s.left(sep).trimmed(), ok);
    Y = ReadLength(s.mid(sep + 3).trimmed().left(100), ok);
    return ok;
  }
  QString rest = s.trimmed();
  const QString x = CutTokenTrim(rest, u" ;", true);
  const QString y = CutTokenTrim(rest, u" ;", true);
  X = ReadLength(x, ok);
  Y = ReadLength(y, ok);
  return ok;
}

void TQvXYEdit::SetStringValue(const QString& s) {
  double x = 0, y = 0;
  ParseXY(s, x, y);
  SetXValue(x);
  SetYValue(y);
}

int TQvXYEdit::Buttons() const {
  // With OK and paste shown this gives 1 + 4 = 5. It reports the chosen set even while
  // SetButtonsVisible hides them all.
  int r = 0;
  for (int i = 0; i < 4; ++i)
    if (fShown[size_t(i)]) r |= 1 << i;
  return r;
}

void TQvXYEdit::SetButtons(std::initializer_list<TXYButton> b) {
  fShown.fill(false);
  for (TXYButton x : b) fShown[size_t(x)] = true;
  LayoutFields();
}

void TQvXYEdit::SetButtonsVisible(bool v) {
  fButtonsVisible = v;
  LayoutFields();
}

// Shown buttons are squares of the control's height taken off the right end, and the edits share
// the rest. At 100 by 21 with only OK shown, the button starts at 79, X gets 39 pixels and Y the
// other 40, so an odd width leaves no gap.
void TQvXYEdit::LayoutFields() {
  int w = width();
  const int h = height();
  for (int i = 0; i < 4; ++i) {
    QToolButton* b = fButtons[size_t(i)];
    const bool show = fButtonsVisible && fShown[size_t(i)];
    b->setVisible(show);
    if (!show) continue;
    // OK stands rightmost, then copy, paste and calculate to its left.
    b->setGeometry(w - h, 0, h, h);
    w -= h;
  }
  fXEdit->setGeometry(0, 0, w / 2, h);
  fYEdit->setGeometry(w / 2, 0, w - w / 2, h);
}

void TQvXYEdit::resizeEvent(QResizeEvent*) {
  LayoutFields();
}

void TQvXYEdit::SetActiveEditField(TXYEditField f) {
  fActiveEditField = f;
  // Moving the proxy too makes a later setFocus on the control land in this field.
  setFocusProxy(ActiveField());
}

void TQvXYEdit::DetermineXYByMouse(const QPoint& Local) {
  // At a width of 100, 50 to 100 selects Y; 49 or less, or a point past the right edge, selects X.
  SetActiveEditField(Local.x() >= width() / 2.0 && Local.x() <= width() ? efYEdit : efXEdit);
}

void TQvXYEdit::DetermineXYByMouse() {
  DetermineXYByMouse(mapFromGlobal(QCursor::pos()));
}

// The mouse position wins when AutoEnterXYByMouse is set; a pointer over neither edit leaves the
// active field as it was. Entry by keyboard likewise goes to the active field, whichever edit
// received the focus first.
void TQvXYEdit::DoEnter(TInchEdit* Focused, Qt::FocusReason Reason) {
  if (AutoEnterXYByMouse) {
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (fXEdit->geometry().contains(p))
      SetActiveEditField(efXEdit);
    else if (fYEdit->geometry().contains(p))
      SetActiveEditField(efYEdit);
  } else if (Reason == Qt::MouseFocusReason && Focused) {
    // A field the user clicked keeps the focus.
    SetActiveEditField(Focused == fYEdit ? efYEdit : efXEdit);
  }
  // Another instance may have copied or cleared the shared texts since, so the paste button is
  // brought up to date on each entry.
  if (fButtonsVisible) fButtons[xyPaste]->setEnabled(!SharedX().isEmpty() && !SharedY().isEmpty());
  if (Focused != ActiveField()) ActiveField()->setFocus(Reason);
}

bool TQvXYEdit::FilterKeyPress(TInchEdit* Field, QKeyEvent* e) {
  int key = e->key();
  if (OnKeyDown) {
    OnKeyDown(key, e->modifiers());
    if (key == 0) return true;
  }
  if (!OnKeyPress || e->text().size() != 1) return false;
  QChar c = e->text().at(0);
  OnKeyPress(c);
  if (c.isNull()) return true;
  if (c == e->text().at(0)) return false;
  // Another character than the one typed: the field gets that one instead.
  QKeyEvent changed(QEvent::KeyPress, Qt::Key_unknown, e->modifiers(), QString(c));
  // The substitute key passes through this same event filter; the flag stops the handlers from
  // seeing it a second time.
  fForwardingKey = true;
  QCoreApplication::sendEvent(Field, &changed);
  fForwardingKey = false;
  return true;
}

bool TQvXYEdit::eventFilter(QObject* o, QEvent* e) {
  auto* field = qobject_cast<TInchEdit*>(o);
  if (!field || fForwardingKey) return QWidget::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::FocusIn:
      fLastField = field == fYEdit ? Yfield : Xfield;
      // Qt delivers FocusIn before it emits focusChanged, which carries no reason, so the reason
      // is kept here for DoEnter.
      fFocusReason = static_cast<QFocusEvent*>(e)->reason();
      break;
    case QEvent::KeyPress:
      if (FilterKeyPress(field, static_cast<QKeyEvent*>(e))) return true;
      break;
    case QEvent::KeyRelease:
      if (OnKeyUp) {
        auto* k = static_cast<QKeyEvent*>(e);
        int key = k->key();
        OnKeyUp(key, k->modifiers());
        if (key == 0) return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(o, e);
}

void TQvXYEdit::ButtonClick(TXYButton b) {
  if (b == xyCopy) {
    SharedX() = fXEdit->text().trimmed();
    SharedY() = fYEdit->text().trimmed();
    fButtons[xyPaste]->setEnabled(!SharedX().isEmpty() && !SharedY().isEmpty());
  } else if (b == xyPaste) {
    fXEdit->setText(SharedX());
    fYEdit->setText(SharedY());
  }
  // Called last, so that the handler finds a copy or paste already done; OK and calculate have no
  // other effect here.
  if (OnButtonPressed) OnButtonPressed(b, fLastField);
}

QString TQvXYEdit::CopiedX() {
  return SharedX();
}
QString TQvXYEdit::CopiedY() {
  return SharedY();
}
void TQvXYEdit::ClearCopied() {
  SharedX().clear();
  SharedY().clear();
}
