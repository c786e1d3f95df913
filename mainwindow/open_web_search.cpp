/*
 * Runs one library search at a time and reports its course through callbacks. Start switches the
 * pending state on, empties the list and sends the request; Reply or Failed then switches it off
 * and hands over rows or an error text. Both ignore a completion that arrives when nothing is
 * pending, which is how a stopped search stays silent. InstallWebSearch builds the buttons and
 * connects them to these callbacks.
 */
#include "mainwindow/open_web_search.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>

#include "appframe/button_glyph.h"
#include "appframe/message_dialogs.h"
#include "mainwindow/http_get.h"
#include "mainwindow/name_info_form.h"
#include "mainwindow/open_form.h"
#include "mainwindow/open_web_rows.h"
#include "mainwindow/web_library.h"

namespace {

QString SearchError() {
  return MsgDlgLangStr(QStringLiteral("SearchError"), QStringLiteral("Search error."));
}

}  // namespace

TOpenWebSearch::TOpenWebSearch(QObject* parent) : QObject(parent), fHTTP(new THTTPGet(this)) {
  fHTTP->Agent = QStringLiteral("Quivert Web Search");
  fHTTP->OnDoneString = [this](THTTPGet*, const QString& r) { Reply(r); };
  fHTTP->OnError = [this](THTTPGet*) { Failed(); };
  fHTTP->OnTimeOut = [this](THTTPGet*) { Failed(); };
  AskIdentity = [] { return EnsureUserIdentity(); };
}

TOpenWebSearch::~TOpenWebSearch() {
  // The cursor may only be restored while the application object still exists, and only if this
  // search set it.
  if (fBusyCursor && QCoreApplication::instance()) QApplication::restoreOverrideCursor();
}

void TOpenWebSearch::SetPending(bool Pending) {
  fPending = Pending;
  // Override cursors nest: this search takes back the one it set, never one set by someone else.
  if (Pending && !fBusyCursor) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    fBusyCursor = true;
  } else if (!Pending && fBusyCursor) {
    QApplication::restoreOverrideCursor();
    fBusyCursor = false;
  }
  if (OnPendingChanged) OnPendingChanged(Pending);
}

bool TOpenWebSearch::Start(const TOpenFilters& Filters, bool MyFiles) {
  if (fPending) return false;
  // Stays set when the search fails or is aborted; Leave is what returns to local files.
  fWebResults = true;
  fMyFilesSearch = MyFiles;
  // Must come before the checks below: Stop does nothing unless a search is pending, so Abort
  // could not bring back the cursor and the buttons. It also makes a second Start return false
  // while the identity dialog is open.
  SetPending(true);
  if (OnRows) OnRows({});
  if (LibraryServerAddress().isEmpty()) {
    Abort();
    if (OnError) OnError(kNoLibraryServer);
    return false;
  }
  // A cancelled name dialog ends the attempt as the abort button does.
  if (AskIdentity && !AskIdentity()) {
    Abort();
    return false;
  }
  TLibrarySearch s;
  s.AlwaysTravel = true;
  s.TMin = Filters.TMin;
  s.TMax = Filters.TMax;
  s.Year = Filters.Year;
  // A minimum of zero or less is sent as 0.
  s.MinPrecision = Filters.MinPrecision > 0 ? Filters.MinPrecision : 0;
  s.MyFiles = MyFiles;
  fHTTP->URL = SearchRequest(s);
  fHTTP->TimeOut = SearchTimeOut;
  fHTTP->GetString();
  // False if a callback has already ended the search by the time GetString returns.
  return fPending;
}

void TOpenWebSearch::Stop() {
  if (!fPending) return;
  fMyFiles = false;
  // The completion of an aborted request reports a failure; the dialog is no longer waiting.
  const auto onError = std::move(fHTTP->OnError);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly. The handler
  // goes back after the abort, because the next search needs it.
  fHTTP->OnError = nullptr;
  fHTTP->Abort();
  fHTTP->OnError = onError;
  SetPending(false);
}

void TOpenWebSearch::Abort() {
  Stop();
  if (OnRows) OnRows({});
}

void TOpenWebSearch::Leave() {
  Stop();
  fWebResults = false;
  fMyFiles = false;
  // Stop reports nothing when no search was running, so the buttons are reset here in either case.
  if (OnPendingChanged) OnPendingChanged(false);
}

void TOpenWebSearch::Reply(const QString& Text) {
  if (!fPending) return;
  // Pending ends before the callbacks run, so they already see a finished search and may start
  // another.
  SetPending(false);
  const TWebSearchResult r = ReadSearchReply(Text);
  if (!r.Ok) {
    QString msg = SearchError() + QStringLiteral("\r\r") + PlainServerText(fHTTP->ErrorMsg());
    if (!r.Error.isEmpty()) msg += QStringLiteral("\r\r") + r.Error;
    if (OnRows) OnRows({});
    if (OnError) OnError(msg);
    return;
  }
  // Set before OnRows, so that the receiver can ask MyFiles() about the rows it is given.
  fMyFiles = fMyFilesSearch;
  if (OnRows) OnRows(WebRows(r.Lines));
}

void TOpenWebSearch::Failed() {
  if (!fPending) return;
  fMyFiles = false;
  SetPending(false);
  if (OnRows) OnRows({});
  if (OnError) OnError(SearchError() + QStringLiteral("\r\r") + PlainServerText(fHTTP->ErrorMsg()));
}

// An empty ID, as WebIDOfRow gives for a row without one, is skipped without calling WithdrawOne.
// For A, an empty ID and B, with B refused, the result is 1.
int TOpenWebSearch::Withdraw(const std::function<bool(const QString& ID)>& WithdrawOne,
                             const QStringList& IDs) {
  int done = 0;
  for (const QString& id : IDs)
    if (!id.isEmpty() && WithdrawOne(id)) ++done;
  return done;
}

TOpenWebSearch* InstallWebSearch(TOpenForm1* Form, QBoxLayout* Row, std::function<TOpenFilters()> Filters,
                                 std::function<void(std::vector<TOpenFileRow>)> ShowRows) {
  auto* web = new TOpenWebSearch(Form);
  web->setObjectName(QStringLiteral("WebSearch"));
  auto* bWeb = new QPushButton(Form);
  bWeb->setObjectName(QStringLiteral("bWeb"));
  auto* bMyFiles = new QPushButton(Form);
  bMyFiles->setObjectName(QStringLiteral("bMyFiles"));
  auto* bAbort = new QPushButton(Form);
  bAbort->setObjectName(QStringLiteral("bAbortSearch"));
  // Shown only while a search runs.
  bAbort->hide();
  for (QPushButton* b : {bWeb, bAbort, bMyFiles}) {
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then start
    // a search.
    b->setAutoDefault(false);
    // The count grows with each insertion, so the buttons keep their order: in a row of 5 items
    // they go to positions 2, 3 and 4, and the last three items stay last.
    Row->insertWidget(Row->count() - 3, b);
  }
  const std::pair<QPushButton*, const char*> icons[] = {
      {bWeb, "search"}, {bMyFiles, "myfiles"}, {bAbort, "stop"}};
  for (const auto& [button, icon] : icons) SetButtonGlyph(button, QString::fromLatin1(icon));
  web->SetTexts = [bWeb, bMyFiles, bAbort] {
    bWeb->setText(MsgDlgLangStr(QStringLiteral("SearchWebLib"), QStringLiteral("Search web library")));
    bMyFiles->setText(MsgDlgLangStr(QStringLiteral("MyFiles"), QStringLiteral("My Files")));
    const QString abort = MsgDlgLangStr(QStringLiteral("AbortSearch"), QStringLiteral("Abort search"));
    bAbort->setToolTip(abort);
    // The stop picture says it; the words only stand in for a missing picture.
    if (bAbort->icon().isNull()) bAbort->setText(abort);
  };
  // Has to follow the glyphs, since the abort button gets words only if its icon is missing.
  web->SetTexts();
  web->OnPendingChanged = [bWeb, bMyFiles, bAbort](bool pending) {
    bWeb->setEnabled(!pending);
    bMyFiles->setEnabled(!pending);
    bAbort->setVisible(pending);
  };
  web->OnRows = std::move(ShowRows);
  web->OnError = [](const QString& msg) { ShowErrorDlg(msg); };
  // Filters is called at each start, so a search uses the dialog's settings of that moment, not
  // those at installation.
  web->Restart = [web, Filters = std::move(Filters)](bool mine) { web->Start(Filters(), mine); };
  QObject::connect(bWeb, &QPushButton::clicked, web, [web] { web->Restart(false); });
  QObject::connect(bMyFiles, &QPushButton::clicked, web, [web] { web->Restart(true); });
  QObject::connect(bAbort, &QPushButton::clicked, web, &TOpenWebSearch::Abort);
  return web;
}
