#include <ContentPacks/HtmlViewController.hpp>

#include <ContentPacks/AssetLinkBridge.hpp>

namespace content_packs {

std::unique_ptr<QWidget> HtmlViewController::loadView()
{
    auto view = std::make_unique<platform::web::WebView>();
    view->setNavigationPolicy([this](const platform::web::NavigationRequest& request) {
        return decideNavigation(request.url);
    });
    // The page fits the view: it does not scroll.
    view->addUserScript(QStringLiteral("noScrolling"),
        QStringLiteral("document.documentElement.style.overflow = 'hidden';"),
        platform::web::ScriptInjection::documentEnd, true);
    view->addUserScript(QStringLiteral("assetLinks"), assetLinkBridgeScript(),
        platform::web::ScriptInjection::documentStart, true);
    return view;
}

bool HtmlViewController::decideNavigation(const QUrl& url)
{
    const std::optional<QUrl> link = assetLinkOf(url);
    if (!link) {
        return true;
    }
    if (const auto listener = delegate.lock()) {
        listener->assetLinkTapped(*this, *link);
    }
    return false;
}

} // namespace content_packs
