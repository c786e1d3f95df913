#include "appframe/form_factory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <memory>

#include "appframe/base_form.h"
#include "foundation/language_handler.h"
#include "foundation/tests/log_capture.h"
#include "testsupport/qt_printers.h"

namespace {

TEST(FormFactoryTest, CreationIsLoggedWithTheClassNameLessItsFirstLetter) {
  // The translation tables load once, at their first use, with a line of their own; whether an
  // earlier test used them must not matter here.
  GetLanguageHandler();
  TBaseForm* form = nullptr;
  const QStringList logged = LoggedWhile([&] { CreateFormLogged(form, true); });
  std::unique_ptr<TBaseForm> owner(form);
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(logged, QStringList({"Form create BaseForm", "Form created BaseForm"}));
}

TEST(FormFactoryTest, ApplicationFreesItsFormsWhenQuitting) {
  TBaseForm* form = nullptr;
  CreateFormLogged(form, false);
  QPointer<TBaseForm> watch(form);
  QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

}  // namespace
