/*
 * Builds a task dialog out of ordinary widgets. The constructor makes the parts each form has;
 * setupwin fills them once from the public fields and adds the radio buttons and the push buttons
 * or command links, so the fields have to be set before setupwin or execute. A click, Escape or
 * the close box goes through EndWith, which keeps the check box state and hands the identifier to
 * done. Meanwhile a timer calls the user's callback and shows the position it leaves, and
 * FitToContents enlarges a shown form that has become too small for its texts.
 */
#include "appframe/emulated_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "appframe/breakable_text.h"
#include "appframe/picture_provider.h"
#include "appframe/radio_button.h"
#include "appframe/shell_open.h"
#include "appframe/task_dialog.h"
#include "appframe/work_area.h"
#include "foundation/logger.h"

namespace {

const QColor kInstructionColor(85, 90, 143);
const QColor kLinkColor(60, 110, 210);
const QColor kLowerAreaColor(240, 240, 240);
// Limits the custom buttons and the radio buttons. Common buttons are appended without this check,
// but in command link mode they come first and so use up part of the room.
constexpr int kMaxButtons = 50;
constexpr int kMinButtonWidth = 68;

// A child widget shows its parent's background unless autoFillBackground is on, so the palette
// colour alone would not appear.
void Paint(QWidget* w, const QColor& c) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
}

QString WithoutAccelerator(QString s) {
  return s.remove(QLatin1Char('&'));
}

// One clock for all forms, started at its first use. Only differences from fTime0 are taken, so
// its starting point does not matter.
QElapsedTimer& Clock() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock;
}

}  // namespace

TEmulatedForm::TEmulatedForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("emulatedform"));
  // CustomizeWindowHint switches off the default title bar controls, leaving just those named
  // here. setupwin later takes the close box away again when the form may not be escaped.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  if (!QApplication::applicationDisplayName().trimmed().isEmpty())
    Title = QApplication::applicationDisplayName();

  auto* upper = new QWidget(this);
  upper->setObjectName(QStringLiteral("Panel1"));
  Paint(upper, Qt::white);
  auto* upperRow = new QHBoxLayout(upper);
  upperRow->setContentsMargins(12, 11, 12, 11);
  fIcon = new QLabel(upper);
  fIcon->setObjectName(QStringLiteral("Image1"));
  fIcon->setFixedSize(36, 36);
  upperRow->addWidget(fIcon, 0, Qt::AlignTop);
  fUpper = new QVBoxLayout();
  upperRow->addLayout(fUpper, 1);
  fInstruction = new QLabel(upper);
  fInstruction->setObjectName(QStringLiteral("Instruction"));
  fInstruction->setWordWrap(true);
  // Messages carry texts from files (names, comments): markup in them stays text.
  fInstruction->setTextFormat(Qt::PlainText);
  QFont big = fInstruction->font();
  big.setPointSize(12);
  fInstruction->setFont(big);
  QPalette ip = fInstruction->palette();
  ip.setColor(QPalette::WindowText, kInstructionColor);
  fInstruction->setPalette(ip);
  fContent = new QLabel(upper);
  fContent->setObjectName(QStringLiteral("Content"));
  fContent->setWordWrap(true);
  fContent->setTextFormat(Qt::RichText);
  fContent->setTextInteractionFlags(Qt::TextBrowserInteraction);
  fDetails = new QLabel(upper);
  fDetails->setObjectName(QStringLiteral("Details"));
  fDetails->setWordWrap(true);
  fDetails->setTextFormat(Qt::RichText);
  fDetails->setTextInteractionFlags(Qt::TextBrowserInteraction);
  for (QLabel* l : {fContent, fDetails}) {
    // With external opening off, QLabel emits linkActivated instead of opening the address itself,
    // so each link reaches OpenLinkWithShell.
    l->setOpenExternalLinks(false);
    connect(l, &QLabel::linkActivated, this, [](const QString& link) { OpenLinkWithShell(link); });
  }
  fProgress = new QProgressBar(upper);
  fProgress->setObjectName(QStringLiteral("ProgressBar"));
  fUpper->addWidget(fInstruction);
  fUpper->addWidget(fContent);
  fUpper->addWidget(fDetails);
  fUpper->addWidget(fProgress);

  auto* lower = new QWidget(this);
  lower->setObjectName(QStringLiteral("Panel2"));
  Paint(lower, kLowerAreaColor);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(12, 11, 12, 8);
  auto* row = new QHBoxLayout();
  fExpand = new QToolButton(lower);
  fExpand->setObjectName(QStringLiteral("lesslabel"));
  fExpand->setAutoRaise(true);
  fExpand->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(fExpand, &QToolButton::clicked, this, [this] { SetExpanded(!fExpanded); });
  fCheck = new QCheckBox(lower);
  fCheck->setObjectName(QStringLiteral("VerifyCheckBox"));
  fButtonRow = new QWidget(lower);
  auto* buttons = new QHBoxLayout(fButtonRow);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(12);
  row->addWidget(fExpand);
  row->addWidget(fCheck);
  row->addStretch(1);
  row->addWidget(fButtonRow);
  lowerLayout->addLayout(row);
  auto* footerRow = new QHBoxLayout();
  fFooterIcon = new QLabel(lower);
  fFooterIcon->setObjectName(QStringLiteral("FooterIcon"));
  fFooter = new QLabel(lower);
  fFooter->setObjectName(QStringLiteral("footerlabel"));
  fFooter->setTextFormat(Qt::RichText);
  fFooter->setTextInteractionFlags(Qt::TextBrowserInteraction);
  connect(fFooter, &QLabel::linkActivated, this, [](const QString& link) { OpenLinkWithShell(link); });
  footerRow->addWidget(fFooterIcon);
  footerRow->addWidget(fFooter, 1);
  lowerLayout->addLayout(footerRow);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The stretch gives spare height to the white area; the grey one keeps the height it needs.
  layout->addWidget(upper, 1);
  layout->addWidget(lower);

  fTimer2.setInterval(200);
  connect(&fTimer2, &QTimer::timeout, this, &TEmulatedForm::Timer2Tick);
}

// Resets the description of the dialog, not the widgets: fLaidOut stays as it is, so a form
// already laid out keeps its look. The progress range, the expand captions, forcetopmost and
// defaultcheckboxchecked also keep their values.
void TEmulatedForm::ClearAll() {
  Title.clear();
  Instruction.clear();
  Content.clear();
  Expandedtext.clear();
  Footer.clear();
  VerificationText.clear();
  CommonButtons = 0;
  CustomButtons.clear();
  RadioButtons.clear();
  Icon = footericon = 0;
  DefaultButton = defaultradiobutton = -1;
  Options = doHyperlinks;
  UserCallbackProc = nullptr;
  VerifyResult = false;
  RadioButtonResult = -1;
}

int TEmulatedForm::AddCustomButton(const QString& text) {
  // Identifiers follow the size of the list: the first button gets 100, the third 102. Clearing
  // the list starts again at 100.
  const int id = 100 + int(CustomButtons.size());
  CustomButtons.append({id, text.left(kMaxCaptionLength)});
  return id;
}

// Looks for the program's own picture first and falls back to the style's icon. Sizes under 24
// take the "sm" names where there is one, so the footer's 17 gets "zinfosm" and the main icon's 32
// gets "zinfo". An unknown icon gives a null pixmap, by which setupwin hides the footer icon.
QPixmap TEmulatedForm::IconPixmap(int icon, int size) const {
  const bool small = size < 24;
  QString name;
  QStyle::StandardPixmap standard = QStyle::SP_MessageBoxInformation;
  switch (icon) {
    case tdiError:
      name = small ? QStringLiteral("zerrorsm") : QStringLiteral("zerror");
      standard = QStyle::SP_MessageBoxCritical;
      break;
    case tdiQuestion:
      name = small ? QStringLiteral("zquestionsm") : QStringLiteral("zquestion");
      standard = QStyle::SP_MessageBoxQuestion;
      break;
    case tdiWarning:
      name = QStringLiteral("zwarning");
      standard = QStyle::SP_MessageBoxWarning;
      break;
    case tdiInformation:
      name = small ? QStringLiteral("zinfosm") : QStringLiteral("zinfo");
      break;
    case tdiShield:
      name = QStringLiteral("zshield");
      standard = QStyle::SP_VistaShield;
      break;
    default:
      return {};
  }
  const QImage picture = GetLibPicture(name);
  if (!picture.isNull())
    return QPixmap::fromImage(picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // The style's icons come in a few sizes and never larger than their largest.
  const QPixmap drawn = style()->standardIcon(standard).pixmap(size, size);
  // An icon drawn 24 wide when 32 was asked for is scaled up to 32.
  return drawn.width() >= size ? drawn
                               : drawn.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Fills Buttons in the order setupwin numbers them. For push buttons both groups are reversed,
// because Button1 stands rightmost: customs A, B and commons X, Y give B, A, Y, X, which reads X,
// Y, A, B from the left. Command links run from top to bottom, so there the commons come first and
// nothing is reversed.
void TEmulatedForm::BuildButtons() {
  Buttons.clear();
  const bool links = Options & doCommandLinks;
  auto addCustom = [this](const TEmulDialog_Button& b) {
    if (Buttons.size() < kMaxButtons) Buttons.append(b);
  };
  if (!links) {
    for (auto it = CustomButtons.crbegin(); it != CustomButtons.crend(); ++it) addCustom(*it);
  }
  // A dialog without buttons gets OK, so that there is something to end it with. The choice is
  // written to the field itself.
  if (CustomButtons.isEmpty() && CommonButtons == 0) CommonButtons = MsgDlgButtons({mbOK});
  QList<TEmulDialog_Button> common;
  for (const TCommonButton& c : kCommonButtons) {
    if (!HasButton(CommonButtons, c.button)) continue;
    const QString caption = QString::fromLatin1(c.caption);
    common.append({c.id, links ? WithoutAccelerator(caption) : caption});
  }
  if (links) {
    Buttons += common;
    for (const TEmulDialog_Button& b : CustomButtons) addCustom(b);
  } else {
    for (auto it = common.crbegin(); it != common.crend(); ++it) Buttons.append(*it);
  }
}

// Runs once: a second pass would add the radio buttons and buttons again. It may therefore be
// called before execute, which then only shows the form.
void TEmulatedForm::setupwin() {
  if (fLaidOut) return;
  fLaidOut = true;
  BuildButtons();
  setWindowTitle(Title);
  // For these values the label is hidden, and the layout gives its width to the texts.
  const bool showIcon = Icon != 0 && Icon != -1 && Icon != 32512 && Icon != 32517;
  fIcon->setVisible(showIcon);
  if (showIcon) fIcon->setPixmap(IconPixmap(Icon, 32));
  SetInstruction(Instruction);
  SetContent(Content);
  fDetails->setText(TaskDialogTextToHtml(Expandedtext, Options & doHyperlinks, kLinkColor));
  fDetails->setVisible(false);
  fExpand->setVisible(!Expandedtext.isEmpty());
  fExpand->setText(CollapsedControlText);

  const bool wantProgress = Options & doProgressBar;
  fProgress->setVisible(wantProgress);
  // The range comes before the value, since QProgressBar ignores a value outside its range.
  fProgress->setRange(MinProgressBar, MaxProgressBar);
  fProgress->setValue(0);

  for (int i = 0; i < RadioButtons.size() && i < kMaxButtons; ++i) {
    const TEmulDialog_Button& b = RadioButtons.at(i);
    auto* radio = new TRadioButton(b.buttonText, this);
    radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
    // Connected before setChecked below, so that the preselected button also lands in
    // RadioButtonResult.
    connect(radio, &QRadioButton::toggled, this, [this, id = b.nButtonId](bool on) {
      if (on) RadioButtonResult = id;
    });
    fUpper->addWidget(radio);
    fRadios << radio;
    // A default below 200, such as -1, checks the first button. With 201 the button of that
    // identifier is checked; if none has it, nothing is checked and RadioButtonResult stays as it
    // was.
    if (b.nButtonId == defaultradiobutton || (defaultradiobutton < 200 && i == 0)) radio->setChecked(true);
  }

  bool allowEscape = Options & doAllowEscape;
  if (Options & doCommandLinks) {
    for (int i = 0; i < Buttons.size(); ++i) {
      const TEmulDialog_Button& b = Buttons.at(i);
      // The first line feed parts title and description: "Save\nKeeps the file" shows "Save" with
      // "Keeps the file" beneath it.
      const qsizetype lf = b.buttonText.indexOf(QLatin1Char('\n'));
      auto* link = new QCommandLinkButton(lf < 0 ? b.buttonText : b.buttonText.left(lf).trimmed(),
                                          lf < 0 ? QString() : b.buttonText.mid(lf + 1).trimmed(), this);
      link->setObjectName(QStringLiteral("CommandLink%1").arg(i + 1));
      connect(link, &QCommandLinkButton::clicked, this, [this, id = b.nButtonId] { EndWith(id); });
      fUpper->addWidget(link);
      fCommandLinks << link;
      // A way to cancel among the buttons also opens Escape and the close box, even if the caller
      // did not set doAllowEscape. The push buttons below follow the same rule.
      if (b.nButtonId == 2 || b.buttonText.contains(QLatin1String("Cancel"))) allowEscape = true;
    }
    SelectCommandLink(0);
  } else {
    // Button1 is the rightmost: the row is filled from the left with the last one first.
    auto* row = static_cast<QHBoxLayout*>(fButtonRow->layout());
    // Prepending while counting down keeps fPushButtons in the order of Buttons, so its first
    // entry is Button1.
    for (qsizetype i = Buttons.size() - 1; i >= 0; --i) {
      const TEmulDialog_Button& b = Buttons.at(i);
      auto* button = new QPushButton(b.buttonText, fButtonRow);
      button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
      // An autoDefault button would become the default on taking the focus, and Enter would no
      // longer press the one chosen below.
      button->setAutoDefault(false);
      // The accelerator mark is not drawn, so it is left out of the measure. A caption 40 wide
      // gives 54 and is raised to 68; one 100 wide gives 114.
      const int width = button->fontMetrics().horizontalAdvance(WithoutAccelerator(b.buttonText)) + 14;
      button->setMinimumWidth(std::max(kMinButtonWidth, width));
      button->setProperty("buttonId", b.nButtonId);
      connect(button, &QPushButton::clicked, this, [this, id = b.nButtonId] { EndWith(id); });
      row->addWidget(button);
      fPushButtons.prepend(button);
      if (b.nButtonId == 2 || b.buttonText.contains(QLatin1String("Cancel"))) allowEscape = true;
    }
    // Without a match for DefaultButton the last entry, which is the leftmost button, becomes the
    // default.
    QPushButton* def = fPushButtons.isEmpty() ? nullptr : fPushButtons.last();
    for (QPushButton* button : fPushButtons) {
      if (button->property("buttonId").toInt() == DefaultButton) def = button;
    }
    if (def) {
      def->setDefault(true);
      def->setFocus();
    }
  }
  // Written back to Options because keyPressEvent and closeEvent read the permission there.
  if (allowEscape) Options |= doAllowEscape;
  // Qt hides a visible window when its flags change, so these calls belong before the showing.
  setWindowFlag(Qt::WindowCloseButtonHint, allowEscape);
  if (Options & doCanBeMinimized) setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  if (forcetopmost) setWindowFlag(Qt::WindowStaysOnTopHint, true);

  const QString verification = VerificationText.trimmed();
  fCheck->setVisible(!verification.isEmpty());
  fCheck->setText(verification);
  fCheck->setChecked(defaultcheckboxchecked);

  fFooterText = TaskDialogTextToHtml(Footer, Options & doHyperlinks, kLinkColor);
  fFooter->setText(fFooterText);
  fFooter->setVisible(!Footer.isEmpty());
  const QPixmap footerPicture = IconPixmap(footericon, 17);
  fFooterIcon->setPixmap(footerPicture);
  fFooterIcon->setVisible(!footerPicture.isNull() && !Footer.isEmpty());

  if (wantProgress || (Options & doTimerCallback)) fTimer2.start();
  adjustSize();
  // Centres on the frame of the parent's top-level window if asked to and there is a parent,
  // otherwise on the primary screen without its task bars.
  QWidget* relative = (Options & doPositionRelativeToWindow) ? parentWidget() : nullptr;
  const QRect around = relative ? relative->window()->frameGeometry()
                       : QGuiApplication::primaryScreen()
                           ? QGuiApplication::primaryScreen()->availableGeometry()
                           : QRect();
  CentreWindow(this, around.center());
  // Comes last because SetExpanded resizes the form, which then grows from the place it was just
  // given.
  if (Options & doOpenExpanded) SetExpanded(true);
}

int TEmulatedForm::execute() {
  setupwin();
  return exec();
}

// A new font changes the room the texts need, so the count of fits starts again. The icon keeps
// its proportion of 32 to 36: a label grown to 72 gets a picture of 64.
void TEmulatedForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  fFits = 0;
  // Scaled to another DPI: the picture fills its grown place.
  if (fLaidOut && fIcon->isVisibleTo(this)) fIcon->setPixmap(IconPixmap(Icon, fIcon->width() * 32 / 36));
}

// Acts only on a visible form that is neither maximized nor full screen, and only when it is
// narrower or lower than its layout needs.
void TEmulatedForm::FitToContents() {
  QLayout* l = layout();
  if (!l || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  l->activate();
  const QSize least = l->totalMinimumSize();
  // Wrapped labels need more height the narrower they are, so the height is measured at the width
  // the form will have at least.
  const int tall = l->hasHeightForWidth() ? l->totalHeightForWidth(std::max(width(), least.width())) : 0;
  if (width() >= least.width() && height() >= std::max(least.height(), tall)) return;
  // A window system that refuses the size gets no endless requests.
  if (++fFits > 3) return;
  // Taken before the resize, so that the form grows around its centre and not from its corner.
  const QPoint centre = frameGeometry().center();
  adjustSize();
  CentreWindow(this, centre);
}

void TEmulatedForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  fFits = 0;
  // The window system may report a size the form had before it grew for a new DPI, after the
  // growing, and the toolkit may take it without telling the form: the form asks again for the
  // room its texts take, whichever came first.
  if (QWindow* window = windowHandle(); window && window != fWatchedWindow) {
    // Remembering the window keeps repeated showings from connecting twice, while a newly created
    // native window is still picked up.
    fWatchedWindow = window;
    // The zero timer defers the fit until the current size event has been handled. With the form
    // as context, a pending fit is dropped if the form is destroyed.
    const auto fit = [this] { QTimer::singleShot(0, this, [this] { FitToContents(); }); };
    connect(window, &QWindow::widthChanged, this, fit);
    connect(window, &QWindow::heightChanged, this, fit);
  }
  fTime0 = Clock().elapsed();
  if (TaskDialog) TaskDialog->NotifyShown();
}

void TEmulatedForm::SetContent(const QString& s) {
  fContent->setText(TaskDialogTextToHtml(s, Options & doHyperlinks, kLinkColor));
  fContent->setVisible(!s.isEmpty());
}

void TEmulatedForm::SetInstruction(const QString& s) {
  Instruction = s;
  // The messages write their line breaks as the original did: CR, CR LF or LF.
  QString instruction = s.trimmed();
  // The pair is replaced first; otherwise "a\r\nb" would become two breaks instead of one.
  instruction.replace(QLatin1String("\r\n"), QLatin1String("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  fInstruction->setText(BreakableText(instruction));
  fInstruction->setVisible(!instruction.isEmpty());
  // A new text gets its own three fits. Before the showing, the adjustSize in setupwin does this
  // work.
  if (isVisible()) {
    fFits = 0;
    FitToContents();
  }
}

// Without details nothing happens and Expanded keeps its value. adjustSize enlarges the form for
// the details and shrinks it again when they are hidden.
void TEmulatedForm::SetExpanded(bool expanded) {
  if (Expandedtext.isEmpty()) return;
  fExpanded = expanded;
  fDetails->setVisible(expanded);
  fExpand->setText(expanded ? ExpandedControlText : CollapsedControlText);
  fExpand->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
  adjustSize();
}

void TEmulatedForm::SelectCommandLink(int index) {
  if (fCommandLinks.isEmpty()) return;
  // Wraps at both ends. The size is added because % keeps the sign in C++: with three links, -1
  // becomes 2 and 3 becomes 0.
  fSelectedLink = (index % int(fCommandLinks.size()) + int(fCommandLinks.size())) % int(fCommandLinks.size());
  fCommandLinks.at(fSelectedLink)->setFocus();
}

void TEmulatedForm::keyPressEvent(QKeyEvent* event) {
  // Keys of the numeric pad carry KeypadModifier and count as plain too.
  const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if (!fCommandLinks.isEmpty() && plain) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
      // Tab can move the focus without changing fSelectedLink, so the focused link takes
      // precedence as the starting point.
      int current = fSelectedLink;
      for (int i = 0; i < fCommandLinks.size(); ++i) {
        if (fCommandLinks.at(i)->hasFocus()) current = i;
      }
      SelectCommandLink(current + (event->key() == Qt::Key_Down ? 1 : -1));
      return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && fSelectedLink >= 0) {
      for (int i = 0; i < fCommandLinks.size(); ++i) {
        // If the focus is elsewhere, for example on the check box, Enter runs the link selected
        // last.
        if (fCommandLinks.at(i)->hasFocus()) fSelectedLink = i;
      }
      fCommandLinks.at(fSelectedLink)->click();
      return;
    }
  }
  // Escape never reaches QDialog, whose own handling would reject the form even without
  // doAllowEscape.
  if (event->key() == Qt::Key_Escape) {
    if (plain && (Options & doAllowEscape)) EndWith(mrCancel);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Until the form has ended the event is ignored in either case: EndWith ends it through done with
// a proper result, and without doAllowEscape it stays open.
void TEmulatedForm::closeEvent(QCloseEvent* event) {
  if (fEnded) {
    QDialog::closeEvent(event);
  } else if (Options & doAllowEscape) {
    event->ignore();
    EndWith(mrCancel);
  } else {
    event->ignore();
  }
}

// All endings meet here. The flags are set before QDialog::done, so a close event or signal it
// causes already finds the form ended.
void TEmulatedForm::done(int r) {
  fTimer2.stop();
  fEnded = true;
  if (TaskDialog) TaskDialog->Showing = false;
  QDialog::done(r);
}

void TEmulatedForm::EndWith(int id) {
  // Read before done, so that whoever is told of the end finds the final state.
  VerifyResult = fCheck->isChecked();
  done(id);
}

// Presses the real button, so a call takes the same path as a user's click. An identifier that no
// button has ends the form directly, unless it has already ended.
void TEmulatedForm::ClickButton(int id) {
  fTimer2.stop();
  for (QPushButton* b : fPushButtons) {
    if (b->property("buttonId").toInt() == id) {
      b->click();
      return;
    }
  }
  for (int i = 0; i < fCommandLinks.size(); ++i) {
    // setupwin makes one link for each entry of Buttons in the same order, so the index serves
    // both lists.
    if (Buttons.value(i).nButtonId == id) {
      fCommandLinks.at(i)->click();
      return;
    }
  }
  if (!fEnded) done(id);
}

// Works on the push buttons that setupwin made; command links are not touched.
void TEmulatedForm::EnableButton(int id, bool state) {
  for (QPushButton* b : fPushButtons) {
    if (b->property("buttonId").toInt() == id) b->setEnabled(state);
  }
}

void TEmulatedForm::Timer2Tick() {
  if (!UserCallbackProc) {
    fTimer2.stop();
    SetContent(QStringLiteral("Callback procedure not assigned"));
    return;
  }
  // The callback starts from the bar's value or, without a visible bar, from the number of
  // intervals since the showing: 1000 ms at 200 gives 5.
  int pos =
      fProgress->isVisible() ? fProgress->value() : int((Clock().elapsed() - fTime0) / fTimer2.interval());
  TTaskDialogProgressState state = psNormal;
  // An exception must not pass through Qt's event loop. It is logged, and the form stays open
  // without its timer.
  try {
    UserCallbackProc(TaskDialog ? static_cast<QObject*>(TaskDialog) : this, pos, state);
  } catch (const std::exception& e) {
    fTimer2.stop();
    GetLogger()->Log(e, QStringLiteral("Task dialog timer"));
    return;
  }
  // This ends the form as cancelled even when Escape is not allowed.
  if (state == psErrors) {
    fTimer2.stop();
    EndWith(mrCancel);
    return;
  }
  if (pos < 0) {
    // A negative position turns the footer into a row of dots: -1 gives none, -4 gives three, -50
    // gives 49, and -51 starts again at none.
    fFooter->setText(QString((-pos - 1) % 50, QLatin1Char('.')));
    fFooter->setVisible(true);
  } else if (fProgress->isVisible()) {
    fProgress->setValue(pos);
  }
}
