#include <platform/diagnostics/CrashReporter.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

TEST(CrashReporterDeathTest, AFatalSignalLeavesAReportWithTheSignalAndTheStack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString reports = folder.filePath(QStringLiteral("Crash Reports"));
    EXPECT_DEATH(
        {
            platform::diagnostics::startCrashReporter(reports);
            std::raise(SIGABRT);
        },
        "");
    const QStringList files = QDir(reports).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile report(QDir(reports).filePath(files.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    EXPECT_TRUE(text.startsWith("plumo3 crash report\nsignal " + QByteArray::number(SIGABRT) + "\nstack:\n"))
        << text.toStdString();
    EXPECT_GT(text.count('\n'), 3) << "the stack has frames";
}

TEST(CrashReporter, AFolderThatCannotBeMadeInstallsNothing)
{
    QTemporaryDir folder;
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_FALSE(platform::diagnostics::startCrashReporter(folder.filePath(QStringLiteral("file/inside"))));
}

} // namespace
