// The web library page and the translation cache. Goals: the page for 1,000 library files built
// and sorted under 50 ms; a translation cache of 10,000 entries loaded under 50 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bikepicture/tests/sample_bikes.h"
#include "drawing/bitmap_lib.h"
#include "mainwindow/online_translate.h"
#include "mainwindow/web_lib_manager.h"
#include "mainwindow/web_library.h"

namespace {

// 7919 and 1000 share no factor, so 1000 lines get the file numbers 0 to 999 once each, out of
// order: 0, 919, 838 and so on. The page therefore doesn't receive its files already sorted by
// name.
QString LibraryReply(int Files) {
  QString r = kSearchMarker + QLatin1Char('\n');
  for (int i = 0; i < Files; ++i)
    r +=
        QStringLiteral("%1 \"file %2.qvk\" \"Name\" 2020 2023-%3-%4 10:%5:00 \"Rider %6\" %7 %8 %9 0 %10 -\n")
            .arg(i + 1)
            .arg((i * 7919) % 1000)
            .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
            .arg(i % 60, 2, 10, QLatin1Char('0'))
            .arg(i % 53)
            .arg(100 + i % 70)
            .arg(120 + i % 50)
            .arg(i % 7)
            .arg(i % 18);
  return r;
}

void BM_WebLibraryPageBuiltAndSorted(benchmark::State& state) {
  projectwindowtests::InitBikeModel();
  // The icon library stays open after the benchmark, so a repeated run finds it open and skips the
  // loading.
  if (!BitmapLibOpen())
    OpenBitmapLib(QStringLiteral(QUIVERT_SOURCE_DIR "/data/icons.dat"), BitmapLibPassword());
  TWebLibrary lib;
  TWebLibManager m(lib);
  const QString reply = LibraryReply(1000);
  for (auto _ : state) {
    m.ParseResult(reply);
    // The reply has only 53 different authors, so 18 or 19 files share each one and the author
    // alone can't settle the order; the date is there as second key.
    m.Order1 = lfAuthor;
    m.Order2 = lfDate;
    benchmark::DoNotOptimize(m.BuildPage().size());
  }
  if (m.ResIdx.size() != 1000) state.SkipWithError("not every file was listed");
}
BENCHMARK(BM_WebLibraryPageBuiltAndSorted)->Unit(benchmark::kMillisecond);

void BM_TranslationCacheLoaded(benchmark::State& state) {
  QTemporaryDir dir;
  const QString file = dir.filePath("translated.dat");
  {
    // This cache exists only to write the file and is gone before timing starts. The running
    // number makes all 10000 keys different, which the count check below relies on.
    TTranslationCache c;
    for (int i = 0; i < 10000; ++i)
      c.SetValue(TranslationCacheKey(QStringLiteral("Tour text number %1").arg(i), "en", "de"),
                 QStringLiteral("Übersetzter Text der Tour Nummer %1, mit etwas mehr Länge").arg(i));
    SaveTranslationCache(c, file);
  }
  for (auto _ : state) {
    // A fresh cache for each pass, so the count can come only from the file just loaded; building
    // and destroying it are timed too.
    TTranslationCache c;
    LoadTranslationCache(c, file);
    if (c.Count() != 10000) state.SkipWithError("entries missing");
    benchmark::DoNotOptimize(c.Count());
  }
}
BENCHMARK(BM_TranslationCacheLoaded)->Unit(benchmark::kMillisecond);

}  // namespace
