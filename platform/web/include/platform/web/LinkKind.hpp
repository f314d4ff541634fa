#pragma once

#include <QUrl>

namespace platform::web {

// What a link is, as far as where it may open: inside the view (the page scheme, an anchor in the page),
// in the desktop's browser (http and https) or nowhere (every other scheme: mail, telephone, scripts,
// local files).
enum class LinkKind { inside, browser, refused };

[[nodiscard]] LinkKind linkKind(const QUrl& url);

} // namespace platform::web
