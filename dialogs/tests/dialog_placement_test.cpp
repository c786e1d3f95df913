// A dialog centred on the window that opens it stays within the work area of the screen, even when
// that window stands in a corner or is smaller than the dialog.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "appframe/tests/wait_for.h"
#include "dialogs/app_dialogs.h"
#include "foundation/real_collection.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::TModalDriver;

TEST(DialogPlacementTest, TheShockCurveEditorStaysOnTheScreenBesideItsOwner) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct TCase {
    const char* what;
    QPoint ownerAt;
  };
  const TCase cases[] = {{"owner in the bottom right corner", area.bottomRight() - QPoint(150, 100)},
                         {"owner at the top left", area.topLeft()},
                         {"owner in the middle", area.center() - QPoint(150, 100)}};
  TAppDialogs dialogs;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget owner;
    owner.resize(300, 200);
    owner.move(c.ownerAt);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    TRealCollection values(10);
    for (int x = 0; x <= 50; x += 10) values.Add(x, 3 * x);
    QRect frame;
    TModalDriver driver({[&](QWidget* modal) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
      testsupport::WaitFor([&] { return area.contains(modal->frameGeometry()); });
      frame = modal->frameGeometry();
      qobject_cast<QDialog*>(modal)->reject();
    }});
    EXPECT_FALSE(dialogs.EditShockCurve(&owner, values));
    EXPECT_TRUE(area.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  }
}

}  // namespace
