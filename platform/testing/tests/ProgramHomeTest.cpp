#include <platform/testing/ProgramHome.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>

namespace platform::testing {
namespace {

// Set for the child run of this program that writes into its data folder.
constexpr const char* childVariable = "PLUMO_PROGRAM_HOME_CHILD";
const QString childMark = QStringLiteral("written-by-the-child");

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

TEST(ProgramHome, HoldsTheDataSettingsCachesAndTemporaryFolders)
{
    const QString home = thisProgramsHome();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_TRUE(QFileInfo(home).isDir());
    EXPECT_TRUE(QFileInfo(home).fileName().startsWith(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    for (const auto location : { QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
             QStandardPaths::CacheLocation, QStandardPaths::TempLocation }) {
        EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(home + QLatin1Char('/')))
            << QStandardPaths::writableLocation(location).toStdString();
    }
    EXPECT_TRUE(QDir::tempPath().startsWith(home + QLatin1Char('/')));
}

struct ChildCase {
    const char* name;
    bool givenThisHome;
};

class ProgramHomeOfAChild : public ::testing::TestWithParam<ChildCase> { };

// A child run of this program writes into the data folder (where the store lives), and says which home it had.
TEST_P(ProgramHomeOfAChild, IsItsOwnUnlessGivenThisOne)
{
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    QFile::remove(QDir(dataFolder()).filePath(childMark));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    if (GetParam().givenThisHome) {
        giveHome(environment, thisProgramsHome());
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=ProgramHomeChild.*") });
    ASSERT_TRUE(child.waitForFinished(120000)) << "the child run did not end within two minutes";
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    const QRegularExpressionMatch said = QRegularExpression(QStringLiteral("home: (\\S+)")).match(output);
    ASSERT_TRUE(said.hasMatch()) << output.toStdString();
    const QString childHome = said.captured(1);

    const bool sharesTheStore = QFile::exists(QDir(dataFolder()).filePath(childMark));
    EXPECT_EQ(sharesTheStore, GetParam().givenThisHome);
    EXPECT_EQ(childHome == thisProgramsHome(), GetParam().givenThisHome) << childHome.toStdString();
    if (GetParam().givenThisHome) {
        EXPECT_TRUE(QFileInfo(thisProgramsHome()).isDir()) << "a given home stays for the test that gave it";
        QFile::remove(QDir(dataFolder()).filePath(childMark));
    } else {
        EXPECT_EQ(QFileInfo(childHome).path(), QFileInfo(thisProgramsHome()).path())
            << "made beside this program's, in the run's folder of program homes";
        EXPECT_FALSE(QFileInfo::exists(childHome)) << "removed as the child ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Children, ProgramHomeOfAChild,
    ::testing::Values(ChildCase { "StartedAsItIs", false }, ChildCase { "GivenThisProgramsHome", true }),
    [](const ::testing::TestParamInfo<ChildCase>& info) { return std::string(info.param.name); });

TEST(ProgramHomeChild, WritesIntoItsDataFolder)
{
    if (!qEnvironmentVariableIsSet(childVariable)) {
        GTEST_SKIP() << "run by ProgramHomeOfAChild in a process of its own";
    }
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    QFile mark(QDir(dataFolder()).filePath(childMark));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    std::printf("home: %s\n", qPrintable(thisProgramsHome()));
}

} // namespace
} // namespace platform::testing
