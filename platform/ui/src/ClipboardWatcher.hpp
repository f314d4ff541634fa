#pragma once

#include "X11Clipboard.hpp"

#include <QClipboard>
#include <QObject>
#include <QStringList>

#include <memory>

namespace platform::ui {

// The types the desktop's clipboard offers, kept as they were at its last change, so that asking (as every refresh
// of a Paste button does) never waits on the program that owns the clipboard. A child of the application's clipboard:
// it goes with it. GUI thread.
class ClipboardWatcher final : public QObject {
public:
    explicit ClipboardWatcher(QClipboard& clipboard);

    [[nodiscard]] const QStringList& types() const { return types_; }
    // Reads the types again; for the changes this program makes itself, which it knows of at once.
    void refresh();
    // The clipboard on X11, where another program's data is read without waiting; none elsewhere.
    [[nodiscard]] X11Clipboard* x11() const { return x11_.get(); }

private:
    QClipboard& clipboard_;
    // On X11 the owner is asked without waiting; elsewhere the types are in this program already.
    std::unique_ptr<X11Clipboard> x11_;
    QStringList types_;
};

} // namespace platform::ui
