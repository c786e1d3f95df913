/*
 * Turns text into a shock curve and back. Loading starts with lines from a file or the clipboard,
 * parses them into points, checks their range and then cuts and resamples the curve; saving
 * samples it at equal steps and writes the lines out. The steps share no state, so the caller must
 * keep that order: the preparation relies on limits that only the range check enforces. Parsing
 * fills a local collection first, which is why a failed parse leaves the caller's curve as it was.
 */
#include "dialogs/shock_curve_file.h"

#include <QFile>
#include <cmath>

#include "foundation/options_handler.h"
#include "foundation/str_util.h"
#include "foundation/whole_file_writer.h"

namespace {

double ReadNumber(QString s, bool& ok) {
  if (s.startsWith('+')) s.remove(0, 1);
  const double v = ParseFloatTolerant(s);
  // The flag is only ever cleared, so one flag can cover both numbers of a line.
  ok = ok && std::isfinite(v);
  return v;
}

bool ParseAttempt(const QStringList& Lines, QStringView Separators, TRealCollection& Out) {
  TRealCollection c(100);
  for (const QString& raw : Lines) {
    const QString line = raw.trimmed();
    // Only a line that starts with a digit counts as data. Headers and comments are passed over,
    // and so is a line starting with a sign.
    if (line.isEmpty() || line[0] < '0' || line[0] > '9') continue;
    const QStringList t = SplitAtAnyOf(line, Separators);
    // A data line with one field fails the whole attempt, which is what leads to the second set of
    // separators: "10,200" is one field when split at blank and ";", but two once "," separates as
    // well.
    if (t.size() < 2) return false;
    bool ok = true;
    const double x = ReadNumber(t[0], ok);
    const double y = ReadNumber(t[1], ok);
    if (!ok) return false;
    c.Add(x, y);
    if (c.Count() > kShockCurveMaxPoints) return false;
  }
  if (c.Count() < 2) return false;
  c.CalcBounds(true);
  if (!(c.XMax() - c.XMin() > 1 && c.YMax() - c.YMin() > 1)) return false;
  Out = std::move(c);
  return true;
}

}  // namespace

bool ReadShockCurveLines(const QString& FileName, QStringList& Lines, QString& Error) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    Error = f.errorString();
    return false;
  }
  if (f.size() > kShockCurveMaxBytes) {
    Error = QStringLiteral("The file is larger than 1 MiB.");
    return false;
  }
  // Asks for one byte more than allowed, so that a file whose reported size was too small is still
  // caught.
  const QByteArray data = f.read(kShockCurveMaxBytes + 1);
  if (data.size() > kShockCurveMaxBytes) {
    Error = QStringLiteral("The file is larger than 1 MiB.");
    return false;
  }
  Lines.clear();
  for (const QString& l : QString::fromLatin1(data).split('\n'))
    Lines << (l.endsWith('\r') ? l.chopped(1) : l);
  return true;
}

QStringList ShockCurveClipboardLines(const QString& Text) {
  QStringList out;
  if (Text.size() > kShockCurveMaxBytes) return out;
  QString t = Text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  for (const QString& l : t.split(u'\n')) {
    const QString s = l.trimmed();
    if (!s.isEmpty()) out << s;
  }
  return out;
}

bool ParseShockCurveLines(const QStringList& Lines, TRealCollection& Curve) {
  TRealCollection c(100);
  // The order matters: "10,5;200" must be tried with "," as decimal point first, or it would split
  // into 10, 5 and 200 and give the point (10, 5).
  if (!ParseAttempt(Lines, u" ;", c) && !ParseAttempt(Lines, u" ,;", c)) return false;
  Curve = std::move(c);
  return true;
}

QString ShockCurveRangeError(const TRealCollection& Curve) {
  for (const TCollDblItem& p : Curve.Items()) {
    // Written as a negated "<=" so that NaN is refused too.
    if (!(std::fabs(p.x) <= kShockCurveMaxReadCompression))
      return QStringLiteral("A compression of %1 mm is beyond %2 mm: this is no shock curve.")
          .arg(p.x)
          .arg(kShockCurveMaxReadCompression);
    if (!(std::fabs(p.y) <= kShockCurveMaxForce))
      return QStringLiteral("A force of %1 N is beyond %2 N: this is no shock curve.")
          .arg(p.y)
          .arg(kShockCurveMaxForce);
  }
  Curve.CalcBounds(true);
  if (Curve.Count() < 2 || !(Curve.XMin() < kShockCurveMaxCompression))
    return QStringLiteral("The curve starts at %1 mm; a shock curve ends at %2 mm at most.")
        .arg(Curve.XMin())
        .arg(kShockCurveMaxCompression);
  return {};
}

bool HasRegressiveStep(const TRealCollection& Curve) {
  const auto items = Curve.Items();
  for (size_t i = 1; i < items.size(); ++i)
    if (items[i].y < items[i - 1].y) return true;
  return false;
}

void PrepareLoadedShockCurve(TRealCollection& Curve, double Step) {
  Curve.CalcBounds(true);
  // Cut first, so that a far last point cannot make the resampling huge.
  if (Curve.XMax() > kShockCurveMaxCompression) Curve.Crop(Curve.XMin(), kShockCurveMaxCompression);
  Curve.ResampleD(Step);
  Curve.CalcBounds(true);
  if (Curve.XMax() <= kShockCurveMaxCompression) return;
  // Resampling can end past the limit again. The force at 500 mm is read while the points beyond
  // it still exist; a last point at 508 mm is then replaced by one at exactly 500.
  const double at = Curve.At(kShockCurveMaxCompression);
  while (Curve.Count() > 0 && Curve.Items().back().x > kShockCurveMaxCompression + 1e-9)
    Curve.RemoveLastItem();
  Curve.Add(kShockCurveMaxCompression, at);
  Curve.CalcBounds(true);
}

QStringList ShockCurveSaveLines(const TRealCollection& Curve, double Step) {
  QStringList out;
  if (Curve.Count() == 0 || !(Step > 0)) return out;
  Curve.CalcBounds(true);
  const double x0 = Curve.XMin();
  // Rounded, not truncated, so that 99.9999 mm at a step of 5 still gives n = 20 and thus 21
  // lines. Each x is computed from its index, which keeps rounding errors from adding up.
  const long n = std::lround((Curve.XMax() - x0) / Step);
  for (long i = 0; i <= n; ++i) {
    const double x = x0 + double(i) * Step;
    out << QString::asprintf("%.3f;%.3f", x, Curve.At(x));
  }
  return out;
}

bool WriteShockCurveFile(const QString& FileName, const QStringList& Lines, QString& Error) {
  QByteArray data;
  for (const QString& l : Lines) data += l.toLatin1() + "\r\n";
  return WriteWholeFile(FileName, data, &Error);
}
