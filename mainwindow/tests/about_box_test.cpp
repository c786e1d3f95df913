#include "mainwindow/about_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <functional>

#include "appframe/dpi_aware_form.h"
#include "appframe/idle_manager.h"
#include "appframe/link_label2.h"
#include "foundation/language_handler.h"
#include "foundation/settings_store.h"
#include "platform/registry_ini_file.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

namespace {

TEST(AboutBoxTest, BuildAndDisplayLines) {
  const QDate built(2024, 5, 17);
  const QString plain = AboutSpecText(built, 96, false, QString());
  EXPECT_TRUE(plain.startsWith("\n(")) << plain.toStdString();
  EXPECT_TRUE(plain.endsWith("\n96DPI")) << plain.toStdString();
  EXPECT_FALSE(plain.contains("OpenGL")) << "no OpenGL frame yet: no renderer line";
  const QString skinned = AboutSpecText(built, 144, true, "4.5 (Compatibility Profile) Mesa\nsecond line");
  EXPECT_TRUE(skinned.contains("\n144DPI/T\n")) << skinned.toStdString();
  EXPECT_TRUE(skinned.endsWith("\nOpenGL 4.5 (Compatibility Profile) Mesa)")) << skinned.toStdString();
}

TEST(AboutBoxTest, LinksComeFromTheSettingsTextsArePlainAndComponentsAreListed) {
  TRegistryIniFile& ini = SettingsIni();
  ini.WriteString("Links", "HomePage", "https://home.example/");
  ini.WriteString("Links", "CollaborationPage", "");
  TAboutBox box;
  const testsupport::TShownByTest shown(&box);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_EQ(box.windowTitle(), "About");
  auto* home = box.findChild<TLinkLabel2*>("LinkLabel6");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->Link, "https://home.example/");
  EXPECT_TRUE(home->isVisible());
  EXPECT_TRUE(box.findChild<TLinkLabel2*>("LinkLabel2")->isHidden()) << "an empty address hides its link";
  EXPECT_TRUE(box.findChild<TLinkLabel2*>("LinkLabel1")->Link.startsWith("mailto:")) << "the default stays";
  for (QLabel* l : box.findChildren<QLabel*>())
    EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
  EXPECT_EQ(box.findChild<QLabel*>("Label1")->text(), "Ombrel");
  EXPECT_EQ(box.findChild<QLabel*>("Version")->text(), "Version " QUIVERT_VERSION);
  EXPECT_FALSE(QString(QUIVERT_VERSION).isEmpty());
  EXPECT_TRUE(box.findChild<QLabel*>("SpecVersion")->text().contains("DPI"));

  QString list;
  {
    testsupport::TModalDriver driver({[&](QWidget* modal) {
      list = testsupport::DescribeWindow(modal).c_str();
      static_cast<QDialog*>(modal)->done(0);
    }});
    QTest::mouseClick(box.findChild<QLabel*>("SWCompsLabel"), Qt::LeftButton);
  }
  for (const char* name : {"Software components used:", "Qt", "libzip", "zlib", "libjpeg", "pugixml",
                           "OpenSSL", "Mesa GLU", "FFmpeg", "Qt WebEngine", "QtKeychain", "LGPL"})
    EXPECT_TRUE(list.contains(name)) << name << " in " << list.toStdString();

  // A second showing keeps the texts of the first.
  box.hide();
  box.findChild<QLabel*>("Label1")->setText("changed");
  box.show();
  EXPECT_EQ(box.findChild<QLabel*>("Label1")->text(), "changed");
  ini.EraseSection("Links");
  // The forms' deferred log lines are written before the next test queues its own work.
  WAIT_TRUE(GetIdleManager()->SingleTaskNames().isEmpty(), 5000);
}

// The language's short text is put aside while the box shows and given back when it goes, also
// when the box is destroyed while showing.
TEST(AboutBoxTest, TheLanguageShortTextIsEmptyWhileTheBoxShows) {
  SetLangShortStr("kept");
  {
    TAboutBox box;
    const testsupport::TShownByTest shown(&box);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(GetLangShortStr(), "");
    box.hide();
    EXPECT_EQ(GetLangShortStr(), "kept");
    box.show();
    EXPECT_EQ(GetLangShortStr(), "");
  }
  EXPECT_EQ(GetLangShortStr(), "kept");
  SetLangShortStr(QString());
}

// Shows a fresh box at the designed resolution and at a forced larger one and lets Look at it.
void AtEachResolution(const std::function<void(TAboutBox&, int)>& Look) {
  const auto back = qScopeGuard([] {
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert")});
    TDPIAwareForm::SetLastUsedMonitorDPI(0);
  });
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    TDPIAwareForm::InitProcessDPIAware({QStringLiteral("quivert"), QStringLiteral("/setdpi=%1").arg(dpi)});
    TAboutBox box;
    const testsupport::TShownByTest shown(&box);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_EQ(box.CurrentPixelsPerInch(), dpi);
    Look(box, dpi);
  }
  WAIT_TRUE(GetIdleManager()->SingleTaskNames().isEmpty(), 60000);
}

// The room between the last text, which takes what height is left, and the buttons, beyond the
// height the text needs.
int EmptyBandBelowTheTexts(const TAboutBox& box) {
  const auto* comments = box.findChild<QLabel*>("Comments");
  const int top = comments->mapTo(&box, QPoint(0, 0)).y();
  return box.findChild<QWidget*>("pnOK")->y() - top - comments->heightForWidth(comments->width());
}

// The box fits its texts: no empty band between the last text and the buttons, at the designed
// resolution and at a forced larger one, where it is the same box scaled.
TEST(AboutBoxTest, TheTextsFillTheBoxAtEveryResolution) {
  QSize at96;
  AtEachResolution([&](TAboutBox& box, int dpi) {
    const int gap = EmptyBandBelowTheTexts(box);
    EXPECT_LT(gap, box.height() / 10)
        << "empty band of " << gap << " px in a box " << box.height() << " px high";
    EXPECT_LE(box.height(), box.screen()->availableGeometry().height());
    if (dpi == 96) {
      at96 = box.size();
    } else {
      EXPECT_NEAR(box.width(), at96.width() * 1.5, 3);
    }
  });
}

// A long renderer line, known only at a later showing, is shown whole in the column beside the
// icon; the box keeps its width, takes the height and stays on the work area.
TEST(AboutBoxTest, ALongRendererLineIsShownWhole) {
  const QString gl =
      QStringLiteral("4.5 (Compatibility Profile) Mesa 24.2.8-1~deb12u1 (llvmpipe, LLVM 15.0.6)");
  AtEachResolution([&](TAboutBox& box, int dpi) {
    const int width = box.width();
    box.ShowSpecText(AboutSpecText(QDate(2024, 5, 17), dpi, false, gl));
    auto* spec = box.findChild<QLabel*>("SpecVersion");
    WAIT_TRUE(spec->height() >= spec->heightForWidth(spec->width()), 5000);
    EXPECT_TRUE(spec->wordWrap() || spec->sizeHint().width() <= spec->width())
        << spec->sizeHint().width() << " px of text in " << spec->width() << " px";
    const QRect inBox(spec->mapTo(&box, QPoint(0, 0)), spec->size());
    EXPECT_TRUE(box.rect().contains(inBox)) << "label off the box";
    const auto* copyright = box.findChild<QLabel*>("Copyright");
    EXPECT_LE(inBox.bottom(), copyright->mapTo(&box, QPoint(0, 0)).y()) << "label under the next text";
    EXPECT_EQ(box.width(), width) << "the box widened to the line";
    const int gap = EmptyBandBelowTheTexts(box);
    EXPECT_LT(gap, box.height() / 10) << "empty band of " << gap << " px";
    EXPECT_TRUE(box.screen()->availableGeometry().contains(box.geometry()));
  });
}

}  // namespace
