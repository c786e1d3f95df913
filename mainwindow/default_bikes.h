#pragma once
// The sample bikes that a first start unpacks into the user's bike folder.

#include <QString>

// Unpacks every member of the archive into DestFolder, which is made with its parents when missing. Raises
// when the folder cannot take them (a link to nothing or a file at its name, no permission) or the archive is
// missing, damaged or holds an entry that would land outside the folder; the message says why. Nothing is
// unpacked then.
void ExtractSampleBikes(const QString& DestFolder, const QString& Archive);

// At a first start: unpacks the archive into Folder when Folder holds no project file yet. Empty
// when the bikes are there; otherwise why the folder could not take them.
QString UnpackSampleBikes(const QString& Folder, const QString& Archive);
