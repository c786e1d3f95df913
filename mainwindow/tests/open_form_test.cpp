#include "mainwindow/open_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "appframe/msg_dlg_types.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/length_text.h"
#include "testsupport/modal_driver.h"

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
  void TearDown() override {
    form->reject();
    // The form is kept for the whole program: the key's button stays shown once it was asked for.
    form->findChild<QPushButton*>("btReauthor")->hide();
  }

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

TEST_F(OpenFormTest, DeleteAsksAndMovesTheChosenFilesToTheTrash) {
  auto* grid = form->findChild<QTableView*>("sgFiles");
  auto* del = form->findChild<QPushButton*>("btDelete");
  EXPECT_FALSE(del->isEnabled());  // nothing chosen
  grid->selectionModel()->select(grid->model()->index(1, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_TRUE(del->isEnabled());
  const QString chosen = form->ShownRows()[1].FullPath;
  {
    testsupport::TModalDriver no({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->done(mrNo); }});
    form->DeleteSelected();
    EXPECT_TRUE(no.Done());
  }
  EXPECT_TRUE(QFile::exists(chosen));
  EXPECT_EQ(form->ShownRows().size(), 4u);
  grid->selectionModel()->select(grid->model()->index(1, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  testsupport::TModalDriver yes({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->done(mrYes); }});
  form->DeleteSelected();
  EXPECT_TRUE(yes.Done());
  EXPECT_FALSE(QFile::exists(chosen));
  EXPECT_EQ(form->ShownRows().size(), 3u);  // listed again
}

TEST_F(OpenFormTest, ModelYearsRunFrom1997ToTwoYearsAhead) {
  auto* years = form->findChild<QComboBox*>("cbYear");
  ASSERT_GT(years->count(), 2);
  EXPECT_EQ(years->itemData(0).toInt(), 0);  // "All"
  EXPECT_EQ(years->itemData(1).toInt(), 1997);
  EXPECT_EQ(years->itemData(years->count() - 1).toInt(), QDate::currentDate().year() + 2);
}

TEST_F(OpenFormTest, TheClearHistoryButtonEmptiesTheSearchList) {
  auto* search = form->findChild<QComboBox*>("cbSearch");
  search->addItems({"alpha", "beta"});
  search->setEditText("be");
  QTest::mouseClick(form->findChild<QPushButton*>("btClearHistory"), Qt::LeftButton);
  EXPECT_EQ(search->count(), 0);
  EXPECT_EQ(search->currentText(), "be");  // the typed text stays
}

TEST_F(OpenFormTest, ReauthorShowsWithCtrlShiftR) {
  auto* button = form->findChild<QPushButton*>("btReauthor");
  EXPECT_TRUE(button->isHidden());
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::keyClick(form->findChild<QTableView*>("sgFiles"), Qt::Key_R,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(button->isHidden());
}

// Only files with the user's e-mail and another author change; their modification time stays.
TEST_F(OpenFormTest, ReauthorTouchesOnlyTheUsersFilesOfAnotherName) {
  const QString file = form->ShownRows()[0].FullPath;
  TFrameCalculator fc;
  ASSERT_TRUE(fc.LoadFromFile(file, false, false));
  fc.Author = "Old Name";
  fc.AuthorEMail = "me@example.org";
  fc.SaveToFile(file, true);
  const QDateTime stamp = QDateTime::currentDateTime().addDays(-10);
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  struct TCase {
    const char* name;
    const char* email;
    bool changes;
  };
  for (const TCase& c :
       {TCase{"New Name", "other@example.org", false}, TCase{"Old Name", "me@example.org", false},
        TCase{"New Name", "me@example.org", true}}) {
    EXPECT_EQ(ReauthorFile(file, c.name, c.email), c.changes) << c.name << ' ' << c.email;
  }
  TFrameCalculator after;
  ASSERT_TRUE(after.LoadFromFile(file, false, false));
  EXPECT_EQ(after.Author, "New Name");
  EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
}

TEST(OpenFileList, ColumnWidthsAndPrecisionColours) {
  int total = 0;
  for (int c = 0; c < kOpenColumns; ++c) total += OpenColumnWidth(c, 2400);
  EXPECT_EQ(OpenColumnWidth(0, 2400), 700);
  EXPECT_EQ(OpenColumnWidth(7, 2400), 266);
  EXPECT_NEAR(total, 2400 * (7.0 / 24 + 3.0 / 12 + 1.0 / 12 + 8.0 / 24 + 12.0 / 36), 8);
  EXPECT_EQ(PrecisionColor(2), QColor(0, 0, 0x80));
  EXPECT_EQ(PrecisionColor(4), QColor(0, 0x80, 0));
  EXPECT_EQ(PrecisionColor(99), PrecisionColor(6));
}

TEST(OpenFileList, TravelFollowsTheLengthUnit) {
  const TMetricType before = GetMetricType();
  SetMetricType(mtInch);
  const QString inch = TravelText(150, 160);
  SetMetricType(mtMM);
  const QString mm = TravelText(150, 160);
  SetMetricType(before);
  EXPECT_TRUE(mm.startsWith("150/")) << mm.toStdString();
  EXPECT_NE(inch, mm);
  EXPECT_FALSE(inch.contains("150")) << inch.toStdString();
}

}  // namespace

namespace {

// A paint device that keeps the texts drawn on it.
class TTextRecorder : public QPaintEngine {
 public:
  TTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& t) override { Texts << qMakePair(t.text(), p); }
  Type type() const override { return QPaintEngine::User; }
  QList<QPair<QString, QPointF>> Texts;
};

class TTextDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &Engine; }
  mutable TTextRecorder Engine;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return 400;
      case PdmHeight:
        return 40;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
      default:
        return 0;
    }
  }
};

// The precision column writes its name once, right of the colour square, selected or not.
TEST_F(OpenFormTest, ThePrecisionColumnWritesItsNameOnce) {
  auto* grid = form->findChild<QTableView*>("sgFiles");
  ASSERT_NE(grid, nullptr);
  QModelIndex cell;
  for (int r = 0; r < grid->model()->rowCount() && !cell.isValid(); ++r)
    if (grid->model()->index(r, 6).data(Qt::UserRole).isValid()) cell = grid->model()->index(r, 6);
  ASSERT_TRUE(cell.isValid());
  const QString name = cell.data().toString();
  ASSERT_FALSE(name.isEmpty());
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.widget = grid;
    option.rect = QRect(0, 0, 200, 19);
    option.font = grid->font();
    if (selected) option.state |= QStyle::State_Selected;
    TTextDevice device;
    {
      QPainter p(&device);
      grid->itemDelegateForColumn(6)->paint(&p, option, cell);
    }
    QStringList texts;
    for (const auto& t : device.Engine.Texts) {
      texts << t.first;
      EXPECT_GE(t.second.x(), 12) << t.first.toStdString();
    }
    EXPECT_EQ(texts.join(QString()).count(name), 1) << texts.join('|').toStdString();
  }
}

}  // namespace
