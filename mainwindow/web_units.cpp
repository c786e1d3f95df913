/*
 * Creates the page manager on first use, ties it to the shared library and the main window, and
 * registers the start-up and release steps of both.
 */
#include "mainwindow/web_units.h"

#include <QCoreApplication>
#include <QPointer>

#include "foundation/unit_init.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_form_online.h"
#include "mainwindow/web_lib_manager.h"
#include "mainwindow/web_library.h"

namespace {

QPointer<TWebLibManager>& Manager() {
  static QPointer<TWebLibManager> manager;
  return manager;
}

}  // namespace

TWebLibManager& WebLibManager() {
  QPointer<TWebLibManager>& m = Manager();
  if (!m) {
    m = new TWebLibManager(WebLibrary(), QCoreApplication::instance());
    // MainForm1 is looked up at each call, so the manager can exist before the form; without a
    // form, opening reports false.
    m->OpenFile = [](const QString& id) { return MainForm1 && MainForm1->Online()->OpenFromWeb(id); };
  }
  return *m;
}

void RegisterWebUnits() {
  RegisterUnitInit(
      QStringLiteral("WebFuncs"), [] { WebLibrary(); }, ReleaseWebLibrary, QString());
  RegisterUnitInit(
      QStringLiteral("WebLibMgr"), [] { WebLibManager(); }, [] { delete Manager(); }, QString());
}
