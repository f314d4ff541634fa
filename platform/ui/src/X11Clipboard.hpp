#pragma once

#include "X11ClipboardTransfer.hpp"

#include <QStringList>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

namespace platform::ui {

// The X11 clipboard on the application's own connection: who owns it, asked of the X server (never of the owner),
// and the owner's types and data, asked without waiting for the answer (X11ClipboardTransfer). One question for
// the types at a time: asking again abandons the earlier one. GUI thread.
class X11Clipboard final {
public:
    enum class Owner { none, thisProgram, anotherProgram };
    // Runs with the types offered (MIME names as Qt gives them); empty when the owner refused.
    using Answer = std::function<void(const QStringList& types)>;

    // None when the application does not run on X11.
    [[nodiscard]] static std::unique_ptr<X11Clipboard> create(Answer answer);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Who holds the clipboard now.
    [[nodiscard]] Owner owner() const;
    // Asks the owner which types it offers and returns at once.
    void ask();
    // Forgets the open question for the types: a late answer to it is never taken.
    void abandon();
    // Asks the owner for its data under a target (a type it offered, by its X name) and returns at once; dropping
    // the transfer abandons it.
    [[nodiscard]] std::unique_ptr<X11ClipboardTransfer> read(
        const QByteArray& target, X11ClipboardTransfer::Answer answer) const;

private:
    X11Clipboard(xcb_connection_t* connection, Answer answer);
    [[nodiscard]] QStringList offeredTypes(const X11Property& targets) const;

    xcb_connection_t* connection_;
    Answer answer_;
    X11TransferAtoms atoms_;
    xcb_atom_t targets_ = XCB_NONE;
    std::unique_ptr<X11ClipboardTransfer> question_;
};

} // namespace platform::ui
