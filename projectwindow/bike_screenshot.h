#pragma once
// The bike screenshot of the project window: the bike view at the view's size, drawn at twice the
// size and zoom on the OpenGL back end (its lines are thin) and resampled, saved as BMP, JPEG or
// PNG by the file's extension.

#include <QString>

#include "foundation/qv_const.h"

class TFrameCalculator;
class TProjectWindow;

// 2 on the OpenGL back end for a view below 3000 pixels wide, 1 otherwise.
int ScreenshotScale(TRenderMode Mode, int DrawWidth);
// The bike's name as a file name: without the characters a file name cannot hold, control
// characters and leading dots.
QString CleanFileName(const QString& s);
// The proposed file name: the project file's base name, else the cleaned bike name without the
// part from its last dot on.
QString ScreenshotFileName(const TFrameCalculator& Bike);
// Draws the view at q times its size and zoom, resamples it to the view's size on white and saves
// it. The view's zoom is the same afterwards whatever happened. Error is set to the reason of a
// failure.
bool SaveBikeScreenshot(TProjectWindow& W, const QString& FileName, int q, QString& Error);
// The save dialog, the screenshot and the export folder; a failure is shown.
void mnScreenshotClick(TProjectWindow& W);
// The export menu under the export button.
void sbExportImportClick(TProjectWindow& W);
