#pragma once
// How many threads a calculation may use for the work of its positions that is independent of the
// others (the force solves), and the helper that spreads such work. One thread is the default: a
// calculation then runs wholly on the caller's thread.

#include <functional>

// Process-wide; values below 1 count as 1.
int CalcThreadCount();
void SetCalcThreadCount(int Threads);

// Runs Job(0) .. Job(Parts - 1), each once, on Qt's global thread pool and the calling thread, and
// returns when all are done. A part the pool cannot take at once runs on the calling thread. Job
// must not raise.
void RunCalcParts(int Parts, const std::function<void(int)>& Job);
