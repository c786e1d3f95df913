#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "bikemodel/byb_binary_file.h"
#include "bikemodel/csv_in_out.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

namespace {

using testsupport::LabelTexts;
using testsupport::TModalDriver;

class MotionInputTest : public projectwindowtests::SampleWindowTest {
 protected:
  // Opens fn, waits for its read on the worker to end and answers the one message box; its texts.
  QString Open(const QString& fn) {
    QString message;
    TModalDriver driver({[&](QWidget* box) {
      message = LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    w->OpenBYB(fn, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->MotionRead() == nullptr && driver.Done(); }, 10000));
    return message;
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString fn = dir.filePath(name);
    QFile f(fn);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return fn;
  }

  QTemporaryDir dir;
};

// Nothing of recorded motion can be played yet: a readable file is told as unknown content and its
// reader (hundreds of megabytes for a large file) is freed before the message shows.
TEST_F(MotionInputTest, AReadableFileIsUnknownContentAndItsReaderFreed) {
  QByteArray log(kBYBHeaderSize + 2 * kBYBRecordSize, '\0');
  // The extension in capitals is still a CSV table.
  const QString files[] = {Write(QStringLiteral("RUN.CSV"), "t;rear;front\n0;10;20\n0.1;11;21\n"),
                           Write(QStringLiteral("ride.bybquivert"), log)};
  for (const QString& fn : files) {
    SCOPED_TRACE(fn.toStdString());
    QString message;
    bool heldWhileShown = true;
    TModalDriver driver({[&](QWidget* box) {
      message = LabelTexts(box);
      heldWhileShown = w->AnimCSVIn() != nullptr;
      qobject_cast<QDialog*>(box)->done(0);
    }});
    w->OpenBYB(fn, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->MotionRead() == nullptr && driver.Done(); }, 10000));
    EXPECT_TRUE(message.contains(QStringLiteral("Unknown content."))) << message.toStdString();
    EXPECT_FALSE(heldWhileShown);
    EXPECT_EQ(w->AnimCSVIn(), nullptr);
  }
}

// A file that cannot be read is told as other files are: by its name, with the reason in words.
TEST_F(MotionInputTest, AFileThatCannotBeOpenedIsToldByNameAndDropsTheOldData) {
  for (const char* name : {"gone.bybquivert", "gone.csv"}) {
    const QString message = Open(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(message.contains(QStringLiteral("The motion file \"%1\" could not be read: file not found.")
                                     .arg(QString::fromLatin1(name))))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Error"))) << message.toStdString();
    EXPECT_EQ(w->AnimCSVIn(), nullptr);
  }
}

// A pipe stands for a file that takes long to read: the window goes on while the worker waits on it.
TEST_F(MotionInputTest, AFileIsReadOffTheWindowsThreadWithProgress) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "read to the end");
    const QString fifo = dir.filePath(cancel ? QStringLiteral("c.csv") : QStringLiteral("r.csv"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString message;
    TModalDriver driver(cancel ? std::deque<TModalDriver::TStep>{}
                               : std::deque<TModalDriver::TStep>{[&](QWidget* box) {
                                   message = LabelTexts(box);
                                   qobject_cast<QDialog*>(box)->done(0);
                                 }});
    w->OpenBYB(fifo, true);  // returns while the worker waits for the pipe's writer
    ASSERT_NE(w->MotionRead(), nullptr);
    WAIT_TRUE(w->MotionRead()->Progress() && w->MotionRead()->Progress()->isVisible(), 10000);
    // The user's Cancel: the progress window's button.
    if (cancel) w->MotionRead()->Progress()->findChild<QAbstractButton*>()->click();
    const int fd = open(QFile::encodeName(fifo).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const char rows[] = "t;rear;front\n0;10;20\n";
    EXPECT_EQ(write(fd, rows, sizeof rows - 1), ssize_t(sizeof rows - 1));
    close(fd);
    WAIT_TRUE(w->MotionRead() == nullptr, 10000);
    EXPECT_TRUE(driver.Done());
    if (!cancel) {
      EXPECT_TRUE(message.contains(QStringLiteral("Unknown content."))) << message.toStdString();
    }
    EXPECT_EQ(w->AnimCSVIn(), nullptr);
  }
}

TEST_F(MotionInputTest, AFileThatCannotBeAMotionRecordIsRefusedWithTheReason) {
  const QString message = Open(Write(QStringLiteral("long.csv"), QByteArray(kMotionMaxRowChars + 1, '7')));
  EXPECT_TRUE(
      message.contains(QStringLiteral("The motion file \"long.csv\" could not be read: a row is longer "
                                      "than %1 characters, longer than any motion record's.")
                           .arg(kMotionMaxRowChars)))
      << message.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("Error"))) << message.toStdString();
  EXPECT_EQ(w->AnimCSVIn(), nullptr);
}

}  // namespace
