#pragma once
// The character set of the chosen language reaches every form of the program through a handler
// that the windows' library installs (the foundation knows no forms); without one nothing happens.

#include <functional>

using TFormsCharsetHandler = std::function<void(int Charset)>;
void SetFormsCharsetHandler(TFormsCharsetHandler Handler);
// Hands Charset to the installed handler, if any.
void GiveFormsCharset(int Charset);
