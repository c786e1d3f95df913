#include "mainwindow/file_reference.h"

#include <QStringList>

namespace {

int NumberOrZero(const QString& s) {
  bool ok = false;
  const int v = s.toInt(&ok);
  return ok ? v : 0;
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
    const int ext = fn.toLower().indexOf(QStringLiteral(".qvk"));
    if (ext >= 0) fn = fn.left(ext + 4);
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
