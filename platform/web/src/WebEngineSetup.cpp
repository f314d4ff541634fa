#include <platform/web/WebEngineSetup.hpp>

#include <QCoreApplication>
#include <QWebEngineUrlScheme>
#include <QtGlobal>

#include <unistd.h>

namespace platform::web {

bool runsWithoutSandbox(unsigned effectiveUserId)
{
    return effectiveUserId == 0;
}

void prepareApplication()
{
    if (runsWithoutSandbox(geteuid())) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    if (QWebEngineUrlScheme::schemeByName(pageScheme).name() == pageScheme) {
        return;
    }
    QWebEngineUrlScheme scheme(pageScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Secure so that pages may play media and use modern script; no access to local files or other schemes.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace platform::web
