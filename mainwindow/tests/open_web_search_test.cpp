/*
 * Runs the open dialog's library search through its own buttons against an HTTP server on the
 * loopback interface. A test scripts the reply and sets the server address before it clicks a
 * search button, then waits for rows in the grid or for a modal driver to read and close the
 * message that comes up. After that it checks what a search leaves behind: nothing pending, the
 * buttons ready, the cursor as it was. Settings, server address and override cursor are
 * program-wide, so a test cannot rely on what an earlier one left.
 */
#include "mainwindow/open_web_search.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <QApplication>
#include <QCursor>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>

#include "appframe/msg_dlg_types.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/globals.h"
#include "foundation/settings_store.h"
#include "mainwindow/open_form.h"
#include "mainwindow/tests/window_activation.h"
#include "mainwindow/web_library.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/modal_driver.h"
#include "testsupport/qt_wait.h"

using namespace std::chrono_literals;
using testsupport::TLoopbackHttpServer;
using testsupport::TModalDriver;

namespace {

// Row 9 has month 13 and so counts as undated; the tags in the title of row 7 and the space in the
// file name of row 8 serve the checks on the drawn text and the opened name.
const QByteArray kReply = (kSearchMarker + R"(
7 "late.qvk" "Late <b>Bike</b>" 2022 2024-03-01 10:00:00 "Ann" 150 160 2 1 3 -
8 "early trail.qvk" "Early" 0 2021-01-15 08:30:00 "Bob" 120 130 1 0 3 -
9 "bad.qvk" "Bad date" 0 2021-13-40 08:30:00 "Eve" 100 100 0 0 3 -
)")
                              .toUtf8();

// A modal step that keeps the texts of the dialog and closes it.
TModalDriver::TStep ReadAndClose(QString& text) {
  // The text is held by reference, so the string has to outlive the driver that runs this step.
  // The labels are joined, so a check can look for a phrase without knowing which label holds it.
  return [&text](QWidget* modal) {
    for (QLabel* l : modal->findChildren<QLabel*>()) text += l->text() + "\n";
    if (auto* d = qobject_cast<QDialog*>(modal)) d->done(0);
  };
}

// Gives each test the shown open dialog with a known user. The dialog comes from GetOpenForm and
// is closed, not deleted, afterwards, so a test that changes more of it than SetUp sets has to put
// that back itself.
class OpenWebSearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  void SetUp() override {
    SettingsIni().WriteString("Authorize", "name", "Ann");
    SettingsIni().WriteString("Authorize", "email", "ann@example.org");
    form = GetOpenForm();
    form->show();
    web = form->WebSearch();
    ASSERT_NE(web, nullptr);
    // A true answer lets the search go on without a name dialog; a false one ends it before a
    // request is sent.
    web->AskIdentity = [] { return true; };
  }
  void TearDown() override {
    // Closing the dialog also stops a search that a failed test left running.
    form->reject();
    SettingsIni().EraseSection("WebLibrary");
    SettingsIni().EraseSection("Authorize");
  }
  void Click(const char* name) { form->findChild<QPushButton*>(name)->click(); }
  // The first column of the grid, row by row.
  QStringList GridTexts() const {
    // Read from the model behind the grid and not from ShownRows, as the placeholder "No files" is
    // in the grid but is no row of the list.
    const QAbstractItemModel* m = form->findChild<QTableView*>("sgFiles")->model();
    QStringList t;
    for (int r = 0; r < m->rowCount(); ++r) t << m->index(r, 0).data().toString();
    return t;
  }
  // The search buttons as a search that is not running leaves them.
  void ExpectIdleButtons() const {
    EXPECT_TRUE(form->findChild<QPushButton*>("bWeb")->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton*>("bMyFiles")->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton*>("bAbortSearch")->isHidden());
  }
  QStringList IDsShown() const {
    QStringList ids;
    // A library row's FullPath starts with its ID and a space: 8 "Early"early_trail.qvk gives 8.
    for (const TOpenFileRow& r : form->ShownRows()) ids << r.FullPath.section(' ', 0, 0);
    return ids;
  }

  TOpenForm1* form = nullptr;
  TOpenWebSearch* web = nullptr;
};

// The abort button shows only while a search runs, never as a greyed button.
TEST_F(OpenWebSearchTest, AbortShowsOnlyWhileASearchRuns) {
  auto* abort = form->findChild<QPushButton*>("bAbortSearch");
  EXPECT_EQ(abort->toolTip(), "Abort search");
  EXPECT_TRUE(abort->isHidden());
  TLoopbackHttpServer server(1, 30s);
  // The reply is held back for 800 ms, so the checks right after the click see the search still
  // running.
  server.Script("/bikelibrary/search.php", {200, kReply, "text/plain", 800ms});
  SetLibraryServerAddress(server.BaseAddress());
  Click("bWeb");
  ASSERT_TRUE(web->Pending());
  EXPECT_TRUE(abort->isVisible());
  EXPECT_TRUE(abort->isEnabled());
  WAIT_EQ(form->ShownRows().size(), size_t{3}, 10000);
  EXPECT_TRUE(abort->isHidden());
}

TEST_F(OpenWebSearchTest, SearchListsSortsAndOpensLibraryRows) {
  TLoopbackHttpServer server(1, 30s);
  server.Script("/bikelibrary/search.php", {200, kReply});
  SetLibraryServerAddress(server.BaseAddress());
  Click("bWeb");
  EXPECT_FALSE(form->findChild<QPushButton*>("bWeb")->isEnabled());
  EXPECT_TRUE(form->findChild<QPushButton*>("bAbortSearch")->isVisible());
  WAIT_EQ(form->ShownRows().size(), size_t{3}, 10000);
  EXPECT_TRUE(web->WebResults());
  EXPECT_FALSE(web->MyFiles());
  EXPECT_TRUE(form->findChild<QPushButton*>("bWeb")->isEnabled());
  EXPECT_TRUE(form->findChild<QLabel*>("lbCount")->text().startsWith("3 "));

  // The date column sorts by the reply's date; the bracketed ID is not drawn.
  while (form->SortColumn() != 3 || !form->SortAsc()) form->SortBy(3);
  // ID 9 has no valid date and comes before 2021 (8) and 2024 (7). The row numbers below rest on
  // this order: row 1 is ID 8, row 2 is ID 7.
  EXPECT_EQ(IDsShown(), QStringList({"9", "8", "7"}));
  auto* grid = form->findChild<QTableView*>("sgFiles");
  auto* model = qobject_cast<QStandardItemModel*>(grid->model());
  EXPECT_EQ(model->item(2, 3)->text(), "2024-03-01 10:00");
  EXPECT_TRUE(model->horizontalHeaderItem(4)->text().startsWith("Uploader"));
  // Each < of the title is drawn as another character, which leaves no tag that could be read as
  // rich text; the > stays.
  EXPECT_EQ(model->item(2, 1)->text(), QString("Late \u2039b>Bike\u2039/b>"));

  grid->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_FALSE(form->findChild<QPushButton*>("btReauthor")->isEnabled())
      << "library rows are no files to re-author";
  GlobalSettings().OpenDir = "/the/folder/before/";
  Click("btOpen");
  EXPECT_EQ(GlobalSettings().OpenDir, "/the/folder/before/") << "a library file comes from no folder";
  ASSERT_EQ(form->FileList.size(), 1);
  // The entry is made of the ID, the quoted title and the file name, with the space of "early
  // trail.qvk" turned into an underscore. ParseWebReference has to get the ID and the name back
  // out of it.
  EXPECT_EQ(form->FileList[0], "8 \"Early\"early_trail.qvk");
  const TWebReference ref = ParseWebReference(form->FileList[0]);
  EXPECT_EQ(ref.WebID, "8");
  EXPECT_EQ(ref.FileName, "early_trail.qvk");

  const auto reqs = server.Requests();
  // One request in all: sorting, selecting and opening work on the list already received.
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].Params.value("tmin"), "0");
  EXPECT_EQ(reqs[0].Params.value("tmax"), "100000");
  EXPECT_EQ(reqs[0].Headers.value("user-agent"), "Quivert Web Search");
  EXPECT_FALSE(reqs[0].Params.contains("myfiles"));
}

TEST_F(OpenWebSearchTest, FailuresShowTheSearchError) {
  struct Case {
    const char* name;
    testsupport::TScriptedReply reply;
    const char* shown;
  };
  // Status 200 alone is no success: a body that is no list and an empty body each end in a
  // message, as the 404 does.
  const Case cases[] = {
      {"error reply", {200, "<h1>Busy</h1>"}, "Busy"},
      {"404", {404, "x"}, "HTTP error 404"},
      {"empty body", {200, ""}, "Empty reply"},
  };
  TLoopbackHttpServer server(static_cast<int>(std::size(cases)), 30s);
  SetLibraryServerAddress(server.BaseAddress());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Script("/bikelibrary/search.php", c.reply);
    QString text;
    // Set up before the click, since the modal message would otherwise wait for a user to close
    // it.
    TModalDriver driver({ReadAndClose(text)});
    Click("bMyFiles");
    WAIT_TRUE(driver.Done(), 10000);
    EXPECT_TRUE(text.contains(c.shown)) << text.toStdString();
    EXPECT_FALSE(web->Pending());
    EXPECT_TRUE(form->ShownRows().empty());
    EXPECT_TRUE(form->findChild<QPushButton*>("bWeb")->isEnabled());
  }
}

TEST_F(OpenWebSearchTest, NoServerSetSaysSo) {
  SetLibraryServerAddress("");
  QString text;
  TModalDriver driver({ReadAndClose(text)});
  Click("bWeb");
  WAIT_TRUE(driver.Done(), 10000);
  EXPECT_TRUE(text.contains("No web library server is set")) << text.toStdString();
  EXPECT_FALSE(web->Pending());
}

TEST_F(OpenWebSearchTest, CancelledIdentityAndAbortLeaveNothingPending) {
  TLoopbackHttpServer server(1, 30s);
  server.Script("/bikelibrary/search.php", {200, kReply, "text/plain", 800ms});
  SetLibraryServerAddress(server.BaseAddress());
  // The name dialog is cancelled while the search waits for it: the attempt ends as Abort does.
  web->AskIdentity = [this] {
    EXPECT_TRUE(web->Pending());
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the busy cursor while the dialog asks";
    return false;
  };
  Click("bWeb");
  // Checked without a wait: AskIdentity is called inside the click, so the refused search has
  // ended when click() returns.
  EXPECT_FALSE(web->Pending());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(form->findChild<QPushButton*>("bWeb")->isEnabled());
  EXPECT_TRUE(form->findChild<QPushButton*>("bAbortSearch")->isHidden());
  EXPECT_EQ(GridTexts(), QStringList{"No files"});
  EXPECT_TRUE(server.Requests().empty());

  web->AskIdentity = [] { return true; };
  Click("bWeb");
  EXPECT_TRUE(web->Pending());
  Click("bAbortSearch");
  EXPECT_FALSE(web->Pending());
  EXPECT_TRUE(form->findChild<QPushButton*>("bWeb")->isEnabled());
  EXPECT_TRUE(form->findChild<QPushButton*>("bAbortSearch")->isHidden());
  // Gives events queued by the aborted request their turn; a late result must not fill the grid.
  QTest::qWait(0);
  EXPECT_TRUE(form->ShownRows().empty());
}

// Listing a folder or closing the dialog stops a search that runs: the program's cursor is the
// normal one again and the search can be started anew; the dialog shown again starts with the
// search buttons ready. While the search runs the grid is empty, without "No files".
TEST_F(OpenWebSearchTest, StoppingARunningSearchRestoresTheCursorAndTheButtons) {
  TLoopbackHttpServer server(3, 30s);
  server.Script("/bikelibrary/search.php", {200, kReply, "text/plain", 3000ms});
  SetLibraryServerAddress(server.BaseAddress());
  QTemporaryDir folder;
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  struct Case {
    const char* name;
    std::function<void()> stop;
  };
  const Case cases[] = {
      {"folder listed", [&] { ASSERT_TRUE(form->ListFolder(folder.path())); }},
      {"dialog closed",
       [&] {
         form->reject();
         // Looked at before show(), so it is the closing that gives the cursor back and not the
         // showing.
         EXPECT_EQ(QApplication::overrideCursor(), nullptr);
         form->show();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click("bWeb");
    ASSERT_TRUE(web->Pending());
    EXPECT_TRUE(GridTexts().isEmpty()) << GridTexts().join(',').toStdString();
    EXPECT_EQ(form->windowTitle(), "Open (Search web library)");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->findChild<QPushButton*>("bWeb")->isEnabled());
    EXPECT_TRUE(form->findChild<QPushButton*>("bAbortSearch")->isVisible());
    c.stop();
    EXPECT_FALSE(web->Pending());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ExpectIdleButtons();
    EXPECT_FALSE(web->WebResults());
  }
}

// A search takes back only the busy cursor it set: a cursor that someone else set before stays,
// however the search ends (a list, a reply that is no list, the abort button, a folder listed).
TEST_F(OpenWebSearchTest, ASearchTakesBackOnlyItsOwnCursor) {
  TLoopbackHttpServer server(4, 30s);
  SetLibraryServerAddress(server.BaseAddress());
  QTemporaryDir folder;
  // Qt keeps override cursors on a stack, so this one lies below the busy cursor that a search
  // pushes.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The guard pops the cursor also when an ASSERT leaves the test early; left on the stack, it
  // would upset the tests that expect none.
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  struct Case {
    const char* name;
    QByteArray reply;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"list", kReply, [&] { WAIT_EQ(form->ShownRows().size(), size_t{3}, 10000); }},
      {"no list", "Not a list",
       [&] {
         QString text;
         TModalDriver driver({ReadAndClose(text)});
         WAIT_TRUE(driver.Done(), 10000);
         EXPECT_TRUE(text.contains("Search error.")) << text.toStdString();
       }},
      {"abort", kReply, [&] { Click("bAbortSearch"); }},
      {"folder listed", kReply, [&] { ASSERT_TRUE(form->ListFolder(folder.path())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Script("/bikelibrary/search.php", {200, c.reply, "text/plain", 300ms});
    Click("bWeb");
    ASSERT_TRUE(web->Pending());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    c.end();
    EXPECT_FALSE(web->Pending());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    // One pop too few would leave the busy cursor on top; one too many would leave no cursor,
    // which the ASSERT above catches before the pointer is used.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
}

// A server that takes the request and never answers: the search ends at its bound with the
// time-out message, and the next search works.
TEST_F(OpenWebSearchTest, ASilentServerEndsTheSearchAtItsBoundAndTheNextSearchWorks) {
  TLoopbackHttpServer server(2, 30s);
  server.Script("/bikelibrary/search.php", {200, kReply, "text/plain", 3000ms});
  SetLibraryServerAddress(server.BaseAddress());
  // The bound of 300 ms ends the search long before the reply held back for 3000 ms. The message
  // gives it in seconds: 300 / 1000 = 0.3.
  web->SearchTimeOut = 300;
  QString text;
  {
    TModalDriver driver({ReadAndClose(text)});
    Click("bWeb");
    WAIT_TRUE(driver.Done(), 10000);
  }
  EXPECT_TRUE(text.trimmed().startsWith("Search error.")) << text.toStdString();
  EXPECT_TRUE(text.contains("No answer within 0.3 s")) << text.toStdString();
  EXPECT_FALSE(web->Pending());
  EXPECT_TRUE(form->ShownRows().empty());
  EXPECT_TRUE(form->findChild<QPushButton*>("bWeb")->isEnabled());
  EXPECT_TRUE(form->findChild<QPushButton*>("bAbortSearch")->isHidden());

  server.Script("/bikelibrary/search.php", {200, kReply});
  // Neither SetUp nor TearDown resets the bound, so it is raised here before the next search.
  web->SearchTimeOut = 20000;
  Click("bWeb");
  WAIT_EQ(form->ShownRows().size(), size_t{3}, 10000);
}

// Delete acts on local files, and in "My Files" withdraws the user's own library files; other
// library results are not the user's to delete, by button or key.
TEST_F(OpenWebSearchTest, DeleteWithdrawsOnlyTheUsersOwnLibraryFiles) {
  TLoopbackHttpServer server(4, 30s);
  server.Script("/bikelibrary/search.php", {200, kReply});
  server.Script("/bikelibrary/approve.php", {200, "approved set to 0\n"});
  SetLibraryServerAddress(server.BaseAddress());
  auto* grid = form->findChild<QTableView*>("sgFiles");
  auto* del = form->findChild<QPushButton*>("btDelete");
  const auto selectFirst = [&] {
    grid->selectionModel()->select(grid->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  };

  // The key acts on the grid that has the focus, as the user's key does.
  ASSERT_TRUE(ActivateAndWait(form));
  grid->setFocus();
  Click("bWeb");
  WAIT_EQ(form->ShownRows().size(), size_t{3}, 10000);
  selectFirst();
  // Open being enabled shows that a row is selected, so Delete is off because of the kind of row
  // and not for want of a selection.
  EXPECT_TRUE(form->findChild<QPushButton*>("btOpen")->isEnabled());
  EXPECT_FALSE(del->isEnabled());
  {
    TModalDriver none({});  // no question, nothing withdrawn, the list stays
    QTest::keyClick(grid, Qt::Key_Delete);
    // The direct call goes past the disabled button: DeleteSelected has to refuse these rows by
    // itself.
    form->DeleteSelected();
  }
  EXPECT_TRUE(web->WebResults());
  EXPECT_EQ(form->ShownRows().size(), 3u);

  Click("bMyFiles");
  // Both conditions are needed: the list before also had three rows, so the count alone could pass
  // at once.
  WAIT_TRUE(web->MyFiles() && form->ShownRows().size() == 3, 10000);
  selectFirst();
  EXPECT_TRUE(del->isEnabled());
  const QString id = form->ShownRows()[0].FullPath.section(' ', 0, 0);
  QString question, info;
  {
    // Two modal windows follow each other, and the steps have to match their order: first the
    // question, answered with mrYes, then the result.
    TModalDriver driver({[&](QWidget* modal) {
                           for (QLabel* l : modal->findChildren<QLabel*>()) question += l->text();
                           qobject_cast<QDialog*>(modal)->done(mrYes);
                         },
                         ReadAndClose(info)});
    QTest::keyClick(grid, Qt::Key_Delete);
    WAIT_TRUE(driver.Done(), 10000);
  }
  EXPECT_TRUE(question.contains("Delete ?")) << question.toStdString();
  EXPECT_TRUE(info.contains("OK")) << info.toStdString();
  // The list of the user's files is asked for again.
  WAIT_EQ(server.Requests().size(), size_t{4}, 10000);
  // In order: the web search, the first My Files list, the withdrawal, and the My Files list asked
  // for again.
  const auto reqs = server.Requests();
  EXPECT_EQ(reqs[2].Path, "/bikelibrary/approve.php");
  EXPECT_EQ(reqs[2].Params.value("file_id"), id);
  EXPECT_EQ(reqs[2].Params.value("approved"), "0");
  EXPECT_EQ(reqs[3].Params.value("myfiles"), "1");
  // The fourth request is counted when it reaches the server, so the search may still be waiting
  // for its reply here.
  WAIT_TRUE(!web->Pending(), 10000);
  EXPECT_TRUE(web->WebResults()) << "the list stayed with the library, not the local folder";
}

}  // namespace
