#pragma once
// A data table of the bike written as a user's file: what TFrameCalculator::ExportCSVData writes,
// with the reason of a failed write in words.

#include <QString>
#include <QStringList>

#include "foundation/force_mode.h"
#include "foundation/qv_const.h"

class TFrameCalculator;
struct TQvPoint;

// Writes the table of content C as "<filenamebase>_<content>.csv" (or ".txt") whole or not at all.
// False and no file for a protected bike or a content without values (Error empty), or for a failed
// write, which keeps the old file and sets Error (if given) to the reason in words.
bool ExportCSVTable(TFrameCalculator& Bike, TCSVExportContent C, int step, const QString& filenamebase,
                    const TQvPoint& RefPoint, const TCSVExportSettings& CSVSettings, TForceMode forceMode,
                    QStringList& WrittenFiles, QString* Error);
