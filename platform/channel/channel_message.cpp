/*
 * Turns a channel message into its wire line and back; both directions share one name check, so a
 * line that was encoded also decodes.
 */
#include "platform/channel/channel_message.h"

#include <QList>

namespace {

bool ValidName(const QByteArray& n) {
  if (n.isEmpty() || n.size() > 64) return false;
  for (char c : n)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

std::optional<qint64> ReadNumber(const QByteArray& t) {
  // Twenty characters hold the longest qint64, -9223372036854775808, sign included; longer text is
  // refused before it is parsed.
  if (t.isEmpty() || t.size() > 20) return std::nullopt;
  bool ok = false;
  const qint64 v = t.toLongLong(&ok, 10);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

}  // namespace

QByteArray EncodeChannelMessage(const TChannelMessage& m) {
  const QByteArray name = m.Name.toLatin1();
  if (!ValidName(name)) return {};
  return name + ' ' + QByteArray::number(m.WParam) + ' ' + QByteArray::number(m.LParam) + '\n';
}

std::optional<TChannelMessage> DecodeChannelMessage(const QByteArray& line) {
  QByteArray l = line;
  if (l.endsWith('\n')) l.chop(1);
  if (l.size() > kMaxLineLength) return std::nullopt;
  const QList<QByteArray> parts = l.split(' ');
  // The split keeps empty parts, so a doubled space, as in "A  1 2", makes four parts and the line
  // is refused.
  if (parts.size() != 3 || !ValidName(parts[0])) return std::nullopt;
  const auto w = ReadNumber(parts[1]);
  const auto p = ReadNumber(parts[2]);
  if (!w || !p) return std::nullopt;
  return TChannelMessage{QString::fromLatin1(parts[0]), *w, *p};
}
