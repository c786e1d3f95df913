/*
 * Runs the HTML page window and the text and number queries as a user would, with steps that act
 * on each window as it comes up. A modal call returns only once its window is closed, so the
 * driver holding the steps is built before the call, and each step takes the next window in turn.
 * Steps hand what they saw to locals of the test, which are checked after the call returns. Pages
 * shown without waiting need no driver; they are followed through the one current form that the
 * viewer class keeps.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <cmath>
#include <limits>

#include "appframe/html_viewer_form.h"
#include "appframe/input_query.h"
#include "appframe/message_dialogs.h"
#include "appframe/shell_open.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

namespace {

using testsupport::ClickChild;
using testsupport::TModalDriver;

// Stands for a bound that is not set. The row for "5" has a minimum of 0 and no maximum, and must
// be accepted.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

TEST(HtmlViewerTest, ModalWindowReturnsTheClickedLink) {
  QList<QUrl> opened;
  SetShellOpenHandler([&](const QUrl& url) { opened << url; });
  const QString html = QStringLiteral("<p><a href=\"http://quivert.example/value?x=12\">12</a></p>");
  {
    TModalDriver driver({[](QWidget* modal) {
      auto* form = qobject_cast<THTMLViewerForm*>(modal);
      ASSERT_NE(form, nullptr);
      form->HtmlViewer1HotSpotClick(QUrl(QStringLiteral("https://quivert.example/secure")));
      EXPECT_TRUE(form->isVisible());  // opened outside, the window stays
      // The file link must do nothing: it is missing from the opened list checked below, and the
      // call's result is the http link clicked after it.
      form->HtmlViewer1HotSpotClick(QUrl(QStringLiteral("file:///etc/passwd")));
      form->HtmlViewer1HotSpotClick(QUrl(QStringLiteral("http://quivert.example/value?x=12")));
    }});
    EXPECT_EQ(THTMLViewerForm::ShowHTML(html, QStringLiteral("Pick"), QPoint(10, 10), 300, 200, bsSizeToolWin,
                                        true),
              QStringLiteral("http://quivert.example/value?x=12"));
  }
  EXPECT_EQ(opened, QList<QUrl>({QUrl(QStringLiteral("https://quivert.example/secure"))}));
  // The handler refers to the local list, so it is taken out before that list goes.
  SetShellOpenHandler(nullptr);

  // Closing the window without a click on a link gives an empty result.
  TModalDriver closer({[](QWidget* modal) { modal->close(); }});
  EXPECT_EQ(
      THTMLViewerForm::ShowHTML(html, QStringLiteral("Pick"), QPoint(10, 10), 300, 200, bsSizeable, true),
      QString());
}

TEST(HtmlViewerTest, ClickOnAShownLinkComesBack) {
  TModalDriver driver({[](QWidget* modal) {
    // The signal comes from the viewer itself, so this also covers its connection to the form,
    // which the direct calls in the test above bypass.
    auto* viewer = modal->findChild<QTextBrowser*>(QStringLiteral("HtmlViewer1"));
    emit viewer->anchorClicked(QUrl(QStringLiteral("http://quivert.example/a")));
  }});
  EXPECT_EQ(THTMLViewerForm::ShowHTML(QStringLiteral("<a href=\"http://quivert.example/a\">a</a>"), QString(),
                                      QPoint(), 200, 100, bsSizeable, true),
            QStringLiteral("http://quivert.example/a"));
}

// A page shown without waiting stays on top, reaches its place once laid out, and goes when the next
// page is shown.
TEST(HtmlViewerTest, APageShownWithoutWaitingStaysOnTopUntilTheNext) {
  const QPoint pos(30, 40);
  EXPECT_EQ(THTMLViewerForm::ShowHTML(QStringLiteral("<p>Anti-squat 104 %</p>"), QStringLiteral("Values"),
                                      pos, 320, 210, bsSizeToolWin, false),
            QString());
  // A QPointer turns null when its form is deleted, so the test can tell a deleted form from a
  // hidden one.
  QPointer<THTMLViewerForm> first = THTMLViewerForm::Current();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Values"));
  // The size asked for is that of the whole window with its border, hence the frame geometry.
  WAIT_EQ(first->frameGeometry(), QRect(pos, QSize(320, 210)), 5000);

  THTMLViewerForm::ShowHTML(QStringLiteral("<p>Anti-rise 80 %</p>"), QStringLiteral("Values"), pos, 320, 210,
                            bsSizeToolWin, false);
  EXPECT_TRUE(first.isNull());  // the earlier page is gone
  QPointer<THTMLViewerForm> second = THTMLViewerForm::Current();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Viewer()->toPlainText().contains(QStringLiteral("Anti-rise")));
  second->close();
  WAIT_TRUE(second.isNull(), 5000);
  EXPECT_EQ(THTMLViewerForm::Current(), nullptr);
}

TEST(HtmlViewerTest, SimplePageWritesTheColourAsSixHexDigits) {
  // 0xFFFF has only four digits and must be padded on the left to 00FFFF, with the digits in the
  // order of the number; with the outer bytes swapped it would read FFFF00.
  const QString page = THTMLViewerForm::GetSimplePageHtml(QStringLiteral("Hi"), 0xFFFF, 12);
  EXPECT_TRUE(page.startsWith(QStringLiteral("<html><body bgcolor=\"#00FFFF\"><p style=\"font-family:")));
  EXPECT_TRUE(page.endsWith(QStringLiteral(";font-size:12;\">Hi</p></body></html>")));
}

TEST(InputQueryTest, AnswersAreCheckedAgainstTheirBounds) {
  const struct {
    const char* answer;
    double min, max;
    bool ok;
    // Compared only for accepted answers; the 0 in the refused rows is not checked.
    double value;
    const char* errorPart;
    const char* absentPart;
  } cases[] = {
      {"5", 0, kNone, true, 5, "", ""},
      {"-1", 0, kNone, false, 0, "N < 0", "N >"},
      {"11", kNone, 10, false, 0, "N > 10", "N <"},
      {"1,5", kNone, kNone, true, 1.5, "", ""},
      // Typed as the edit grid takes a number: blanks around it, an exponent.
      {" 1,5 ", kNone, kNone, true, 1.5, "", ""},
      {"\t2e1 ", 0, 100, true, 20, "", ""},
      {" -1 ", 0, kNone, false, 0, "N < 0", "N >"},
      {"abc", 0, 10, false, 0, "", "N <"},
      {"", 0, 10, false, 0, "", "N <"},
  };
  for (const auto& c : cases) {
    double value = 0;
    QString error;
    bool notANumber = false;
    EXPECT_EQ(CheckFloatAnswer(QString::fromLatin1(c.answer), c.min, c.max, value, error, notANumber), c.ok)
        << c.answer;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
    // An empty text in the table means there is nothing to check.
    if (*c.errorPart) {
      EXPECT_TRUE(error.contains(QLatin1String(c.errorPart))) << error.toStdString();
    }
    // The message may name only the bound that was broken: "11" against a maximum of 10 says "N >
    // 10" and nothing with "N <". "abc" is no number, so its message must not speak of a minimum
    // although one is set.
    if (*c.absentPart) {
      EXPECT_FALSE(error.contains(QLatin1String(c.absentPart))) << error.toStdString();
    }
  }
}

TEST(InputQueryTest, NumberQueryAsksAgainUntilTheAnswerFits) {
  QStringList messages;
  auto answer = [](const char* text) {
    // Captures the pointer by value, since the step runs long after the outer call has returned;
    // the literals it points to last as long as the program.
    return [text](QWidget* modal) {
      modal->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QString::fromLatin1(text));
      ClickChild(modal, QStringLiteral("bOk"));
    };
  };
  auto acknowledge = [&](QWidget* modal) {
    messages << modal->windowTitle();
    ClickChild(modal, QStringLiteral("Button1"));
  };
  QString shownAgain;
  // Five windows in a row: the query gets "abc", a message is acknowledged, the query gets "11", a
  // second message is acknowledged, and the query gets "1,5", which lies within 0 to 10 and ends
  // the call with 1.5.
  TModalDriver driver({answer("abc"), acknowledge,
                       [&](QWidget* modal) {
                         shownAgain = modal->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text();
                         modal->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("11"));
                         ClickChild(modal, QStringLiteral("bOk"));
                       },
                       acknowledge, answer("1,5")});
  double value = 2;
  EXPECT_TRUE(InputQueryFloat(QStringLiteral("Sag"), QStringLiteral("Sag in %"), value, 0, 10));
  EXPECT_DOUBLE_EQ(value, 1.5);
  // Text that is no number brings the warning, and a number out of bounds (11 over 10) the error.
  EXPECT_EQ(messages, QStringList({"Warning", "Error"}));
  EXPECT_EQ(shownAgain, QStringLiteral("2"));  // the previous value, not the bad answer
}

TEST(InputQueryTest, CancelKeepsTheValue) {
  // The first step serves the cancelled query, the second the one confirmed with an empty edit.
  TModalDriver driver({[](QWidget* modal) { ClickChild(modal, QStringLiteral("bCancel")); },
                       [](QWidget* modal) {
                         modal->findChild<QLineEdit*>(QStringLiteral("Edit1"))->clear();
                         ClickChild(modal, QStringLiteral("bOk"));
                       }});
  QString value = QStringLiteral("kept");
  EXPECT_FALSE(InputQueryText(QStringLiteral("Name"), QStringLiteral("Bike name"), value));
  EXPECT_EQ(value, QStringLiteral("kept"));
  // An empty answer confirmed with OK counts as an answer: the call returns true and the old text
  // is replaced.
  EXPECT_TRUE(InputQueryText(QStringLiteral("Name"), QStringLiteral("Bike name"), value));
  EXPECT_TRUE(value.isEmpty());
}

// A long prompt is shown whole, with the window about the middle of the screen.
TEST(InputQueryTest, ALongPromptIsShownWholeInACentredWindow) {
  const QString prompts[] = {
      QStringLiteral("Name"),
      QStringLiteral("The distance from the bottom bracket to the rear axle, measured along the chain stay "
                     "with the shock at full extension, in the unit of the settings"),
  };
  // Zero until the first prompt has been measured, so the short prompt must stay first in the
  // list.
  int widthOfShort = 0;
  for (const QString& prompt : prompts) {
    SCOPED_TRACE(prompt.size());
    QRect frame, area;
    bool whole = false;
    TModalDriver driver({[&](QWidget* modal) {
      auto* label = modal->findChild<QLabel*>(QStringLiteral("Label1"));
      ASSERT_NE(label, nullptr);
      // The height the text needs at the label's present width must fit the height the label has.
      // It is measured here because the window is up only until the click below.
      whole = label->heightForWidth(label->width()) <= label->height();
      frame = modal->geometry();
      area = modal->screen()->availableGeometry();
      ClickChild(modal, QStringLiteral("bCancel"));
    }});
    QString value;
    EXPECT_FALSE(InputQueryText(QStringLiteral("Chain stay"), prompt, value));
    EXPECT_TRUE(whole);
    EXPECT_TRUE(area.contains(frame));
    // Compares the free space left and right of the window. Moving it 2 pixels off the middle
    // widens one side by 2 and narrows the other by 2, so a difference of 4 allows about 2 pixels.
    EXPECT_LE(std::abs((frame.left() - area.left()) - (area.right() - frame.right())),
              4);  // about the middle
    if (widthOfShort == 0) {
      widthOfShort = frame.width();
    } else {
      EXPECT_GE(frame.width(), widthOfShort);
    }
  }
}

}  // namespace
