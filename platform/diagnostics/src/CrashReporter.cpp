#include <platform/diagnostics/CrashReporter.hpp>

#include <QDir>

#include <array>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::diagnostics {

namespace {

constexpr std::array fatalSignals { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
constexpr int maximumFrames = 64;

// Made before any crash: the handler may only use what async-signal-safe calls can reach.
std::array<char, 4096> reportPath {};

void writeText(int file, const char* text)
{
    const ssize_t written = ::write(file, text, std::strlen(text));
    static_cast<void>(written);
}

void writeNumber(int file, int number)
{
    std::array<char, 16> digits {};
    int position = static_cast<int>(digits.size()) - 1;
    unsigned value = number < 0 ? 0U - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
        digits[static_cast<std::size_t>(--position)] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 && position > 0);
    writeText(file, digits.data() + position);
}

void handleFatalSignal(int signal)
{
    const int file = ::open(reportPath.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
        writeText(file, "plumo3 crash report\nsignal ");
        writeNumber(file, signal);
        writeText(file, "\nstack:\n");
        std::array<void*, maximumFrames> frames {};
        const int count = ::backtrace(frames.data(), maximumFrames);
        ::backtrace_symbols_fd(frames.data(), count, file);
        ::close(file);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

bool startCrashReporter(const QString& folder)
{
    static bool started = false;
    if (started) {
        return true;
    }
    if (!QDir().mkpath(folder)) {
        return false;
    }
    const QByteArray path
        = QDir(folder).filePath(QStringLiteral("crash-%1.txt").arg(::getpid())).toLocal8Bit();
    if (path.size() >= static_cast<qsizetype>(reportPath.size())) {
        return false;
    }
    std::memcpy(reportPath.data(), path.constData(), static_cast<std::size_t>(path.size()));
    // The first backtrace loads the unwinder; later ones, in the handler, then allocate nothing.
    std::array<void*, 1> warmUp {};
    ::backtrace(warmUp.data(), 1);
    struct sigaction action {};
    action.sa_handler = handleFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int signal : fatalSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    started = true;
    return true;
}

} // namespace platform::diagnostics
