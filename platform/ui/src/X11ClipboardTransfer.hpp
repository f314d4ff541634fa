#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

template <typename Reply> using X11Reply = std::unique_ptr<Reply, decltype(&std::free)>;

// A reply of the X server, freed with it.
template <typename Reply> X11Reply<Reply> x11Reply(Reply* reply)
{
    return { reply, &std::free };
}

// What the clipboard's owner put on the requestor's property: its type, its format (8, 16 or 32 bits a unit) and
// its bytes.
struct X11Property {
    xcb_atom_t type = XCB_NONE;
    std::uint8_t format = 0;
    QByteArray bytes;
};

// The atoms a transfer names: the selection, the requestor's property, and the type an owner gives data it sends in
// pieces.
struct X11TransferAtoms {
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t incremental = XCB_NONE;
};

// One conversion of the X11 clipboard to a target, asked of its owner without waiting for the answer: the owner is
// another program, which may be busy or hung, and the GUI thread must never wait on it. The answer comes through the
// application's own X connection as events, whenever the owner sends it, in pieces when the owner sends it so
// (INCR); an owner that never answers only leaves the transfer open. Each transfer asks from a window of its own,
// so that dropping it (which abandons it) leaves a late answer no window to land on. GUI thread.
class X11ClipboardTransfer final : public QAbstractNativeEventFilter {
public:
    // Runs once, with the property, or none when the owner refused; the transfer may be dropped in it.
    using Answer = std::function<void(std::optional<X11Property>)>;

    X11ClipboardTransfer(xcb_connection_t* connection, const X11TransferAtoms& atoms, xcb_atom_t target, Answer answer);
    ~X11ClipboardTransfer() override;
    X11ClipboardTransfer(const X11ClipboardTransfer&) = delete;
    X11ClipboardTransfer& operator=(const X11ClipboardTransfer&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Reads the property whole and deletes it, which also tells an owner sending pieces to send the next one.
    [[nodiscard]] std::optional<X11Property> takeProperty() const;
    void closeWindow();
    void finish(std::optional<X11Property> property);

    xcb_connection_t* connection_;
    X11TransferAtoms atoms_;
    Answer answer_;
    xcb_window_t requestor_ = XCB_NONE;
    // Set once the owner has announced its data in pieces; they gather here.
    std::optional<X11Property> pieces_;
};

} // namespace platform::ui
