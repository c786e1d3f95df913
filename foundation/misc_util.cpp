/*
 * Helpers for clocks, number texts, registry flags and bit masks. They keep no state between calls
 * except the time reference, which GetTimeMs reads and moves.
 */
#include "foundation/misc_util.h"

#include "foundation/format.h"
#include "foundation/str_util.h"
#include "platform/registry.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {
std::atomic<double> gTimeReference{0.0};
}

std::uint32_t GetTicks() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The sum is formed in 64 bits and then cut to 32, so the value wraps; unsigned subtraction of
  // two ticks still gives the right distance across one wrap.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

double GetTimeMs(bool SetReference, bool Absolute) {
  const double now =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // Taken before the reference moves, so a relative call with SetReference returns the time since
  // the previous reference, like a lap timer.
  const double result = Absolute ? now : now - gTimeReference.load(std::memory_order_relaxed);
  if (SetReference) gTimeReference.store(now, std::memory_order_relaxed);
  return result;
}

QString SecondsToTimeStr(double Seconds) {
  // Rounded as a whole, so that 59.9996 s gives 01:00:000 and never 00:59:1000.
  const auto totalMs = static_cast<long long>(std::llround(Seconds * 1000.0));
  // Minutes are not carried into hours: 125.5 s gives 02:05:500 and 3600 s gives 60:00:000.
  const long long minutes = totalMs / 60000;
  const long long seconds = totalMs / 1000 % 60;
  const long long ms = totalMs % 1000;
  return QString::asprintf("%02lld:%02lld:%03lld", minutes, seconds, ms);
}

QString AngleFormatStr(int n) {
  return QStringLiteral("%.") + QString::number(n) + QStringLiteral("f\u00B0");
}

QString PercentFormatStr(int n) {
  // The doubled percent sign prints as one: n = 1 gives "%.1f%%", so 0.256 becomes 25.6%.
  return QStringLiteral("%.") + QString::number(n) + QStringLiteral("f%%");
}

QString FloatToPercentStr(int n, double x) {
  return Format(PercentFormatStr(n), x * 100.0);
}

double PercentStrToFloat(const QString& S) {
  if (S.isEmpty() || S.endsWith(QLatin1Char('%'))) return ParseFloatTolerant(S);
  // The sign is added so that "25" is parsed exactly as "25%".
  return ParseFloatTolerant(QString(S + QLatin1Char('%')));
}

namespace {
// "Software\Quivert2013\Tour\Seen": the key up to the last backslash, then the value name.
void SplitKeyAndValue(const QString& KeyAndValue, QString& key, QString& value) {
  // Without a backslash the index is -1: the key is empty and mid(0) makes the whole text the
  // value name.
  const qsizetype slash = KeyAndValue.lastIndexOf(QLatin1Char('\\'));
  key = slash < 0 ? QString() : KeyAndValue.left(slash);
  value = KeyAndValue.mid(slash + 1);
}
}  // namespace

bool RegReadBool(const QString& KeyAndValue, bool Default) {
  QString key, value;
  SplitKeyAndValue(KeyAndValue, key, value);
  const TRegistry registry;
  if (!registry.ValueExists(key, value)) return Default;
  return registry.ReadBool(key, value, Default);
}

void RegWriteBool(const QString& KeyAndValue, bool Value) {
  QString key, value;
  SplitKeyAndValue(KeyAndValue, key, value);
  TRegistry registry;
  registry.WriteBool(key, value, Value);
  registry.Sync();
}

std::uint32_t BoolsToBits(const std::vector<bool>& Values) {
  std::uint32_t mask = 0;
  // Stops at 32 because shifting a 32-bit value by 32 or more is undefined.
  for (std::size_t i = 0; i < Values.size() && i < 32; ++i) {
    if (Values[i]) mask |= std::uint32_t{1} << i;
  }
  return mask;
}

// For example, n = 33 tests bit 1 and n = -1 tests bit 31.
bool IsBitSet(std::uint32_t Mask, int n) {
  // Two's complement "mod 32": a negative n picks the bit the original's shift picked.
  return (Mask >> (static_cast<unsigned>(n) & 31u) & 1u) != 0;
}

void NoOp() {}
