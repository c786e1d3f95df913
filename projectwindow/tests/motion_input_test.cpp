#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "bikemodel/byb_binary_file.h"
#include "bikemodel/csv_in_out.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/sample_window_test.h"
#include "testsupport/modal_driver.h"

namespace {

using testsupport::LabelTexts;
using testsupport::TModalDriver;

class MotionInputTest : public projectwindowtests::SampleWindowTest {
 protected:
  // Opens fn and answers the one message box; its texts.
  QString Open(const QString& fn) {
    QString message;
    TModalDriver driver({[&](QWidget* box) {
      message = LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    w->OpenBYB(fn, true);
    EXPECT_TRUE(driver.Done());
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

TEST_F(MotionInputTest, AReadableFileIsUnknownContentAndStays) {
  // The extension in capitals is still a CSV table.
  const QString csv = Write(QStringLiteral("RUN.CSV"), "t;rear;front\n0;10;20\n0.1;11;21\n");
  EXPECT_TRUE(Open(csv).contains(QStringLiteral("Unknown content.")));
  ASSERT_NE(w->AnimCSVIn(), nullptr);
  EXPECT_EQ(w->AnimCSVIn()->RowCount(), 3);
  EXPECT_NE(dynamic_cast<TCSVInOutCSVFile*>(w->AnimCSVIn()), nullptr);

  QByteArray log(kBYBHeaderSize + 2 * kBYBRecordSize, '\0');
  const QString byb = Write(QStringLiteral("ride.bybquivert"), log);
  EXPECT_TRUE(Open(byb).contains(QStringLiteral("Unknown content.")));
  ASSERT_NE(w->AnimCSVIn(), nullptr);
  EXPECT_EQ(w->AnimCSVIn()->RowCount(), 2);
  EXPECT_NE(dynamic_cast<TBYBBinaryFile*>(w->AnimCSVIn()), nullptr);
}

TEST_F(MotionInputTest, AFileThatCannotBeOpenedWarnsAndDropsTheOldData) {
  struct Case {
    const char* Name;
    const char* Class;
  };
  for (const Case& c :
       std::vector<Case>{{"gone.bybquivert", "ReadError..."}, {"gone.csv", "InvalidOperation..."}}) {
    Open(Write(QStringLiteral("ok.csv"), "a;b\n"));
    ASSERT_NE(w->AnimCSVIn(), nullptr);
    const QString message = Open(dir.filePath(QString::fromLatin1(c.Name)));
    EXPECT_TRUE(message.contains(QStringLiteral("Error ") + QString::fromLatin1(c.Class)))
        << message.toStdString();
    EXPECT_EQ(w->AnimCSVIn(), nullptr);
  }
}

}  // namespace
