/*
 * Tests the choice of a fixed-pitch font and the window that shows lines of text in that font. The
 * window is not returned by ShowTextWindow, so the tests look it up among the top-level widgets by
 * its caption. The non-modal one is examined after the call, the modal one from a driver step
 * during it. Both are closed with their button, and since deletion is deferred, the tests deliver
 * the pending delete events before checking that the form is gone.
 */
#include "appframe/text_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "appframe/base_form.h"
#include "appframe/control_fonts.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"

namespace {

// The database's word is not enough: the font made from the name must also resolve to a fixed
// pitch. Checks that need such a font are skipped where this gives false.
bool AnyFixedPitchFamily() {
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(family) && QFontInfo(QFont(family)).fixedPitch()) return true;
  return false;
}

// Whatever the machine's fonts: a name that is missing or resolves to a substitute without fixed pitch
// is not taken, and a fixed-pitch font comes back whenever one is installed.
TEST(FixedPitchFontTest, OnlyAFixedPitchFamilyInstalledAsItselfIsTaken) {
  QStringList asked = {QStringLiteral("No Such Family Quivert"), QStringLiteral("Courier New")};
  // Adds the first proportional family the machine has, if any, as a name that exists but must not
  // be taken.
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isFixedPitch(family)) {
      asked << family;  // a proportional family
      break;
    }
  }
  for (const QString& family : asked) {
    const QFontInfo chosen(FixedPitchFont(family));
    if (AnyFixedPitchFamily()) {
      EXPECT_TRUE(chosen.fixedPitch()) << family.toStdString();
    }
    // A family that comes back under its own name was accepted, so it must have fixed pitch.
    if (chosen.family() == family) {
      EXPECT_TRUE(chosen.fixedPitch()) << family.toStdString();
    }
  }
  EXPECT_NE(QFontInfo(FixedPitchFont(QStringLiteral("No Such Family Quivert"))).family(),
            QStringLiteral("No Such Family Quivert"));
}

// Other top-level widgets are passed over; null means that no form has this caption, which also
// serves to show that a window was freed.
TBaseForm* FindTextWindow(const QString& caption) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* form = qobject_cast<TBaseForm*>(w); form && form->windowTitle() == caption) return form;
  }
  return nullptr;
}

TEST(TextWindowTest, NonModalWindowShowsTheLinesAndStaysOpenOnTop) {
  ShowTextWindow({QStringLiteral("first line"), QStringLiteral("second line")}, false,
                 QStringLiteral("Report"));
  // A QPointer turns null when the form is deleted, which the last check relies on.
  QPointer<TBaseForm> form = FindTextWindow(QStringLiteral("Report"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isModal());
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desktop = screen->virtualGeometry();
  // On a desktop of 1920 x 1080 this is 960 x 648, with fractions dropped by the integer division.
  EXPECT_EQ(form->size(), QSize(desktop.width() / 2, desktop.height() * 6 / 10));
  // Centred as far as the window frame, which is known only once shown, lets it be.
  const QSize frame = form->frameGeometry().size() - form->size();
  EXPECT_LE((form->frameGeometry().center() - screen->geometry().center()).manhattanLength(),
            2 + frame.width() + frame.height());

  auto* memo = form->findChild<QPlainTextEdit*>();
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("first line\nsecond line"));
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(QFontInfo(memo->font()).family(),
            QFontInfo(FixedPitchFont(QStringLiteral("Courier New"))).family());
  if (AnyFixedPitchFamily()) {
    EXPECT_TRUE(QFontInfo(memo->font()).fixedPitch());
  }

  auto* ok = form->findChild<QPushButton*>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_TRUE(ok->isDefault());
  ok->click();
  // No event loop runs here, so the deferred delete has to be delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());  // freed when closed
}

TEST(TextWindowTest, ModalWindowReturnsWhenClosed) {
  bool wasModal = false;
  QString text;
  testsupport::TModalDriver driver({[&](QWidget* modal) {
    TBaseForm* form = FindTextWindow(QStringLiteral("Modal report"));
    // If another modal window came up, it is closed so that the test goes on; wasModal then stays
    // false and the check below fails.
    if (!form) return testsupport::CloseModal(modal);
    wasModal = form->isModal() && modal == form;
    text = form->findChild<QPlainTextEdit*>()->toPlainText();
    form->findChild<QPushButton*>()->click();
  }});
  ShowTextWindow({QStringLiteral("only line")}, true, QStringLiteral("Modal report"));
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(text, QStringLiteral("only line"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FindTextWindow(QStringLiteral("Modal report")), nullptr);
}

}  // namespace
