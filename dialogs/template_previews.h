#pragma once
// The template pictures of the new-bike wizard: the thumbnails of a link mode's templates laid out
// in the frame-type preview, the single preview of a chosen template, and the names the template
// list shows.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// Where each thumbnail lands in an area of Size: every picture fitted top-left into the area less
// 2 pixels, divided by the smallest whole number for which Count thumbnails of that size fit by
// area, placed left to right from (1, 1) in rows. Null pictures get an empty rectangle.
std::vector<QRect> ThumbnailRects(QSize Size, const std::vector<QSize>& Pictures, int Count);
// The frame-type preview: white, the thumbnails resampled and framed in silver.
QImage FrameTypePreview(QSize Size, const std::vector<QImage>& Pictures, int Count);
// A single picture fitted centred, resampled and framed in silver on white.
QImage SubtypePreview(QSize Size, const QImage& Picture);
// The name of a template entry ("id-name") in the template list.
QString TemplateDisplayName(const QString& Entry);
