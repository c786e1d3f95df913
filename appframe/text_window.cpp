/*
 * Builds a text viewer dialog and shows it, either blocking in exec or left open. The form owns
 * its editor and button as children and, through WA_DeleteOnClose, frees itself. Fonts and the
 * button height are scaled to the monitor's DPI before the window is sized and centred.
 */
#include "appframe/text_window.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "appframe/base_form.h"
#include "appframe/control_fonts.h"
#include "appframe/work_area.h"

namespace {

QFont SizedFont(QFont font, int pointSize) {
  font.setPointSize(TDPIAwareForm::ScaleToLastUsedMonitorDPI(pointSize));
  return font;
}

}  // namespace

void ShowTextWindow(const QStringList& lines, bool modal, const QString& caption) {
  auto* form = new TBaseForm();
  form->setAttribute(Qt::WA_DeleteOnClose);
  ApplySystemFont(form, true);
  form->setWindowTitle(caption);
  form->setFont(SizedFont(form->font(), 11));

  auto* memo = new QPlainTextEdit(form);
  memo->setFont(SizedFont(FixedPitchFont(QStringLiteral("Courier New")), 9));
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setPlainText(lines.join(QLatin1Char('\n')));

  auto* ok = new QPushButton(QStringLiteral("OK"), form);
  ok->setFont(SizedFont(form->font(), 9));
  ok->setFixedHeight(TDPIAwareForm::ScaleToLastUsedMonitorDPI(28));
  ok->setDefault(true);  // Escape closes a dialog by itself
  QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);

  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(memo, 1);
  layout->addWidget(ok);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The size comes from the whole virtual desktop but the centre from the primary screen: two
    // 1920 x 1080 monitors side by side give 1920 x 648, which CentreWindow shrinks where the
    // frame exceeds the work area.
    const QRect desktop = screen->virtualGeometry();
    form->resize(desktop.width() * 50 / 100, desktop.height() * 60 / 100);
    CentreWindow(form, screen->availableGeometry().center());
  }
  memo->setFocus();
  if (modal) {
    // The form is gone once exec returns, so nothing after it may touch the form or its children.
    form->exec();
  } else {
    form->setWindowFlag(Qt::WindowStaysOnTopHint);
    form->show();
  }
}
