#include "mainwindow/balloon_form.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "appframe/idle_manager.h"
#include "appframe/message_dialogs.h"
#include "drawing/bitmap_lib.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "mainwindow/online_translate.h"
#include "mainwindow/tour_file.h"
#include "platform/registry.h"
#include "projectwindow/project_commands.h"
#include "projectwindow/project_window.h"

namespace {

constexpr int kWidth = 541;
constexpr int kHeight = 340;
constexpr int kInset = 16;
const QColor kOutline(96, 96, 96);

int gStartDelay = 1000;
QWidget* (*gActiveProjectWindow)() = nullptr;
QPointer<TBallonForm1> gBalloon;
bool gStartQueued = false;

QString Tr(const QString& key, const QString& def = QString()) {
  return MsgDlgLangStr(key, def.isEmpty() ? key : def);
}

bool RegBool(const QString& name, bool def) {
  return TRegistry().ReadBool(kTourRegKey, name, def);
}

// The control of that name when it shows (it and every parent visible).
QWidget* ShowingControl(QWidget* Form, const QString& Name) {
  if (Name.isEmpty()) return nullptr;
  for (QWidget* w : Form->findChildren<QWidget*>(Name))
    if (w->isVisible()) return w;
  return nullptr;
}

// A window that blocks the others while it shows (a dialog run with exec, a message box).
bool IsModalWindow(QObject* o) {
  auto* w = qobject_cast<QWidget*>(o);
  return w && w->isWindow() && w->isModal();
}

// A tour that ran in this run does not start by itself again, also when it ran behind another.
void NoteTourShown(const QString& Key) {
  if (!ShownTourKeys().contains(Key)) ShownTourKeys() << Key;
}

QLabel* PlainLabel(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  return l;
}

}  // namespace

TBallonForm1::TBallonForm1(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("BallonForm1"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Seen only where a compositor blends windows.
  setWindowOpacity(240.0 / 255.0);

  fPanel = new QFrame(this);
  fPanel->setObjectName(QStringLiteral("pnGlass"));
  fPanel->setStyleSheet(QStringLiteral(
      "#pnGlass { border: 2px solid #2e7d32; border-radius: 15px; background: qlineargradient(x1:0, y1:0, "
      "x2:0, y2:1, stop:0 white, stop:0.6 #ececec, stop:1 #c0c0c0); }"
      "#lbFormTitle { color: #1565c0; } #lbDescr { color: #263238; }"));
  auto* v = new QVBoxLayout(fPanel);
  v->setContentsMargins(18, 10, 18, 12);
  lbFormTitle = PlainLabel(fPanel, QStringLiteral("lbFormTitle"));
  lbTitle = PlainLabel(fPanel, QStringLiteral("lbTitle"));
  QFont f = lbTitle->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() + 2);
  lbTitle->setFont(f);
  lbDescr = PlainLabel(fPanel, QStringLiteral("lbDescr"));
  lbDescr->setWordWrap(true);
  lbDescr->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  cbShowThis = new QCheckBox(Tr(QStringLiteral("ShowTips"), QStringLiteral("Show Tips")), fPanel);
  cbShowThis->setObjectName(QStringLiteral("cbShowThis"));
  cbShowThis->setChecked(true);
  cbGoogleTrans =
      new QCheckBox(Tr(QStringLiteral("GoogleTranslate"), QStringLiteral("Google Translate")), fPanel);
  cbGoogleTrans->setObjectName(QStringLiteral("cbGoogleTrans"));
  bPrev = new QPushButton(fPanel);
  bPrev->setObjectName(QStringLiteral("bPrev"));
  bNext = new QPushButton(fPanel);
  bNext->setObjectName(QStringLiteral("bNext"));
  bNext->setDefault(true);
  bClose = new QPushButton(fPanel);
  bClose->setObjectName(QStringLiteral("bClose"));
  v->addWidget(lbFormTitle);
  v->addWidget(lbTitle);
  v->addWidget(lbDescr, 1);
  v->addWidget(cbShowThis);
  v->addWidget(cbGoogleTrans);
  auto* h = new QHBoxLayout;
  h->addStretch(1);
  h->addWidget(bPrev);
  h->addWidget(bNext);
  h->addWidget(bClose);
  v->addLayout(h);

  // The outline and the tail above the panel; its inner part is transparent.
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Image1->raise();

  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TBallonForm1::PlaceBalloon);
  connect(bClose, &QPushButton::clicked, this, &QWidget::close);
  connect(bPrev, &QPushButton::clicked, this, [this] {
    const TButtonGrip grip = GripOf(bPrev);
    N = std::max(0, N - 1);
    ShowStep();
    PlaceBalloon();  // now, not at the next tick: the mouse goes along with the button at once
    KeepUnderMouse(grip);
  });
  connect(bNext, &QPushButton::clicked, this, [this] {
    const TButtonGrip grip = GripOf(bNext);
    ++N;
    ShowStep();
    PlaceBalloon();
    KeepUnderMouse(grip);
  });
  connect(cbGoogleTrans, &QCheckBox::clicked, this, [this] { ShowStep(); });
  fSides = BalloonSides(QRect(), QSize(kWidth, kHeight), QRect(0, 0, kWidth * 4, kHeight * 4));
  SetBalloonSize(QSize(kWidth, kHeight));
  qApp->installEventFilter(this);
}

void TBallonForm1::SetBalloonSize(const QSize& Size) {
  // No size limits for the window manager: the balloon has no frame to resize it by, and a window
  // manager may hold a window being shown to the limits it read first.
  resize(Size);
  // The panel fills the balloon between the tail's bands, the outline covers all of it; the window
  // scaling places them anew with the fonts, so they are put back here.
  fPanel->setGeometry(0, kInset, Size.width(), Size.height() - 2 * kInset);
  Image1->setGeometry(0, 0, Size.width(), Size.height());
  Image1->raise();
  clearMask();
  setMask(BalloonRegion(Size.width(), Size.height(), fSides));
  DrawOutline();
  fNeedShape = true;
}

void TBallonForm1::DPIChanged(int NewDPI, int OldPPI, float Ratio) {
  TBaseForm::DPIChanged(NewDPI, OldPPI, Ratio);
  // The balloon takes its design size at the new DPI, whatever the scaling made of its parts, but
  // no more than the screen it points into holds: its description wraps to the room left.
  QSize size(ScaleToCurrentFormDPI(kWidth), ScaleToCurrentFormDPI(kHeight));
  if (QScreen* s = Form ? Form->screen() : screen()) size = size.boundedTo(s->availableGeometry().size());
  SetBalloonSize(size);
  // Under the panel's style sheet the texts keep the font they were first polished with: they get
  // the form's new one here (the step title has its own, scaled with the form).
  fPanel->setFont(font());
  for (QWidget* w : fPanel->findChildren<QWidget*>())
    if (w != lbTitle) w->setFont(font());
}

bool TBallonForm1::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type t = Event->type();
  if (t == QEvent::KeyPress && EscapeInTourWindow(Watched, static_cast<QKeyEvent*>(Event))) {
    close();
    return true;
  }
  if ((t == QEvent::Show || t == QEvent::Hide) && Watched != this && IsModalWindow(Watched)) {
    if (t == QEvent::Show && isVisible())
      SuspendForModal();
    else if (t == QEvent::Hide && fSuspended)
      // The modal window is still counted while it hides.
      QTimer::singleShot(0, this, &TBallonForm1::ResumeAfterModal);
  }
  return TBaseForm::eventFilter(Watched, Event);
}

bool TBallonForm1::EscapeInTourWindow(QObject* Watched, const QKeyEvent* Press) const {
  if (Press->key() != Qt::Key_Escape || Press->modifiers() != Qt::NoModifier || !isVisible() || fSuspended ||
      !Form)
    return false;
  // The balloon never takes the focus: Escape in the window it explains is meant for it. It is taken
  // where it arrives first (the window, or the control it was sent to), and not while a menu, a
  // dialog, a drag or an edit in progress wants it.
  QWidget* window = Form->window();
  QWidget* focus = window->focusWidget();
  if (Watched != window->windowHandle() && Watched != (focus ? focus : window)) return false;
  if (QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
      QApplication::mouseButtons() != Qt::NoButton)
    return false;
  return !(qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
           qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus));
}

void TBallonForm1::SuspendForModal() {
  fSuspended = true;
  hide();
}

void TBallonForm1::ResumeAfterModal() {
  if (!fSuspended || fFinished || QApplication::activeModalWidget()) return;
  fSuspended = false;
  if (Form && Form->isVisible()) show();
}

void TBallonForm1::AddPending(const QString& aKey, QWidget* aForm) {
  if (aKey == Key && (isVisible() || gStartQueued)) return;
  for (const auto& p : PendingKeys)
    if (p.first == aKey) return;
  PendingKeys.append({aKey, aForm});
}

QWidget* TBallonForm1::TourForm(const QString& aKey, QWidget* Given) const {
  if (aKey == QLatin1String("prjform") && gActiveProjectWindow)
    if (QWidget* w = gActiveProjectWindow()) return w;
  return Given;
}

QString TBallonForm1::TourText(const QString& TextKey, QLabel* Label, const QString& Default) {
  TLanguageHandler* lh = GetLanguageHandler();
  if (!TextKey.isEmpty() && lh->HasString(TextKey, false)) return lh->GetString(TextKey, Default);
  const QString gcode = lh->GetString(QStringLiteral("GCode"));
  const bool english = !TextKey.isEmpty() && lh->HasString(TextKey, true);
  const QString source = english ? lh->GetString(TextKey, Default) : Default;
  if (cbGoogleTrans->isEnabled() && cbGoogleTrans->isChecked() && gcode != QLatin1String("en") &&
      !source.isEmpty()) {
    if (Label) Label->setText(Tr(QStringLiteral("translating")));
    QString result;
    if (CachedTranslate(source, QStringLiteral("en"), gcode, result, true)) return result;
    cbGoogleTrans->setText(Tr(QStringLiteral("GoogleTranslate"), QStringLiteral("Google Translate")) +
                           QStringLiteral(" *** ERROR ") + LastTranslateError() + QStringLiteral(" ***"));
    return source;
  }
  if (!source.isEmpty()) return source;
  return TextKey;
}

void TBallonForm1::ShowStep() {
  if (fInStep || fFinished) return;
  fInStep = true;
  struct TReset {
    bool& b;
    ~TReset() { b = false; }
  } reset{fInStep};
  TLanguageHandler* lh = GetLanguageHandler();
  cbGoogleTrans->setEnabled(lh->HasString(QStringLiteral("GCode"), false) && lh->LangID() != TourLang());
  LastLang = lh->LangID();
  for (;;) {
    bPrev->setEnabled(N > 0);
    const auto& recs = TourRecords();
    int count = 0;
    bool reached = false;
    for (size_t i = 0; i < recs.size(); ++i) {
      if (recs[i].key != Key) continue;
      const int index = count++;
      if (index < N) continue;
      reached = true;
      const TTourStep st = ParseTourStep(recs[i].content);
      const QString name =
          st.Control == QLatin1String("GraphImage") ? QStringLiteral("GraphImage32") : st.Control;
      Form = TourForm(Key, Form);
      if (!Form || !Form->isVisible()) {
        Finished();
        return;
      }
      // The geometry button lives on the edit panel: the step opens the panel as "Edit..." does.
      if (Key == QLatin1String("prjform") && name == QLatin1String("bGeometry"))
        if (auto* project = qobject_cast<TProjectWindow*>(Form.data()); project && !project->EditVisible())
          if (QAction* edit = project->Command(pcEdit)) edit->trigger();
      QWidget* c = ShowingControl(Form, name);
      if (!c) c = ShowingControl(Form, st.AltControl);
      if (!c) continue;
      // Steps skipped on the way count, so Back and Next move between shown steps.
      N = index;
      fShownN = index;
      CurrControl = c;
      lbFormTitle->setText(TourText(Key, nullptr, QString()));
      lbTitle->setText(TourText(st.TitleKey, lbTitle, st.TitleDefault));
      lbDescr->setText(TourText(st.DescrKey, lbDescr, st.DescrDefault));
      bPrev->setText(Tr(QStringLiteral("Back")));
      bNext->setText(Tr(QStringLiteral("Next")));
      bClose->setText(Tr(QStringLiteral("Close")));
      cbShowThis->setText(Tr(QStringLiteral("ShowTips"), QStringLiteral("Show Tips")));
      if (!cbGoogleTrans->text().contains(QStringLiteral("*** ERROR")))
        cbGoogleTrans->setText(Tr(QStringLiteral("GoogleTranslate"), QStringLiteral("Google Translate")));
      bPrev->setEnabled(N > 0);
      int later = 0;
      for (size_t j = i + 1; j < recs.size(); ++j)
        if (recs[j].key == Key) ++later;
      bNext->setEnabled(later > 0 || !PendingKeys.isEmpty());
      PrevControlRect = QRect();
      PlaceBalloon();
      return;
    }
    if (reached && PendingKeys.isEmpty()) {
      // Only hidden steps ahead: the balloon stays as it is.
      N = fShownN;
      bPrev->setEnabled(N > 0);
      return;
    }
    if (PendingKeys.isEmpty()) {
      Finished();
      return;
    }
    const auto next = PendingKeys.takeFirst();
    Key = next.first;
    Form = next.second;
    N = 0;
    NoteTourShown(Key);
  }
}

TBallonForm1::TButtonGrip TBallonForm1::GripOf(QPushButton* Button) {
  const QPoint local = Button->mapFromGlobal(QCursor::pos());
  return {Button, local, Button->rect().contains(local)};
}

void TBallonForm1::KeepUnderMouse(const TButtonGrip& Grip) {
  // The balloon went to the next control: the mouse goes with the button it clicked, so that the
  // next click in the same place is Next again, not Back.
  if (!Grip.Under || !Grip.Button || !isVisible()) return;
  // Where the window was put: the window system may report the move later.
  const QPoint at = fPlacedAt + Grip.Button->mapTo(this, Grip.Local);
  if (at != QCursor::pos()) QCursor::setPos(Grip.Button->screen(), at);
}

void TBallonForm1::Finished() {
  QTimer::singleShot(0, this, [this] { close(); });
}

void TBallonForm1::PlaceBalloon() {
  if (fInStep) return;
  if (!Form || !Form->isVisible()) {
    close();
    return;
  }
  if (!CurrControl || !CurrControl->isVisible() || GetLanguageHandler()->LangID() != LastLang) {
    ShowStep();
    return;
  }
  const QRect r(CurrControl->mapToGlobal(QPoint(0, 0)), CurrControl->size());
  if (r == PrevControlRect && !fNeedShape) return;
  PrevControlRect = r;
  QScreen* screen = CurrControl->screen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
  const TBalloonSides sides = BalloonSides(r, size(), work);
  if (sides.sx != fSides.sx || sides.sy != fSides.sy || fNeedShape) {
    fSides = sides;
    // The shape reaches the display only once the window is there; until then it is set again.
    fNeedShape = !(windowHandle() && windowHandle()->isExposed());
    clearMask();
    setMask(BalloonRegion(width(), height(), fSides));
    DrawOutline();
  }
  fPlacedAt = BalloonPosition(r, size(), fSides, work);
  move(fPlacedAt);
  // A shaped window moved on a display without a compositor needs its content again.
  update();
}

void TBallonForm1::DrawOutline() {
  QImage img(size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(kOutline);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPolygon tail = BalloonTail(width(), height(), fSides);
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor(0, 255, 0));
  p.drawPolygon(tail);
  p.drawLine(tail[0], tail[3]);
  // The inner part lets the panel show through.
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRoundedRect(QRect(3, kInset + 3, width() - 6, height() - 2 * kInset - 6), 15, 15);
  p.end();
  Image1->setPixmap(QPixmap::fromImage(img));
}

void TBallonForm1::SetIcons() {
  const std::pair<QPushButton*, const char*> icons[] = {
      {bPrev, "back"}, {bNext, "forward"}, {bClose, "cancel"}};
  for (const auto& [button, name] : icons) {
    std::unique_ptr<TBitmapEx> bitmap;
    try {
      bitmap = GetLibIcon(QString::fromLatin1(name), 0, 0, -1, false);
    } catch (const std::exception& ex) {
      GetLogger()->Log(ex, QStringLiteral("Balloon icons"));
    }
    if (!bitmap) continue;
    const TButtonGlyph glyph = MakeButtonGlyph(*bitmap, 16, false, -1, true);
    button->setIcon(QIcon(QPixmap::fromImage(glyph.Normal)));
  }
}

void TBallonForm1::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  SetIcons();
  fFinished = false;
  gStartQueued = false;
  fShownN = N;
  fNeedShape = true;
  cbGoogleTrans->setText(Tr(QStringLiteral("GoogleTranslate"), QStringLiteral("Google Translate")));
  TLanguageHandler* lh = GetLanguageHandler();
  const bool canTranslate = lh->HasString(QStringLiteral("GCode"), false) && lh->LangID() != TourLang();
  cbGoogleTrans->setChecked(canTranslate && RegBool(QStringLiteral("usegoogletranslate"), true));
  cbShowThis->setChecked(RegBool(QStringLiteral("always"), true));
  Timer1->start();
  ShowStep();
}

void TBallonForm1::hideEvent(QHideEvent* e) {
  Timer1->stop();
  TBaseForm::hideEvent(e);
}

void TBallonForm1::reject() {
  close();
}

void TBallonForm1::closeEvent(QCloseEvent* e) {
  if (fInStep) {
    // A request is waiting inside this step: close once it is over.
    e->ignore();
    Finished();
    return;
  }
  fFinished = true;
  fSuspended = false;
  Timer1->stop();
  SetTourClosed(true);
  SetTourRunning(false);
  // A tour waiting behind this one was asked for in this run; closing the balloon declines it too.
  for (const auto& p : PendingKeys) NoteTourShown(p.first);
  PendingKeys.clear();
  TRegistry reg;
  reg.WriteBool(kTourRegKey, QStringLiteral("always"), cbShowThis->isChecked());
  reg.WriteBool(kTourRegKey, QStringLiteral("usegoogletranslate"), cbGoogleTrans->isChecked());
  // Not the dialog's own close handling, which would come back through reject().
  e->accept();
}

TBallonForm1* GetBalloonForm() {
  if (!gBalloon) {
    GetLogger()->Log(llInfo, QStringLiteral("create TBallonForm1"));
    gBalloon = new TBallonForm1();
  }
  return gBalloon;
}

void DestroyBalloonForm() {
  delete gBalloon.data();
  gStartQueued = false;
}

namespace {

// The window the tour points into is on the screen (mapped and exposed).
bool TourWindowShows(QWidget* Form) {
  QWidget* top = Form ? Form->window() : nullptr;
  return !top ||
         (top->isVisible() && !top->isMinimized() && top->windowHandle() && top->windowHandle()->isExposed());
}

void QueueBalloonShow(int DelayMs) {
  GetIdleManager()->AddSingleTask(
      [] {
        if (!gBalloon || !gStartQueued) return;
        // A modal window up now keeps the balloon back until it is gone.
        if (QApplication::activeModalWidget()) {
          gStartQueued = false;
          gBalloon->SuspendForModal();
          return;
        }
        // The balloon never comes before the window it points into: it would stand alone on the screen.
        if (!TourWindowShows(gBalloon->Form)) {
          GetIdleManager()->RepeatCurrentTask(250);
          return;
        }
        gBalloon->show();
      },
      false, QStringLiteral("startballoon"), DelayMs, true);
}

}  // namespace

void StartTour(const QString& Key, QWidget* Form) {
  if (!ToursEnabled()) return;
  NoteTourShown(Key);
  SetTourRunning(true);
  SetTourClosed(false);
  TBallonForm1* b = GetBalloonForm();
  if (b->isVisible() || (gStartQueued && b->Key != Key)) {
    if (b->Key != Key) b->AddPending(Key, Form);
    return;
  }
  b->N = 0;
  b->Form = Form;
  b->Key = Key;
  b->PendingKeys.clear();
  gStartQueued = true;
  QueueBalloonShow(gStartDelay);
}

void AutoStartTour(const QString& Key, QWidget* Form) {
  TBallonForm1* b = GetBalloonForm();
  if (ToursEnabled() && !IsTourRunning() && !b->isVisible() && !ShownTourKeys().contains(Key) &&
      RegBool(QStringLiteral("always"), true) && RegBool(Key, true)) {
    StartTour(Key, Form);
    return;
  }
  if (IsTourRunning()) b->AddPending(Key, Form);
}

void SetTourStartDelay(int Ms) {
  gStartDelay = Ms;
}

void SetTourActiveProjectWindowFunc(QWidget* (*Func)()) {
  gActiveProjectWindow = Func;
}
