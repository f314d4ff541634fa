#include <ContentPacks/AssetLinkBridge.hpp>

#include <ContentPacks/ContentHost.hpp>

namespace content_packs {

namespace {

const QString bridgePath = QStringLiteral("/plumo-asset-link");

} // namespace

QString assetLinkBridgeScript()
{
    return QStringLiteral(
        "document.addEventListener('click', function (event) {"
        "  var link = event.target && event.target.closest ? event.target.closest('a[href]') : null;"
        "  if (!link || !/^plumo:\\/\\/[^\\/]/i.test(link.getAttribute('href'))) { return; }"
        "  event.preventDefault();"
        "  window.location.assign(window.location.origin + '%1?' + encodeURIComponent(link.getAttribute('href')));"
        "}, true);")
        .arg(bridgePath);
}

std::optional<QUrl> assetLinkOf(const QUrl& navigation)
{
    if (isAssetLink(navigation)) {
        return navigation;
    }
    if (navigation.path() != bridgePath || !navigation.hasQuery()) {
        return std::nullopt;
    }
    const QUrl carried(QUrl::fromPercentEncoding(navigation.query(QUrl::FullyEncoded).toUtf8()));
    if (!isAssetLink(carried)) {
        return std::nullopt;
    }
    return carried;
}

} // namespace content_packs
