#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform::web {

// When a user script runs: before the page's own scripts, or once the document has been parsed.
enum class ScriptInjection { documentStart, documentEnd };

// A navigation the page asks for.
struct NavigationRequest {
    QUrl url;
    bool isMainFrame = true;
    // A click on a link, as opposed to a load the page or the program started.
    bool isLinkClick = false;
};

// A web page in a widget, on an off-the-record profile of its own (nothing is kept on disk). It serves at
// most one local folder under the page scheme; local files are reachable no other way. Full-screen requests
// (a video's full-screen button) are granted: the view then fills a window of its own until Escape or the
// page leaves full screen. GUI thread only.
class WebView : public QWidget {
    Q_OBJECT

public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Serves the files of `folder` (and nothing above it) from now on; returns the URL of `relativePath`
    // in it. Serving another folder replaces the first for later loads.
    QUrl servePageFolder(const QString& folder, const QString& relativePath);

    void load(const QUrl& url);
    [[nodiscard]] QUrl url() const;

    // Adds a script that runs in every page loaded later.
    void addUserScript(const QString& name, const QString& source, ScriptInjection injection, bool mainFrameOnly);

    // Decides every navigation: true lets the view follow it. Without a policy every navigation is followed.
    void setNavigationPolicy(std::function<bool(const NavigationRequest&)> policy);

    // The colour shown where the page draws nothing, and while it loads.
    void setBackgroundColor(const QColor& color);

    // Runs script in the page's main frame; the result (converted to a QVariant's form) reaches the callback
    // on the GUI thread when the page answers.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> result = {});

    [[nodiscard]] bool isLoading() const { return loading_; }
    [[nodiscard]] bool isFullScreen() const;
    void exitFullScreen();

    // A picture of what the view shows now (the page included).
    [[nodiscard]] QImage snapshot();

signals:
    void loadFinished(bool ok);
    void fullScreenChanged(bool fullScreen);

private:
    class Page;
    struct Private;
    std::unique_ptr<Private> d_;
    bool loading_ = false;
};

} // namespace platform::web
