#include <ContentPacks/ContentHost.hpp>

#include <platform/settings/UserDefaults.hpp>

#include <QHostAddress>

namespace content_packs {

namespace {

// One name of a folder or file: nothing that could step out of the pack's folder or add a query.
bool isPlainName(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\?#%");
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && std::none_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c) || c.unicode() < 0x20; });
}

bool isLoopback(const QString& host)
{
    if (host == QLatin1String("localhost")) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

std::optional<ContentHost> ContentHost::make(const QUrl& baseUrl)
{
    if (!baseUrl.isValid() || baseUrl.host().isEmpty()) {
        return std::nullopt;
    }
    const QString scheme = baseUrl.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopback(baseUrl.host()))) {
        return std::nullopt;
    }
    QUrl base = baseUrl;
    if (!base.path().endsWith(QLatin1Char('/'))) {
        base.setPath(base.path() + QLatin1Char('/'));
    }
    return ContentHost(base);
}

std::optional<ContentHost> ContentHost::configured()
{
    const auto text = platform::settings::UserDefaults::standard().string(QString::fromLatin1(contentHostSettingKey));
    if (!text) {
        return std::nullopt;
    }
    return make(QUrl(*text));
}

std::optional<QUrl> ContentHost::resolved(const QString& contentId, const QString& rest) const
{
    if (!isPlainName(contentId)) {
        return std::nullopt;
    }
    QUrl url = baseUrl_;
    url.setPath(baseUrl_.path() + contentId + rest);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

std::optional<QUrl> ContentHost::packPageUrl(const QString& contentId) const
{
    return resolved(contentId, QStringLiteral("/index.html"));
}

std::optional<QUrl> ContentHost::assetUrl(const QString& contentId, const QString& fileName) const
{
    if (!isPlainName(fileName)) {
        return std::nullopt;
    }
    return resolved(contentId, QStringLiteral("/assets/") + fileName);
}

bool isAssetLink(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("plumo") && !url.host().isEmpty();
}

} // namespace content_packs
