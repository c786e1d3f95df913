#pragma once
// One message of the channel between the main program and its launcher: a registered name and two
// numbers, as a window message carries them. On the wire it is one line of plain ASCII,
// "<name> <wParam> <lParam>\n", at most kMaxLineLength bytes.

#include <QByteArray>
#include <QString>
#include <optional>

inline const QString kPingMsgName = QStringLiteral("Quivert_PING");
inline const QString kLaunchStatusMsgName = QStringLiteral("Quivert_LAUNCHSTATUS");
// Asks one program to bring its window to the front: wParam the asker's ping receiver, lParam the
// process id of the program (a process cannot raise another's window itself).
inline const QString kRaiseMsgName = QStringLiteral("Quivert_RAISE");

struct TChannelMessage {
  QString Name;
  qint64 WParam = 0;
  qint64 LParam = 0;
  bool operator==(const TChannelMessage&) const = default;
};

inline constexpr int kMaxLineLength = 128;

// The line of a message, "\n" included; empty for a name that is not 1 to 64 letters, digits or "_".
QByteArray EncodeChannelMessage(const TChannelMessage& m);
// The message of one line (with or without its "\n"); nothing for anything malformed.
std::optional<TChannelMessage> DecodeChannelMessage(const QByteArray& line);
