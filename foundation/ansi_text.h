#pragma once
// The 8-bit code page of texts exchanged with the web library and older files: Windows-1252.
// Characters it cannot hold become "?"; every byte reads back to a character, so nothing is lost.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

QByteArray StrToAnsi(QStringView s);
QString AnsiToStr(QByteArrayView bytes);
