#include "mainwindow/open_web_search.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>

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

bool TOpenWebSearch::Start(const TOpenFilters& Filters, bool MyFiles) {
  if (fPending) return false;
  fWebResults = true;
  if (LibraryServerAddress().isEmpty()) {
    if (OnError) OnError(kNoLibraryServer);
    return false;
  }
  if (AskIdentity && !AskIdentity()) return false;
  TLibrarySearch s;
  s.AlwaysTravel = true;
  s.TMin = Filters.TMin;
  s.TMax = Filters.TMax;
  s.Year = Filters.Year;
  s.MinPrecision = Filters.MinPrecision > 0 ? Filters.MinPrecision : 0;
  s.MyFiles = MyFiles;
  fMyFilesSearch = MyFiles;
  fPending = true;
  fHTTP->URL = SearchRequest(s);
  fHTTP->TimeOut = SearchTimeOut;
  fHTTP->GetString();
  return fPending;
}

void TOpenWebSearch::Stop() {
  if (!fPending) return;
  fPending = false;
  fMyFiles = false;
  // The completion of an aborted request reports a failure; the dialog is no longer waiting.
  const auto onError = std::move(fHTTP->OnError);
  fHTTP->OnError = nullptr;
  fHTTP->Abort();
  fHTTP->OnError = onError;
}

void TOpenWebSearch::Leave() {
  Stop();
  fWebResults = false;
  fMyFiles = false;
}

void TOpenWebSearch::Reply(const QString& Text) {
  if (!fPending) return;
  fPending = false;
  const TWebSearchResult r = ReadSearchReply(Text);
  if (!r.Ok) {
    QString msg = SearchError() + QStringLiteral("\r\r") + PlainServerText(fHTTP->ErrorMsg());
    if (!r.Error.isEmpty()) msg += QStringLiteral("\r\r") + r.Error;
    if (OnError) OnError(msg);
    if (OnRows) OnRows({});
    return;
  }
  fMyFiles = fMyFilesSearch;
  if (OnRows) OnRows(WebRows(r.Lines));
}

void TOpenWebSearch::Failed() {
  if (!fPending) return;
  fPending = false;
  fMyFiles = false;
  if (OnRows) OnRows({});
  if (OnError) OnError(SearchError() + QStringLiteral("\r\r") + PlainServerText(fHTTP->ErrorMsg()));
}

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
  auto* bWeb = new QPushButton(
      MsgDlgLangStr(QStringLiteral("SearchWebLib"), QStringLiteral("Search web library")), Form);
  bWeb->setObjectName(QStringLiteral("bWeb"));
  auto* bMyFiles =
      new QPushButton(MsgDlgLangStr(QStringLiteral("MyFiles"), QStringLiteral("My Files")), Form);
  bMyFiles->setObjectName(QStringLiteral("bMyFiles"));
  auto* bAbort =
      new QPushButton(MsgDlgLangStr(QStringLiteral("AbortSearch"), QStringLiteral("Abort search")), Form);
  bAbort->setObjectName(QStringLiteral("bAbortSearch"));
  bAbort->setEnabled(false);
  for (QPushButton* b : {bWeb, bMyFiles, bAbort}) {
    b->setAutoDefault(false);
    Row->insertWidget(Row->count() - 2, b);
  }
  const auto idle = [web, bWeb, bMyFiles, bAbort] {
    bWeb->setEnabled(true);
    bMyFiles->setEnabled(true);
    bAbort->setEnabled(false);
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  };
  web->OnRows = [idle, ShowRows](std::vector<TOpenFileRow> rows) {
    idle();
    ShowRows(std::move(rows));
  };
  web->OnError = [idle](const QString& msg) {
    idle();
    ShowErrorDlg(msg);
  };
  const auto start = [web, bWeb, bMyFiles, bAbort, Filters, ShowRows](bool mine) {
    ShowRows({});
    bWeb->setEnabled(false);
    bMyFiles->setEnabled(false);
    bAbort->setEnabled(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!web->Start(Filters(), mine) && !web->Pending()) {
      bWeb->setEnabled(true);
      bMyFiles->setEnabled(true);
      bAbort->setEnabled(false);
      if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
  };
  QObject::connect(bWeb, &QPushButton::clicked, web, [start] { start(false); });
  QObject::connect(bMyFiles, &QPushButton::clicked, web, [start] { start(true); });
  QObject::connect(bAbort, &QPushButton::clicked, web, [web, idle, ShowRows] {
    web->Stop();
    idle();
    ShowRows({});
  });
  web->Restart = start;
  return web;
}
