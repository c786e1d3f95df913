#pragma once
// What the tests that start the real program share: waiting for an event while the channel's
// messages are dispatched, and reading what the program writes.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <functional>

// Dispatches events until done() holds or ms have passed; the last answer of done().
inline bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    if (done()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QJsonObject ReadState(const QString& path) {
  return QJsonDocument::fromJson(FileBytes(path)).object();
}
