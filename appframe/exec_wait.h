#pragma once
// Running another program and waiting for its end, optionally behind a small modal wait window.
// The program and its arguments are passed as a list: no shell ever reads them.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Receives the milliseconds since the start.
using TProgressCallbackProc = std::function<void(std::uint32_t elapsedMs)>;

// The window state a caller asks of the started program's window: minimised.
inline constexpr int SW_SHOWMINIMIZED = 2;

// Starts Program with Arguments and waits for its end. With ShowWaitWindow a modal window titled and
// labelled WaitText stays up until the program ends (it cannot be closed before); CallBack then
// runs about every CallBackInterval ms. Without the window but with CallBack and an interval, the
// wait goes in slices of that length with CallBack and the event loop between them. Answers the
// program's exit code; -1 when it could not be started or did not end normally.
// ShowCmd (the state of the program's window) and ForwardActivation (passing the program's windows
// the activation of ours) are taken and not used: neither can be asked of another program here, and
// the programs started need neither.
int ExecAndWait(const QString& Program, const QStringList& Arguments, int ShowCmd,
                const TProgressCallbackProc& CallBack, std::uint32_t CallBackInterval, bool ShowWaitWindow,
                const QString& WaitText, bool ForwardActivation);
