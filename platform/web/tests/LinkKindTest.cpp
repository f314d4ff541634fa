#include <platform/web/LinkKind.hpp>

#include <gtest/gtest.h>

namespace platform::web {
namespace {

struct LinkCase {
    const char* url;
    LinkKind kind;
};

TEST(LinkKindTest, PageSchemeAndAnchorsStayInsideWebLinksGoToTheBrowserAndTheRestIsRefused)
{
    const LinkCase cases[] = {
        { "plumo3-page://page1/index.html", LinkKind::inside },
        { "plumo3-page://page1/index.html#section-2", LinkKind::inside },
        { "about:blank", LinkKind::inside },
        { "http://example.org/a", LinkKind::browser },
        { "https://example.org/a", LinkKind::browser },
        { "HTTPS://example.org/a", LinkKind::browser },
        { "https://example.org:8443/a", LinkKind::browser },
        { "https:///no-host", LinkKind::refused },
        { "mailto:someone@example.org", LinkKind::refused },
        { "tel:+15550100", LinkKind::refused },
        { "javascript:alert(1)", LinkKind::refused },
        { "file:///etc/passwd", LinkKind::refused },
        { "data:text/html,<b>x</b>", LinkKind::refused },
    };
    for (const auto& [url, kind] : cases) {
        EXPECT_EQ(linkKind(QUrl(QString::fromLatin1(url))), kind) << url;
    }
}

} // namespace
} // namespace platform::web
