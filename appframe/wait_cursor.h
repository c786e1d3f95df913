#pragma once
// The hourglass for the life of the object, while the program holds the user up (a blocking
// download); the cursor before it comes back on every way out.

#include <QApplication>

class TWaitCursor {
 public:
  TWaitCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      fSet = true;
    }
  }
  ~TWaitCursor() {
    if (fSet) QApplication::restoreOverrideCursor();
  }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  bool fSet = false;
};
