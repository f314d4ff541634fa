#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace content_packs {

// The setting that names the web host of the content packs (none is built in).
inline constexpr const char* contentHostSettingKey = "contentHostBaseURL";

// Where the packs' pages and assets live: one folder per pack, named by its id, with "index.html" and an
// "assets" folder.
class ContentHost {
public:
    // None unless the URL is https, or http to this machine (a local test server).
    [[nodiscard]] static std::optional<ContentHost> make(const QUrl& baseUrl);
    // The host the settings name; none when they name none or an unusable one.
    [[nodiscard]] static std::optional<ContentHost> configured();

    // None for an id that is not one plain folder name.
    [[nodiscard]] std::optional<QUrl> packPageUrl(const QString& contentId) const;
    [[nodiscard]] std::optional<QUrl> assetUrl(const QString& contentId, const QString& fileName) const;

private:
    explicit ContentHost(QUrl baseUrl)
        : baseUrl_(std::move(baseUrl))
    {
    }
    [[nodiscard]] std::optional<QUrl> resolved(const QString& contentId, const QString& rest) const;

    QUrl baseUrl_;
};

// A link that names an asset of the pack instead of a page: scheme "plumo" with a host.
[[nodiscard]] bool isAssetLink(const QUrl& url);

} // namespace content_packs
