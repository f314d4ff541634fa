#pragma once

#include <platform/ui/ViewController.hpp>
#include <platform/web/WebView.hpp>

#include <QPointer>

#include <memory>

namespace content_packs {

class HtmlViewController;

// Hears of the asset links tapped on an HtmlViewController's page.
class HtmlViewControllerDelegate {
public:
    virtual ~HtmlViewControllerDelegate() = default;
    virtual void assetLinkTapped(HtmlViewController& controller, const QUrl& url) = 0;
};

// A bare web page (inline media, no scrolling) whose asset links go to its delegate instead of being followed.
// Whoever makes it sets the delegate and loads a page.
class HtmlViewController final : public platform::ui::ViewController {
public:
    HtmlViewController() = default;

    [[nodiscard]] platform::web::WebView* webView() { return static_cast<platform::web::WebView*>(view()); }
    std::weak_ptr<HtmlViewControllerDelegate> delegate;

    bool decideNavigation(const QUrl& url);

protected:
    std::unique_ptr<QWidget> loadView() override;
};

} // namespace content_packs
