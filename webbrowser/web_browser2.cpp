#include "webbrowser/web_browser2.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QRandomGenerator>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "appframe/idle_manager.h"
#include "foundation/logger.h"

namespace {

const QByteArray kHTMLScheme = QByteArrayLiteral("source");

// An HTML text is served under an address of its own: a text given to setHtml travels as a data
// address, which holds at most 2 MB, and a long library listing is larger. Registered before Qt
// WebEngine starts (when this code is loaded), as it must be.
const bool gHTMLSchemeRegistered = [] {
  QWebEngineUrlScheme scheme(kHTMLScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Local: no page from the network may load it; secure: it is no less trusted than a local page.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
  return true;
}();

// Serves the texts of the controls, each under "source://html/<control>/<load>"; a control keeps
// only its last text.
class THTMLSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  static THTMLSchemeHandler* For(QWebEngineProfile* profile) {
    if (auto* h = Installed(profile)) return h;
    auto* h = new THTMLSchemeHandler(profile);
    profile->installUrlSchemeHandler(kHTMLScheme, h);
    return h;
  }
  static THTMLSchemeHandler* Installed(const QWebEngineProfile* profile) {
    return dynamic_cast<THTMLSchemeHandler*>(
        const_cast<QWebEngineUrlSchemeHandler*>(profile->urlSchemeHandler(kHTMLScheme)));
  }
  void Set(const QString& Control, const QString& Path, const QString& Content) {
    fTexts.insert(Control, {Path, Content.toUtf8()});
  }
  void Forget(const QString& Control) { fTexts.remove(Control); }

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QString path = job->requestUrl().path();
    const QString control = path.section(QLatin1Char('/'), 1, 1);
    const auto it = fTexts.constFind(control);
    if (it == fTexts.cend() || it->first != path) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* body = new QBuffer(job);
    body->setData(it->second);
    body->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
  }

 private:
  QHash<QString, std::pair<QString, QByteArray>> fTexts;
};

// The page of the control: hands console messages and script dialogs to the control's callbacks.
class TWebPage2 : public QWebEnginePage {
 public:
  TWebPage2(TWebBrowser2* owner) : QWebEnginePage(owner), fOwner(owner) {}

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                const QString& source) override {
    bool result = false;
    if (fOwner->OnConsoleMsg) fOwner->OnConsoleMsg(fOwner, message, source, line, result);
  }
  void javaScriptAlert(const QUrl& origin, const QString& msg) override {
    if (!Dialog(origin, JSDIALOGTYPE_ALERT, msg, QString(), nullptr))
      QWebEnginePage::javaScriptAlert(origin, msg);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& msg) override {
    bool result = false;
    if (Dialog(origin, JSDIALOGTYPE_CONFIRM, msg, QString(), &result)) return result;
    return QWebEnginePage::javaScriptConfirm(origin, msg);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& def, QString* out) override {
    bool result = false;
    if (Dialog(origin, JSDIALOGTYPE_PROMPT, msg, def, &result)) return result;
    return QWebEnginePage::javaScriptPrompt(origin, msg, def, out);
  }

 private:
  // True when the owner's callback took the dialog (suppressMessage).
  bool Dialog(const QUrl& origin, TJsDialogType type, const QString& msg, const QString& def, bool* result) {
    if (!fOwner->OnJavaScriptDialog) return false;
    bool suppress = false, r = false;
    fOwner->OnJavaScriptDialog(fOwner, origin.toString(), type, msg, def, suppress, r);
    if (result) *result = r;
    return suppress;
  }

  TWebBrowser2* fOwner;
};

}  // namespace

TWebBrowser2::TWebBrowser2(QWidget* parent) : QWebEngineView(parent) {
  static int controls = 0;
  fName = QString::number(++controls);
  Q_UNUSED(gHTMLSchemeRegistered);
  setObjectName(QStringLiteral("WebBrowser2"));
  setPage(new TWebPage2(this));
  connect(page(), &QWebEnginePage::loadStarted, this, [this] {
    if (OnStartLoad) OnStartLoad(this, url().toString());
  });
  connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && OnEndLoad)
      OnEndLoad(this, info.url().toString(), info.errorCode() > 0 ? info.errorCode() : 200);
    else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && OnErrorLoad)
      OnErrorLoad(this, info.errorCode(), info.errorString(), info.url().toString());
  });
  connect(page(), &QWebEnginePage::urlChanged, this, [this](const QUrl& u) {
    if (OnChangeAddress) OnChangeAddress(this, u.toString());
  });
  setUrl(QUrl(kBlankPage));
}

TWebBrowser2::~TWebBrowser2() {
  ShutDown();
  if (auto* h = THTMLSchemeHandler::Installed(page()->profile())) h->Forget(fName);
}

void TWebBrowser2::ShutDown() {
  if (fShutDown) return;
  fShutDown = true;
  page()->triggerAction(QWebEnginePage::Stop);
}

void TWebBrowser2::QueueLoad(const QString& TaskName, std::function<void(TWebBrowser2*)> Load) {
  // A random suffix: two loads in a row both run, neither replaces the other.
  const QString name = TaskName + QString::number(QRandomGenerator::global()->bounded(1000));
  GetIdleManager()->AddSingleTask(
      [guard = QPointer<TWebBrowser2>(this), Load = std::move(Load)] {
        if (guard && !guard->fShutDown) Load(guard);
      },
      true, name, 100, true);
}

void TWebBrowser2::LoadURL(const QString& aURL) {
  QueueLoad(QStringLiteral("LoadURL"), [aURL](TWebBrowser2* b) { b->setUrl(QUrl(aURL)); });
}

void TWebBrowser2::LoadHTMLString(const QString& content) {
  QueueLoad(QStringLiteral("LoadHTMLString"), [content](TWebBrowser2* b) { b->ShowHTML(content); });
}

void TWebBrowser2::ShowHTML(const QString& content) {
  // A new address for every text, so that each is a load of its own.
  const QString path = QStringLiteral("/%1/%2").arg(fName).arg(++fTextLoads);
  THTMLSchemeHandler::For(page()->profile())->Set(fName, path, content);
  QUrl url;
  url.setScheme(QString::fromLatin1(kHTMLScheme));
  url.setHost(QStringLiteral("html"));
  url.setPath(path);
  setUrl(url);
}

void TWebBrowser2::ExecuteJavascript(const QString& s) {
  if (!fShutDown) page()->runJavaScript(s);
}

void TWebBrowser2::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  const QAction* viewSource = pageAction(QWebEnginePage::ViewSource);
  const QAction* savePage = pageAction(QWebEnginePage::SavePage);
  for (QAction* a : menu->actions())
    if (a->isSeparator() || a == viewSource || a == savePage) menu->removeAction(a);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (menu->actions().isEmpty())
    menu->close();
  else
    menu->popup(e->globalPos());
}
