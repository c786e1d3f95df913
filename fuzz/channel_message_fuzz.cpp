// Bytes as a receiver reads them from its socket: cut into lines, each parsed as a channel message
// and, when it parses, handed to both callbacks of a program's channel end. Any crash, hang or
// unbounded allocation is a finding; a message that parses must encode to the same line again, and
// the only thing the handlers send, a pong, must carry a status of 1 to 100 (0 would be a ping).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/logger.h"
#include "platform/channel/channel_message.h"
#include "platform/channel/launcher_comm.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quivert-fuzz-XXXXXX"));
  for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
    qputenv(var, home.path().toLocal8Bit());
  static QCoreApplication app(*argc, *argv);
  GetLogger()->SetLevel(llNothing);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int sent = 0;
  TLauncherComm comm([&sent](const TChannelMessage& m) {
    if (EncodeChannelMessage(m).isEmpty() || m.Name != kPingMsgName || m.LParam < 1 || m.LParam > 100)
      std::abort();
    ++sent;
  });
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const QByteArray& line : bytes.split('\n')) {
    const auto m = DecodeChannelMessage(line);
    if (!m) continue;
    if (DecodeChannelMessage(EncodeChannelMessage(*m)) != m) std::abort();
    comm.HandleLaunchStatusMessage(*m);
    comm.HandlePingMessage(*m);
    if (comm.GetLaunchStatus() < 1 || comm.GetLaunchStatus() > 100) std::abort();
  }
  if (sent > static_cast<int>(size)) std::abort();
  return 0;
}
