/*
 * Checks a link's scheme, then passes it to an installed handler or, with none set, to
 * QDesktopServices. Whatever is not a valid http, https or mailto URL is logged and refused before
 * either is reached.
 */
#include "appframe/shell_open.h"

#include <QDesktopServices>

#include "foundation/logger.h"

namespace {
std::function<void(const QUrl&)>& Handler() {
  // Built on first use, so it exists whenever a handler is set.
  static std::function<void(const QUrl&)> handler;
  return handler;
}
}  // namespace

bool IsOpenableLink(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                           scheme == QLatin1String("mailto"));
}

bool OpenLinkWithShell(const QString& target) {
  const QUrl url(target.trimmed());
  if (!IsOpenableLink(url)) {
    GetLogger()->Log(llWarning, QStringLiteral("Link not opened: "), target);
    return false;
  }
  if (Handler()) {
    Handler()(url);
    return true;
  }
  return QDesktopServices::openUrl(url);
}

void SetShellOpenHandler(std::function<void(const QUrl&)> handler) {
  Handler() = std::move(handler);
}
