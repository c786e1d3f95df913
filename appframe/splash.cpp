/*
 * Builds and tracks a single start-up window, together with the busy cursor that goes with it.
 * InitSplash has to run before ShowSplash for the command-line switch to count. ShowSplash creates
 * the window and CloseSplash takes it down, called directly or through kCloseSplashEvent. The
 * file-level pointer names the current window and the cursor flag keeps the override cursor
 * balanced, so repeated calls to either function do no harm.
 */
#include "appframe/splash.h"

#include <QApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "appframe/picture_provider.h"
#include "foundation/logger.h"
#include "foundation/system_font.h"

namespace {

TSplash* currentSplash = nullptr;
bool switchedOff = false;
bool cursorSet = false;
const QSize kSplashSize(496, 250);

}  // namespace

TSplash::TSplash(QWidget* parent) : TBaseForm(parent) {
  GetLogger()->Log(llDebug, QStringLiteral("splash create"));
  setObjectName(QStringLiteral("Splash"));
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  // close() also deletes the window, so it must be created with new, as ShowSplash does, and not
  // on the stack.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kSplashSize);
  BG = GetLibPicture(QStringLiteral("splash2013.png"));

  HtmlViewer1 = new QTextBrowser(this);
  HtmlViewer1->setObjectName(QStringLiteral("HtmlViewer1"));
  HtmlViewer1->setFrameShape(QFrame::NoFrame);
  HtmlViewer1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  HtmlViewer1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  HtmlViewer1->setFocusPolicy(Qt::NoFocus);
  HtmlViewer1->setTextInteractionFlags(Qt::NoTextInteraction);
  QFont font(GetSystemUIFontName());
  font.setPointSize(ScaleToCurrentMonitorDPI(13));
  HtmlViewer1->document()->setDefaultFont(font);
  HtmlViewer1->document()->setDocumentMargin(0);
  // The viewer asks for "BG" by name; the picture stands in the document's resources.
  HtmlViewer1->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("BG")), BG);
  // 250 * 80 / 100 gives 200 pixels for the picture and leaves 50 for the strip with the program's
  // name.
  const int pictureHeight = kSplashSize.height() * 80 / 100;
  HtmlViewer1->setHtml(
      QStringLiteral("<html><body style=\"background:#FFFFFF; margin:0; padding:0\">"
                     "<img src=\"BG\" width=\"%1\" height=\"%2\">"
                     "<div style=\"background:#80FFFFFF\">&nbsp;</div>"
                     "<p align=\"center\" style=\"margin:0; color:#000000\"><font size=\"2\">%3</font></p>"
                     "</body></html>")
          .arg(kSplashSize.width())
          .arg(pictureHeight)
          .arg(QApplication::applicationDisplayName().toHtmlEscaped()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(HtmlViewer1);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  GetLogger()->Log(llDebug, QStringLiteral("Splash alpha "), 255);
  GetLogger()->Log(llDebug, QStringLiteral("splash create OK"));
}

TSplash::~TSplash() {
  // Covers a window destroyed without CloseSplash; the pointer would otherwise dangle. The
  // comparison leaves a newer splash registered.
  if (currentSplash == this) currentSplash = nullptr;
}

bool TSplash::event(QEvent* e) {
  if (e->type() == kCloseSplashEvent) {
    GetLogger()->Log(llDebug, QStringLiteral("WMCLOSESPLASH"));
    CloseSplash();
    return true;
  }
  return TBaseForm::event(e);
}

void InitSplash(const QStringList& args) {
  // The arguments are searched as one joined string, so the switch also counts inside a longer
  // argument.
  switchedOff = args.join(QLatin1Char(' ')).contains(QLatin1String("/NOSPLASH"), Qt::CaseSensitive);
}

bool SplashSwitchedOff() {
  return switchedOff;
}

void ShowSplash() {
  if (switchedOff || currentSplash) return;
  currentSplash = new TSplash();
  currentSplash->show();
  // Paints at once, since start-up code may keep the event loop from running for a while.
  currentSplash->repaint();
  if (!cursorSet) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    cursorSet = true;
  }
}

void CloseSplash() {
  // Comes before the early return below, so the busy cursor goes even when the window is already
  // gone. Override cursors stack, hence exactly one restore for the one set.
  if (cursorSet) {
    QApplication::restoreOverrideCursor();
    cursorSet = false;
  }
  if (switchedOff || !currentSplash || !currentSplash->isVisible()) return;
  TSplash* splash = currentSplash;
  // Cleared before close(), so a call made while the window closes finds no splash and returns.
  currentSplash = nullptr;
  splash->close();
}

TSplash* CurrentSplash() {
  return currentSplash;
}
