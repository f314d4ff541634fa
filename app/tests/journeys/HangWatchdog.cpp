#include "HangWatchdog.hpp"

#include <QDir>
#include <QFile>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace journeys {

namespace {

// A signal handler runs on the thread it interrupts and reaches nothing but these: the stack it takes is handed
// back through them to the watchdog's thread, which asked for it.
constexpr int maxFrames = 128;
void* takenFrames[maxFrames];
volatile std::sig_atomic_t takenFrameCount = 0;
volatile std::sig_atomic_t takenBy = 0;
std::atomic<bool> stackTaken { false };

// A real-time signal nothing else in the process uses.
int stackSignal()
{
    return SIGRTMIN + 4;
}

// Only async-signal-safe work: backtrace() is, once its unwinder has been loaded (the watchdog loads it).
void takeStack(int)
{
    takenFrameCount = ::backtrace(takenFrames, maxFrames);
    takenBy = static_cast<std::sig_atomic_t>(::syscall(SYS_gettid));
    stackTaken.store(true);
}

void writeOut(const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

std::string threadName(pid_t thread)
{
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
    if (!comm.open(QIODevice::ReadOnly)) {
        return "?";
    }
    return comm.readAll().trimmed().toStdString();
}

// A frame as "function + offset (library)", the function's name demangled when the library exports it.
std::string describeFrame(void* address)
{
    Dl_info info {};
    if (::dladdr(address, &info) == 0) {
        return "?";
    }
    std::string library = info.dli_fname != nullptr ? info.dli_fname : "?";
    library = library.substr(library.rfind('/') + 1);
    if (info.dli_sname == nullptr) {
        char offset[32];
        std::snprintf(offset, sizeof offset, "0x%zx",
            static_cast<std::size_t>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase)));
        return "? (" + library + " + " + offset + ")";
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
    std::free(demangled);
    char offset[32];
    std::snprintf(offset, sizeof offset, " + 0x%zx",
        static_cast<std::size_t>(static_cast<char*>(address) - static_cast<char*>(info.dli_saddr)));
    return name + offset + " (" + library + ")";
}

// The stack of one thread, taken by the signal handler on it; empty when the thread does not answer.
std::string stackOf(pid_t thread)
{
    stackTaken.store(false);
    if (::syscall(SYS_tgkill, ::getpid(), thread, stackSignal()) != 0) {
        return {};
    }
    // A thread that blocks the signal never answers; the report goes on without it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!stackTaken.load() || takenBy != thread) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string stack;
    for (int index = 0; index < takenFrameCount; ++index) {
        stack += "    #" + std::to_string(index) + " " + describeFrame(takenFrames[index]) + "\n";
    }
    return stack;
}

void writeStackOf(pid_t thread, const char* role)
{
    const std::string stack = stackOf(thread);
    writeOut(std::string(role) + " " + std::to_string(thread) + " (" + threadName(thread) + "):\n"
        + (stack.empty() ? std::string("    (it does not answer)\n") : stack));
}

std::int64_t nowCount()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

} // namespace

HangWatchdog::HangWatchdog(std::chrono::milliseconds limit)
    : limit_(limit)
    , guiThreadId_(static_cast<pid_t>(::syscall(SYS_gettid)))
    , lastTurn_(nowCount())
    , heartbeat_(std::make_unique<QTimer>())
{
    // The first backtrace() loads its unwinder, which a signal handler must not do.
    void* frame = nullptr;
    ::backtrace(&frame, 1);
    struct sigaction action {};
    action.sa_handler = takeStack;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(stackSignal(), &action, nullptr);

    heartbeat_->setInterval(std::chrono::milliseconds(250));
    QObject::connect(heartbeat_.get(), &QTimer::timeout, heartbeat_.get(), [this] { lastTurn_.store(nowCount()); });
    heartbeat_->start();
    thread_ = std::jthread([this](const std::stop_token& stop) { watch(stop); });
}

HangWatchdog::~HangWatchdog()
{
    thread_.request_stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    std::signal(stackSignal(), SIG_DFL);
}

void HangWatchdog::watch(const std::stop_token& stop)
{
    const auto period = std::min<std::chrono::milliseconds>(std::chrono::seconds(1), limit_ / 4);
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, stop, period, [] { return false; }) && !stop.stop_requested()) {
        const auto stalled = std::chrono::steady_clock::duration(nowCount() - lastTurn_.load());
        if (stalled > limit_) {
            reportHangAndExit(stalled);
        }
    }
}

void HangWatchdog::reportHangAndExit(std::chrono::steady_clock::duration stalled) const
{
    // What the test printed so far comes first, unless the hung thread holds the stream.
    if (::ftrylockfile(stdout) == 0) {
        std::fflush(stdout);
        ::funlockfile(stdout);
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(stalled).count();
    writeOut("\nThe GUI thread's event loop has not turned for " + std::to_string(seconds)
        + " s: the journey hangs. The threads' stacks, the GUI thread's first:\n");
    writeStackOf(guiThreadId_, "GUI thread");
    const pid_t own = static_cast<pid_t>(::syscall(SYS_gettid));
    for (const QString& entry : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto thread = static_cast<pid_t>(entry.toInt());
        if (thread != guiThreadId_ && thread != own) {
            writeStackOf(thread, "thread");
        }
    }
    writeOut("[  FAILED  ] the journey hung: its GUI thread stood still for " + std::to_string(seconds)
        + " s (its stack is above)\n");
    std::_Exit(EXIT_FAILURE);
}

} // namespace journeys
