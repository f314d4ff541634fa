#include "PrivateDesktop.hpp"

#include "Journey.hpp"

#include <QByteArray>

namespace journeys {

using app_test::clientOutput;

PrivateDesktop::PrivateDesktop(QSize size)
    : display_(size)
{
    if (!display_.isReady()) {
        problem_ = display_.problem();
        return;
    }
    ready_ = startWindowManager();
}

PrivateDesktop::~PrivateDesktop()
{
    app_test::stopProcess(windowManager_);
}

bool PrivateDesktop::startWindowManager()
{
    windowManager_.setProcessEnvironment(environment());
    windowManager_.setProcessChannelMode(QProcess::MergedChannels);
    windowManager_.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    // A window manager that has taken the screen says so on the root window.
    const bool managed = waitFor(
        [this] {
            return windowManager_.state() == QProcess::NotRunning
                || clientOutput(display_.name(), QStringLiteral("xprop"),
                    { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") })
                       .contains("window id");
        },
        std::chrono::minutes(1));
    if (!managed || windowManager_.state() == QProcess::NotRunning) {
        problem_ = QStringLiteral("openbox did not take the screen: ") + QString::fromUtf8(windowManager_.readAll());
        return false;
    }
    return true;
}

QImage desktopScreenshot()
{
    return QImage::fromData(clientOutput(qEnvironmentVariable("DISPLAY"), QStringLiteral("import"),
                                { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-") }),
        "PNG");
}

} // namespace journeys
