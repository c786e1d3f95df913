// Windows the program places lie within the work area of their screen, frame included, however large
// they grow or wherever their bounds were kept; message boxes with long paths and names without a
// blank wrap them instead of growing wider than the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "appframe/base_form.h"
#include "appframe/breakable_text.h"
#include "appframe/message_dialogs.h"
#include "appframe/message_form.h"
#include "appframe/standard_dialog.h"
#include "appframe/task_dialog.h"
#include "appframe/tests/wait_for.h"
#include "appframe/work_area.h"
#include "platform/registry_ini_file.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::TModalDriver;

QRect ScreenArea() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// A name of 240 characters without a blank, as a user may give a bike.
QString LongName() {
  QString name;
  while (name.size() < 240) name += QStringLiteral("Enduro2024Prototype");
  return name.left(240);
}

std::string Describe(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QString WithoutBreaks(QString s) {
  return s.remove(QChar(0x200B));
}

// Every text a window shows, break points removed.
QString AllTexts(const QWidget* w) {
  QString all;
  for (const QLabel* l : w->findChildren<QLabel*>()) all += WithoutBreaks(l->text()) + u'\n';
  return all;
}

TEST(BreakableTextTest, LongRunsGetBreakPointsAndTheTextStaysTheSame) {
  struct TCase {
    QString text;
    bool changed;
  };
  const QString path = QStringLiteral("/home/rider/bikes/") + LongName() + QStringLiteral(".png");
  const TCase cases[] = {
      {QStringLiteral("The file is empty."), false},
      {QStringLiteral("short/path/a.qvk and more"), false},
      {path, true},
      {QStringLiteral("Export failed: ") + path + QStringLiteral(" is a link."), true},
      {QString(100, QChar(0x00E9)), true},
  };
  for (const TCase& c : cases) {
    const QString out = BreakableText(c.text);
    EXPECT_EQ(WithoutBreaks(out), c.text);
    EXPECT_EQ(out != c.text, c.changed) << c.text.toStdString();
    int run = 0;
    for (const QChar ch : out) {
      run = (ch.isSpace() || ch == QChar(0x200B)) ? 0 : run + 1;
      EXPECT_LE(run, kLongestUnbrokenRun);
    }
  }
  // The two halves of a character outside the basic plane stay together.
  QString emoji;
  for (int i = 0; i < 40; ++i) emoji += QString::fromUcs4(U"\U0001F6B2");
  const QString out = BreakableText(emoji);
  EXPECT_EQ(WithoutBreaks(out), emoji);
  for (qsizetype i = 0; i + 1 < out.size(); ++i)
    EXPECT_FALSE(out.at(i).isHighSurrogate() && !out.at(i + 1).isLowSurrogate()) << i;
}

TEST(WorkAreaTest, FramesAreMovedAndShrunkIntoTheArea) {
  const QRect area(0, 0, 1600, 1000);
  struct TCase {
    QRect frame, expected;
  };
  const TCase cases[] = {
      {QRect(100, 100, 400, 300), QRect(100, 100, 400, 300)},
      {QRect(-565, 200, 2730, 300), QRect(0, 200, 1600, 300)},
      {QRect(300, -30, 400, 300), QRect(300, 0, 400, 300)},
      {QRect(1500, 900, 400, 300), QRect(1200, 700, 400, 300)},
      {QRect(3000, 2000, 2000, 1200), QRect(0, 0, 1600, 1000)},
  };
  for (const TCase& c : cases) EXPECT_EQ(FitIntoArea(c.frame, area), c.expected) << Describe(c.frame);
}

// A shown window's frame, once the frame is known.
void ExpectWithinArea(QWidget* w, const char* what) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << what;
  EXPECT_TRUE(testsupport::WaitFor([&] { return ScreenArea().contains(w->frameGeometry()); }))
      << what << ": " << Describe(w->frameGeometry());
}

TEST(WorkAreaTest, WindowsThatTheProgramPlacesLieWithinTheWorkArea) {
  const QRect area = ScreenArea();
  QTemporaryDir dir;
  TRegistryIniFile ini(QStringLiteral("Software\\QuivertTest"), dir.filePath(QStringLiteral("r.ini")));
  struct TCase {
    const char* what;
    std::function<void(TBaseForm&)> place;
  };
  const TCase cases[] = {
      {"larger than the screen, centred",
       [&](TBaseForm& f) {
         f.resize(area.width() + 400, area.height() + 300);
         f.CenterOnScreen();
       }},
      {"moved to its screen at the top edge",
       [&](TBaseForm& f) {
         f.setGeometry(area.left(), area.top(), 300, 200);
         f.SetMonitorIndex(0);
       }},
      {"bounds kept from a larger screen",
       [&](TBaseForm& f) {
         ini.WriteString(QStringLiteral("Forms"), QStringLiteral("Test"),
                         QStringLiteral("0;3000;-200;500;400"));
         f.LoadMonitorFromIni(ini, QStringLiteral("Forms"), QStringLiteral("Test"), true);
       }},
      {"bounds larger than the screen",
       [&](TBaseForm& f) {
         ini.WriteString(QStringLiteral("Forms"), QStringLiteral("Test"),
                         QStringLiteral("0;-50;-50;%1;%2").arg(area.width() + 200).arg(area.height() + 200));
         f.LoadMonitorFromIni(ini, QStringLiteral("Forms"), QStringLiteral("Test"), true);
       }},
  };
  for (const TCase& c : cases) {
    TBaseForm form;
    c.place(form);
    form.show();
    ExpectWithinArea(&form, c.what);
    form.hide();
  }
  // A window sized by its own code and shown without a place keeps its size, with its title bar and
  // left edge on the screen.
  for (const QSize size : {QSize(300, area.height() + 200), QSize(area.width() + 300, 200)}) {
    TBaseForm form;
    form.resize(size);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), size);
    EXPECT_TRUE(testsupport::WaitFor([&] {
      const QRect f = form.frameGeometry();
      return f.top() >= area.top() && f.left() >= area.left() &&
             (f.height() > area.height() || f.bottom() <= area.bottom()) &&
             (f.width() > area.width() || f.right() <= area.right());
    })) << Describe(form.frameGeometry());
  }
}

// A window made while another window of the program is active opens on that window's monitor, over
// its owner (a dialog) or in the middle (one without an owner): not where its first bounds put it,
// in the corner of the screen, where a title bar whose frame is not known yet lands above the top.
TEST(WorkAreaTest, AWindowMadeWhileAFormIsActiveOpensOverItsOwnerOrInTheMiddle) {
  const QRect area = ScreenArea();
  TBaseForm owner;
  owner.setGeometry(area.left() + area.width() / 2, area.top() + area.height() / 3, area.width() / 3,
                    area.height() / 3);
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  ASSERT_EQ(QApplication::activeWindow(), &owner);
  auto* inside = new QWidget(&owner);  // a dialog's owner may be a control of the window
  for (QWidget* parent : {inside, static_cast<QWidget*>(nullptr)}) {
    SCOPED_TRACE(parent ? "owned" : "without an owner");
    TBaseForm dialog(parent);
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint centre = parent ? owner.frameGeometry().center() : area.center();
    // Qt's placing over an owner allows for a frame it guesses while none is known.
    const int slack = parent ? 60 : 4;
    EXPECT_TRUE(testsupport::WaitFor([&] {
      return (dialog.frameGeometry().center() - centre).manhattanLength() <= slack &&
             area.contains(dialog.frameGeometry());
    })) << Describe(dialog.frameGeometry())
        << " owner " << Describe(owner.frameGeometry());
    dialog.hide();
  }
}

// The step of a modal driver that checks the window fits the screen and shows the whole name.
TModalDriver::TStep FitsAndShowsTheName(bool& checked) {
  return [&checked](QWidget* modal) {
    checked = true;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
    EXPECT_TRUE(ScreenArea().contains(modal->frameGeometry()))
        << modal->metaObject()->className() << " " << Describe(modal->frameGeometry());
    EXPECT_TRUE(AllTexts(modal).contains(LongName())) << modal->metaObject()->className();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      EXPECT_TRUE(WithoutBreaks(box->text()).contains(LongName()));
    }
    qobject_cast<QDialog*>(modal)->done(mrOk);
  };
}

TEST(WorkAreaTest, MessageBoxesWithALongNameFitTheScreen) {
  const QString path = QStringLiteral("/home/rider/Quivert/export/") + LongName() + QStringLiteral(".png");
  const QString message = QStringLiteral("The picture could not be written:\r") + path +
                          QStringLiteral("\rThe folder holds a link in its place.");
  struct TCase {
    const char* what;
    std::function<void()> show;
  };
  const TCase cases[] = {
      {"message service", [&] { ShowErrorDlg(message); }},
      {"message window", [&] { MessageDlgXP(message, mtError, MsgDlgButtons({mbOK})); }},
      {"standard box", [&] { StandardMessageDlg(message, mtError, MsgDlgButtons({mbOK})); }},
      {"task dialog content",
       [&] {
         TTaskDialog td;
         td.ShowErrorMessage(QStringLiteral("Export failed"), message);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    bool checked = false;
    {
      TModalDriver driver({FitsAndShowsTheName(checked)});
      c.show();
    }
    EXPECT_TRUE(checked);
  }
}

}  // namespace
