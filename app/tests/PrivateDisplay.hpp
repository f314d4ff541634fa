#pragma once

// An X server of its own, for a process that must keep the keyboard focus, or a window manager, to itself: on the
// tests' shared display any other test program may activate its windows at any moment.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

namespace app_test {

class PrivateDisplay {
public:
    explicit PrivateDisplay(QSize size);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Whether the server runs and takes clients.
    [[nodiscard]] bool isReady() const { return ready_; }
    // What went wrong on the way to a ready server, with its output.
    [[nodiscard]] const QString& problem() const { return problem_; }
    // The display's name, ":<number>".
    [[nodiscard]] const QString& name() const { return name_; }
    // This process's environment with the display in it, for the processes started on it.
    [[nodiscard]] QProcessEnvironment environment() const;

private:
    QProcess server_;
    QString name_;
    QString problem_;
    bool ready_ = false;
};

// Runs a short X client on `display`; its standard output, empty when it failed.
[[nodiscard]] QByteArray clientOutput(const QString& display, const QString& program, const QStringList& arguments);

// Ends a helper program: asked first, killed when it does not go.
void stopProcess(QProcess& process);

} // namespace app_test
