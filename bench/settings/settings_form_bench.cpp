// The program settings dialog shown and filled from the settings (goal: under 150 ms), and the
// About box at its first showing.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "mainwindow/about_box.h"
#include "mainwindow/settings_form.h"
#include "platform/secret_store.h"
#include "testsupport/test_environment.h"

namespace {

// A keyring that answers at once: the dialog's time is measured, not the desktop's keyring.
class TMemoryKeyring : public TSecretBackend {
 public:
  bool Write(const QString&, const QString&) override { return true; }
  // Returns an empty string rather than nullopt, so a read counts as answered but yields no text.
  std::optional<QString> Read(const QString&) override { return QString(); }
  bool Remove(const QString&) override { return true; }
};

// A new form is built in every iteration, so construction, filling, showing and destruction all
// count towards the time.
void BM_SettingsDialogShownAndFilled(benchmark::State& state) {
  int maxCurves = 4;
  const QStringList codes = {"ENG", "DEU", "FRA"}, names = {"English", "Deutsch", "Francais"};
  for (auto _ : state) {
    TSettingsForm form(codes, names, &maxCurves);
    form.show();
    // show() leaves part of the work to queued events; handling them here brings it into the
    // measured time.
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(form.findChild<QWidget*>("cbLang"));
    form.hide();
  }
}
BENCHMARK(BM_SettingsDialogShownAndFilled)->Unit(benchmark::kMillisecond);

// The form is built and shown once outside the loop, which leaves only FillControls to be timed.
void BM_SettingsDialogRefilled(benchmark::State& state) {
  int maxCurves = 4;
  TSettingsForm form({"ENG"}, {"English"}, &maxCurves);
  form.show();
  QCoreApplication::processEvents();
  for (auto _ : state) form.FillControls();
}
BENCHMARK(BM_SettingsDialogRefilled)->Unit(benchmark::kMillisecond);

// The box is constructed anew each time, so every pass measures a first showing.
void BM_AboutBoxFirstShown(benchmark::State& state) {
  for (auto _ : state) {
    TAboutBox box;
    box.show();
    QCoreApplication::processEvents();
    box.hide();
  }
}
BENCHMARK(BM_AboutBoxFirstShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, whose constructor picks the platform plugin.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Declared before the application, so the directory is removed only after the application is
  // destroyed.
  QTemporaryDir home;
  testsupport::UsePrivateHome(home.path());
  QApplication app(argc, argv);
  // Installed before the benchmarks run, so that the dialogs they build find this backend in
  // place.
  SetSecretBackend(std::make_unique<TMemoryKeyring>());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
