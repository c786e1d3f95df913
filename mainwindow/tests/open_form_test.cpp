/*
 * Drives the file open dialog as a user does, by clicks and keys, and compares its rows, labels,
 * buttons and stored settings with the files in a temporary folder. The fixture fills that folder,
 * names it as the folder to open and shows the dialog that GetOpenForm keeps for the whole
 * program. Sorting, search text and size therefore outlive a test, and tests that change them put
 * them back. Tests named OpenFileList check the dialog's calculations without showing it. Message
 * boxes are answered by a modal driver set up before the call that opens them.
 */
#include "mainwindow/open_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <optional>

#include "appframe/dpi_aware_form.h"
#include "appframe/msg_dlg_types.h"
#include "appframe/wait_cursor.h"
#include "appframe/work_area.h"
#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "foundation/globals.h"
#include "foundation/length_text.h"
#include "foundation/settings_store.h"
#include "foundation/system_font.h"
#include "mainwindow/tests/translated_language.h"
#include "mainwindow/tests/window_activation.h"
#include "testsupport/modal_driver.h"
#include "testsupport/own_process.h"

namespace {

// Each test starts with six files: four samples, one with text that is no bike, and one sample cut
// short. Tests count on these numbers, six rows and two damaged ones, so a file added here changes
// their expectations.
class OpenFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    const QDir& samples = projectwindowtests::SampleBikeDir();
    const QStringList files = samples.entryList({"*.qvk"}, QDir::Files, QDir::Name);
    // The loop below takes the first four names by index.
    ASSERT_GE(files.size(), 4);
    for (int i = 0; i < 4; ++i) QFile::copy(samples.filePath(files[i]), dir.filePath(files[i]));
    QFile broken(dir.filePath("broken.qvk"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no bike");
    broken.close();
    // A sample cut short, as a broken download or a full disk leaves it.
    QFile sample(samples.filePath(files[0])), cut(dir.filePath("cut.qvk"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    // The sample must be longer than the part copied, or the cut file would be complete and count
    // as sound.
    ASSERT_GT(sample.size(), 9000);
    cut.write(sample.read(9000));
    cut.close();
    // The dialog lists this folder when it is shown, as the check at the end of SetUp confirms.
    GlobalSettings().OpenDir = dir.path() + "/";
    // Listing a folder also makes it the current folder of the process. It is noted here and
    // restored in TearDown, so the process does not stay in a temporary folder that is about to be
    // deleted.
    startFolder = QDir::currentPath();
    form = GetOpenForm();
    form->show();
    ASSERT_EQ(form->CurrentFolder(), QDir::cleanPath(dir.path()));
  }
  void TearDown() override {
    form->reject();
    // The form is kept for the whole program: the key's button stays shown once it was asked for.
    form->findChild<QPushButton*>("btReauthor")->hide();
    QDir::setCurrent(startFolder);
  }
  // Finds a child by object name and type. The result is null when either does not fit, so a
  // renamed widget or one of another class shows up at the call that uses it.
  template <class T>
  T* Find(const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
  }
  // The grid's own model, which also holds what is drawn: captions with sort arrows, the
  // placeholder row and the precision data.
  QStandardItemModel* Model() {
    return qobject_cast<QStandardItemModel*>(Find<QTableView>("sgFiles")->model());
  }

  QTemporaryDir dir;
  QString startFolder;
  TOpenForm1* form = nullptr;
};

TEST_F(OpenFormTest, ListsTheProjectFilesWithTheirData) {
  ASSERT_EQ(form->ShownRows().size(), 6u);
  EXPECT_EQ(form->WrongItems(), 2);
  EXPECT_TRUE(form->findChild<QLabel*>("lbCount")->text().startsWith("6 "));
  auto* model = qobject_cast<QStandardItemModel*>(form->findChild<QTableView*>("sgFiles")->model());
  QStringList damaged;
  // Row i of the model and entry i of ShownRows describe the same file, whatever the sort order.
  for (size_t i = 0; i < form->ShownRows().size(); ++i) {
    const TOpenFileRow& r = form->ShownRows()[i];
    SCOPED_TRACE(r.Fields[0].toStdString());
    // The date column's leading sort number is not drawn.
    EXPECT_FALSE(model->item(int(i), 3)->text().contains('.'));
    if (r.Damaged) {
      // Listed and marked in words, not left out.
      damaged << r.Fields[0];
      EXPECT_EQ(model->item(int(i), 1)->text(), "Damaged file: it cannot be read");
      // The user role of column 6 holds the data for the coloured square; a file that cannot be
      // read has none.
      EXPECT_FALSE(model->item(int(i), 6)->data(Qt::UserRole).isValid()) << "no precision square";
      continue;
    }
    EXPECT_FALSE(r.Fields[1].isEmpty());
    EXPECT_TRUE(r.Fields[5].contains('/'));
  }
  // The rows come in the dialog's sort order, so the names are sorted before they are compared.
  damaged.sort();
  EXPECT_EQ(damaged, QStringList({"broken.qvk", "cut.qvk"}));
}

// A bike file that is a link to a device is listed as what it is: no bike file.
TEST_F(OpenFormTest, ALinkToADeviceIsListedAsNoBikeFile) {
  // This device delivers zeros without end, so reading the file until its end would never return.
  ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("51 zero.qvk")));
  // The link was made after the dialog had listed the folder, so the folder is listed again.
  ASSERT_TRUE(form->ListFolder(dir.path()));
  const auto& rows = form->ShownRows();
  const auto it = std::find_if(rows.begin(), rows.end(),
                               [](const TOpenFileRow& r) { return r.Fields[0] == "51 zero.qvk"; });
  ASSERT_NE(it, rows.end());
  EXPECT_TRUE(it->Damaged);
  EXPECT_EQ(it->Fields[1], "This is not a bike file of Quivert.");
}

// The texts are those of the language at each showing, not of the first one; the count label takes
// "items" as a format.
TEST_F(OpenFormTest, TheTextsFollowTheLanguageOfEachShowing) {
  // These captions are looked for by their text among all labels, without relying on the labels'
  // object names.
  const auto labels = [this] {
    QStringList t;
    for (QLabel* l : form->findChildren<QLabel*>()) t << l->text();
    return t;
  };
  const QString folder = QDir::cleanPath(dir.path());
  // SetUp has already shown the form. It must be closed first, or show would not count as a new
  // showing and the old texts would stay.
  form->reject();
  {
    mainwindowtests::TTranslatedLanguage language(
        "[Main]\r\nOpen=Oeffnen\r\nCancel=Abbrechen\r\nFilters=Filter\r\nTravelRange=Federweg\r\n"
        "All=Alle\r\nitems=Dateien: %d\r\nSearchWebLib=Web-Bibliothek\r\nMyFiles=Meine Dateien\r\n"
        "AbortSearch=Suche abbrechen\r\nDelete=Loeschen\r\n");
    ASSERT_TRUE(language.Loaded());
    form->show();
    EXPECT_EQ(form->windowTitle(), "Oeffnen (" + folder + ")");
    EXPECT_EQ(Find<QPushButton>("btOpen")->text(), "Oeffnen");
    EXPECT_EQ(Find<QPushButton>("btCancel")->text(), "Abbrechen");
    EXPECT_EQ(Find<QPushButton>("bWeb")->text(), "Web-Bibliothek");
    EXPECT_EQ(Find<QPushButton>("bMyFiles")->text(), "Meine Dateien");
    EXPECT_EQ(Find<QPushButton>("bAbortSearch")->toolTip(), "Suche abbrechen");
    EXPECT_EQ(Find<QPushButton>("btDelete")->toolTip(), "Loeschen");
    EXPECT_EQ(Find<QComboBox>("cbTravel")->itemText(0), "Alle");
    EXPECT_TRUE(labels().contains("Filter"));
    EXPECT_TRUE(labels().contains("Federweg"));
    // The translation places the number itself: "Dateien: %d" with six files gives "Dateien: 6",
    // where the English text gives "6 items".
    EXPECT_EQ(Find<QLabel>("lbCount")->text(), "Dateien: 6");
    // Closed while the translated language is still in force, so that the show after the block is
    // a new showing in English.
    form->reject();
  }
  form->show();
  EXPECT_EQ(form->windowTitle(), "Open (" + folder + ")");
  EXPECT_EQ(Find<QPushButton>("btOpen")->text(), "Open");
  EXPECT_EQ(Find<QPushButton>("bWeb")->text(), "Search web library");
  EXPECT_EQ(Find<QComboBox>("cbTravel")->itemText(0), "All");
  EXPECT_TRUE(labels().contains("Filters"));
  EXPECT_EQ(Find<QLabel>("lbCount")->text(), "6 items");
}

// A new dialog is captioned "Open file(s)" until it lists a folder. The web buttons and the search
// box carry the icon library's pictures (the search box its magnifier, before the text); the web
// buttons stand before delete, open and cancel, the abort button next to the web search.
TEST(OpenFormPictures, ANewDialogHasItsCaptionAndTheIconLibrarysPictures) {
  // The picture library is shared. It is opened only if nobody has done so, and the guard closes
  // only what this test opened. The guard is declared before the form and so runs after the form
  // is destroyed.
  const bool wasOpen = BitmapLibOpen();
  if (!wasOpen)
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), kDefaultBitmapLibPassword);
  const auto restore = qScopeGuard([wasOpen] {
    if (!wasOpen) CloseBitmapLib();
  });
  // A dialog of its own, because the shared one may have listed a folder already and changed its
  // caption.
  TOpenForm1 form(nullptr);
  EXPECT_EQ(form.windowTitle(), "Open file(s)");
  const QList<QAction*> pictures = form.findChild<QComboBox*>("cbSearch")->lineEdit()->actions();
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_FALSE(pictures[0]->icon().isNull());
  const QStringList order{"bWeb", "bAbortSearch", "bMyFiles", "btDelete", "btOpen", "btCancel"};
  const QLayout* row = nullptr;
  // indexOf gives -1 for a layout that does not hold the button directly, so this picks the button
  // row itself and not a layout around it.
  for (const QLayout* l : form.findChildren<QLayout*>())
    if (l->indexOf(form.findChild<QPushButton*>("btOpen")) >= 0) row = l;
  ASSERT_NE(row, nullptr);
  for (qsizetype i = 0; i < order.size(); ++i) {
    auto* b = form.findChild<QPushButton*>(order[i]);
    ASSERT_NE(b, nullptr) << order[i].toStdString();
    if (i > 0) {
      // Exactly one place after its predecessor: spacers count as layout items too, so nothing may
      // stand between the buttons.
      EXPECT_EQ(row->indexOf(b), row->indexOf(form.findChild<QPushButton*>(order[i - 1])) + 1);
    }
    // Only the first three of the list, the two web buttons and the abort button, are expected to
    // have pictures.
    if (i < 3) {
      EXPECT_FALSE(b->icon().isNull()) << order[i].toStdString();
    }
  }
}

// The keys move the folder tree's selection as the mouse does, and the folder they reach is listed.
TEST_F(OpenFormTest, AFolderReachedWithTheKeysIsListed) {
  // In the test's own home: the folder tree follows the changes of /tmp, where other programs come
  // and go, and may move its selection there.
  QTemporaryDir top(QDir::homePath() + "/keys-XXXXXX");
  ASSERT_TRUE(QDir(top.path()).mkpath("sub"));
  ASSERT_TRUE(QFile::copy(form->ShownRows()[0].FullPath, top.filePath("sub/only.qvk")));
  ASSERT_TRUE(form->ListFolder(top.path()));
  auto* tree = Find<QTreeView>("tvFolders");
  // A persistent index stays on its folder while the model adds rows; a plain one might no longer
  // fit after the loading below.
  const QPersistentModelIndex listed = tree->currentIndex();
  ASSERT_EQ(QDir::cleanPath(listed.data(QFileSystemModel::FilePathRole).toString()),
            QDir::cleanPath(top.path()));
  QTest::keyClick(tree, Qt::Key_Right);  // opens the listed folder
  // The file system model reads folders in the background. Until the subfolder has arrived there
  // is no row below for the Down key to reach.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(listed) > 0 && tree->isExpanded(listed); },
                              10000));
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_EQ(form->CurrentFolder(), QDir::cleanPath(top.filePath("sub")));
  ASSERT_EQ(form->ShownRows().size(), 1u);
  EXPECT_EQ(form->ShownRows()[0].Fields[0], "only.qvk");
}

TEST_F(OpenFormTest, FiltersAndSearchNarrowTheList) {
  // A copy, because the shown rows shrink with the first filter set.
  std::vector<TOpenFileRow> all = form->ShownRows();
  auto* travel = form->findChild<QComboBox*>("cbTravel");
  for (int i = 1; i < travel->count(); ++i) {
    travel->setCurrentIndex(i);
    // The expected number is counted from the item's own bounds over the full list, independently
    // of the dialog's filter.
    int lo = 0, hi = 0;
    TravelRangeOfItem(i, travel->itemText(i), &lo, &hi);
    size_t want = 0;
    // The damaged files' travel is unknown: a travel range leaves them out.
    for (const TOpenFileRow& r : all) want += !r.Damaged && r.MaxRTravel >= lo && r.MaxRTravel <= hi;
    EXPECT_EQ(form->ShownRows().size(), want) << travel->itemText(i).toStdString();
  }
  travel->setCurrentIndex(0);
  EXPECT_EQ(form->ShownRows().size(), all.size());

  auto* search = form->findChild<QComboBox*>("cbSearch");
  // Typed in capitals, so the single hit also shows that the search ignores case.
  search->setEditText(all[1].Fields[0].toUpper());
  ASSERT_EQ(form->ShownRows().size(), 1u);
  EXPECT_EQ(form->ShownRows()[0].FullPath, all[1].FullPath);
  // The field holds a sort number, a space and the date; section 1 picks the part after the first
  // space.
  search->setEditText(all[1].Fields[3].section(' ', 1, 1));  // the date only: no row
  EXPECT_TRUE(form->ShownRows().empty());
  EXPECT_FALSE(form->findChild<QPushButton*>("btOpen")->isEnabled());
  search->setEditText("");
  EXPECT_EQ(form->ShownRows().size(), all.size());
}

TEST_F(OpenFormTest, TravelItemsIncludeTheirBounds) {
  int lo = 0, hi = 0;
  // The box has "All" at index 0, which the list of items lacks: item 2 of the box is entry 1 of
  // the list.
  TravelRangeOfItem(2, TravelFilterItems()[1], &lo, &hi);
  EXPECT_EQ(lo, 75);
  EXPECT_EQ(hi, 124);
  TravelRangeOfItem(4, TravelFilterItems()[3], &lo, &hi);
  EXPECT_EQ(lo, 175);
  EXPECT_EQ(hi, 100000);
  TOpenFileRow r;
  r.MaxRTravel = 124;
  // Both bounds belong to the range. With 75 to 124 a travel of 124 passes and 125 does not, so it
  // falls into the next range.
  EXPECT_TRUE(RowPassesFilters(r, {75, 124, 0, -1}));
  r.MaxRTravel = 125;
  EXPECT_FALSE(RowPassesFilters(r, {75, 124, 0, -1}));
}

TEST_F(OpenFormTest, SecondClickOnAColumnReversesTheOrder) {
  auto* model = qobject_cast<QStandardItemModel*>(form->findChild<QTableView*>("sgFiles")->model());
  // SortBy on another column starts ascending, and on the current column it reverses. The first
  // call gives the ascending order only because column 0 is not the current one here.
  form->SortBy(0);
  QStringList asc;
  for (const TOpenFileRow& r : form->ShownRows()) asc << r.Fields[0];
  QStringList sorted = asc;
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(asc, sorted);
  // The caption ends in an upward triangle for ascending and a downward one (0x25BC) for
  // descending order.
  EXPECT_TRUE(model->horizontalHeaderItem(0)->text().endsWith(QChar(0x25B2)));
  form->SortBy(0);
  QStringList desc;
  for (const TOpenFileRow& r : form->ShownRows()) desc << r.Fields[0];
  // The file names differ, so no ties arise and the descending list must be the exact mirror of
  // the ascending one.
  std::reverse(desc.begin(), desc.end());
  EXPECT_EQ(desc, asc);
  EXPECT_TRUE(model->horizontalHeaderItem(0)->text().endsWith(QChar(0x25BC)));
  form->SortBy(1);  // the old arrow goes
  EXPECT_FALSE(model->horizontalHeaderItem(0)->text().endsWith(QChar(0x25BC)));
  EXPECT_TRUE(model->horizontalHeaderItem(1)->text().endsWith(QChar(0x25B2)));
}

// A sort can take a while on a long list: the wait cursor shows while the rows are refilled, and
// whatever cursor was set before comes back after it.
TEST_F(OpenFormTest, AHeaderClickSortsUnderTheWaitCursor) {
  auto* grid = Find<QTableView>("sgFiles");
  QHeaderView* header = grid->horizontalHeader();
  // The order is kept for the next showing: back to the one found.
  const auto order = qScopeGuard([this, column = form->SortColumn(), asc = form->SortAsc()] {
    // Going back to the old column may leave the wrong direction, and a second call on the same
    // column reverses it. The order of these two lines matters.
    if (form->SortColumn() != column) form->SortBy(column);
    if (form->SortAsc() != asc) form->SortBy(column);
  });
  QList<int> during;
  const QObject watching;  // ends the watch on every way out
  // Refilling the grid inserts rows, so this looks at the cursor in the middle of the work; -1
  // stands for no override cursor.
  QObject::connect(Model(), &QStandardItemModel::rowsInserted, &watching, [&during] {
    const QCursor* c = QApplication::overrideCursor();
    during << (c ? int(c->shape()) : -1);
  });
  const auto clickColumn = [&](int column) {
    // The middle of the caption, away from the section edges where a press would resize the column
    // instead. The viewport position allows for a grid scrolled sideways.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  };
  struct TCase {
    const char* What;
    int Before;  // -1: no cursor set
  };
  for (const TCase& c : {TCase{"no cursor set", -1}, TCase{"another cursor set", int(Qt::CrossCursor)}}) {
    SCOPED_TRACE(c.What);
    // Holds the other cursor for one round only; it is left empty in the first round and released
    // when the round ends.
    std::optional<TWaitCursor> other;
    if (c.Before >= 0) other.emplace(Qt::CursorShape(c.Before));
    during.clear();
    // Picks a column that is not the sorted one, so the click must change the column and not
    // merely the direction.
    const int column = form->SortColumn() == 2 ? 0 : 2;
    clickColumn(column);
    EXPECT_EQ(form->SortColumn(), column);
    // Without a single sample the loop below would pass without having checked anything.
    ASSERT_FALSE(during.isEmpty());
    for (int shape : during) EXPECT_EQ(shape, int(Qt::WaitCursor));
    const QCursor* after = QApplication::overrideCursor();
    EXPECT_EQ(after ? int(after->shape()) : -1, c.Before);
  }
  // Nothing is left on the cursor stack once the second round has released its own.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Scales a form to another monitor's DPI while it lives, as moving it there does, and back after.
class TOtherMonitorDpi {
 public:
  // Both old values are read before SetDPI runs, since afterwards the form reports the new
  // resolution. The form is held by reference and must outlive this object.
  TOtherMonitorDpi(TDPIAwareForm& Form, int Dpi)
      : fForm(Form), fDpi(Form.CurrentPixelsPerInch()), fLastUsed(TDPIAwareForm::LastUsedMonitorDPI()) {
    fForm.SetDPI(Dpi, false);
  }
  // The last used resolution is shared by all such forms. It is set after SetDPI, so it ends at
  // the noted value whatever SetDPI leaves there.
  ~TOtherMonitorDpi() {
    fForm.SetDPI(fDpi, false);
    TDPIAwareForm::SetLastUsedMonitorDPI(fLastUsed);
  }
  // A copy would restore the form a second time, possibly in the middle of another scope.
  TOtherMonitorDpi(const TOtherMonitorDpi&) = delete;
  TOtherMonitorDpi& operator=(const TOtherMonitorDpi&) = delete;

 private:
  TDPIAwareForm& fForm;
  int fDpi;
  int fLastUsed;
};

// One file a line: rows 19 pixels high in the 7-point interface font at 96 DPI, both in proportion
// at other resolutions (halves to even, as the form's own sizes), and set whole again at each
// change instead of rounded once more.
TEST_F(OpenFormTest, TheGridRowsAreOneLineOfTheSmallFontAtEveryResolution) {
  // Worked out from 96 DPI: at 120, 19 x 1.25 = 23.75 gives 24 and 7 x 1.25 = 8.75 gives 9; at
  // 144, 28.5 and 10.5 are halves and go to the even 28 and 10; at 192 both double.
  const struct {
    int Dpi, RowHeight, FontSize;
  } cases[] = {{96, 19, 7}, {120, 24, 9}, {144, 28, 10}, {192, 38, 14}};
  auto* grid = Find<QTableView>("sgFiles");
  ASSERT_GT(grid->model()->rowCount(), 1);
  QFont system;
  SetSystemUIFont(system);
  const auto expectLook = [grid, &system](int RowHeight, int FontSize) {
    EXPECT_EQ(grid->rowHeight(0), RowHeight);
    EXPECT_EQ(grid->rowHeight(1), RowHeight);
    EXPECT_EQ(grid->font().pointSize(), FontSize);
    EXPECT_EQ(grid->font().family(), system.family());
    EXPECT_EQ(grid->horizontalHeader()->font().pointSize(), FontSize);
  };
  // As shown here.
  const int shown = form->CurrentPixelsPerInch();
  expectLook(TOpenForm1::GridRowHeight(shown), TOpenForm1::GridFontSize(shown));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Dpi);
    EXPECT_EQ(TOpenForm1::GridRowHeight(c.Dpi), c.RowHeight);
    EXPECT_EQ(TOpenForm1::GridFontSize(c.Dpi), c.FontSize);
    // Put back at the end of each round, so every resolution is reached from the one shown at
    // first.
    const TOtherMonitorDpi other(*form, c.Dpi);
    ASSERT_EQ(form->CurrentPixelsPerInch(), c.Dpi);
    expectLook(c.RowHeight, c.FontSize);
  }
  // After four changes there and back the sizes are those of the start; rounding an already
  // rounded size again would have drifted.
  expectLook(TOpenForm1::GridRowHeight(shown), TOpenForm1::GridFontSize(shown));
}

// Every other row on a faint grey, the chosen rows in silver with black text, as the user sees them.
TEST_F(OpenFormTest, TheGridShowsAlternatingRowsAndASilverSelection) {
  auto* grid = Find<QTableView>("sgFiles");
  ASSERT_GE(grid->model()->rowCount(), 3);
  EXPECT_TRUE(grid->alternatingRowColors());
  // The inactive group is checked as well, so the selection keeps its colours when the window
  // loses the focus.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    SCOPED_TRACE(int(g));
    EXPECT_EQ(grid->palette().color(g, QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(grid->palette().color(g, QPalette::AlternateBase), QColor(0xF8, 0xF8, 0xF8));
    EXPECT_EQ(grid->palette().color(g, QPalette::Highlight), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(grid->palette().color(g, QPalette::HighlightedText), QColor(Qt::black));
  }
  grid->clearSelection();
  grid->selectionModel()->select(grid->model()->index(2, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // No cell framed as the current one: left of its text a row's cell shows only its background.
  grid->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  const QImage shot = grid->viewport()->grab().toImage();
  const auto background = [&](int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    // The picture is measured in device pixels while visualRect gives logical ones, so on a scaled
    // screen the position has to be multiplied.
    const qreal ratio = shot.devicePixelRatio();
    return QColor(shot.pixel(int((cell.left() + 1) * ratio), int(cell.center().y() * ratio)));
  };
  EXPECT_EQ(background(0), QColor(Qt::white));
  EXPECT_EQ(background(1), QColor(0xF8, 0xF8, 0xF8));
  EXPECT_EQ(background(2), QColor(0xC0, 0xC0, 0xC0));
  grid->clearSelection();
}

TEST_F(OpenFormTest, SeveralRowsOpenInRowOrder) {
  auto* grid = form->findChild<QTableView*>("sgFiles");
  auto* sel = grid->selectionModel();
  // Row 2 is selected before row 0 on purpose: the file list must follow the rows, not the order
  // of selecting.
  sel->select(grid->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  sel->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  auto* open = form->findChild<QPushButton*>("btOpen");
  ASSERT_TRUE(open->isEnabled());
  // Noted before the click, which closes the dialog.
  const QString first = form->ShownRows()[0].FullPath, third = form->ShownRows()[2].FullPath;
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->FileList, QStringList({first, third}));
  EXPECT_EQ(GlobalSettings().OpenDir, QDir::cleanPath(dir.path()) + "/");
}

TEST_F(OpenFormTest, ReturnInTheListOpensTheSelectedRows) {
  auto* grid = form->findChild<QTableView*>("sgFiles");
  // Return is the main key and Enter the one on the number pad; Qt reports them as different keys.
  for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
    // The first round closed the dialog by accepting it, so it has to be shown again.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));  // a key goes to the active window's focus
    grid->setFocus();
    grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(form->findChild<QPushButton*>("btOpen")->isEnabled());
    const QString second = form->ShownRows()[1].FullPath;
    // Set back, so that the Accepted of the first round cannot pass for the second.
    form->setResult(QDialog::Rejected);
    QTest::keyClick(grid, key);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->FileList, QStringList({second}));
  }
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
  // A folder that does not exist is refused, and the folder listed before stays.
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
    // The driver must exist before the call: DeleteSelected waits in the question box, and the
    // driver answers it from inside that wait.
    testsupport::TModalDriver no({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->done(mrNo); }});
    form->DeleteSelected();
    EXPECT_TRUE(no.Done());
  }
  EXPECT_TRUE(QFile::exists(chosen));
  EXPECT_EQ(form->ShownRows().size(), 6u);
  // Chosen again, so the second half does not depend on whether the refusal kept the selection.
  grid->selectionModel()->select(grid->model()->index(1, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  testsupport::TModalDriver yes({[](QWidget* modal) { qobject_cast<QDialog*>(modal)->done(mrYes); }});
  form->DeleteSelected();
  EXPECT_TRUE(yes.Done());
  EXPECT_FALSE(QFile::exists(chosen));
  EXPECT_EQ(form->ShownRows().size(), 5u);  // listed again
}

TEST_F(OpenFormTest, ModelYearsRunFrom1997ToTwoYearsAhead) {
  auto* years = form->findChild<QComboBox*>("cbYear");
  ASSERT_GT(years->count(), 2);
  EXPECT_EQ(years->itemData(0).toInt(), 0);  // "All"
  EXPECT_EQ(years->itemData(1).toInt(), 1997);
  // The last year follows the clock: in 2030 the list would end with 2032.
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
  // Keys reach the shortcut only while the window is active. The button shown here is hidden again
  // in TearDown, as the form lives on.
  ASSERT_TRUE(ActivateAndWait(form));
  QTest::keyClick(form->findChild<QTableView*>("sgFiles"), Qt::Key_R,
                  Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(button->isHidden());
}

// Only files with the user's e-mail and another author change; their modification time stays, and
// the file is saved in the encoded form, also when it was plain before.
TEST_F(OpenFormTest, ReauthorTouchesOnlyTheUsersFilesOfAnotherName) {
  // Takes the first file that can be read, since the damaged ones could not be loaded and saved
  // below.
  const auto sound = std::find_if(form->ShownRows().begin(), form->ShownRows().end(),
                                  [](const TOpenFileRow& r) { return !r.Damaged; });
  ASSERT_NE(sound, form->ShownRows().end());
  const QString file = sound->FullPath;
  TFrameCalculator fc;
  ASSERT_TRUE(fc.LoadFromFile(file, false, false));
  fc.Author = "Old Name";
  fc.AuthorEMail = "me@example.org";
  fc.SaveToFile(file, false);
  // Reads just the start of the file, which is enough to tell the encoded form with its heading
  // line from the plain one.
  const auto head = [&file] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(40) : QByteArray();
  };
  // Makes sure the file starts out plain, or the heading found at the end would prove nothing.
  ASSERT_FALSE(head().startsWith("QUIVERT DATA FILE"));
  // Ten days back, well apart from the time of the test, so a save that set a new time would be
  // noticed.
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
  // The order matters: the first two calls must leave the file alone, one for a foreign e-mail and
  // one for the same author, and the third still finds the old name to replace.
  for (const TCase& c :
       {TCase{"New Name", "other@example.org", false}, TCase{"Old Name", "me@example.org", false},
        TCase{"New Name", "me@example.org", true}}) {
    EXPECT_EQ(ReauthorFile(file, c.name, c.email), c.changes) << c.name << ' ' << c.email;
  }
  TFrameCalculator after;
  ASSERT_TRUE(after.LoadFromFile(file, false, false));
  EXPECT_EQ(after.Author, "New Name");
  EXPECT_TRUE(head().startsWith("QUIVERT DATA FILE\r\nVersion 14\r\n")) << head().toStdString();
  // Compared in whole seconds, as a file system may store the time less finely than the clock
  // gives it.
  EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
}

TEST(OpenFileList, ColumnWidthsAndPrecisionColours) {
  int total = 0;
  for (int c = 0; c < kOpenColumns; ++c) total += OpenColumnWidth(c, 2400);
  EXPECT_EQ(OpenColumnWidth(0, 2400), 700);
  // 2400 / 9 is 266.67, cut to 266.
  EXPECT_EQ(OpenColumnWidth(7, 2400), 266);
  // The shares add up to 31/24, so the columns take about 3100 of 2400 pixels and reach beyond the
  // grid. The tolerance of 8 covers what the columns lose by rounding.
  EXPECT_NEAR(total, 2400 * (7.0 / 24 + 3.0 / 12 + 1.0 / 12 + 8.0 / 24 + 12.0 / 36), 8);
  EXPECT_EQ(PrecisionColor(2), QColor(0, 0, 0x80));
  EXPECT_EQ(PrecisionColor(4), QColor(0, 0x80, 0));
  // A number beyond the known ones takes the colour of 6.
  EXPECT_EQ(PrecisionColor(99), PrecisionColor(6));
}

TEST(OpenFileList, TravelFollowsTheLengthUnit) {
  // The length unit is set for the whole program; it is noted here and restored before the texts
  // are compared.
  const TMetricType before = GetMetricType();
  SetMetricType(mtInch);
  const QString inch = TravelText(150, 160);
  SetMetricType(mtMM);
  const QString mm = TravelText(150, 160);
  SetMetricType(before);
  EXPECT_TRUE(mm.startsWith("150/")) << mm.toStdString();
  EXPECT_NE(inch, mm);
  // 150 mm is about 5.9 inches, so the digits 150 must not remain in the text.
  EXPECT_FALSE(inch.contains("150")) << inch.toStdString();
}

TEST_F(OpenFormTest, EveryFilterStartsOnAll) {
  const QString all = QStringLiteral("All");
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    for (const char* name : {"cbTravel", "cbYear", "cbPrecision"}) {
      auto* filter = Find<QComboBox>(name);
      ASSERT_NE(filter, nullptr) << name;
      EXPECT_EQ(filter->currentIndex(), 0) << name;
      EXPECT_EQ(filter->currentText(), all) << name;
      // Leaves each filter on its last item; the second round then shows that a new showing goes
      // back to "All".
      filter->setCurrentIndex(filter->count() - 1);  // narrowed for the next showing
    }
    form->reject();
    form->show();
  }
  EXPECT_EQ(form->ShownRows().size(), 6u);  // the damaged files too
}

// The caption names the listed folder, a long one cut in the middle.
TEST_F(OpenFormTest, TheCaptionNamesTheFolderShortened) {
  const QString top = QDir::cleanPath(dir.path());
  const QString deep = top + "/a-rather-long-folder-name/with-another-long-folder-below-it";
  ASSERT_TRUE(QDir().mkpath(deep));
  // The expected caption is a shortened one, so the path has to be longer than 60 characters.
  ASSERT_GT(deep.size(), 60);
  struct Case {
    QString folder;
    QString shown;
  };
  // 57 / 4 gives 14 in whole numbers: the caption keeps the first 14 characters, three dots and
  // the last 18, in all 35. More is kept of the end, where the folder's own name stands.
  const int h = (60 - 3) / 4;
  for (const Case& c : {Case{top, top}, Case{deep, deep.left(h) + "..." + deep.right(h + 4)}}) {
    ASSERT_TRUE(form->ListFolder(c.folder));
    EXPECT_EQ(form->windowTitle(), "Open (" + c.shown + ")");
  }
}

// A library search starts without the folder panel, the form narrower by its width; the next
// showing for folders brings both back, within the work area.
TEST_F(OpenFormTest, ALibrarySearchStartsWithoutTheFolderPanel) {
  auto* panel = Find<QTreeView>("tvFolders")->parentWidget();
  ASSERT_TRUE(panel->isVisible());
  const QSize before = form->size();
  // As wide as the user can make it: the work area less the frame.
  const QRect start = WorkAreaAt(form->frameGeometry().center());
  const QSize frameSize = form->frameGeometry().size() - form->size();
  form->resize(start.width() - frameSize.width(), std::min(700, start.height() - frameSize.height()));
  // Lets the resize reach the layout before the widths are read.
  QCoreApplication::processEvents();
  const int wide = form->width(), panelWidth = panel->width();
  // A screen so narrow that the dialog is held at its least width leaves no room to narrow: the test
  // runs again on a wider one.
  const QSize wideScreen(1600, 1000);
  // In the second process the screen is 1600 wide, so this condition is false there and the test
  // runs on to its real checks instead of starting another process.
  if (wide - panelWidth <= form->minimumWidth() && start.width() < wideScreen.width()) {
    form->resize(before);
    QTemporaryDir config;
    const QString file = config.filePath("screens.json");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QJsonObject screen{{"name", "wide"},
                             {"x", 0},
                             {"y", 0},
                             {"width", wideScreen.width()},
                             {"height", wideScreen.height()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1}};
    ASSERT_GT(f.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson()), 0);
    f.close();
    QProcessEnvironment env;
    // Qt's offscreen platform reads its screens from this file.
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + file);
    testsupport::ExpectPassesInOwnProcess(env);
    // The other process has done the checks; here the screen is too narrow for them.
    return;
  }
  ASSERT_GT(wide - panelWidth, form->minimumWidth());
  form->reject();
  // Has to be set before show, which decides at that moment whether the folder panel appears.
  form->StartWithweblib = true;
  form->show();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(form->width(), wide - panelWidth);
  form->reject();  // before its search starts
  form->show();
  EXPECT_FALSE(panel->isHidden());
  const QRect frame = form->frameGeometry();
  const QRect area = WorkAreaAt(frame.center());
  const int room = area.width() - (frame.width() - form->width());
  // The old width comes back, but no wider than the work area leaves beside the frame and no
  // narrower than the dialog's minimum. With 1500 before and room for 1400 it would be 1400.
  EXPECT_EQ(form->width(), std::max(std::min(wide, room), form->minimumWidth()));
  // When the minimum width is larger than the room, the dialog cannot fit, and its position is not
  // checked.
  if (form->width() <= room) {
    EXPECT_TRUE(area.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
  }
  // The form is shared, so later tests get the size they would have found.
  form->resize(before);
}

TEST_F(OpenFormTest, ParentAndRootClimbTheFolders) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("sub/inner"));
  const QString top = QDir::cleanPath(dir.path());
  ASSERT_TRUE(form->ListFolder(top + "/sub/inner"));
  struct Step {
    const char* button;
    QString folder;
  };
  // Starting in sub/inner, two clicks on the parent button lead to sub and then to the top folder,
  // and the root button goes straight to the top of the file system.
  for (const Step& s :
       {Step{"btParent", top + "/sub"}, Step{"btParent", top}, Step{"btRoot", QDir::rootPath()}}) {
    SCOPED_TRACE(s.button);
    QTest::mouseClick(Find<QPushButton>(s.button), Qt::LeftButton);
    EXPECT_EQ(form->CurrentFolder(), QDir::cleanPath(s.folder));
    EXPECT_EQ(Find<QLineEdit>("cbPath")->text(), QDir::cleanPath(s.folder));
  }
}

// Enter in the path box lists a typed folder; one that does not exist is named in an error and the
// listed folder stays.
TEST_F(OpenFormTest, ATypedPathIsListedOrRefusedAsInvalid) {
  QTemporaryDir other;
  auto* path = Find<QLineEdit>("cbPath");
  struct Case {
    QString typed;
    bool valid;
  };
  for (const Case& c : {Case{other.path() + "/missing", false}, Case{other.path(), true}}) {
    SCOPED_TRACE(c.typed.toStdString());
    const QString before = form->CurrentFolder();
    QString message;
    // Expects a message only for the invalid path. For the valid one the driver has no step to
    // wait for and is done at once.
    testsupport::TModalDriver driver(testsupport::MessageStepIf(!c.valid, &message));
    path->setText(c.typed);
    QTest::keyClick(path, Qt::Key_Return);
    EXPECT_TRUE(driver.Done());
    if (c.valid) {
      EXPECT_EQ(form->CurrentFolder(), QDir::cleanPath(c.typed));
    } else {
      EXPECT_TRUE(message.contains("Invalid path \"" + c.typed + "\"")) << message.toStdString();
      EXPECT_EQ(form->CurrentFolder(), before);
      // The box drops the refused text and shows the listed folder again.
      EXPECT_EQ(path->text(), before);
    }
  }
}

// A listed folder becomes the current folder; where that fails the user is told, the count goes and
// the files are still listed.
TEST_F(OpenFormTest, AFolderThatCannotBeMadeCurrentIsReported) {
  EXPECT_EQ(QDir::cleanPath(QDir::currentPath()), QDir::cleanPath(dir.path()));
  // The step that changes the current folder is a replaceable function of the form. It is swapped
  // for one that fails and put back afterwards, because later tests use the same form.
  const auto keep = form->ChangeCurrentFolder;
  form->ChangeCurrentFolder = [](const QString&) { return false; };
  QString message;
  {
    testsupport::TModalDriver driver({[&](QWidget* box) {
      message = testsupport::LabelTexts(box);
      qobject_cast<QDialog*>(box)->done(0);
    }});
    // Still true: the folder was listed, only making it the current one failed.
    EXPECT_TRUE(form->ListFolder(dir.path()));
    EXPECT_TRUE(driver.Done());
  }
  form->ChangeCurrentFolder = keep;
  EXPECT_TRUE(message.contains("Error changing current folder.")) << message.toStdString();
  EXPECT_TRUE(Find<QLabel>("lbCount")->text().isEmpty());
  EXPECT_EQ(form->ShownRows().size(), 6u);
}

// An empty folder, or a search that finds nothing, shows one "No files" row that cannot be opened.
TEST_F(OpenFormTest, NoMatchingFileShowsTheNoFilesRow) {
  QTemporaryDir empty;
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"empty folder", [&] { ASSERT_TRUE(form->ListFolder(empty.path())); }},
      {"search without a match",
       [&] {
         // The case before left the empty folder listed, where a search finds nothing anyway. The
         // full folder has to come back for the search to be the reason.
         ASSERT_TRUE(form->ListFolder(dir.path()));
         Find<QComboBox>("cbSearch")->setEditText("no bike is called this");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_TRUE(form->ShownRows().empty());
    // The model has a row here although ShownRows is empty, so a row number from the grid must not
    // be used as an index without a check.
    ASSERT_EQ(Model()->rowCount(), 1);
    EXPECT_EQ(Model()->item(0, 0)->text(), "No files");
    EXPECT_TRUE(Find<QLabel>("lbCount")->text().isEmpty());
    auto* grid = Find<QTableView>("sgFiles");
    grid->selectionModel()->select(grid->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Selecting the placeholder row must not enable the buttons, since no file stands behind it.
    EXPECT_FALSE(Find<QPushButton>("btOpen")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("btDelete")->isEnabled());
  }
  // The search text stays with the shared form and would narrow the lists of later tests.
  Find<QComboBox>("cbSearch")->setEditText("");
}

// The sort and the search texts typed before come back at the next showing.
TEST_F(OpenFormTest, SortAndSearchHistoryAreKept) {
  form->SortBy(2);
  // The first call sorted column 2 ascending, this one reverses it; the stored values below expect
  // descending.
  form->SortBy(2);
  auto* search = Find<QComboBox>("cbSearch");
  for (const char* typed : {"zeta", "alpha", "zeta"}) {
    search->setEditText(typed);
    // Setting the text from code does not count as finished typing, so the signal that puts it
    // into the history is sent by hand.
    emit search->lineEdit()->editingFinished();
  }
  search->setEditText("");
  form->reject();
  TRegistryIniFile& ini = SettingsIni();
  EXPECT_EQ(ini.ReadInteger("OpenDialog", "SortColumn", -1), 2);
  EXPECT_FALSE(ini.ReadBool("OpenDialog", "SortAsc", true));
  // "zeta" was entered twice but is kept once, at the place of its last use: zeta, alpha, zeta
  // becomes alpha, zeta. The character 0xFF separates the entries.
  EXPECT_EQ(ini.ReadString("OpenDialog", "SearchHistory", QString()), QStringLiteral("alpha\u00FFzeta"));
  form->show();
  EXPECT_EQ(form->SortColumn(), 2);
  EXPECT_FALSE(form->SortAsc());
  EXPECT_TRUE(Model()->horizontalHeaderItem(2)->text().endsWith(QChar(0x25BC)));
  ASSERT_EQ(search->count(), 2);
  EXPECT_EQ(search->itemText(0), "alpha");
  EXPECT_EQ(search->itemText(1), "zeta");
  EXPECT_TRUE(search->currentText().isEmpty());
  // Back to the defaults for the tests that follow.
  form->reject();
  // Written while the form is closed: closing stores the form's own values and showing reads them,
  // so the defaults take effect only between the two.
  ini.WriteInteger("OpenDialog", "SortColumn", 1);
  ini.WriteBool("OpenDialog", "SortAsc", true);
  ini.WriteString("OpenDialog", "SearchHistory", QString());
  form->show();
  EXPECT_EQ(form->SortColumn(), 1);
  EXPECT_EQ(search->count(), 0);
}

TEST(OpenFileList, TheDialogStartsAtFourFifthsOfALargeWorkArea) {
  struct Case {
    QSize work, start;
  };
  // Four fifths of 1600 x 1000 is 1280 x 800. For 1200 x 900 that would be 960 x 720, below the
  // least size, so 1100 x 825 is used; a work area of 1000 x 700 is smaller still and is filled
  // completely.
  for (const Case& c : {Case{{1600, 1000}, {1280, 800}}, Case{{1920, 1040}, {1536, 832}},
                        Case{{1200, 900}, {1100, 825}}, Case{{1000, 700}, {1000, 700}}})
    EXPECT_EQ(TOpenForm1::StartSize(c.work), c.start) << c.work.width() << 'x' << c.work.height();
}

TEST(OpenFileList, ATypedLetterWalksTheRowsOfThatLetter) {
  std::vector<TOpenFileRow> rows(5);
  const char* names[] = {"Alpha.qvk", "apex.qvk", "Beta.qvk", "bolt.qvk", "carbon.qvk"};
  for (size_t i = 0; i < rows.size(); ++i) rows[i].Fields[0] = QString::fromLatin1(names[i]);
  struct Case {
    int current;
    char letter;
    int row;
  };
  // The search starts after the current row and wraps round: from row 0 an "a" goes to row 1, from
  // row 1 back to 0. A letter with a single row finds that row again, as "c" does from row 4, and
  // one without any gives -1.
  for (const Case& c : {Case{-1, 'a', 0}, Case{0, 'a', 1}, Case{1, 'A', 0}, Case{0, 'b', 2}, Case{2, 'B', 3},
                        Case{3, 'b', 2}, Case{4, 'c', 4}, Case{2, 'z', -1}, Case{4, 'a', 0}})
    EXPECT_EQ(RowForTypedLetter(rows, c.current, QChar::fromLatin1(c.letter)), c.row)
        << c.current << ' ' << c.letter;
}

TEST_F(OpenFormTest, TypedLettersSelectRowsByFileName) {
  QTemporaryDir named;
  const QString sample = form->ShownRows()[0].FullPath;
  for (const char* name : {"apex.qvk", "Alpha.qvk", "beta.qvk"})
    ASSERT_TRUE(QFile::copy(sample, named.filePath(name)));
  ASSERT_TRUE(form->ListFolder(named.path()));
  form->SortBy(0);
  // Whatever order was found, at most one more call makes it ascending, which the steps below rely
  // on.
  if (!form->SortAsc()) form->SortBy(0);
  auto* grid = Find<QTableView>("sgFiles");
  auto selectedName = [&] {
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    // Empty unless exactly one row is selected, so a letter that added to the selection instead of
    // moving it would fail.
    return rows.size() == 1 ? form->ShownRows()[size_t(rows[0].row())].Fields[0] : QString();
  };
  struct Step {
    Qt::Key key;
    const char* selected;
  };
  // The sort puts Alpha before apex. The third A wraps back to Alpha, and Z fits no file, so beta
  // stays selected.
  for (const Step& s :
       {Step{Qt::Key_A, "Alpha.qvk"}, Step{Qt::Key_A, "apex.qvk"}, Step{Qt::Key_A, "Alpha.qvk"},
        Step{Qt::Key_B, "beta.qvk"}, Step{Qt::Key_Z, "beta.qvk"}}) {
    QTest::keyClick(grid, s.key);
    EXPECT_EQ(selectedName(), QString::fromLatin1(s.selected)) << s.selected;
  }
  EXPECT_TRUE(Find<QPushButton>("btOpen")->isEnabled());
  form->SortBy(1);
}

// Back and Forward walk the visited folders without adding to them; a new folder after Back ends
// the way forward.
TEST_F(OpenFormTest, BackAndForwardFollowTheHistory) {
  QTemporaryDir b, c, d;
  const QString a = QDir::cleanPath(dir.path());
  ASSERT_TRUE(form->ListFolder(b.path()));
  ASSERT_TRUE(form->ListFolder(c.path()));
  struct Step {
    const char* what;  // a button, or a folder to visit
    QString folder;
  };
  const QString B = QDir::cleanPath(b.path()), D = QDir::cleanPath(d.path());
  // The history is a, B, c with c listed. Two steps back and one forward reach B; visiting D there
  // drops c, so Forward stays on D. The rest walks a, B, D once more and tries to go past the end.
  const Step steps[] = {{"btBack", B}, {"btBack", a}, {"btForward", B}, {"visit", D},     {"btForward", D},
                        {"btBack", B}, {"btBack", a}, {"btForward", B}, {"btForward", D}, {"btForward", D}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.what) + " " + s.folder.toStdString());
    if (QByteArray(s.what) == "visit")
      ASSERT_TRUE(form->ListFolder(s.folder));
    else
      QTest::mouseClick(Find<QPushButton>(s.what), Qt::LeftButton);
    EXPECT_EQ(form->CurrentFolder(), s.folder);
  }
  EXPECT_EQ(form->ShownRows().size(), 0u);
}

}  // namespace

namespace {

// A paint device that keeps the texts drawn on it.
class TTextRecorder : public QPaintEngine {
 public:
  // Claims to support everything, so the painter passes its drawing on and does not work around
  // missing features.
  TTextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
  // Must answer true, or the painter would not become active and nothing would be recorded.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // Keeps the text with the point where it starts, which shows whether it begins right of the
  // square.
  void drawTextItem(const QPointF& p, const QTextItem& t) override { Texts << qMakePair(t.text(), p); }
  Type type() const override { return QPaintEngine::User; }
  QList<QPair<QString, QPointF>> Texts;
};

// A device without any pixels. It owns the recorder and reports fixed measures, 400 x 40 at 96
// DPI, so the result does not depend on the screen.
class TTextDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &Engine; }
  // Mutable because paintEngine is const but has to hand out an engine that can be changed.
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
      // The same ratio of 1, in the scaled whole number in which Qt asks for it.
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
  // Damaged files carry no precision data, so this found the first sound file.
  ASSERT_TRUE(cell.isValid());
  const QString name = cell.data().toString();
  ASSERT_FALSE(name.isEmpty());
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.widget = grid;
    // The cell starts at 0, so the recorded x positions count from its left edge.
    option.rect = QRect(0, 0, 200, 19);
    option.font = grid->font();
    // The selected state is tried too, since a selected cell may be drawn in another way and write
    // the name twice.
    if (selected) option.state |= QStyle::State_Selected;
    TTextDevice device;
    {
      // The painter lives in its own block, so it has finished before the texts are read and
      // before the device goes.
      QPainter p(&device);
      grid->itemDelegateForColumn(6)->paint(&p, option, cell);
    }
    QStringList texts;
    for (const auto& t : device.Engine.Texts) {
      texts << t.first;
      // The first 12 pixels belong to the square; text starting there would cover it.
      EXPECT_GE(t.second.x(), 12) << t.first.toStdString();
    }
    // Joined first, because the name may be drawn in several pieces; it must still occur only once
    // in all.
    EXPECT_EQ(texts.join(QString()).count(name), 1) << texts.join('|').toStdString();
  }
}

}  // namespace

// The scroll bars of the file list and of the folder tree are as wide as the style makes them at
// each resolution, in a step too small to change a font and in one that puts the content in a
// scroll area, and back.
TEST_F(OpenFormTest, TheListsScrollBarsFollowTheResolution) {
  auto* grid = Find<QTableView>("sgFiles");
  auto* tree = Find<QTreeView>("tvFolders");
  // Kept on even when everything fits, as a hidden bar would have no width to compare.
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The form is shared, so the bars go back to showing only when needed, also after a failed
  // check.
  const auto reset = qScopeGuard([&] {
    for (QAbstractScrollArea* a : std::initializer_list<QAbstractScrollArea*>{grid, tree}) {
      a->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      a->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
  });
  const struct {
    const char* What;
    QScrollBar* Bar;
  } bars[] = {{"file list, rows", grid->verticalScrollBar()},
              {"file list, columns", grid->horizontalScrollBar()},
              {"folders", tree->verticalScrollBar()}};
  for (int dpi : {101, 120, 144, 192, 96}) {
    SCOPED_TRACE(dpi);
    // Undone at the end of the round, so the way back to the first resolution is taken each time
    // as well.
    const TOtherMonitorDpi other(*form, dpi);
    // Delivers the waiting layout requests now, so the bars have their new sizes when they are
    // measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const auto& b : bars) {
      SCOPED_TRACE(b.What);
      const int extent = b.Bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, b.Bar);
      // The thickness of a vertical bar is its width, that of a horizontal one its height.
      EXPECT_EQ(b.Bar->orientation() == Qt::Vertical ? b.Bar->width() : b.Bar->height(), extent);
    }
  }
}
