#include <platform/web/LinkKind.hpp>
#include <platform/web/WebEngineSetup.hpp>

namespace platform::web {

LinkKind linkKind(const QUrl& url)
{
    if (!url.isValid()) {
        return LinkKind::refused;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String(pageScheme) || scheme == QLatin1String("about")) {
        return LinkKind::inside;
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return url.host().isEmpty() ? LinkKind::refused : LinkKind::browser;
    }
    return LinkKind::refused;
}

} // namespace platform::web
