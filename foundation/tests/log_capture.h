#pragma once
// The messages the global logger writes while a piece of code runs (time stamps removed).

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include "foundation/logger.h"

template <class F>
QStringList LoggedWhile(F f) {
  QTemporaryDir dir;
  TLogger* logger = GetLogger();
  const QString previous = logger->AttachedFileName();
  const QString file = dir.filePath(QStringLiteral("capture.log.txt"));
  logger->AttachToFile(file, true);
  f();
  logger->AttachToFile(previous, false);
  QFile log(file);
  if (!log.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression stamp(QStringLiteral("^\\s*\\d+\\.\\d{3} - "));
  QStringList messages;
  for (QString line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    messages << line.remove(stamp);
  }
  return messages.mid(1);  // after the "LOGFILE" line
}
