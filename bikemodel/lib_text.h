#pragma once
// Text files of the program's icon archive, as the bike model reads them. The drawing layer owns
// the archive and installs the reader; without one (tests, a headless run) every text is missing.

#include <QString>
#include <functional>

using TLibTextReader = std::function<QString(const QString& name)>;

// An empty reader removes the installed one.
void SetLibTextReader(TLibTextReader reader);
// The text of the archive entry; empty when it or the archive is missing, or no reader is set.
QString ReadLibText(const QString& name);
