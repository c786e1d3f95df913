#include "mainwindow/open_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"

namespace {

class OpenFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    const QDir& samples = projectwindowtests::SampleBikeDir();
    const QStringList files = samples.entryList({"*.qvk"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 4);
    for (int i = 0; i < 4; ++i) QFile::copy(samples.filePath(files[i]), dir.filePath(files[i]));
    QFile broken(dir.filePath("broken.qvk"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no bike");
    broken.close();
    GlobalSettings().OpenDir = dir.path() + "/";
    form = GetOpenForm();
    form->show();
    ASSERT_EQ(form->CurrentFolder(), QDir::cleanPath(dir.path()));
  }
  void TearDown() override { form->reject(); }

  QTemporaryDir dir;
  TOpenForm1* form = nullptr;
};

TEST_F(OpenFormTest, ListsTheProjectFilesWithTheirData) {
  ASSERT_EQ(form->ShownRows().size(), 4u);
  EXPECT_EQ(form->WrongItems(), 1);  // the damaged file is left out
  EXPECT_TRUE(form->findChild<QLabel*>("lbCount")->text().startsWith("4 "));
  const TOpenFileRow& r = form->ShownRows()[0];
  EXPECT_FALSE(r.Fields[1].isEmpty());
  EXPECT_TRUE(r.Fields[5].contains('/'));
  // The date column's leading sort number is not drawn.
  auto* model = qobject_cast<QStandardItemModel*>(form->findChild<QTableView*>("sgFiles")->model());
  EXPECT_FALSE(model->item(0, 3)->text().contains('.'));
}

TEST_F(OpenFormTest, FiltersAndSearchNarrowTheList) {
  std::vector<TOpenFileRow> all = form->ShownRows();
  auto* travel = form->findChild<QComboBox*>("cbTravel");
  for (int i = 1; i < travel->count(); ++i) {
    travel->setCurrentIndex(i);
    int lo = 0, hi = 0;
    TravelRangeOfItem(i, travel->itemText(i), &lo, &hi);
    size_t want = 0;
    for (const TOpenFileRow& r : all) want += r.MaxRTravel >= lo && r.MaxRTravel <= hi;
    EXPECT_EQ(form->ShownRows().size(), want) << travel->itemText(i).toStdString();
  }
  travel->setCurrentIndex(0);
  EXPECT_EQ(form->ShownRows().size(), all.size());

  auto* search = form->findChild<QComboBox*>("cbSearch");
  search->setEditText(all[1].Fields[0].toUpper());
  ASSERT_EQ(form->ShownRows().size(), 1u);
  EXPECT_EQ(form->ShownRows()[0].FullPath, all[1].FullPath);
  search->setEditText(all[1].Fields[3].section(' ', 1, 1));  // the date only: no row
  EXPECT_TRUE(form->ShownRows().empty());
  EXPECT_FALSE(form->findChild<QPushButton*>("btOpen")->isEnabled());
  search->setEditText("");
  EXPECT_EQ(form->ShownRows().size(), all.size());
}

TEST_F(OpenFormTest, TravelItemsIncludeTheirBounds) {
  int lo = 0, hi = 0;
  TravelRangeOfItem(2, TravelFilterItems()[1], &lo, &hi);
  EXPECT_EQ(lo, 75);
  EXPECT_EQ(hi, 124);
  TravelRangeOfItem(4, TravelFilterItems()[3], &lo, &hi);
  EXPECT_EQ(lo, 175);
  EXPECT_EQ(hi, 100000);
  TOpenFileRow r;
  r.MaxRTravel = 124;
  EXPECT_TRUE(RowPassesFilters(r, {75, 124, 0, -1}));
  r.MaxRTravel = 125;
  EXPECT_FALSE(RowPassesFilters(r, {75, 124, 0, -1}));
}

TEST_F(OpenFormTest, SecondClickOnAColumnReversesTheOrder) {
  auto* model = qobject_cast<QStandardItemModel*>(form->findChild<QTableView*>("sgFiles")->model());
  form->SortBy(0);
  QStringList asc;
  for (const TOpenFileRow& r : form->ShownRows()) asc << r.Fields[0];
  QStringList sorted = asc;
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(asc, sorted);
  EXPECT_TRUE(model->horizontalHeaderItem(0)->text().endsWith(QChar(0x25B2)));
  form->SortBy(0);
  QStringList desc;
  for (const TOpenFileRow& r : form->ShownRows()) desc << r.Fields[0];
  std::reverse(desc.begin(), desc.end());
  EXPECT_EQ(desc, asc);
  EXPECT_TRUE(model->horizontalHeaderItem(0)->text().endsWith(QChar(0x25BC)));
  form->SortBy(1);  // the old arrow goes
  EXPECT_FALSE(model->horizontalHeaderItem(0)->text().endsWith(QChar(0x25BC)));
  EXPECT_TRUE(model->horizontalHeaderItem(1)->text().endsWith(QChar(0x25B2)));
}

TEST_F(OpenFormTest, SeveralRowsOpenInRowOrder) {
  auto* grid = form->findChild<QTableView*>("sgFiles");
  auto* sel = grid->selectionModel();
  sel->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  auto* open = form->findChild<QPushButton*>("btOpen");
  ASSERT_TRUE(open->isEnabled());
  const QString first = form->ShownRows()[0].FullPath, third = form->ShownRows()[2].FullPath;
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->FileList, QStringList({first, third}));
  EXPECT_EQ(GlobalSettings().OpenDir, QDir::cleanPath(dir.path()) + "/");
}

TEST_F(OpenFormTest, BackAndForwardWalkTheVisitedFolders) {
  QTemporaryDir other;
  const QString a = form->CurrentFolder();
  ASSERT_TRUE(form->ListFolder(other.path()));
  form->Back();
  EXPECT_EQ(form->CurrentFolder(), a);
  form->Forward();
  EXPECT_EQ(form->CurrentFolder(), QDir::cleanPath(other.path()));
  EXPECT_TRUE(form->ShownRows().empty());
  EXPECT_FALSE(form->ListFolder(other.path() + "/missing"));
  EXPECT_EQ(form->CurrentFolder(), QDir::cleanPath(other.path()));
}

}  // namespace
