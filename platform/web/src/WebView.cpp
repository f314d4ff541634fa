#include <platform/web/WebEngineSetup.hpp>
#include <platform/web/WebView.hpp>

#include "PageFolderHandler.hpp"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace platform::web {

class WebView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, std::function<bool(const NavigationRequest&)>& policy)
        : QWebEnginePage(profile)
        , policy_(policy)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (!policy_) {
            return true;
        }
        return policy_(NavigationRequest { url, isMainFrame, type == NavigationTypeLinkClicked });
    }

private:
    std::function<bool(const NavigationRequest&)>& policy_;
};

struct WebView::Private {
    std::function<bool(const NavigationRequest&)> policy;
    // Destroyed in reverse: the view and the page go before the profile they use.
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<Page> page;
    QPointer<QWebEngineView> view;
    QPointer<PageFolderHandler> handler;
    std::unique_ptr<QWidget> fullScreenWindow;
    int servedFolders = 0;
    // Answers that arrive while the page is being destroyed find it false.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

WebView::WebView(QWidget* parent)
    : QWidget(parent)
    , d_(std::make_unique<Private>())
{
    // A profile without a storage name is off the record: no cookies, cache or history reach the disk.
    d_->profile = std::make_unique<QWebEngineProfile>();
    d_->profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    d_->profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    d_->page = std::make_unique<Page>(d_->profile.get(), d_->policy);
    d_->page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    d_->page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    d_->page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    d_->page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d_->view = new QWebEngineView(this);
    d_->view->setPage(d_->page.get());
    layout->addWidget(d_->view);

    connect(d_->page.get(), &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
    connect(d_->page.get(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        loading_ = false;
        emit loadFinished(ok);
    });
    connect(d_->page.get(), &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
        request.accept();
        if (request.toggleOn()) {
            if (d_->fullScreenWindow) {
                return;
            }
            d_->fullScreenWindow = std::make_unique<QWidget>();
            auto* windowLayout = new QVBoxLayout(d_->fullScreenWindow.get());
            windowLayout->setContentsMargins(0, 0, 0, 0);
            windowLayout->addWidget(d_->view);
            auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), d_->fullScreenWindow.get());
            connect(escape, &QShortcut::activated, this, &WebView::exitFullScreen);
            d_->fullScreenWindow->showFullScreen();
            emit fullScreenChanged(true);
        } else if (d_->fullScreenWindow) {
            this->layout()->addWidget(d_->view);
            d_->fullScreenWindow.reset();
            emit fullScreenChanged(false);
        }
    });
}

WebView::~WebView()
{
    *d_->alive = false;
    if (d_->fullScreenWindow && d_->view) {
        d_->view->setParent(this);
    }
    d_->fullScreenWindow.reset();
    delete d_->view.data();
    d_->page.reset();
}

QUrl WebView::servePageFolder(const QString& folder, const QString& relativePath)
{
    // Each folder gets its own host name, so that a page never reaches a folder served earlier.
    const QByteArray host = QByteArrayLiteral("page") + QByteArray::number(++d_->servedFolders);
    if (d_->handler) {
        d_->profile->removeUrlSchemeHandler(d_->handler);
        delete d_->handler.data();
    }
    d_->handler = new PageFolderHandler(folder, d_->profile.get());
    d_->profile->installUrlSchemeHandler(pageScheme, d_->handler);
    QUrl url;
    url.setScheme(QString::fromLatin1(pageScheme));
    url.setHost(QString::fromLatin1(host));
    url.setPath(QLatin1Char('/') + relativePath);
    return url;
}

void WebView::load(const QUrl& url)
{
    d_->page->load(url);
}

QUrl WebView::url() const
{
    return d_->page->url();
}

void WebView::addUserScript(const QString& name, const QString& source, ScriptInjection injection, bool mainFrameOnly)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(injection == ScriptInjection::documentEnd ? QWebEngineScript::DocumentReady
                                                                       : QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(!mainFrameOnly);
    script.setWorldId(QWebEngineScript::MainWorld);
    d_->page->scripts().insert(script);
}

void WebView::setNavigationPolicy(std::function<bool(const NavigationRequest&)> policy)
{
    d_->policy = std::move(policy);
}

void WebView::setBackgroundColor(const QColor& color)
{
    d_->page->setBackgroundColor(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

void WebView::runJavaScript(const QString& script, std::function<void(const QVariant&)> result)
{
    if (result) {
        d_->page->runJavaScript(script, QWebEngineScript::MainWorld,
            [alive = d_->alive, result = std::move(result)](const QVariant& value) {
                if (*alive) {
                    result(value);
                }
            });
    } else {
        d_->page->runJavaScript(script, QWebEngineScript::MainWorld);
    }
}

bool WebView::isFullScreen() const
{
    return d_->fullScreenWindow != nullptr;
}

void WebView::exitFullScreen()
{
    d_->page->triggerAction(QWebEnginePage::ExitFullScreen);
}

QImage WebView::snapshot()
{
    return d_->view->grab().toImage();
}

} // namespace platform::web
