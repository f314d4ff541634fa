#pragma once

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ProgramHome.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

namespace app_test {

// Set for a test process that runs the application in the folders of the test that started it.
inline constexpr const char* homeVariable = platform::testing::givenHomeVariable;

inline bool waitFor(const std::function<bool()>& condition)
{
    return platform::async::MainQueue::runUntil(condition, std::chrono::seconds(60));
}

// Starts the tests that `filter` names in `process`, a new process of this test program, with the data, settings
// and caches folders under `home`, in `environment` (this process's by default); its output and errors come on one
// channel.
inline void startInProcessOfItsOwn(QProcess& process, const QString& filter, const QString& home,
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    platform::testing::giveHome(environment, home);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + filter });
}

// Runs the tests that `filter` names in a new process of this test program, with the data, settings and caches
// folders under `home`, in `environment` (this process's by default); gives the exit code and the output.
inline std::pair<int, QString> runInProcessOfItsOwn(const QString& filter, const QString& home,
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    startInProcessOfItsOwn(process, filter, home, std::move(environment));
    if (!process.waitForFinished(10 * 60 * 1000)) {
        process.kill();
        process.waitForFinished();
        return { -1, QString::fromUtf8(process.readAll()) };
    }
    return { process.exitCode(), QString::fromUtf8(process.readAll()) };
}

// Runs `work`, which shows a modal alert until it is answered, pressing the alert's first button; gives what `work`
// gave and the alert's text.
template <typename Work> auto answeringItsAlert(Work work) -> std::pair<decltype(work()), QString>
{
    QString shown;
    QTimer answerer;
    answerer.setInterval(10);
    // Any alert showing, whichever window is active.
    QObject::connect(&answerer, &QTimer::timeout, [&shown] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* alert = qobject_cast<QMessageBox*>(window); alert != nullptr && alert->isVisible()) {
                shown = alert->text();
                alert->buttons().front()->click();
                return;
            }
        }
    });
    answerer.start();
    auto result = work();
    return { std::move(result), shown };
}

// Reads the process's output into `output` until `marker` is in it; false when the process ends or the time is up.
inline bool waitForOutput(QProcess& process, QString& output, const QString& marker, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (!output.contains(marker)) {
        if (process.state() == QProcess::NotRunning || deadline.hasExpired()
            || !process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            output += QString::fromUtf8(process.readAll());
            return output.contains(marker);
        }
        output += QString::fromUtf8(process.readAll());
    }
    return true;
}

} // namespace app_test
