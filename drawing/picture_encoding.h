#pragma once
// The bytes of a picture file as the program writes it for the user.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

// Encodes Img as Format ("png", "jpg" or "jpeg", "bmp"): PNG compressed and lossless with its alpha,
// JPEG at Quality, JPEG and BMP without alpha. Empty when the picture could not be encoded.
QByteArray EncodePictureFile(const QImage& Img, QByteArrayView Format, int Quality = 90);
