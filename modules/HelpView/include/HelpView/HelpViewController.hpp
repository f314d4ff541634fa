#pragma once

#include <platform/ui/Presentation.hpp>
#include <platform/ui/ViewController.hpp>

#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QPushButton;

namespace platform::web {
class WebView;
}

namespace help_view {

// One help page of the application ("help_ipad", "help_iphone", "help_drawing", "tutorial") in a web view,
// under the product title with Contents (back to the top) and Done. Links inside the help pages load in
// place; web links open in the desktop's browser; every other link is refused. Escape is Done, Home is
// Contents. Main thread.
class HelpViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    // Opens a web link outside the application; the desktop's browser unless a test gives its own.
    using ExternalOpener = std::function<void(const QUrl&)>;

    HelpViewController(QString filename, std::optional<QSize> preferredContentSize,
        platform::ui::PresentationStyle popoverPresentationStyle, ExternalOpener openExternally = {});

    // The full help page for a window's traits: the small-screen page in a compact-width window.
    [[nodiscard]] static QString helpPageName(const platform::ui::TraitCollection& traits);
    // The folder the help pages are served from.
    [[nodiscard]] static QString pageFolder();

    // The style a presenter adapts this screen to in place of a popover in a compact window.
    [[nodiscard]] platform::ui::PresentationStyle popoverPresentationStyle() const { return popoverPresentationStyle_; }
    [[nodiscard]] const QString& filename() const { return filename_; }
    [[nodiscard]] platform::web::WebView& webView() const { return *webView_; }
    [[nodiscard]] QPushButton* contentsButton() const { return contentsButton_; }
    [[nodiscard]] QPushButton* doneButton() const { return doneButton_; }

    void contentsButtonTapped();
    void doneButtonTapped();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    [[nodiscard]] bool decideNavigation(const QUrl& url) const;
    void keepKeyboard();

    QString filename_;
    platform::ui::PresentationStyle popoverPresentationStyle_;
    ExternalOpener openExternally_;
    platform::web::WebView* webView_ = nullptr;
    QPushButton* contentsButton_ = nullptr;
    QPushButton* doneButton_ = nullptr;
};

} // namespace help_view
