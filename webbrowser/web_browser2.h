#pragma once
// TWebBrowser2: web content inside a program window, over Qt WebEngine. Loads are deferred idle
// tasks, so a load asked for right after creation or twice in a row runs in order; console
// messages of the page, script dialogs and load events reach the owner as callbacks; the context
// menu is trimmed to what makes sense inside the program.

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineView>
#include <functional>

enum TJsDialogType { JSDIALOGTYPE_ALERT, JSDIALOGTYPE_CONFIRM, JSDIALOGTYPE_PROMPT };

class TWebBrowser2 : public QWebEngineView {
  Q_OBJECT

 public:
  using TStartLoadEvent = std::function<void(TWebBrowser2* Sender, const QString& url)>;
  using TEndLoadEvent = std::function<void(TWebBrowser2* Sender, const QString& url, int httpStatusCode)>;
  using TErrorLoadEvent = std::function<void(TWebBrowser2* Sender, int errorCode, const QString& errorText,
                                             const QString& failedUrl)>;
  using TChangeAddressEvent = std::function<void(TWebBrowser2* Sender, const QString& url)>;
  using TConsoleMsgEvent = std::function<void(TWebBrowser2* Sender, const QString& message,
                                              const QString& source, int line, bool& Result)>;
  using TJavaScriptDialogEvent = std::function<void(
      TWebBrowser2* Sender, const QString& originUrl, TJsDialogType dialogType, const QString& messageText,
      const QString& defaultPromptText, bool& suppressMessage, bool& Result)>;

  // The page a new browser shows first.
  static inline const QString kBlankPage = QStringLiteral("about:blank");

  explicit TWebBrowser2(QWidget* parent = nullptr);
  ~TWebBrowser2() override;

  TStartLoadEvent OnStartLoad;
  TEndLoadEvent OnEndLoad;
  TErrorLoadEvent OnErrorLoad;
  TChangeAddressEvent OnChangeAddress;
  TConsoleMsgEvent OnConsoleMsg;
  TJavaScriptDialogEvent OnJavaScriptDialog;

  void LoadURL(const QString& aURL);
  // The text is shown under "source://html/...", an address of the program's own that no page from
  // the network may load, and of any length.
  void LoadHTMLString(const QString& content);
  void ExecuteJavascript(const QString& s);
  void ShutDown();
  bool IsShutDown() const { return fShutDown; }

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void QueueLoad(const QString& TaskName, std::function<void(TWebBrowser2*)> Load);
  void ShowHTML(const QString& content);
  bool fShutDown = false;
  QString fName;
  int fTextLoads = 0;
};
