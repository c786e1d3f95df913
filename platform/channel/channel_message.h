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
// Asks one program to take the files an asker wrote beside its receiver (file_hand_over.h):
// wParam the asker's ping receiver, lParam the process id of the program.
inline const QString kOpenFilesMsgName = QStringLiteral("Quivert_OPENFILES");
// The program's answer to it, sent to the asker's process only: wParam the asker's receiver, lParam
// a THandOverAnswer.
inline const QString kFilesAnswerMsgName = QStringLiteral("Quivert_FILESANSWER");

// What a program answers to files handed over to it. NoAnswer is never sent: it is what the asker
// holds until an answer comes.
enum class THandOverAnswer : int {
  NoAnswer = 0,
  Taken = 1,       // the program has the files: it opens them or tells the user why not
  Closing = 2,     // the program is ending and takes nothing more
  Unreadable = 3,  // the request was gone or could not be read
};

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
