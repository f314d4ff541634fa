#include <platform/web/WebView.hpp>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace platform::web {
namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The value of a script expression, once the page has answered.
QVariant evaluate(WebView& view, const QString& script)
{
    std::optional<QVariant> answer;
    view.runJavaScript(script, [&](const QVariant& value) { answer = value; });
    const bool answered = QTest::qWaitFor([&] { return answer.has_value(); }, 30000);
    EXPECT_TRUE(answered) << script.toStdString();
    return answer.value_or(QVariant());
}

// Polls a script expression until it is true (the page's own asynchronous work has finished).
bool waitForTrue(WebView& view, const QString& script)
{
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (evaluate(view, script).toBool()) {
            return true;
        }
        QTest::qWait(100);
    }
    return false;
}

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        folder_ = root_.filePath(QStringLiteral("page"));
        ASSERT_TRUE(QDir().mkpath(folder_));
        writeFile(root_.filePath(QStringLiteral("secret.txt")), "outside the page folder");
        writeFile(folder_ + QStringLiteral("/inside.txt"), "beside the page");
        writeFile(folder_ + QStringLiteral("/index.html"),
            "<html><body><a id='away' href='https://example.org/'>away</a><a id='anchor' href='#end'>end</a>"
            "<script>"
            "window.results = {};"
            "const read = (key, url) => { const request = new XMLHttpRequest();"
            "  request.onload = () => { window.results[key] = request.status === 200 ? request.responseText : "
            "'failed'; };"
            "  request.onerror = () => { window.results[key] = 'failed'; };"
            "  request.open('GET', url); request.send(); };"
            "read('inside', 'inside.txt'); read('parent', '../secret.txt'); read('encoded', '%2e%2e/secret.txt');"
            "</script><p id='end'>end</p></body></html>");
        view_.resize(400, 300);
        view_.show();
    }

    bool loadIndex()
    {
        QSignalSpy finished(&view_, &WebView::loadFinished);
        view_.load(view_.servePageFolder(folder_, QStringLiteral("index.html")));
        return finished.wait(30000) && finished.first().first().toBool();
    }

    QTemporaryDir root_;
    QString folder_;
    WebView view_;
};

TEST_F(WebViewTest, ServesItsFolderButNothingAboveIt)
{
    ASSERT_TRUE(loadIndex());
    ASSERT_TRUE(waitForTrue(view_, QStringLiteral("Object.keys(window.results).length === 3")));
    EXPECT_EQ(evaluate(view_, QStringLiteral("window.results.inside")).toString(), QStringLiteral("beside the page"));
    EXPECT_EQ(evaluate(view_, QStringLiteral("window.results.parent")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(evaluate(view_, QStringLiteral("window.results.encoded")).toString(), QStringLiteral("failed"));
}

TEST_F(WebViewTest, UserScriptsRunAtDocumentEndInEveryLaterPage)
{
    view_.addUserScript(QStringLiteral("mark"),
        QStringLiteral("document.body.dataset.marked = String(document.getElementById('end') !== null);"),
        ScriptInjection::documentEnd, true);
    ASSERT_TRUE(loadIndex());
    EXPECT_TRUE(waitForTrue(view_, QStringLiteral("document.body.dataset.marked === 'true'")));
}

TEST_F(WebViewTest, TheNavigationPolicyDecidesEveryLink)
{
    std::vector<NavigationRequest> asked;
    view_.setNavigationPolicy([&](const NavigationRequest& request) {
        asked.push_back(request);
        return request.url.scheme() != QStringLiteral("https");
    });
    ASSERT_TRUE(loadIndex());
    const QUrl page = view_.url();

    evaluate(view_, QStringLiteral("document.getElementById('away').click(); true"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() >= 2; }, 30000));
    EXPECT_EQ(asked.back().url, QUrl(QStringLiteral("https://example.org/")));
    EXPECT_TRUE(asked.back().isLinkClick);
    QTest::qWait(200);
    EXPECT_EQ(view_.url(), page);

    evaluate(view_, QStringLiteral("document.getElementById('anchor').click(); true"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view_.url().fragment() == QStringLiteral("end"); }, 30000));
}

} // namespace
} // namespace platform::web
