#pragma once
// The hourglass (or another busy shape) for the life of the object, while the program holds the
// user up (a blocking download, a request, a long command); the cursor before it comes back on
// every way out.

#include <QApplication>

class TWaitCursor {
 public:
  explicit TWaitCursor(Qt::CursorShape Shape = Qt::WaitCursor) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QApplication::setOverrideCursor(Shape);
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
