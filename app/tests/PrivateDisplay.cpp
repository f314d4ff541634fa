#include "PrivateDisplay.hpp"

#include <platform/async/MainQueue.hpp>

#include <QDeadlineTimer>

#include <chrono>

namespace app_test {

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

void stopProcess(QProcess& process)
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

PrivateDisplay::PrivateDisplay(QSize size)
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
        return;
    }
    name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // Clients are let in once it answers one.
    ready_ = platform::async::MainQueue::runUntil(
        [this] { return !clientOutput(name_, QStringLiteral("xdpyinfo"), {}).isEmpty(); }, std::chrono::minutes(1));
    if (!ready_) {
        problem_ = QStringLiteral("Xvfb on %1 took no client").arg(name_);
    }
}

PrivateDisplay::~PrivateDisplay()
{
    stopProcess(server_);
}

QProcessEnvironment PrivateDisplay::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name_);
    return environment;
}

} // namespace app_test
