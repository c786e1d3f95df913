#pragma once
// Pictures the drawing tests draw, written for a person to look at.

#include <QDir>
#include <QImage>
#include <QString>

// build/projectwindow/pictures.
inline QString PicturePath(const QString& Name) {
  const QDir folder(QStringLiteral(QUIVERT_PICTURE_DIR));
  folder.mkpath(QStringLiteral("."));
  return folder.absoluteFilePath(Name + QStringLiteral(".png"));
}

inline void SavePicture(const QImage& Picture, const QString& Name) {
  Picture.save(PicturePath(Name));
}
