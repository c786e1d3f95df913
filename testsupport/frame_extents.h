#pragma once
// The frame a window manager put around an X window, as the window manager tells X
// (_NET_FRAME_EXTENTS, read with xprop): the toolkit's own idea of it may lag behind.

#include <QMargins>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWindow>

namespace testsupport {

// None while the window manager has not framed the window, or without xprop.
inline QMargins FrameExtents(WId Id) {
  QProcess p;
  p.start(QStringLiteral("xprop"), {"-id", QString::number(Id), "_NET_FRAME_EXTENTS"});
  if (!p.waitForFinished(10000)) return {};
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  const QStringList n = out.section('=', 1).split(',', Qt::SkipEmptyParts);
  if (!out.contains('=') || n.size() != 4) return {};
  // left, right, top, bottom
  return {n[0].trimmed().toInt(), n[2].trimmed().toInt(), n[1].trimmed().toInt(), n[3].trimmed().toInt()};
}

}  // namespace testsupport
