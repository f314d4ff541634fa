#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace content_packs {

// The web engine drops navigations to schemes it does not know before a page's navigation rule sees them, so
// a page script catches clicks on asset links and navigates to a reserved path of the page's own origin that
// carries the link; the rule takes the link back out and cancels that navigation.
[[nodiscard]] QString assetLinkBridgeScript();

// The asset link a navigation stands for: the link itself, or the one a bridged navigation carries; none for
// any other navigation.
[[nodiscard]] std::optional<QUrl> assetLinkOf(const QUrl& navigation);

} // namespace content_packs
