#include "mainwindow/file_reference.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace {

int NumberOrZero(const QString& s) {
  bool ok = false;
  const int v = s.toInt(&ok);
  return ok ? v : 0;
}

// The ends of every ".qvk" in fn, in order.
QList<qsizetype> ExtensionEnds(const QString& fn) {
  QList<qsizetype> ends;
  for (qsizetype i = fn.indexOf(QStringLiteral(".qvk"), 0, Qt::CaseInsensitive); i >= 0;
       i = fn.indexOf(QStringLiteral(".qvk"), i + 1, Qt::CaseInsensitive))
    ends << i + 4;
  return ends;
}

// A name is cut after ".qvk" only where that ends a file's name: cutting "x.qvk.d/y.qvk" after
// "x.qvk" would open another bike, which a save would then overwrite.
QString DropTextBehindExtension(const QString& fn) {
  if (QFileInfo(fn).isFile()) return fn;
  const QList<qsizetype> ends = ExtensionEnds(fn);
  for (qsizetype end : ends) {
    if (end == fn.size()) return fn;
    const QChar next = fn[end];
    if ((next.isSpace() || next == QLatin1Char('/')) && QFileInfo(fn.left(end)).isFile()) return fn.left(end);
  }
  // An option behind a name that does not exist: the error names the file without the option.
  for (qsizetype end : ends)
    if (end < fn.size() && fn[end].isSpace()) return fn.left(end);
  return fn;
}

}  // namespace

TFileReference ParseFileReference(const QString& Text) {
  TFileReference r;
  QString fn = Text.trimmed();
  if (fn.startsWith(QLatin1Char('['))) {
    const int close = fn.indexOf(QLatin1Char(']'));
    const QString bounds = close > 0 ? fn.mid(1, close - 1) : QString();
    fn = close > 0 ? fn.mid(close + 1).trimmed() : fn.mid(1).trimmed();
    // Height ends at a blank, "/" or "|".
    QString b = bounds;
    b.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('|'), QLatin1Char(' '));
    const QStringList parts = b.split(QLatin1Char(' '));
    auto part = [&](int i) { return i < parts.size() ? NumberOrZero(parts[i]) : 0; };
    r.HasBounds = close > 0;
    r.Bounds = QRect(part(0), part(1), part(2), part(3));
  } else {
    fn = DropTextBehindExtension(fn);
  }
  r.FileName = fn;
  return r;
}

QString GetBikeCaption(const QString& Cap1, const QStringList& BikeNames, int Index) {
  QString result = Cap1.trimmed();
  if (Index < 0 || Index >= BikeNames.size()) return result;
  const QString& name = BikeNames[Index];
  int before = 0;
  bool others = false;
  for (int i = 0; i < BikeNames.size(); ++i) {
    if (i == Index || BikeNames[i] != name) continue;
    others = true;
    if (i < Index) ++before;
  }
  if (others) result += QStringLiteral(" (%1)").arg(before + 1);
  return result;
}
