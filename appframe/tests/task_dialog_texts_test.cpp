// The texts of a task dialog as the user reads them: the line-break escapes of its instruction,
// content and details, and the address a link of the content opens.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>

#include "appframe/shell_open.h"
#include "appframe/task_dialog.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_printers.h"

namespace {

using testsupport::TModalDriver;

// A label's text as shown: markup read, invisible break points dropped, every line break a "\n".
QString ShownText(const QLabel* label) {
  // A plain-text label is taken as it is, because reading it as HTML would swallow line breaks and
  // anything that looks like a tag.
  QString text = label->textFormat() == Qt::PlainText
                     ? label->text()
                     : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
  // U+200B is the zero-width space, which takes part in line breaking but is not seen.
  text.remove(QChar(0x200B));
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

// Clicks the first button whose text is exactly "&OK". If there is none, the failure is recorded
// here, so a missing button is named as the cause.
void ClickOk(QWidget* modal) {
  for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
    if (b->text() == QLatin1String("&OK")) {
      b->click();
      return;
    }
  }
  ADD_FAILURE() << "no OK button";
}

TEST(TaskDialogTextsTest, LineBreakEscapesOfInstructionContentAndDetails) {
  // A backslash with n or N becomes a break, and a doubled backslash becomes one. The doubled one
  // is used up first: in the third case its n belongs to "new" and makes no break. The fifth case
  // holds both forms in one text, and a backslash before any other character, as in the last, is
  // kept.
  const struct {
    QString given;
    QString shown;
  } cases[] = {
      {QStringLiteral("Front\\nRear"), QStringLiteral("Front\nRear")},
      {QStringLiteral("Front\\NRear"), QStringLiteral("Front\nRear")},
      {QStringLiteral("C:\\\\new bikes"), QStringLiteral("C:\\new bikes")},
      {QStringLiteral("One\\ntwo\\nthree"), QStringLiteral("One\ntwo\nthree")},
      {QStringLiteral("Kept \\\\n, broken \\n."), QStringLiteral("Kept \\n, broken \n.")},
      {QStringLiteral("A lone \\ stays"), QStringLiteral("A lone \\ stays")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given.toStdString());
    TTaskDialog td;
    // One text goes into all three places, so each must follow the same rules.
    td.Instruction = c.given;
    td.Content = c.given;
    td.Expandedtext = c.given;
    td.CommonButtons = MsgDlgButtons({mbOK});
    QString instruction, content, details;
    TModalDriver driver({[&](QWidget* modal) {
      const auto* i = modal->findChild<QLabel*>(QStringLiteral("Instruction"));
      const auto* t = modal->findChild<QLabel*>(QStringLiteral("Content"));
      // findChild also returns hidden labels, so the details can be read without opening them.
      const auto* d = modal->findChild<QLabel*>(QStringLiteral("Details"));
      ASSERT_TRUE(i && t && d);
      instruction = ShownText(i);
      content = ShownText(t);
      details = ShownText(d);
      ClickOk(modal);
    }});
    EXPECT_EQ(td.Execute(), mrOk);
    EXPECT_EQ(instruction, c.shown);
    EXPECT_EQ(content, c.shown);
    EXPECT_EQ(details, c.shown);
  }
}

// The link is followed from the keyboard, as a user without a mouse does: Tab to it, then Enter.
TEST(TaskDialogTextsTest, AContentLinkOpensItsOwnAddress) {
  // The first address has an "&" in its query, which must survive the label's markup. The file
  // link expects an empty list: the handler must not be called for it at all.
  const struct {
    const char* name;
    QString content;
    QStringList opened;
  } cases[] = {
      {"web address",
       QStringLiteral("See <a href=\"https://quivert.example/news?id=3&x=1\">what is new</a>."),
       {QStringLiteral("https://quivert.example/news?id=3&x=1")}},
      {"upper-case tags, unquoted",
       QStringLiteral("Write to <A HREF=mailto:help@quivert.example>us</A>"),
       {QStringLiteral("mailto:help@quivert.example")}},
      {"the first of two",
       QStringLiteral("<a href=\"https://a.example/\">a</a> or <a href=\"https://b.example/\">b</a>"),
       {QStringLiteral("https://a.example/")}},
      {"after a line break escape",
       QStringLiteral("Saved.\\nSee <a href=\"https://quivert.example/log\">the log</a>"),
       {QStringLiteral("https://quivert.example/log")}},
      {"a local file is not opened", QStringLiteral("<a href=\"file:///etc/passwd\">details</a>"), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Belongs to one round only, and the handler refers to it; hence the handler is set and
    // removed inside the loop.
    QStringList opened;
    SetShellOpenHandler([&](const QUrl& url) { opened << url.toString(); });
    TTaskDialog td;
    td.Instruction = QStringLiteral("Update ready");
    td.Content = c.content;
    td.CommonButtons = MsgDlgButtons({mbOK});
    TModalDriver driver({[&](QWidget* modal) {
      auto* content = modal->findChild<QLabel*>(QStringLiteral("Content"));
      ASSERT_NE(content, nullptr);
      // Focus has to be on the label first, so that Tab moves to its first link and Return follows
      // that link. With two links a single Tab reaches only the first.
      content->setFocus();
      QTest::keyClick(content, Qt::Key_Tab);
      QTest::keyClick(content, Qt::Key_Return);
      // Return must have gone to the link and not to the OK button, which would have closed the
      // dialog.
      EXPECT_TRUE(modal->isVisible());
      ClickOk(modal);
    }});
    EXPECT_EQ(td.Execute(), mrOk);
    SetShellOpenHandler(nullptr);
    EXPECT_EQ(opened, c.opened);
  }
}

}  // namespace
