#pragma once
// Shared set-up of every test program: a private home for settings, data and caches, so that no
// test touches the real user's folders.

#include <QString>

namespace testsupport {

// Points XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR and HOME into the folder
// path (made beforehand) for the rest of the test run. Called by the test mains.
void UsePrivateHome(const QString& path);

// Root of the temporary folder that XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR point into for this test run.
QString TestHome();

// Switches the C library's numeric locale to one that writes "," as decimal separator.
// Returns false when no such locale is installed on this machine.
bool UseCommaLocale();

// Puts the C library's numeric locale back to "C".
void RestoreCLocale();

}  // namespace testsupport
