#include "mainwindow/browser_plugin_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

#include "appframe/message_dialogs.h"
#include "foundation/logger.h"
#include "mainwindow/main_form_tour.h"

// Qt's context that every context made after it shares with (exported by Qt Gui).
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

TShowWebLibraryFunc gShow = nullptr;

// Qt WebEngine hands its pictures to the views through textures of the global share context. Made
// here, just before the browser loads, rather than at the start, where it would load the OpenGL
// driver for a program that may draw without it.
void MakeGlobalShareContext() {
  if (qt_gl_global_share_context()) return;
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  if (!context->create())
    GetLogger()->Log(llWarning, QStringLiteral("no OpenGL context for the web browser"));
  qt_gl_set_global_share_context(context);
}

}  // namespace

TShowWebLibraryFunc LoadBrowserPlugin(const QString& Folder, QString& Error) {
  if (gShow) return gShow;
  QLibrary plugin(Folder + QStringLiteral("/quivert_browser"));
  plugin.setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (QFileInfo::exists(Folder + QStringLiteral("/libquivert_browser.so"))) MakeGlobalShareContext();
  if (!plugin.load()) {
    Error = plugin.errorString();
    return nullptr;
  }
  gShow = reinterpret_cast<TShowWebLibraryFunc>(plugin.resolve("QuivertShowWebLibrary"));
  if (!gShow) Error = plugin.errorString();
  // Stays loaded for the rest of the run: Qt WebEngine cannot be unloaded.
  return gShow;
}

void ShowWebLibraryFromPlugin(QWidget* Parent, const QString& Folder) {
  GetLogger()->Log(llInfo, QStringLiteral("load browser"));
  QString error;
  const TShowWebLibraryFunc show = LoadBrowserPlugin(Folder, error);
  if (!show) {
    GetLogger()->Log(llError, QStringLiteral("browser plugin not loaded: ") + error);
    ShowErrorDlg(MsgDlgLangStr(QStringLiteral("BrowserNotLoaded")) + QStringLiteral("\r\r") + error);
    return;
  }
  GetLogger()->Log(llInfo, QStringLiteral("load browser end"));
  show(Parent);
}

void UseBrowserPlugin() {
  SetWebLibraryWindowFunc(
      [](QWidget* Parent) { ShowWebLibraryFromPlugin(Parent, QCoreApplication::applicationDirPath()); });
}
