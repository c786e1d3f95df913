#pragma once
// The sizes of an export: the scale of a zoom entry such as "2 mm : 1 pixel", the frame size that
// holds the whole bike at that scale, and the entries of the frame-size list.

#include <QSize>
#include <QString>
#include <QStringList>

// Pixels per millimetre of a scale entry: the first whole number is the length, the number after
// ":" the pixel count; Inch: the length is in inches. A length of 0 gives 1.
double ZoomEntryScale(const QString& Text, bool Inch);
// The 4:3 frame that holds extents of W x H millimetres at Q pixels per millimetre, with 5 %
// room, on whole tens.
QSize FrameSizeForExtents(double W, double H, double Q);
// The frame-size list: one computed entry for a scale entry of the zoom list (ZoomIndex 2 or 3),
// else the fixed sizes (only the smallest for a bike whose values are hidden).
QStringList FrameSizeItems(int ZoomIndex, const QString& ZoomText, bool Inch, double ExtentW, double ExtentH,
                           bool HideValues);
// "1280x720 (HD)" as a size; an empty size when the text holds none.
QSize ParseFrameSize(const QString& Text);
// The fixed curve picture sizes, landscape: 640 x 480, 800 x 600, 1024 x 768.
QSize CurvePictureSize(int Index);
