#pragma once

#include <QDir>
#include <QRegularExpression>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::testing {

// Something every test program on one X server shares, taken in turns: a file lock per display and name, held
// while this lives. Test runs on other displays (a private Xvfb each) do not compete for it.
class DisplayLock {
public:
    explicit DisplayLock(const QString& name)
        : descriptor_(::open(lockPath(name).toLocal8Bit().constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0644))
    {
        if (descriptor_ >= 0) {
            ::flock(descriptor_, LOCK_EX);
        }
    }
    ~DisplayLock()
    {
        if (descriptor_ >= 0) {
            ::flock(descriptor_, LOCK_UN);
            ::close(descriptor_);
        }
    }
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

private:
    static QString lockPath(const QString& name)
    {
        QString display = qEnvironmentVariable("DISPLAY");
        display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]")), QStringLiteral("_"));
        return QDir::temp().filePath(QStringLiteral("plumo3-test-%1%2.lock").arg(name, display));
    }

    int descriptor_;
};

} // namespace platform::testing
