/*
 * Shows an HTML text in a window and decides what a clicked link does: scroll, load a neighbouring
 * page, end the dialog with the link, or go to the shell. ShowHTML replaces the earlier window,
 * fills the new one off screen and leaves its placing to an idle task. In the modal case the click
 * handler stores the link and accepts the dialog, and ShowHTML reads it back after exec.
 */
#include "appframe/html_viewer_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "appframe/shell_open.h"
#include "appframe/work_area.h"
#include "foundation/system_font.h"

namespace {
// Becomes null by itself when the form is destroyed, so Current() gives no stale pointer after the
// user closes the window.
QPointer<THTMLViewerForm> currentViewer;

Qt::WindowFlags FlagsOf(TFormBorderStyle style) {
  switch (style) {
    case bsNone:
      return Qt::Window | Qt::FramelessWindowHint;
    case bsToolWindow:
    case bsSizeToolWin:
      return Qt::Tool;
    case bsDialog:
    case bsSingle:
      return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    default:
      return Qt::Window;
  }
}
}  // namespace

THTMLViewerForm::THTMLViewerForm(QWidget* parent) : TBaseForm(parent) {
  setObjectName(QStringLiteral("HTMLViewerForm"));
  setWindowTitle(QStringLiteral("HTMLViewerForm"));
  resize(870, 452);
  HtmlViewer1 = new QTextBrowser(this);
  HtmlViewer1->setObjectName(QStringLiteral("HtmlViewer1"));
  HtmlViewer1->setOpenLinks(false);
  HtmlViewer1->setOpenExternalLinks(false);
  connect(HtmlViewer1, &QTextBrowser::anchorClicked, this, &THTMLViewerForm::HtmlViewer1HotSpotClick);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(HtmlViewer1);
}

THTMLViewerForm::~THTMLViewerForm() = default;

THTMLViewerForm* THTMLViewerForm::Current() {
  return currentViewer;
}

void THTMLViewerForm::HtmlViewer1HotSpotClick(const QUrl& link) {
  const QString href = link.toString();
  const QUrl source = HtmlViewer1->source();
  // The viewer hands a link over resolved against the page's file: "#part" comes as that file with
  // the fragment, "other.htm" as the file beside it.
  const QUrl target = source.isValid() ? source.resolved(link) : link;
  // A page set from text has an empty source; "#part" without its fragment is empty too, so such
  // links scroll as well.
  if (target.adjusted(QUrl::RemoveFragment) == source.adjusted(QUrl::RemoveFragment)) {
    if (target.hasFragment()) HtmlViewer1->scrollToAnchor(target.fragment());
    return;
  }
  // A page shown from its file (the user guide) follows its own links within its folder.
  if (source.isLocalFile() && target.isLocalFile()) {
    const QString folder = QFileInfo(source.toLocalFile()).absolutePath();
    // The folder must be the very same: a page in a subfolder goes to the shell.
    if (QFileInfo(target.toLocalFile()).absolutePath() == folder) {
      HtmlViewer1->setSource(target);
      return;
    }
  }
  if (href.left(7) == QLatin1String("http://")) {
    fResLinkHref = href;
    done(QDialog::Accepted);
  } else {
    OpenLinkWithShell(href);
  }
}

QString THTMLViewerForm::ShowHTML(const QString& aHtml, const QString& aTitle, QPoint pos, int aWindowWidth,
                                  int aWindowHeight, TFormBorderStyle aBorderStyle, bool aModal) {
  delete currentViewer.data();
  auto* form = new THTMLViewerForm();
  form->setWindowTitle(aTitle);
  QFont font(GetSystemUIFontName());
  font.setPointSize(std::max(1, ScaleFontSizeToCurrentMonitorDPIDefault(16)));
  form->HtmlViewer1->document()->setDefaultFont(font);
  form->HtmlViewer1->setHtml(aHtml);
  form->setWindowFlags(FlagsOf(aBorderStyle));
  currentViewer = form;
  form->fDstBoundRect = QRect(pos, QSize(aWindowWidth, aWindowHeight));
  // Out of sight until the page is laid out, then in its place.
  form->setGeometry(-100, 0, 100, 100);
  form->AddIdleTask(
      QStringLiteral("htmlsetbounds"), [form] { PlaceWindow(form, form->fDstBoundRect); }, false, 500);
  if (!aModal) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowFlag(Qt::WindowStaysOnTopHint);
    // The form has no parent to delete it, so one still open at quitting is deleted through this
    // connection.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, form,
                     &QObject::deleteLater);
    form->show();
    return {};
  }
  // Another ShowHTML call during exec deletes this form; guard is then null and the returned link
  // stays empty.
  QPointer<THTMLViewerForm> guard(form);
  const int result = form->exec();
  QString link;
  if (guard) {
    if (result == QDialog::Accepted) link = form->fResLinkHref;
    delete form;
  }
  return link;
}

// A bgColor of 0xFF becomes "#0000FF". aText is inserted as markup, and last, so a "%1" inside it
// is not taken for a placeholder.
QString THTMLViewerForm::GetSimplePageHtml(const QString& aText, quint32 bgColor, int fontsize) {
  return QStringLiteral(
             "<html><body bgcolor=\"#%1\"><p style=\"font-family:%2;font-size:%3;\">%4</p></body></html>")
      .arg(QStringLiteral("%1").arg(bgColor, 6, 16, QLatin1Char('0')).toUpper(), GetSystemUIFontName())
      .arg(fontsize)
      .arg(aText);
}
