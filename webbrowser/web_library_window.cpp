/*
 * Shows the library page in a modal HTML form and ties it to the library manager while the form is
 * open. Page text and scripts go from the manager through the adapter to the browser; console
 * messages and the Refresh button lead back to the manager. The manager is detached before the
 * adapter is destroyed.
 */
#include "webbrowser/web_library_window.h"

#include <QDialog>
#include <QPointer>
#include <memory>

#include "appframe/message_dialogs.h"
#include "mainwindow/web_lib_manager.h"
#include "mainwindow/web_units.h"
#include "webbrowser/html_form.h"

namespace {

class TBrowserAdapter : public TWebLibBrowser {
 public:
  explicit TBrowserAdapter(TWebBrowser2* b) : fBrowser(b) {}
  void LoadHTMLString(const QString& Html) override {
    if (fBrowser) fBrowser->LoadHTMLString(Html);
  }
  void ExecuteJavascript(const QString& Script) override {
    if (fBrowser) fBrowser->ExecuteJavascript(Script);
  }

 private:
  // Becomes null when the browser is destroyed, so later calls from the manager do nothing.
  QPointer<TWebBrowser2> fBrowser;
};

}  // namespace

void ShowWebLibraryWindow(QWidget*) {
  TWebLibManager& m = WebLibManager();
  std::unique_ptr<TBrowserAdapter> adapter;
  THTMLFormOptions o;
  o.Width = 80;
  o.Height = 80;
  o.MinWidth = 640;
  o.MinHeight = 400;
  // The starred item is the caption; Refresh gets tag 0 and Close tag 1.
  o.ButtonCaptions = QStringLiteral("*") +
                     MsgDlgLangStr(QStringLiteral("weblibrary"), QStringLiteral("Web library")) +
                     QStringLiteral(",Refresh[refresh],Close[cancel]");
  o.OnButtonClick = [&m](QDialog* form, int tag) {
    if (tag == 0)
      m.RefreshPage(true);
    else
      form->close();
  };
  o.OnConsoleMessage = [&m](TWebBrowser2*, const QString& msg, const QString&, int, bool& result) {
    result = m.OnConsoleMessage(msg);
  };
  o.OnBrowser = [&](TWebBrowser2* b) {
    adapter = std::make_unique<TBrowserAdapter>(b);
    m.ShowInBrowser(adapter.get());
    m.RefreshPage(true);
  };
  ShowHTMLForm(QString(), o);
  m.ShowInBrowser(nullptr);
}
