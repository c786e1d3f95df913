#pragma once
// The web library as a page in a browser: a sortable table of library files, a switch between all
// files and the user's own, and per-row commands (open, withdraw) that come back from the page as
// console messages. The browser is reached through a small interface, so the page and its commands
// are built and tested without one.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class TWebLibrary;

enum TWebLibField {
  lfNone,
  lfDate,
  lfFileName,
  lfRTravel,
  lfFrontTravel,
  lfPrecision,
  lfProtection,
  lfLinkMode,
  lfAuthor
};

struct TWebLibRec {
  qint64 ID = 0;
  QDateTime Date;
  int RTravel = 0, FTravel = 0, Year = 0, Precision = 0, Protection = 0, LinkMode = 0;
  QString FileName, Name, Author, ImageFile;
  QString DateKey, FileNameKey, AuthorKey;
};

// What the page needs of a browser.
class TWebLibBrowser {
 public:
  virtual ~TWebLibBrowser() = default;
  virtual void LoadHTMLString(const QString& Html) = 0;
  virtual void ExecuteJavascript(const QString& Script) = 0;
};

class TWebLibManager : public QObject {
  Q_OBJECT

 public:
  explicit TWebLibManager(TWebLibrary& Library, QObject* parent = nullptr);

  // Asks for the user's own files or all files; OnEnd runs once when the reply is in.
  int Refresh(std::function<void()> OnEnd, bool MyFiles);
  void CustomSearch(std::function<void()> OnEnd, int TravelMin, int TravelMax, int MinPrecision,
                    bool MyFiles);
  void RefreshPage(bool FullReload);
  // Remembers the browser and shows the page in it.
  void ShowInBrowser(TWebLibBrowser* F);
  // Fills ResIdx: Count entries (0: all) from Start, ascending or from the end backwards.
  void ResQuery(TWebLibField aOrder1, TWebLibField aOrder2, bool Ascending, int Count, int Start);
  bool HasResults() const { return !Data.empty(); }
  void ClearResults();
  bool Error() const { return WebLibResult.startsWith(QLatin1String("ERROR")); }
  // Reads a search reply into Data.
  void ParseResult(const QString& Reply);
  // The whole page for the current results and order.
  QString BuildPage();
  // A command of the page; false when it is none.
  bool OnConsoleMessage(const QString& Message);

  QString WebLibResult;
  bool MyFilesMode = false;
  std::vector<TWebLibRec> Data;
  std::vector<int> ResIdx;
  TWebLibField Order1 = lfDate;
  TWebLibField Order2 = lfNone;
  bool OrderDesc = true;

  // How a chosen file is opened, the user asked and told; the main window and the message service
  // by default.
  std::function<bool(const QString& FileID)> OpenFile;
  std::function<bool(const QString& Question)> Confirm;
  std::function<void(const QString& Text)> Inform;

 private:
  void SearchDone(const QString& Reply);
  void ShowPage();
  void Overlay(bool Show);
  QString TableRows();
  QString Header(const QString& Key, TWebLibField Field);

  TWebLibrary& fLibrary;
  TWebLibBrowser* fBrowser = nullptr;
  std::function<void()> fOnEnd;
  int fShownSearch = -1;
};

// The sort key of one field.
QString WebLibSortKey(const TWebLibRec& r, TWebLibField f);
