// Where "Save as" proposes to write a bike.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/folders.h"
#include "projectwindow/save_as_path.h"

namespace {

// The expected paths are built from a real temporary folder, since the proposal depends on whether
// the open folder exists. A stored file name wins over both the bike name and the folder.
TEST(SaveAsPathTest, ANewBikeIsProposedUnderItsNameInTheBikeFolder) {
  QTemporaryDir open;
  ASSERT_TRUE(open.isValid());
  // Only a name inside the temporary folder; nothing creates it, so it stands for a folder that
  // has gone.
  const QString missing = open.filePath("gone");
  const QString documents = GetDocumentsFolder();
  // The expectation looks at the disk itself, so the test holds on machines with and without a
  // Bikes folder under the documents.
  const QString fallback =
      QDir(QDir(documents).filePath("Bikes")).exists() ? QDir(documents).filePath("Bikes") : documents;
  struct TCase {
    QString FileName, BikeName, OpenDir, Expected;
  };
  const TCase cases[] = {
      {"/data/old.qvk", "MegaBike Trail150", open.path(), "/data/old.qvk"},  // a stored bike keeps its file
      {"", "MegaBike Trail150", open.path(), open.filePath("MegaBike Trail150.qvk")},
      {"", "  Mega  Bike\t", open.path(), open.filePath("Mega Bike.qvk")},
      {"", "A/B: 29\"?", open.path(), open.filePath("A_B_ 29__.qvk")},  // no folder or odd characters
      {"", "..hidden", open.path(), open.filePath("hidden.qvk")},
      {"", "", open.path(), open.filePath("Untitled.qvk")},
      {"", "Trail", missing, QDir(fallback).filePath("Trail.qvk")},  // a vanished folder is not proposed
      {"", "Trail", "", QDir(fallback).filePath("Trail.qvk")},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SaveAsStartPath(c.FileName, c.BikeName, c.OpenDir), c.Expected) << c.BikeName.toStdString();
}

}  // namespace
