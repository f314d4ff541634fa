#include <platform/testing/ClipboardLock.hpp>

#include <QClipboard>
#include <QGuiApplication>

namespace platform::testing {

ClipboardLock::ClipboardLock()
    : lock_(QStringLiteral("clipboard"))
{
}

ClipboardLock::~ClipboardLock()
{
    if (qGuiApp != nullptr && QGuiApplication::clipboard()->ownsClipboard()) {
        QGuiApplication::clipboard()->clear();
    }
}

} // namespace platform::testing
