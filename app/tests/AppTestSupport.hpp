#pragma once

#include <platform/async/MainQueue.hpp>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>

namespace app_test {

// Set for a test process that runs the application in the folders of the test that started it.
inline constexpr const char* homeVariable = "PLUMO_APP_TEST_HOME";

inline bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(60));
}

// Starts the tests that `filter` names in `process`, a new process of this test program, with the data, settings
// and caches folders under `home`; its output and errors come on one channel.
inline void startInProcessOfItsOwn(QProcess& process, const QString& filter, const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(homeVariable), home);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + filter });
}

// Runs the tests that `filter` names in a new process of this test program, with the data, settings and caches
// folders under `home`; gives the exit code and the output.
inline std::pair<int, QString> runInProcessOfItsOwn(const QString& filter, const QString& home)
{
    QProcess process;
    startInProcessOfItsOwn(process, filter, home);
    if (!process.waitForFinished(10 * 60 * 1000)) {
        process.kill();
        process.waitForFinished();
        return { -1, QString::fromUtf8(process.readAll()) };
    }
    return { process.exitCode(), QString::fromUtf8(process.readAll()) };
}

} // namespace app_test
