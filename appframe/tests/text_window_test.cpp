#include "appframe/text_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "appframe/base_form.h"
#include "testsupport/qt_printers.h"

namespace {

TBaseForm* FindTextWindow(const QString& caption) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* form = qobject_cast<TBaseForm*>(w); form && form->windowTitle() == caption) return form;
  }
  return nullptr;
}

TEST(TextWindowTest, NonModalWindowShowsTheLinesAndStaysOpenOnTop) {
  ShowTextWindow({QStringLiteral("first line"), QStringLiteral("second line")}, false,
                 QStringLiteral("Report"));
  QPointer<TBaseForm> form = FindTextWindow(QStringLiteral("Report"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isModal());
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desktop = screen->virtualGeometry();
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
  // The font asked for, not the one this machine resolves it to: that depends on installed fonts.
  EXPECT_EQ(memo->font().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(memo->font().styleHint(), QFont::TypeWriter);

  auto* ok = form->findChild<QPushButton*>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_TRUE(ok->isDefault());
  ok->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());  // freed when closed
}

TEST(TextWindowTest, ModalWindowReturnsWhenClosed) {
  bool wasModal = false;
  QString text;
  QTimer::singleShot(0, [&] {
    TBaseForm* form = FindTextWindow(QStringLiteral("Modal report"));
    if (!form) return;
    wasModal = form->isModal() && QApplication::activeModalWidget() == form;
    text = form->findChild<QPlainTextEdit*>()->toPlainText();
    form->findChild<QPushButton*>()->click();
  });
  ShowTextWindow({QStringLiteral("only line")}, true, QStringLiteral("Modal report"));
  EXPECT_TRUE(wasModal);
  EXPECT_EQ(text, QStringLiteral("only line"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FindTextWindow(QStringLiteral("Modal report")), nullptr);
}

}  // namespace
