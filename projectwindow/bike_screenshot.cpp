/*
 * Offers the export menu and makes the bike screenshot. The menu sends its screenshot entry to the
 * save dialog here and the other entries to the general export. The screenshot borrows the
 * window's own view: it enlarges the zoom, draws into an image, scales that down and writes the
 * encoded bytes, and the viewport is put back on leaving. The export folder in the global settings
 * supplies the dialog's start folder and is updated after a successful save.
 */
#include "projectwindow/bike_screenshot.h"

#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "appframe/message_dialogs.h"
#include "appframe/save_file_dialog.h"
#include "bikemodel/frame_calculator.h"
#include "drawing/picture_encoding.h"
#include "foundation/file_text.h"
#include "foundation/folders.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/whole_file_writer.h"
#include "projectwindow/export_dialogs.h"
#include "projectwindow/project_window.h"

int ScreenshotScale(TRenderMode Mode, int DrawWidth) {
  // A view 1920 wide is drawn 3840 wide; the limit keeps the enlarged image below 6000 pixels in
  // width.
  return Mode == rmOGL && DrawWidth < 3000 ? 2 : 1;
}

QString CleanFileName(const QString& s) {
  QString r;
  for (QChar c : RemoveFileNameChars(s))
    if (c.unicode() >= 32 && c != QChar(0x7F)) r += c;
  while (r.startsWith(u'.')) r.remove(0, 1);
  return r.trimmed();
}

QString ScreenshotFileName(const TFrameCalculator& Bike) {
  if (!Bike.FileName.isEmpty()) return ExtractFileBaseName(Bike.FileName);
  QString name = CleanFileName(Bike.GetName());
  // Cuts the cleaned name as if it had an extension: "Trail 1.2" becomes "Trail 1".
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  return name;
}

bool SaveBikeScreenshot(TProjectWindow& W, const QString& FileName, int q, QString& Error) {
  TBikeView& view = W.View();
  const TViewport2D kept = view.Viewport();
  // Its destructor restores the viewport on every way out, including the early returns for failed
  // encoding or writing.
  struct TZoomBack {
    TBikeView& View;
    TViewport2D Kept;
    ~TZoomBack() { View.SetViewport(Kept); }
  } back{view, kept};
  // At least one pixel each way, since an image without size could not be painted on.
  const int w = std::max(1, kept.DrawWidth), h = std::max(1, kept.DrawHeight);
  TViewport2D vp = kept;
  // Zoom and image size grow by the same factor, so the enlarged drawing covers the same part of
  // the bike.
  vp.Zoom *= q;
  view.SetViewport(vp);
  QImage big(w * q, h * q, QImage::Format_RGB32);
  big.fill(Qt::white);
  W.DrawQuivertNow(false, &big);
  QImage shot(w, h, QImage::Format_RGB32);
  shot.fill(Qt::white);
  {
    // The inner block ends the painter before the image is encoded.
    QPainter p(&shot);
    // Blends neighbouring pixels while scaling down; without it pixels would simply be dropped and
    // thin lines could break up. With q at 1 the sizes match and nothing is scaled.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, w, h), big);
  }
  const QByteArray format = QFileInfo(FileName).suffix().toLower().toLatin1();
  // A name without an extension is written as PNG.
  const QByteArray bytes = EncodePictureFile(shot, format.isEmpty() ? QByteArrayView("png") : format, 90);
  if (bytes.isEmpty()) {
    Error = GetLanguageHandler()->GetString(QStringLiteral("ExportPictureFailed"),
                                            QStringLiteral("The picture could not be made.")) +
            u' ' + QFileInfo(FileName).fileName();
    return false;
  }
  // The writer fills in the reason itself, unlike the encoder, whose failure shows only as empty
  // bytes.
  if (!WriteWholeFile(FileName, bytes, &Error)) return false;
  W.DrawQuivert(false);
  return true;
}

void mnScreenshotClick(TProjectWindow& W) {
  if (!W.Bike()) return;
  // The file's extension, always the chosen type's, tells the picture's format.
  const QString fileName = ExecSaveDialog(
      &W, QStringLiteral("ScreenshotDialog"), GlobalSettings().ExportDir, ScreenshotFileName(*W.Bike()),
      {QStringLiteral("BMP (*.bmp)"), QStringLiteral("JPEG (*.jpg)"), QStringLiteral("PNG (*.png)")},
      QStringLiteral("JPEG (*.jpg)"));
  // An empty name means the dialog was cancelled, which is not an error.
  if (fileName.isEmpty()) return;
  QString error;
  if (!SaveBikeScreenshot(
          W, fileName, ScreenshotScale(GlobalSettings().RenderMode, W.View().Viewport().DrawWidth), error)) {
    ShowErrorDlg(error);
    return;
  }
  // Reached only after a successful save, so a folder that failed is not remembered.
  GlobalSettings().ExportDir = AddPathDelim(QFileInfo(fileName).absolutePath());
}

void sbExportImportClick(TProjectWindow& W) {
  W.CancelAnimation();
  QMenu menu(&W);
  menu.setObjectName(QStringLiteral("ExportPopupMenu"));
  struct TEntry {
    const char* Name;
    QString Caption;
    TDataExportFormat Format;
  };
  // The format travels in the action's data. sfNone marks the screenshot, the one entry that does
  // not go to bExportClick, so a new export entry needs a format of its own.
  const TEntry entries[] = {
      {"mnJPEG", QStringLiteral("Pictures - JPEG BMP PNG"), sfImage},
      {"mnAVIGIF", QStringLiteral("Movie - AVI MP4 GIF"), sfMovie},
      {"mnText", QStringLiteral("Data file (CSV)"), sfText},
      {"mnDXF", QStringLiteral("DXF"), sfDXF},
      {"mnExportSVG", QStringLiteral("SVG"), sfSVG},
      {"mnScreenshot",
       GetLanguageHandler()->GetString(QStringLiteral("BikeScreenshot"), QStringLiteral("Bike screenshot")),
       sfNone},
  };
  for (const TEntry& e : entries) {
    QAction* a = menu.addAction(e.Caption);
    a->setObjectName(QString::fromLatin1(e.Name));
    a->setData(int(e.Format));
  }
  const QPoint at = W.ToolMenuPlace("sbExportImport");
  W.PreparePopupMenu(&menu);
  // Blocks until the menu closes and gives null when it is dismissed. The action belongs to the
  // local menu, so it must be read before this function returns.
  const QAction* chosen = menu.exec(at);
  if (!chosen) return;
  const auto format = TDataExportFormat(chosen->data().toInt());
  if (format == sfNone)
    mnScreenshotClick(W);
  else
    bExportClick(W, format);
}
