#pragma once
// WebP pictures, read through Qt's image format plugins.

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture loaders know the WebP format (the image format plugin is installed).
bool WebPImageSupported();
// The picture in data; raises EInvalidOperation "Could not convert image." when it cannot be read.
QImage LoadWebPImage(const QByteArray& data);
QImage LoadWebPImageFromFile(const QString& fileName);
