#include <HelpView/HelpViewController.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/ui/NamedAssets.hpp>
#include <platform/web/LinkKind.hpp>
#include <platform/web/WebView.hpp>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace help_view {

HelpViewController::HelpViewController(QString filename, std::optional<QSize> preferredContentSize,
    platform::ui::PresentationStyle popoverPresentationStyle, ExternalOpener openExternally)
    : filename_(std::move(filename))
    , popoverPresentationStyle_(popoverPresentationStyle)
    , openExternally_(openExternally ? std::move(openExternally)
                                     : ExternalOpener([](const QUrl& url) { QDesktopServices::openUrl(url); }))
{
    view();
    setTitle(common::localizedString(QStringLiteral("help.title")));
    // Done is the outermost item, Contents keeps 60 points from it.
    contentsButton_ = new QPushButton(common::localizedString(QStringLiteral("help.contents.button")));
    contentsButton_->setFlat(true);
    doneButton_ = new QPushButton(common::localizedString(QStringLiteral("action.done.button")));
    doneButton_->setFlat(true);
    QFont bold = doneButton_->font();
    bold.setBold(true);
    doneButton_->setFont(bold);
    auto* gap = new QWidget;
    gap->setFixedWidth(60);
    connect(contentsButton_, &QPushButton::clicked, this, &HelpViewController::contentsButtonTapped);
    connect(doneButton_, &QPushButton::clicked, this, &HelpViewController::doneButtonTapped);
    setNavigationBarItems({}, { doneButton_, gap, contentsButton_ });
    if (preferredContentSize) {
        setPreferredContentSize(*preferredContentSize);
    }
}

QString HelpViewController::helpPageName(const platform::ui::TraitCollection& traits)
{
    return traits.horizontalSizeClass == platform::ui::SizeClass::compact ? QStringLiteral("help_iphone")
                                                                          : QStringLiteral("help_ipad");
}

QString HelpViewController::pageFolder()
{
    return QStringLiteral(":/Libraries_HelpView/pages");
}

std::unique_ptr<QWidget> HelpViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    webView_ = new platform::web::WebView(view.get());
    webView_->setBackgroundColor(platform::ui::namedColor(QStringLiteral("helpBackground")).value_or(Qt::white));
    layout->addWidget(webView_);
    return view;
}

void HelpViewController::viewDidLoad()
{
    webView_->setNavigationPolicy(
        [this](const platform::web::NavigationRequest& request) { return decideNavigation(request.url); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view());
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &HelpViewController::doneButtonTapped);
    auto* home = new QShortcut(QKeySequence(Qt::Key_Home), view());
    home->setContext(Qt::WidgetWithChildrenShortcut);
    connect(home, &QShortcut::activated, this, &HelpViewController::contentsButtonTapped);

    connect(webView_, &platform::web::WebView::loadFinished, this, [this](bool) { keepKeyboard(); });

    // A missing page leaves the view empty on its background colour.
    const QString fileName = filename_ + QStringLiteral(".html");
    if (QFileInfo(QDir(pageFolder()).filePath(fileName)).isFile()) {
        webView_->load(webView_->servePageFolder(pageFolder(), fileName));
    }
}

void HelpViewController::viewDidAppear(bool animated)
{
    platform::ui::ViewController::viewDidAppear(animated);
    keepKeyboard();
}

void HelpViewController::keepKeyboard()
{
    // Making and loading the web view remakes the window's surface, and the remade window has lost the keyboard:
    // Escape and Home would reach nothing until the page is clicked. The window that shows the page takes the
    // keyboard back, unless another window of the application holds it.
    QWidget* window = isViewLoaded() ? view()->window() : nullptr;
    if (window == nullptr || !view()->isVisible() || QApplication::activeWindow() != nullptr) {
        return;
    }
    window->activateWindow();
}

bool HelpViewController::decideNavigation(const QUrl& url) const
{
    switch (platform::web::linkKind(url)) {
    case platform::web::LinkKind::inside:
        return true;
    case platform::web::LinkKind::browser:
        openExternally_(url);
        return false;
    case platform::web::LinkKind::refused:
        return false;
    }
    return false;
}

void HelpViewController::contentsButtonTapped()
{
    webView_->runJavaScript(QStringLiteral("window.scrollTo({ top: 0, left: 0, behavior: 'smooth' });"));
}

void HelpViewController::doneButtonTapped()
{
    // Closes the whole presented stack that holds this screen (the tutorial index pushes it).
    ViewController* outermost = this;
    while (outermost->parentViewController() != nullptr) {
        outermost = outermost->parentViewController();
    }
    outermost->dismiss(true);
}

} // namespace help_view
