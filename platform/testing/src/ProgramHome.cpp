#include <platform/testing/ProgramHome.hpp>

#include <platform/testing/SharedTemporaryFolder.hpp>

#include <QDir>

namespace platform::testing {
namespace {

constexpr const char* folderVariables[] = { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TMPDIR" };

QString homesFolder()
{
    const QString homes = qEnvironmentVariable(programHomesVariable);
    return homes.isEmpty() ? QDir::tempPath() : homes;
}

} // namespace

ProgramHome::ProgramHome(const QString& programName)
{
    if (!qEnvironmentVariableIsSet(sharedTemporaryFolderVariable)) {
        qputenv(sharedTemporaryFolderVariable, QDir::tempPath().toLocal8Bit());
    }
    path_ = qEnvironmentVariable(givenHomeVariable);
    if (path_.isEmpty()) {
        const QString homes = homesFolder();
        QDir().mkpath(homes);
        // Children that make homes of their own make them beside this one, not in this one's temporary folder.
        qputenv(programHomesVariable, homes.toLocal8Bit());
        own_.emplace(homes + QLatin1Char('/') + programName + QStringLiteral("-XXXXXX"));
        if (!own_->isValid()) {
            problem_
                = QStringLiteral("no home for the test program can be made in %1: %2").arg(homes, own_->errorString());
            return;
        }
        path_ = own_->path();
    }
    for (const char* variable : folderVariables) {
        qputenv(variable, QDir(path_).filePath(QLatin1String(variable)).toLocal8Bit());
    }
    qputenv(homeVariable, path_.toLocal8Bit());
    // A given home may hold on purpose what keeps the data folders from being made; only the temporary folder,
    // which everything expects to exist, is made there.
    const QString temporary = QDir(path_).filePath(QStringLiteral("TMPDIR"));
    if (!QDir().mkpath(temporary)) {
        problem_ = QStringLiteral("the test program's temporary folder %1 cannot be made").arg(temporary);
    }
}

// The variables keep pointing into the removed home: what the process's statics write on their way out lands in
// the run's folder of program homes, cleared by the next run, and never in the user's own folders.
ProgramHome::~ProgramHome() = default;

QString thisProgramsHome()
{
    return qEnvironmentVariable(homeVariable);
}

void giveHome(QProcessEnvironment& environment, const QString& home)
{
    environment.insert(QString::fromLatin1(givenHomeVariable), home);
}

} // namespace platform::testing
