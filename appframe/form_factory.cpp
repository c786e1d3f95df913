#include "appframe/form_factory.h"

#include <QCoreApplication>
#include <QWidget>

void AdoptForm(QWidget* form) {
  // Deferred deletions still run after the event loop has ended on quitting.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, form, &QObject::deleteLater);
}
