#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace platform::testing {

// The home this test program works in, set in its environment.
inline constexpr const char* homeVariable = "PLUMO_TEST_HOME";
// Set in a child's environment by a test that wants the child to work in a home it gave on purpose (giveHome).
inline constexpr const char* givenHomeVariable = "PLUMO_TEST_GIVEN_HOME";
// Where the program homes of a run are made (the test environment's build/test-home/programs); the temporary
// folder when unset.
inline constexpr const char* programHomesVariable = "PLUMO_TEST_PROGRAM_HOMES";

// The folders one test program works in: its data folder (with the shared store), settings, caches and temporary
// files, each a folder of the home named after the variable that points at it (XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, TMPDIR). Test programs run side by side, and a store, a setting or a file that two of them shared
// would be changed or removed under the other's feet. The test mains make one before the Qt application, so that
// QStandardPaths, the store and the settings see only it. The home is made in the run's folder of program homes and
// removed with this object; one a test gave is used as it is and left to that test. A program that dies leaves its
// home behind, for the next run's start to clear.
class ProgramHome {
public:
    explicit ProgramHome(const QString& programName);
    ~ProgramHome();
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    // False when the home could not be made; problem() says why.
    [[nodiscard]] bool isValid() const { return problem_.isEmpty(); }
    [[nodiscard]] const QString& problem() const { return problem_; }
    [[nodiscard]] const QString& path() const { return path_; }

private:
    std::optional<QTemporaryDir> own_;
    QString path_;
    QString problem_;
};

// The home this program works in.
[[nodiscard]] QString thisProgramsHome();

// Has the child started in `environment` work in `home` (a folder laid out as a program home, this program's own or
// one the test made) instead of a home of its own.
void giveHome(QProcessEnvironment& environment, const QString& home);

} // namespace platform::testing
