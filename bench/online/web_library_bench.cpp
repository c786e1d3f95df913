// The web library as the user meets it. Goals: a search reply of 1,000 lines parsed and listed in
// the open dialog's grid, sorted by date, under 100 ms; a library bike from the loopback server
// downloaded, loaded, calculated and drawn in a new window under 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/settings_store.h"
#include "mainwindow/open_form.h"
#include "mainwindow/open_web_rows.h"
#include "mainwindow/open_web_search.h"
#include "mainwindow/web_download.h"
#include "mainwindow/web_library.h"
#include "projectwindow/project_window.h"
#include "bikepicture/tests/sample_bikes.h"
#include "testsupport/loopback_http_server.h"
#include "testsupport/test_environment.h"

using namespace std::chrono_literals;

namespace {

QString SearchReply(int Lines) {
  QString r = kSearchMarker + QLatin1Char('\n');
  for (int i = 0; i < Lines; ++i)
    r += QStringLiteral(
             "%1 \"bike %1.qvk\" \"Brand Model %1\" %2 20%3-%4-%5 %6:%7:00 \"Author %8\" %9 %10 %11 0 3 -\n")
             .arg(i)
             .arg(2000 + i % 25)
             .arg(10 + i % 15)
             .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
             .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
             .arg(i % 24, 2, 10, QLatin1Char('0'))
             .arg(i % 60, 2, 10, QLatin1Char('0'))
             .arg(i % 97)
             .arg(100 + i % 80)
             .arg(120 + i % 60)
             .arg(i % 5);
  return r;
}

void BM_SearchReplyListedAndSorted(benchmark::State& state) {
  const QString reply = SearchReply(1000);
  TOpenForm1* form = GetOpenForm();
  // Showing the form and choosing the sort column happen before the loop, so their cost stays out
  // of the measured time.
  form->show();
  while (form->SortColumn() != 3) form->SortBy(3);
  TOpenWebSearch* web = form->WebSearch();
  for (auto _ : state) {
    const TWebSearchResult r = ReadSearchReply(reply);
    web->OnRows(WebRows(r.Lines));
    benchmark::DoNotOptimize(form->ShownRows().size());
  }
  // The count also proves that each reply replaces the rows of the one before: if they piled up,
  // two passes would already give 2000.
  if (form->ShownRows().size() != 1000) state.SkipWithError("not every row was listed");
  form->hide();
}
BENCHMARK(BM_SearchReplyListedAndSorted)->Unit(benchmark::kMillisecond);

void BM_LibraryBikeOpened(benchmark::State& state) {
  projectwindowtests::InitBikeModel();
  const QDir& samples = projectwindowtests::SampleBikeDir();
  // Sorted by name, so the same sample is taken on each run as long as the folder doesn't change.
  QFile f(samples.filePath(samples.entryList({QStringLiteral("*.qvk")}, QDir::Files, QDir::Name).first()));
  if (!f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("no sample bike");
    return;
  }
  testsupport::TLoopbackHttpServer server(100000, 600s);
  server.Script(QStringLiteral("/bikelibrary/download.php"),
                {200, kDownloadMarker.toUtf8() + "\r\n" + f.readAll()});
  // Has to come before the first download, which would otherwise not go to the loopback server.
  SetLibraryServerAddress(server.BaseAddress());
  TWebLibrary lib;
  QTemporaryDir bikes;
  int n = 0;
  for (auto _ : state) {
    // The number in the requested entry rises with each pass, because the file is created below
    // with NewOnly, which fails if the name already exists.
    const TWebDownload d =
        DownloadLibraryBike(lib, QStringLiteral("%1 \"Bike\"bike.qvk").arg(++n), bikes.path());
    QFile out(d.FileName);
    if (!d.Text || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      state.SkipWithError("download failed");
      // SkipWithError only marks the run as failed and doesn't leave the loop; without the break
      // the code would go on to use a missing text.
      break;
    }
    out.write(d.Text->join(QStringLiteral("\r\n")).toUtf8());
    // Closing flushes the buffered bytes, so the window reads the complete file.
    out.close();
    // The pointer owns the window, so its destruction at the end of each pass is part of the
    // measured time.
    std::unique_ptr<TProjectWindow> w(TProjectWindow::OpenFile(d.FileName, QString()));
    if (!w) {
      state.SkipWithError("the bike did not open");
      break;
    }
    w->resize(1200, 800);
    w->show();
    // Grabbing renders the window at once into a pixmap, so the drawing is timed without running
    // the event loop.
    benchmark::DoNotOptimize(w->grab());
  }
  // Also reached after a break, so a failed run leaves no section behind either.
  SettingsIni().EraseSection(QStringLiteral("WebLibrary"));
}
BENCHMARK(BM_LibraryBikeOpened)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  // Declared before the application, so the folder is removed only after the application is gone.
  // The private home is set before anything here can read or write settings.
  QTemporaryDir home;
  testsupport::UsePrivateHome(home.path());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
