/*
 * Shows a message in a fixed-size form with up to five buttons. MessageDlgXP creates the form,
 * fills its fields, calls Setup to lay out text and buttons, then either shows it and returns 0 or
 * runs it and returns the answer. Answers come from BtnClick, keyPressEvent or Timer1Timer;
 * closeEvent or MessageDlgXP stores them when the checkbox is ticked. The forms list themselves in
 * openForms for CloseAllMessageForms, and formsShown counts show events for callers that need to
 * know whether one came up.
 */
#include "appframe/message_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

#include "appframe/animated_image.h"
#include "appframe/app_help.h"
#include "appframe/control_fonts.h"
#include "appframe/control_utils.h"
#include "appframe/foreground_window.h"
#include "appframe/msg_dlg_answers.h"
#include "appframe/system_colors.h"
#include "appframe/work_area.h"
#include "drawing/bitmap_ex.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/str_util.h"

namespace {

QList<QPointer<TMessageDlgFormXP>> openForms;
QPointer<TMessageDlgFormXP> currentForm;
int formsShown = 0;
const QString kTextFromLog = QStringLiteral("<<TEXTFROMLOG>>");
constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 28;
constexpr int kPictureSize = 50;
constexpr int kPictureTop = 12;
constexpr int kBtnPanelHeight = 40;
constexpr int kHideAgainHeight = 24;

struct TButtonInfo {
  TMsgDlgBtn2 button;
  const char* key;
  int result;
};
// Table order is the order on the form. Always and Never answer like YesToAll and NoToAll, and the
// custom results 4096 to 4100 are what ShowWithoutTaskDialog maps to 100 and up.
const TButtonInfo kButtonInfo[] = {
    {mbYes, "Yes", mrYes},
    {mbNo, "No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "Abort", mrAbort},
    {mbRetry, "Retry", mrRetry},
    {mbIgnore, "Ignore", mrIgnore},
    {mbAll, "All", mrAll},
    {mbNoToAll, "NoToAll", mrNoToAll},
    {mbYesToAll, "YesToAll", mrYesToAll},
    {mbHelp, "Help", mrNone},
    {mbAlways, "Always", mrYesToAll},
    {mbNever, "Never", mrNoToAll},
    {mbCustom1, "Custom1", 4096},
    {mbCustom2, "Custom2", 4097},
    {mbCustom3, "Custom3", 4098},
    {mbCustom4, "Custom4", 4099},
    {mbCustom5, "Custom5", 4100},
};

QStyle::StandardPixmap IconOfKind(TMsgDlgType2 kind, bool& has) {
  has = true;
  switch (kind) {
    case mtWarning:
      return QStyle::SP_MessageBoxWarning;
    case mtError:
      return QStyle::SP_MessageBoxCritical;
    case mtInformation:
      return QStyle::SP_MessageBoxInformation;
    case mtConfirmation:
      return QStyle::SP_MessageBoxQuestion;
    default:
      has = false;
      return QStyle::SP_CustomBase;
  }
}

const char* CaptionOfKind(TMsgDlgType2 kind) {
  switch (kind) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirmation";
    default:
      return nullptr;
  }
}

}  // namespace

TMessageDlgFormXP::TMessageDlgFormXP(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MessageDlgFormXP"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  ApplySystemFont(this, true);
  openForms.append(this);

  auto* panel1 = new QWidget(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  Image1 = new TAnimatedImage(panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(8, kPictureTop, kPictureSize, kPictureSize);
  ScrollBox1 = new QScrollArea(panel1);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  // Made without a parent because setWidget hands it to the scroll area.
  MsgLabel = new QLabel();
  MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
  MsgLabel->setWordWrap(true);
  MsgLabel->setTextFormat(Qt::PlainText);
  MsgLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ScrollBox1->setWidget(MsgLabel);
  // A text lower than the picture stands level with its middle; a taller one starts at the top.
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  pnHideAgain = new QWidget(this);
  pnHideAgain->setObjectName(QStringLiteral("pnHideAgain"));
  pnHideAgain->setFixedHeight(kHideAgainHeight);
  cbHideAgain =
      new QCheckBox(GetLanguageHandler()->GetString(QStringLiteral("DontShowThisMessageAgain"),
                                                    QStringLiteral("Don't show this message again")),
                    pnHideAgain);
  cbHideAgain->setObjectName(QStringLiteral("cbHideAgain"));
  cbHideAgain->move(8, 4);

  BtnPanel = new QWidget(this);
  BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
  BtnPanel->setFixedHeight(kBtnPanelHeight);
  for (QPushButton*& b : buttons) {
    b = new QPushButton(BtnPanel);
    b->setGeometry(10, 5, kButtonWidth, kButtonHeight);
    // An auto-default button would click itself on Enter; without that, the key reaches
    // keyPressEvent, which picks the answer.
    b->setAutoDefault(false);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, b] { BtnClick(b); });
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel1, 1);
  layout->addWidget(pnHideAgain);
  layout->addWidget(BtnPanel);

  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, &TMessageDlgFormXP::Timer1Timer);
}

TMessageDlgFormXP::~TMessageDlgFormXP() {
  openForms.removeAll(this);
  openForms.removeAll(nullptr);
}

// Call it after pnHideAgain is shown or hidden, since the height below depends on that. A caller's
// non-empty Icon takes precedence over the picture of the kind.
void TMessageDlgFormXP::Setup(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons,
                              const TBitmapEx* Icon, const QString& CustomButtons) {
  buttonset = Buttons;
  if (Icon && !Icon->Empty()) {
    Image1->SetImage(*Icon, kClBtnFace);
  } else {
    bool has = false;
    const QStyle::StandardPixmap which = IconOfKind(DlgType, has);
    if (has) Image1->SetImage(TBitmapEx(style()->standardIcon(which).pixmap(32, 32).toImage()), kClBtnFace);
  }

  // Text size: two lines' height plus one per line break; the widest line plus 24.
  const QFontMetrics fm(MsgLabel->font());
  const int h = fm.boundingRect(QStringLiteral("Iygq")).height();
  // The log changes while it is shown, so the width is taken from 40 X characters instead of its
  // text.
  const QString measured = Msg == kTextFromLog ? QString(40, QLatin1Char('X')) : Msg;
  QString text = measured;
  // Folding a CR LF pair first makes it count as one break. A text with one CR LF and one LF has
  // three lines, and with h = 16 a height of 32 + 32 = 64.
  text.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
  const QStringList lines = text.split(QLatin1Char('\r'));
  const int textHeight = 2 * h + h * int(lines.size() - 1);
  int textWidth = 0;
  for (const QString& line : lines) textWidth = std::max(textWidth, fm.horizontalAdvance(line));
  textWidth += 24;
  if (Msg == kTextFromLog) {
    fLogMode = true;
    // The logger now writes into MsgLabel; closeEvent has to detach it before the label is
    // destroyed.
    GetLogger()->AttachToLabel(MsgLabel, true);
  } else {
    MsgLabel->setText(Msg);
  }

  // Buttons in the order of the kinds, five at most.
  int used = 0;
  // A local copy that loses one caption per custom button, so the first custom button in the table
  // gets the first caption. The test below relies on the custom kinds having the highest values.
  QString custom = CustomButtons;
  for (const TButtonInfo& info : kButtonInfo) {
    if (!HasButton(Buttons, info.button) || used >= int(buttons.size())) continue;
    QPushButton* b = buttons[std::size_t(used)];
    const QString caption = info.button >= mbCustom1
                                ? CutTokenTrim(custom, u",", false)
                                : GetLanguageHandler()->GetString(QString::fromLatin1(info.key));
    b->setText(caption);
    b->setObjectName(QStringLiteral("btn") + QLatin1String(info.key));
    b->setProperty("modalResult", info.result);
    b->setProperty("helpButton", info.button == mbHelp);
    b->move((kButtonWidth + 8) * used + 10, 5);
    b->show();
    ++used;
  }

  // The whole form, its frame included, fits the work area.
  const QRect area = (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1024, 768))
                         .marginsRemoved(FrameMarginsOf(this));
  const int m = kPictureSize + 24;
  // Two buttons need 2 * 93 + 8 = 194. A text 174 wide plus 74 for the picture column gives 248,
  // the wider of the two; the button row is applied last, so the work area limit cannot cut into
  // it.
  const int total = used * (kButtonWidth + 8) + 8;
  int clientWidth = std::min(textWidth + m, area.width());
  clientWidth = std::max(clientWidth, total);
  int clientHeight = kBtnPanelHeight + std::max(textHeight, kPictureSize + 2 * kPictureTop);
  if (pnHideAgain->isVisibleTo(this)) clientHeight += kHideAgainHeight;
  if (used == 0) {
    clientHeight -= kBtnPanelHeight;
    BtnPanel->hide();
  }
  clientHeight = std::min(clientHeight, area.height());
  // Centres the row: for a width of 248 and two buttons, 124 - 97 = 27, putting them at 37 and
  // 130. Mirrored, the first goes to 248 - 37 - 85 = 126.
  const int shift = clientWidth / 2 - total / 2;
  // Right-to-left reading mirrors the picture, the text and the button row.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (int i = 0; i < used; ++i) {
    QPushButton* b = buttons[std::size_t(i)];
    const int left = b->x() + shift;
    b->move(rtl ? clientWidth - left - b->width() : left, 5);
  }
  Image1->move(rtl ? clientWidth - kPictureSize - 8 : 8, kPictureTop);
  MsgLabel->setFixedSize(textWidth, textHeight);
  ScrollBox1->setGeometry(rtl ? 8 : m, 0, clientWidth - m,
                          std::max(0, clientHeight - (used ? kBtnPanelHeight : 0) -
                                          (pnHideAgain->isVisibleTo(this) ? kHideAgainHeight : 0)));
  // Bars are allowed only on an axis where the form has reached the work area; elsewhere the text
  // was given the room it was measured for.
  ScrollBox1->setHorizontalScrollBarPolicy(clientWidth >= area.width() ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
  ScrollBox1->setVerticalScrollBarPolicy(clientHeight >= area.height() ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
  setFixedSize(clientWidth, clientHeight);

  if (const char* caption = CaptionOfKind(DlgType)) {
    setWindowTitle(GetLanguageHandler()->GetString(QString::fromLatin1(caption)));
  }
  // The title without dots, to which each tick appends its own count.
  fCaption = windowTitle();
}

void TMessageDlgFormXP::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ++formsShown;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // The frame may be known only now: the text area gives up what it takes beyond the work area.
    const QMargins frame = FrameMarginsOf(this);
    // A form 1912 wide with 8 pixel frame sides on a work area of 1920 is 1912 + 16 - 1920 = 8 too
    // wide, so form and text area both lose 8.
    const int dw = std::max(0, width() + frame.left() + frame.right() - area.width());
    const int dh = std::max(0, height() + frame.top() + frame.bottom() - area.height());
    if (dw > 0 || dh > 0) {
      ScrollBox1->resize(ScrollBox1->width() - dw, ScrollBox1->height() - dh);
      if (dw > 0) ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      if (dh > 0) ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      setFixedSize(width() - dw, height() - dh);
    }
    CentreWindow(this, area.center());
  }
  BringWindowToForeground(this, 0);
}

// fResult must be set before closing, because closeEvent stores it as the remembered answer. A
// modal form ends its exec through done; the other closes, and deletes itself through
// WA_DeleteOnClose.
void TMessageDlgFormXP::SetResultAndMaybeClose(int result) {
  fResult = result;
  setResult(result);
  if (isModal()) {
    done(result);
  } else {
    close();
  }
}

void TMessageDlgFormXP::BtnClick(QPushButton* button) {
  if (button->property("helpButton").toBool()) {
    HelpClick();
    return;
  }
  const int result = button->property("modalResult").toInt();
  if (fOnExit && !fOnExit(this, result)) return;
  SetResultAndMaybeClose(result);
}

void TMessageDlgFormXP::HelpClick() {
  OpenApplicationHelp(fHelpContext);
}

void TMessageDlgFormXP::keyPressEvent(QKeyEvent* event) {
  const auto has = [this](TMsgDlgBtn2 b) { return HasButton(buttonset, b); };
  // Escape answers Cancel, else No, else OK when that is the sole button. Otherwise the key is
  // swallowed, so QDialog does not reject a question that needs an answer.
  if (event->key() == Qt::Key_Escape) {
    if (has(mbCancel)) {
      SetResultAndMaybeClose(mrCancel);
    } else if (has(mbNo)) {
      SetResultAndMaybeClose(mrNo);
    } else if (buttonset == MsgDlgButtons({mbOK})) {
      SetResultAndMaybeClose(mrOk);
    }
    return;
  }
  // Enter takes OK, then Yes, then YesToAll, and is swallowed too when none of them is present.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (has(mbOK)) {
      SetResultAndMaybeClose(mrOk);
    } else if (has(mbYes)) {
      SetResultAndMaybeClose(mrYes);
    } else if (has(mbYesToAll)) {
      SetResultAndMaybeClose(mrYesToAll);
    }
    return;
  }
  const QString typed = event->text();
  // A letter clicks the first visible button whose caption starts with it, ignoring case and
  // ampersands; Y therefore picks Yes before YesToAll. Clicking goes through BtnClick and so asks
  // fOnExit.
  if (fResult == 0 && !typed.isEmpty() && typed.at(0).isPrint()) {
    for (QPushButton* b : buttons) {
      const QString caption = b->text().remove(QLatin1Char('&'));
      if (b->isVisible() && !caption.isEmpty() && caption.startsWith(typed.at(0), Qt::CaseInsensitive)) {
        b->click();
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

void TMessageDlgFormXP::Timer1Timer() {
  // The tick that reaches 0 ends the message; the earlier ones refresh the title and the stacking.
  if (Timer1Cycles > 0) --Timer1Cycles;
  if (Timer1Cycles != 0) {
    // Another window of the program came in front: the message goes before it again. One shown
    // without activation only rises, so that it takes no keys from the window the user works in.
    QWidget* active = QApplication::activeWindow();
    // Other message forms are left out, otherwise two open ones would keep covering each other in
    // turn.
    if (active && active != this && !qobject_cast<TMessageDlgFormXP*>(active)) {
      if (testAttribute(Qt::WA_ShowWithoutActivating))
        raise();
      else
        BringWindowToForeground(this, 0);
    }
    // The dots grow by one about each 300 ms: 9 cycles left give 900 / 300 = 3 and no dots, 6 give
    // one, 3 give two, below that three.
    const int dots = 3 - ((Timer1Cycles * Timer1.interval() / 300) % 4);
    setWindowTitle(fCaption + QString(dots, QLatin1Char('.')));
    return;
  }
  Timer1.stop();
  if (Modal) {
    fResult = mrOk;
    done(mrOk);
  } else if (isModal()) {
    fResult = mrCancel;
    done(mrCancel);  // a timed window that runs out ends as closed
  } else {
    close();
  }
}

void TMessageDlgFormXP::closeEvent(QCloseEvent* event) {
  if (fLogMode) GetLogger()->DetachLabel();
  if (!fRegKeyHideAgain.isEmpty() && cbHideAgain->isChecked()) {
    // An unanswered close is stored as mrOk, since 0 would read back as no answer at all.
    WriteMsgDlgAutoResult(fRegKeyHideAgain, fResult > 0 ? fResult : mrOk);
  }
  Timer1.stop();
  if (isModal() && fResult == 0) setResult(mrCancel);
  // A newer form may have become current and must stay so.
  if (currentForm == this) currentForm = nullptr;
  QDialog::closeEvent(event);
}

int MessageDlgXP(const QString& Msg, TMsgDlgType2 DlgType, TMsgDlgButtons2 Buttons, int HelpCtx, int Duration,
                 bool ReturnImmediately, const TBitmapEx* Icon, const QString& CustomButtons,
                 const QString& RegKeyHideAgain, bool NoActivate, TOnMsgDlgExitEvent OnExit) {
  if (!RegKeyHideAgain.isEmpty()) {
    if (const int answer = ReadMsgDlgAutoResult(RegKeyHideAgain)) return answer;
  }
  // Up to three attempts: an exception is logged and a fresh form tried, and 0 is returned when
  // all fail.
  for (int attempt = 0; attempt < 3; ++attempt) {
    try {
      // The main window owns the message, not whichever window happens to be active: that one may
      // close while a message shown without waiting is still up, and take the message with it.
      auto* form = new TMessageDlgFormXP(ApplicationMainForm());
      currentForm = form;
      form->setAttribute(Qt::WA_DeleteOnClose);
      form->fRegKeyHideAgain = RegKeyHideAgain;
      form->fHelpContext = HelpCtx;
      form->pnHideAgain->setVisible(!RegKeyHideAgain.isEmpty());
      form->fOnExit = std::move(OnExit);
      form->Setup(Msg, DlgType, Buttons, Icon, CustomButtons);
      const bool timed = Duration != 0;
      form->Modal = !timed && !ReturnImmediately;
      // With 100 ms ticks, 5000 ms become 50 cycles, and 40 ms, rounded to 0, are raised to 1.
      if (timed)
        form->Timer1Cycles = std::max(1, int(std::nearbyint(double(Duration) / form->Timer1.interval())));
      if (ReturnImmediately) {
        if (!timed) form->Timer1Cycles = INT_MAX;
        form->Timer1.start();
        // NoActivate counts only for a timed message; an untimed one may be activated.
        form->setAttribute(Qt::WA_ShowWithoutActivating, timed && NoActivate);
        form->show();
        return 0;
      }
      if (timed) form->Timer1.start();
      // The form must still exist after exec so that the checkbox can be read; it is deleted by
      // hand below.
      form->setAttribute(Qt::WA_DeleteOnClose, false);
      // The owner may be destroyed while exec runs and take the form along; the guard is then null
      // and only the result is used.
      QPointer<TMessageDlgFormXP> guard(form);
      const int result = form->exec();
      if (guard) {
        if (!form->fRegKeyHideAgain.isEmpty() && form->cbHideAgain->isChecked()) {
          WriteMsgDlgAutoResult(form->fRegKeyHideAgain, result > 0 ? result : mrOk);
        }
        delete form;
      }
      return result;
    } catch (const std::exception& e) {
      GetLogger()->Log(e, QStringLiteral("MessageDlgXP"));
    }
  }
  return 0;
}

void CloseAllMessageForms() {
  // Works on a copy, newest first, because forms take themselves out of openForms when destroyed.
  const QList<QPointer<TMessageDlgFormXP>> forms = openForms;
  for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
    if (*it) (*it)->close();
  }
  openForms.clear();
  currentForm = nullptr;
}

TMessageDlgFormXP* CurrentMessageForm() {
  return currentForm;
}

QList<TMessageDlgFormXP*> OpenMessageForms() {
  QList<TMessageDlgFormXP*> forms;
  for (const auto& f : openForms) {
    if (f) forms << f;
  }
  return forms;
}

// The count only grows, so callers compare two readings instead of testing the value.
int MessageFormsShown() {
  return formsShown;
}
