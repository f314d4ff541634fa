#include "TestSchema.hpp"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace objectstore_test {
namespace {

constexpr int committedBefore = 10;
constexpr int savedByChild = 20000;

// Reads the child's stdout up to and including `line`; false when the pipe closes first.
bool readLine(int descriptor, const std::string& line)
{
    std::string seen;
    char c = 0;
    while (::read(descriptor, &c, 1) == 1) {
        if (c == '\n') {
            if (seen == line) {
                return true;
            }
            seen.clear();
        } else {
            seen += c;
        }
    }
    return false;
}

enum class Outcome { nothingSaved, everythingSaved, partlySaved };

struct KilledRun {
    Outcome outcome;
    bool childSawItsSave;
    // How far the save's log had grown when the child was killed.
    qint64 walGrowth;
};

std::unique_ptr<platform::objectstore::Store> openStore(const QString& folder)
{
    return platform::objectstore::Store::open(folder, QStringLiteral("plumo3"), testSchema(), testTransformers());
}

// Runs the saving child in a store of `folder` holding `committedBefore` records and kills it once its log has
// grown by `killAtWalGrowth` bytes, or, without a threshold, once it has said that the save is done.
KilledRun killedSave(const QString& folder, std::optional<qint64> killAtWalGrowth)
{
    {
        const auto store = openStore(folder);
        for (int i = 0; i < committedBefore; ++i) {
            store->context().insert("Sample");
        }
        store->context().save();
    }
    const QString wal = QDir(folder).filePath("plumo3.sqlite-wal");
    const qint64 walBefore = QFileInfo(wal).size();

    int output[2];
    int input[2];
    if (::pipe(output) != 0 || ::pipe(input) != 0) {
        ADD_FAILURE() << "no pipe";
        return { Outcome::partlySaved, false, 0 };
    }
    const QByteArray folderBytes = folder.toLocal8Bit();
    const std::string count = std::to_string(savedByChild);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(input[0], STDIN_FILENO);
        for (const int descriptor : { output[0], output[1], input[0], input[1] }) {
            ::close(descriptor);
        }
        ::execl(OBJECTSTORE_CRASH_CHILD, OBJECTSTORE_CRASH_CHILD, folderBytes.constData(), count.c_str(),
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(input[0]);
    EXPECT_GE(child, 0);
    EXPECT_TRUE(readLine(output[0], "saving"));

    const auto walGrowth = [&wal, walBefore] {
        QFileInfo info(wal);
        info.refresh();
        return info.size() - walBefore;
    };
    bool childSawItsSave = false;
    if (killAtWalGrowth) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline && walGrowth() < *killAtWalGrowth) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    } else {
        childSawItsSave = readLine(output[0], "saved");
    }
    const qint64 grownWhenKilled = walGrowth();
    ::kill(child, SIGKILL);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    childSawItsSave = childSawItsSave || readLine(output[0], "saved");
    ::close(output[0]);
    ::close(input[1]);

    const auto store = openStore(folder);
    const std::size_t samples = store->context().count({ "Sample" });
    // The store still takes saves.
    store->context().insert("Sample");
    EXPECT_NO_THROW(store->context().save());
    const Outcome outcome = samples == committedBefore ? Outcome::nothingSaved
        : samples == committedBefore + savedByChild    ? Outcome::everythingSaved
                                                       : Outcome::partlySaved;
    return { outcome, childSawItsSave, grownWhenKilled };
}

// Kills spread over the whole save, from its first pages through the commit to just after it: every kill leaves
// all the records or none, and both happen.
TEST(CrashSafetyTest, KilledSaveLeavesAllOrNothing)
{
    QTemporaryDir calibration;
    ASSERT_TRUE(calibration.isValid());
    // Killed just after the commit: everything is there, and the log's full size is known.
    const KilledRun afterCommit = killedSave(calibration.path(), std::nullopt);
    ASSERT_TRUE(afterCommit.childSawItsSave);
    EXPECT_EQ(afterCommit.outcome, Outcome::everythingSaved);
    const qint64 fullWal = afterCommit.walGrowth;
    ASSERT_GT(fullWal, 0);

    const struct {
        const char* name;
        double fractionOfLog;
    } killPoints[] = {
        { "early in the save", 0.03 },
        { "mid save", 0.3 },
        { "late in the save", 0.75 },
        { "just before the commit", 0.99 },
        { "at the commit", 1.0 },
    };
    int nothingSaved = 0;
    int everythingSaved = afterCommit.outcome == Outcome::everythingSaved ? 1 : 0;
    for (const auto& point : killPoints) {
        SCOPED_TRACE(point.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const KilledRun run
            = killedSave(folder.path(), static_cast<qint64>(point.fractionOfLog * static_cast<double>(fullWal)));
        EXPECT_NE(run.outcome, Outcome::partlySaved);
        // A child that reported its save done must have left everything.
        if (run.childSawItsSave) {
            EXPECT_EQ(run.outcome, Outcome::everythingSaved);
        }
        nothingSaved += run.outcome == Outcome::nothingSaved ? 1 : 0;
        everythingSaved += run.outcome == Outcome::everythingSaved ? 1 : 0;
    }
    EXPECT_GT(nothingSaved, 0);
    EXPECT_GT(everythingSaved, 0);
    RecordProperty("killsLeavingNothing", nothingSaved);
    RecordProperty("killsLeavingEverything", everythingSaved);
}

} // namespace
} // namespace objectstore_test
