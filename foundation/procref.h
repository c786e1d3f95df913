#pragma once
// A parameterless procedure or closure: the currency of start-up steps, delayed actions and tasks.
// An empty reference means there is nothing to run.

#include <functional>

using TProcref = std::function<void()>;
