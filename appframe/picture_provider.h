#pragma once
// Where the windows of the program take their named pictures from (the splash picture, the icons of
// the message and task dialogs). The program sets one provider at start-up (the icon library);
// without one, or when it knows no picture of that name, a null picture comes back and the caller
// uses its own fall-back.

#include <QImage>
#include <QString>
#include <functional>

using TPictureProvider = std::function<QImage(const QString& name)>;

void SetPictureProvider(TPictureProvider provider);
// The named picture, or a null picture.
QImage GetLibPicture(const QString& name);
