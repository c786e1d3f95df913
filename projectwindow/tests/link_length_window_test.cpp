// Setting a link's length from the project window: the move-mode menu item and the edit panel's
// button open the link-length window; an accepted length is one undo step, a refused one none.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "appframe/inch_edit.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/num_mode.h"
#include "projectwindow/link_length_form.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/project_fakes.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::Settle;
using projectwindowtests::WaitUntil;
using testsupport::LabelTexts;
using testsupport::TModalDriver;

// Chooses the link of Element in the link-length window, types Length (mm) and confirms with Enter.
// Typed gets the length as the window holds it, in whole units of the user's length unit.
TModalDriver::TStep SetLink(int Element, double Length, double* Typed, QStringList* Names = nullptr) {
  return [=](QWidget* q) {
    auto* f = qobject_cast<TLinkLengthForm*>(q);
    ASSERT_NE(f, nullptr) << testsupport::DescribeWindow(q);
    if (Names)
      for (int i = 0; i < f->cbLink->count(); ++i) *Names << f->cbLink->itemText(i);
    for (int i = 0; i < f->cbLink->count(); ++i) {
      f->cbLink->setCurrentIndex(i);
      if (f->Element() == Element) break;
    }
    ASSERT_EQ(f->Element(), Element);
    f->eLength->setFocus();
    f->eLength->SetValue(Length);
    *Typed = f->Length();
    QTest::keyClick(f->eLength, Qt::Key_Return);
  };
}

TModalDriver::TStep Close(QString* Shown) {
  return [Shown](QWidget* box) {
    *Shown += LabelTexts(box);
    qobject_cast<QDialog*>(box)->done(0);
  };
}

class LinkLengthWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("four-bar.qvk"));
    ASSERT_TRUE(QFile::copy(projectwindowtests::SampleBikeFiles().value(projectwindowtests::kFourBar), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    w = projectwindowtests::OpenShownWindow(file);
    ASSERT_NE(w, nullptr);
  }
  void TearDown() override {
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
  }
  std::string Text() const { return projectwindowtests::ProjectText(*w->Bike()); }

  // Runs the command as the user reaches it: the move-mode menu's item or the edit panel's button.
  void RunCommand(bool FromMenu) {
    if (FromMenu) {
      w->sbMoveModeClick();
      auto* menu = w->findChild<QMenu*>(QStringLiteral("pmMoveMode"));
      ASSERT_NE(menu, nullptr);
      ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); }));
      QAction* item = menu->findChild<QAction*>(QStringLiteral("mnSetLinkLength"));
      ASSERT_NE(item, nullptr);
      menu->hide();
      item->trigger();
    } else {
      w->DoUpdateControls();
      QAction* button = w->Command(pcSetLinkLength);
      ASSERT_TRUE(button->isEnabled());
      button->trigger();
    }
  }

  QTemporaryDir dir;
  TProjectWindow* w = nullptr;
};

// The rocker of the four-bar: one end on the frame.
constexpr int kRocker = 3;

TEST_F(LinkLengthWindowTest, ATypedLengthIsOneUndoStepFromMenuAndButton) {
  for (const bool fromMenu : {true, false}) {
    SCOPED_TRACE(fromMenu ? "menu" : "button");
    TFrameCalculator& b = *w->Bike();
    const std::string before = Text();
    const double was = b.LinkLengthO(kRocker);
    ASSERT_GT(was, 0);
    const int levels = w->UndoLevelCount();
    QStringList names;
    double typed = 0;
    {
      TModalDriver driver({SetLink(kRocker, was + 5, &typed, &names)});
      RunCommand(fromMenu);
    }
    Settle(w);
    // Every settable link is offered under its element's name.
    EXPECT_TRUE(names.contains(b.GetElementName(kRocker, true))) << names.join(u',').toStdString();
    EXPECT_EQ(names.size(), static_cast<qsizetype>(LinkLengthChoices(b).size()));
    EXPECT_NEAR(typed, was + 5, 1);
    EXPECT_NEAR(b.LinkLengthO(kRocker), typed, 0.01);
    EXPECT_EQ(w->UndoLevelCount(), levels + 1);
    EXPECT_TRUE(w->GetModified());
    EXPECT_TRUE(b.Calculated);
    EXPECT_FALSE(b.Error());
    w->DoUpdateControls();
    w->Undo();
    Settle(w);
    EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
    EXPECT_NEAR(w->Bike()->LinkLengthO(kRocker), was, 1e-3);
  }
}

TEST_F(LinkLengthWindowTest, ARefusedOrCancelledLengthChangesNothing) {
  const std::string before = Text();
  const double was = w->Bike()->LinkLengthO(kRocker);
  QString shown;
  double typed = 0;
  {
    // Far beyond what the other links can follow: told in words, with the length that stays.
    TModalDriver driver({SetLink(kRocker, was + 3000, &typed), Close(&shown)});
    RunCommand(true);
  }
  EXPECT_TRUE(shown.contains(NumModeText(was, nmDefault))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(NumModeText(typed, nmDefault))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("cannot"))) << shown.toStdString();
  {
    TModalDriver driver({[](QWidget* q) { testsupport::ClickLater(q, QStringLiteral("bCancel")); }});
    RunCommand(false);
  }
  Settle(w);
  EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
  EXPECT_EQ(w->UndoLevelCount(), 0);
  EXPECT_FALSE(w->GetModified());
}

// The length the link has, give or take a millimetre, needs nothing to move: no message, no undo
// step, the design as it was. The window holds whole units, so the lengths typed are whole too.
TEST_F(LinkLengthWindowTest, TheLengthTheLinkHasChangesNothingAndSaysNothing) {
  const std::string before = Text();
  const double was = w->Bike()->LinkLengthO(kRocker);
  for (const double asked : {std::round(was), std::floor(was), std::ceil(was)}) {
    SCOPED_TRACE(asked);
    double typed = 0;
    {
      // A message would come up as a modal window no step expects, and fail the test.
      TModalDriver driver({SetLink(kRocker, asked, &typed)});
      RunCommand(true);
    }
    ASSERT_LE(std::abs(typed - was), 1);
    Settle(w);
    EXPECT_EQ(Text(), before) << projectwindowtests::FirstDifference(Text(), before);
    EXPECT_EQ(w->UndoLevelCount(), 0);
    EXPECT_FALSE(w->GetModified());
  }
}

}  // namespace
