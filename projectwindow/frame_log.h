#pragma once
// Frame times for the measuring scripts (scripts/measure_drag_frames). With the environment
// variable QUIVERT_FRAME_LOG set, every bike frame drawn on screen writes a log line with the
// monotonic clock's time in milliseconds; when the value names a design point ("L1FR"), a frame
// that shows the point somewhere new also logs where it sits on the screen, so that a script can
// press the mouse on it. Unset (as for every user), nothing is written.

#include <QString>

class QWidget;
class TPointsCollection;

struct TFrameLogLine {
  QString Time;   // "bike frame time 123.456"
  QString Point;  // "bike frame point L1FR at 812 455", or empty
};

class TFrameLog {
 public:
  // Value: the environment variable's value; unset is off.
  explicit TFrameLog(bool On, const QString& Value = QString());
  // The program's own, read once from the environment.
  static TFrameLog& Program();

  bool On() const { return fOn; }
  // The lines of a frame drawn now; ScreenPoints are the frame's points in Host's pixels.
  TFrameLogLine Frame(double NowMs, const QWidget* Host, const TPointsCollection* ScreenPoints);
  // Writes the lines of a frame drawn now to the log (nothing when off).
  void LogFrame(const QWidget* Host, const TPointsCollection* ScreenPoints);

 private:
  bool fOn = false;
  QString fPointName;
  int fPoint = -1;
  bool fPlaced = false;
  int fX = 0, fY = 0;
};
