#include "appframe/qv_xy_edit.h"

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

double ReadLength(const QString& s, bool& ok) {
  const TNumReading r = ReadNumber(s, nmDefault);
  ok = ok && r.Readable && !s.isEmpty();
  return r.Value;
}

}  // namespace

namespace {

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
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, i] { ButtonClick(TXYButton(i)); });
    fButtons[size_t(i)] = b;
  }
  setFocusProxy(fXEdit);
  SetMode(nmDefault);
  LayoutFields();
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

void TQvXYEdit::DetermineXYByMouse(const QPoint& Local) {
  fActiveEditField = Local.x() >= width() / 2.0 && Local.x() <= width() ? efYEdit : efXEdit;
}

void TQvXYEdit::DetermineXYByMouse() {
  DetermineXYByMouse(mapFromGlobal(QCursor::pos()));
}

void TQvXYEdit::EnterField() {
  if (AutoEnterXYByMouse) {
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (fXEdit->geometry().contains(p))
      fActiveEditField = efXEdit;
    else if (fYEdit->geometry().contains(p))
      fActiveEditField = efYEdit;
  }
  if (fButtonsVisible) fButtons[xyPaste]->setEnabled(!SharedX().isEmpty() && !SharedY().isEmpty());
}

void TQvXYEdit::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  EnterField();
  (fActiveEditField == efYEdit ? fYEdit : fXEdit)->setFocus(e->reason());
}

bool TQvXYEdit::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    fLastField = o == fYEdit ? Yfield : Xfield;
    EnterField();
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
