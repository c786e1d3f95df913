/*
 * Builds log lines for drawn frames and writes them through the logger. Frame composes the text
 * and remembers the last position reported; LogFrame supplies the clock and does the writing.
 * Program's single instance shares that position among its callers.
 */
#include "projectwindow/frame_log.h"

#include <QWidget>
#include <chrono>

#include "foundation/logger.h"
#include "foundation/points_collection.h"

TFrameLog::TFrameLog(bool On, const QString& Value) : fOn(On) {
  if (!fOn || Value.isEmpty()) return;
  const TPointIndex p = TPointsCollection::TranslateShortStringName(Value);
  // An unknown name leaves fPoint at -1, so frame times are still logged but no point.
  if (p < 0) return;
  fPoint = p;
  fPointName = Value;
}

TFrameLog& TFrameLog::Program() {
  // The environment is read on the first call only; a variable set to an empty value still turns
  // the times on.
  static TFrameLog log(qEnvironmentVariableIsSet("QUIVERT_FRAME_LOG"),
                       qEnvironmentVariable("QUIVERT_FRAME_LOG").trimmed());
  return log;
}

TFrameLogLine TFrameLog::Frame(double NowMs, const QWidget* Host, const TPointsCollection* ScreenPoints) {
  TFrameLogLine r;
  if (!fOn) return r;
  r.Time = QStringLiteral("bike frame time ") + QString::number(NowMs, 'f', 3);
  if (fPoint < 0 || !Host || !ScreenPoints || !ScreenPoints->HasPoint(fPoint)) return r;
  const TQvPoint s = ScreenPoints->Get3(fPoint);
  const QPoint at = Host->mapToGlobal(QPoint(qRound(s.X), qRound(s.Y)));
  // Positions are compared in screen pixels, so moving the window reports the point again; fPlaced
  // lets a first position of 0, 0 through.
  if (fPlaced && at.x() == fX && at.y() == fY) return r;
  fPlaced = true;
  fX = at.x();
  fY = at.y();
  r.Point = QStringLiteral("bike frame point %1 at %2 %3").arg(fPointName).arg(fX).arg(fY);
  return r;
}

void TFrameLog::LogFrame(const QWidget* Host, const TPointsCollection* ScreenPoints) {
  if (!fOn) return;
  // The clock Python's time.monotonic() reads: the script sets the frames beside its own times.
  const double now =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const TFrameLogLine lines = Frame(now, Host, ScreenPoints);
  GetLogger()->Log(llInfo, lines.Time);
  if (!lines.Point.isEmpty()) GetLogger()->Log(llInfo, lines.Point);
}
