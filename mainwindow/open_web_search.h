#pragma once
// The open dialog's web library mode: sends the search with the dialog's filters, turns the reply
// into rows of the dialog's grid (each keeping its library ID), reports failures as plain text and
// withdraws the user's own files. The dialog owns one and shows what it reports.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "mainwindow/open_file_list.h"

class THTTPGet;
class TWebLibrary;

class TOpenWebSearch : public QObject {
  Q_OBJECT

 public:
  explicit TOpenWebSearch(QObject* parent = nullptr);
  ~TOpenWebSearch() override;

  // Runs the name and e-mail dialog when needed; false when it was cancelled.
  std::function<bool()> AskIdentity;
  // The rows of a result list (with MyFiles() set for the user's own files); an empty list when a
  // search starts, fails or is aborted.
  std::function<void(std::vector<TOpenFileRow> Rows)> OnRows;
  // A failure, as plain text for an error dialog.
  std::function<void(const QString& Message)> OnError;
  // A search started (true) or ended, however it ended; the buttons follow.
  std::function<void(bool Pending)> OnPendingChanged;
  // Runs a search as its button does (MyFiles: the "My Files" button); set by InstallWebSearch.
  std::function<void(bool MyFiles)> Restart;
  // Sets the captions and hints of the search buttons in the language of the moment.
  std::function<void()> SetTexts;
  // Milliseconds a search may take before it ends with the time-out message.
  int SearchTimeOut = 20000;

  // Sends a search; false when nothing was sent (no server, identity cancelled, one running). While
  // it runs the program shows the busy cursor.
  bool Start(const TOpenFilters& Filters, bool MyFiles);
  // Ends a running search: its reply is dropped, the cursor is the normal one again.
  void Stop();
  // The abort button: Stop, and the list is left empty.
  void Abort();
  bool Pending() const { return fPending; }
  bool WebResults() const { return fWebResults; }
  bool MyFiles() const { return fMyFiles; }
  // Back to local files, with the buttons as for a new search.
  void Leave();
  // Withdraws the given library files, each by WithdrawOne; the count that the server confirmed.
  int Withdraw(const std::function<bool(const QString& ID)>& WithdrawOne, const QStringList& IDs);
  THTTPGet& HTTP() { return *fHTTP; }

 private:
  void Reply(const QString& Text);
  void Failed();
  // Pending on or off: the busy cursor this search set (and only that one) and the buttons.
  void SetPending(bool Pending);

  THTTPGet* fHTTP;
  bool fPending = false;
  bool fBusyCursor = false;
  bool fWebResults = false;
  bool fMyFilesSearch = false;
  bool fMyFiles = false;
};

class QBoxLayout;
class TOpenForm1;

// Adds "Search web library", the abort button (shown while a search runs) and "My Files" to Row of
// the open dialog, before its last three buttons (delete, open, cancel), and wires them: Filters gives the
// dialog's filters, ShowRows shows a result list (empty on failure). The dialog owns the result.
TOpenWebSearch* InstallWebSearch(TOpenForm1* Form, QBoxLayout* Row, std::function<TOpenFilters()> Filters,
                                 std::function<void(std::vector<TOpenFileRow>)> ShowRows);
