#include "TestSchema.hpp"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace objectstore_test {
namespace {

constexpr int committedBefore = 10;
constexpr int savedByChild = 20000;

struct KillPoint {
    const char* name;
    qint64 walBytes; // the child is killed once its log has grown this far
};

const KillPoint killPoints[] = {
    { "EarlyInTheSave", 1 << 20 },
    { "MidSave", 12 << 20 },
    { "LateInTheSave", 30 << 20 },
};

class CrashSafetyTest : public StoreTest, public ::testing::WithParamInterface<KillPoint> { };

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

TEST_P(CrashSafetyTest, KilledSaveLeavesAllOrNothing)
{
    {
        const auto store = open();
        for (int i = 0; i < committedBefore; ++i) {
            store->context().insert("Sample");
        }
        store->context().save();
    }
    const QString wal = QDir(folder()).filePath("plumo3.sqlite-wal");
    const qint64 walBefore = QFileInfo(wal).size();

    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const QByteArray folderBytes = folder().toLocal8Bit();
    const std::string count = std::to_string(savedByChild);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execl(OBJECTSTORE_CRASH_CHILD, OBJECTSTORE_CRASH_CHILD, folderBytes.constData(), count.c_str(),
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    ASSERT_TRUE(readLine(output[0], "saving"));

    // Wait until the save has written this much of its log, or the child is done.
    int status = 0;
    bool exited = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        QFileInfo info(wal);
        info.refresh();
        if (info.size() - walBefore >= GetParam().walBytes) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!exited) {
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    const bool finished = readLine(output[0], "saved");
    ::close(output[0]);
    if (!finished) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    const auto store = open();
    const std::size_t samples = store->context().count({ "Sample" });
    if (finished) {
        EXPECT_EQ(samples, std::size_t { committedBefore + savedByChild });
    } else {
        EXPECT_TRUE(samples == committedBefore || samples == committedBefore + savedByChild) << samples;
    }
    // The store still takes saves.
    store->context().insert("Sample");
    EXPECT_NO_THROW(store->context().save());
    RecordProperty("childFinishedBeforeKill", finished ? "yes" : "no");
}

INSTANTIATE_TEST_SUITE_P(KillPoints, CrashSafetyTest, ::testing::ValuesIn(killPoints),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace objectstore_test
