#pragma once
// A reference to a project file as the opening road receives it: an optional bounds prefix
// "[left top width height]" before the name (the form "OpenFiles" keeps), and anything behind a
// ".qvk" extension dropped where the extension ends a file's name (a file name followed by an
// option); "x.qvk.d/y.qvk" stays whole.

#include <QRect>
#include <QString>

struct TFileReference {
  QString FileName;
  bool HasBounds = false;
  QRect Bounds;
};

TFileReference ParseFileReference(const QString& Text);

// Tab texts: the bike name, numbered " (n)" when other open projects hold a bike of the same name;
// n counts the windows of that name up to and including this one (window order).
QString GetBikeCaption(const QString& Cap1, const QStringList& BikeNames, int Index);
