#pragma once
// The shock-curve file: one point a line, compression in mm and force in N, "%.3f;%.3f" with a
// decimal point, lines ending in CR LF, no header. Reading is tolerant (header and comment lines,
// decimal commas, comma separators, any spacing) and bounded: 1 MiB of text, 20,000 points, finite
// numbers only. Pasted text is read the same way.

#include <QString>
#include <QStringList>

#include "foundation/real_collection.h"

inline constexpr qint64 kShockCurveMaxBytes = 1024 * 1024;
inline constexpr int kShockCurveMaxPoints = 20000;
// Loaded curves end here.
inline constexpr double kShockCurveMaxCompression = 500;
// Beyond these a file holds no shock curve (points up to the first are read and cut at 500 mm).
inline constexpr double kShockCurveMaxReadCompression = 10000;
inline constexpr double kShockCurveMaxForce = 10000000;

// The lines of a file; false with Error set when it cannot be read or is too large.
bool ReadShockCurveLines(const QString& FileName, QStringList& Lines, QString& Error);
// Clipboard text as lines: split at every line end (CR LF, CR or a lone LF, as the desktop's
// programs copy text), trimmed, empty ones dropped.
QStringList ShockCurveClipboardLines(const QString& Text);
// Two attempts: blank and ";" as separators (a "," is a decimal point), then blank, "," and ";".
// False when neither gives points spanning more than 1 in x and in y; Curve is then unchanged.
bool ParseShockCurveLines(const QStringList& Lines, TRealCollection& Curve);
// Why a parsed curve cannot be a shock curve, in words ("" when it can): a compression or force
// beyond the limits above, or no point within 0 to 500 mm.
QString ShockCurveRangeError(const TRealCollection& Curve);
// Some force is lower than the force before it.
bool HasRegressiveStep(const TRealCollection& Curve);
// A parsed curve that passed ShockCurveRangeError as the editor takes it: resampled at Step and
// ending at 500 mm at most.
void PrepareLoadedShockCurve(TRealCollection& Curve, double Step);
// The lines a save writes: equidistant at Step from the first to the last x.
QStringList ShockCurveSaveLines(const TRealCollection& Curve, double Step);
// Writes the lines with CR LF; the file is replaced only when complete, else Error says why.
bool WriteShockCurveFile(const QString& FileName, const QStringList& Lines, QString& Error);
