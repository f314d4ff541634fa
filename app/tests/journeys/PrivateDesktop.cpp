#include "PrivateDesktop.hpp"

#include "Journey.hpp"

#include <QByteArray>
#include <QDeadlineTimer>

namespace journeys {

namespace {

// Runs a short X client on `display`; its standard output, empty when it failed.
QByteArray clientOutput(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    client.setProcessEnvironment(environment);
    client.start(program, arguments);
    if (!client.waitForFinished(60000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        client.kill();
        client.waitForFinished();
        return {};
    }
    return client.readAllStandardOutput();
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

PrivateDesktop::PrivateDesktop(QSize size)
{
    ready_ = startServer(size) && startWindowManager();
}

PrivateDesktop::~PrivateDesktop()
{
    stop(windowManager_);
    stop(server_);
}

bool PrivateDesktop::startServer(QSize size)
{
    // The server picks a free display and writes its number on the descriptor given. Without -noreset it would
    // reset whenever its last client leaves, refusing the next one meanwhile.
    server_.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), QStringLiteral("-nolisten"),
            QStringLiteral("tcp"), QStringLiteral("+extension"), QStringLiteral("GLX"), QStringLiteral("-noreset") });
    QByteArray number;
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    while (!number.contains('\n') && server_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        server_.waitForReadyRead(1000);
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        problem_ = QStringLiteral("Xvfb did not start: ") + QString::fromUtf8(server_.readAllStandardError());
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // Clients are let in once it answers one.
    if (!waitFor([this] { return !clientOutput(display_, QStringLiteral("xdpyinfo"), {}).isEmpty(); },
            std::chrono::minutes(1))) {
        problem_ = QStringLiteral("Xvfb on %1 took no client").arg(display_);
        return false;
    }
    return true;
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
                || clientOutput(display_, QStringLiteral("xprop"),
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

QProcessEnvironment PrivateDesktop::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}

QImage desktopScreenshot()
{
    return QImage::fromData(clientOutput(qEnvironmentVariable("DISPLAY"), QStringLiteral("import"),
                                { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-") }),
        "PNG");
}

} // namespace journeys
