#pragma once
// One-shot timers: call a function once after a delay on the user-interface thread. The target
// object is the timer's context, so the call never reaches a target that is gone.

#include <QObject>
#include <functional>

void SetTimeOut(int Milliseconds, QObject* Target, std::function<void()> Proc);
