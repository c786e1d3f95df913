// Reading a setting from a registry file that holds many other keys: the cost of one read must
// not grow with the number of keys (a settings file once held 400,000).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/registry.h"

namespace {

void BM_RegistryReadAmongManyKeys(benchmark::State& state) {
  QTemporaryDir dir;
  TRegistry reg(dir.filePath("registry.ini"));
  const QString key = QStringLiteral("Software\\Quivert2013\\Settings");
  reg.WriteString(key, QStringLiteral("Lang"), QStringLiteral("eng"));
  for (int i = 0; i < state.range(0); ++i)
    reg.WriteInteger(QStringLiteral("Software\\Quivert2013\\Junk\\K%1").arg(i % 1000),
                     QStringLiteral("V%1").arg(i), i);
  for (auto _ : state) {
    benchmark::DoNotOptimize(reg.ReadString(key, QStringLiteral("Lang"), QString()));
    benchmark::DoNotOptimize(reg.ReadString(key, QStringLiteral("Missing"), QString()));
  }
}
BENCHMARK(BM_RegistryReadAmongManyKeys)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace
