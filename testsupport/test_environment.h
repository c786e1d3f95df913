#pragma once
// Shared set-up of every test program: a private home for settings, data and caches, so that no
// test touches the real user's folders.

#include <QString>

namespace testsupport {

// Root of the temporary folder that XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR point into for this test run.
QString TestHome();

// Switches the C library's numeric locale to one that writes "," as decimal separator.
// Returns false when no such locale is installed on this machine.
bool UseCommaLocale();

// Puts the C library's numeric locale back to "C".
void RestoreCLocale();

}  // namespace testsupport
