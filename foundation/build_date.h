#pragma once
// The program's build date: project file headers, the About box and crash reports show it. A
// constant, so that nothing can read it before it is set.

#include <QDate>

inline QDate BuildDate() {
  return QDate(2022, 9, 3);
}
