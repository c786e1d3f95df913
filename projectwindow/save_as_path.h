#pragma once
// Where the file dialog of "Save as" starts.

#include <QString>

// The path the dialog proposes for a bike named BikeName now stored at FileName: that file when the
// bike has one; else BikeName (characters a file name cannot hold replaced, "Untitled" when empty)
// with ".qvk", in OpenDir when that folder exists, else in the documents folder's "Bikes" folder when
// it exists, else in the documents folder.
QString SaveAsStartPath(const QString& FileName, const QString& BikeName, const QString& OpenDir);
