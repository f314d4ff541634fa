#include <platform/testing/DisplayLock.hpp>

#include <platform/testing/SharedTemporaryFolder.hpp>

#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::testing {

// The lock's file and what became of the wait for it, shared with the thread that waits in the kernel.
struct DisplayLock::Claim {
    int descriptor = -1;
    std::mutex mutex;
    std::condition_variable taken;
    bool held = false;
    // The waiting thread came back from the kernel; with an error when it did not get the lock.
    bool answered = false;
    int error = 0;
    // The constructor gave up: the waiting thread lets go of the lock as soon as it gets it.
    bool abandoned = false;

    ~Claim()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
};

namespace {

bool lockNow(int descriptor, int operation)
{
    int result = 0;
    do {
        result = ::flock(descriptor, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

DisplayLock::DisplayLock(const QString& name, std::chrono::milliseconds patience)
    : claim_(std::make_shared<Claim>())
{
    const QString path = lockPath(name);
    claim_->descriptor = ::open(path.toLocal8Bit().constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (claim_->descriptor < 0) {
        throw std::runtime_error("the display's " + name.toStdString() + " lock " + path.toStdString()
            + " cannot be opened: " + std::strerror(errno));
    }
    if (lockNow(claim_->descriptor, LOCK_EX | LOCK_NB)) {
        claim_->held = true;
        return;
    }
    // The kernel's blocking wait hands the lock over as soon as it is free, as it did for every waiter before
    // the bound; a thread of its own waits there, and this one waits on it with the bound.
    std::thread([claim = claim_] {
        const bool locked = lockNow(claim->descriptor, LOCK_EX);
        const int error = locked ? 0 : errno;
        const std::scoped_lock lock(claim->mutex);
        if (claim->abandoned) {
            if (locked) {
                ::flock(claim->descriptor, LOCK_UN);
            }
            return;
        }
        claim->held = locked;
        claim->error = error;
        claim->answered = true;
        claim->taken.notify_all();
    }).detach();
    std::unique_lock lock(claim_->mutex);
    if (!claim_->taken.wait_for(lock, patience, [this] { return claim_->answered; })) {
        claim_->abandoned = true;
        throw std::runtime_error("waited " + std::to_string(patience.count()) + " ms for the display's "
            + name.toStdString() + " lock " + path.toStdString() + ", which another test program held all along");
    }
    if (!claim_->held) {
        throw std::runtime_error("the display's " + name.toStdString() + " lock " + path.toStdString()
            + " cannot be taken: " + std::strerror(claim_->error));
    }
}

DisplayLock::~DisplayLock()
{
    const std::scoped_lock lock(claim_->mutex);
    if (claim_->held) {
        ::flock(claim_->descriptor, LOCK_UN);
    }
}

QString DisplayLock::lockPath(const QString& name)
{
    QString display = qEnvironmentVariable("DISPLAY");
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")), QStringLiteral("_"));
    return QDir(sharedTemporaryFolder()).filePath(QStringLiteral("plumo3-test-%1%2.lock").arg(name, display));
}

} // namespace platform::testing
