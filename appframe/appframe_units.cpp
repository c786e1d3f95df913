/*
 * Registers named pairs of start and end steps with RegisterUnitInit, so that what a start step
 * installs is taken out again by its end step. The picture provider and the point editor's glyphs
 * name "bitmaplib" because their pictures come from the icon archive. InitAppFrame is separate and
 * works on the program's arguments.
 */
#include "appframe/appframe_units.h"

#include "appframe/app_message_box_handler.h"
#include "appframe/control_fonts.h"
#include "appframe/dpi_aware_form.h"
#include "appframe/idle_manager.h"
#include "appframe/message_form.h"
#include "appframe/picture_provider.h"
#include "appframe/qv_xy_edit.h"
#include "appframe/select_folder_dialog.h"
#include "appframe/splash.h"
#include "appframe/wide_combo_box.h"
#include "drawing/bitmap_lib.h"
#include "foundation/unit_init.h"

namespace {

// Blank means null or fully transparent. A picture without an alpha channel is never blank, and
// the first pixel with any alpha ends the search.
bool BlankPicture(const QImage& image) {
  if (image.isNull()) return true;
  if (!image.hasAlphaChannel()) return false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return false;
  return true;
}

}  // namespace

void RegisterIdleUnits() {
  // Nothing happens at the start; the entry exists for the release at the end.
  RegisterUnitInit(QStringLiteral("idlemgr"), TProcref([] {}), TProcref(ReleaseIdle), QString());
  TDPIAwareForm::RegisterUnit();
}

void RegisterAppFrameUnits() {
  // Named pictures of the windows come from the icon archive once it is open.
  RegisterUnitInit(QStringLiteral("picprovider"), TProcref([] {
                     SetPictureProvider([](const QString& name) {
                       const std::unique_ptr<TBitmap32Ex> picture = GetLibIcon32(name);
                       // The archive answers a missing name with a blank picture; the caller's own fallback
                       // is better.
                       return picture && !BlankPicture(*picture) ? QImage(*picture) : QImage();
                     });
                   }),
                   TProcref([] { SetPictureProvider(nullptr); }), QStringLiteral("bitmaplib"));
  RegisterUnitInit(QStringLiteral("widecombo"), InitWideComboBox, QString());
  RegisterUnitInit(QStringLiteral("qvxyedit"), LoadXYEditGlyphs, QStringLiteral("bitmaplib"));
  RegisterUnitInit(
      QStringLiteral("msgdlg"),
      [] {
        InstallAppMessageBoxHandler();
        InstallSelectFolderDialog();
        InstallFormsCharsetHandler();
      },
      [] {
        // Message forms still open are closed before the handlers are taken out.
        CloseAllMessageForms();
        UninstallAppMessageBoxHandler();
        UninstallSelectFolderDialog();
        UninstallFormsCharsetHandler();
      },
      QString());
}

void InitAppFrame(const QStringList& args) {
  // The DPI handling goes first because a process has to settle it before its first window exists.
  TDPIAwareForm::InitProcessDPIAware(args);
  InitSplash(args);
}
