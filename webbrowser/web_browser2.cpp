#include "webbrowser/web_browser2.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QRandomGenerator>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "appframe/idle_manager.h"
#include "foundation/logger.h"

namespace {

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
  QueueLoad(QStringLiteral("LoadHTMLString"), [content](TWebBrowser2* b) { b->setHtml(content, kHTMLBase); });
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
