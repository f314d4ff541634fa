#pragma once

#include <QAbstractNativeEventFilter>
#include <QStringList>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

namespace platform::ui {

// Asks the X11 clipboard's owner which types it offers without waiting for the answer: the owner is another
// program, which may be busy or hung, and the GUI thread must never wait on it. The answer comes through the
// application's own X connection as an event, whenever the owner sends it; an owner that never answers only leaves
// the question open. One question at a time: asking again abandons the earlier one.
class X11ClipboardTargets final : public QAbstractNativeEventFilter {
public:
    enum class Owner { none, thisProgram, anotherProgram };
    // Runs with the types offered (MIME names as Qt gives them); empty when the owner refused.
    using Answer = std::function<void(const QStringList& types)>;

    // None when the application does not run on X11.
    [[nodiscard]] static std::unique_ptr<X11ClipboardTargets> create(Answer answer);
    ~X11ClipboardTargets() override;
    X11ClipboardTargets(const X11ClipboardTargets&) = delete;
    X11ClipboardTargets& operator=(const X11ClipboardTargets&) = delete;

    // Who holds the clipboard now, asked of the X server (never of the owner).
    [[nodiscard]] Owner owner() const;
    // Sends the question and returns at once.
    void ask();
    // Forgets the open question: a late answer to it is never taken.
    void abandon();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11ClipboardTargets(xcb_connection_t* connection, Answer answer);
    [[nodiscard]] QStringList offeredTypes() const;

    xcb_connection_t* connection_;
    Answer answer_;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    // A window of its own for each question, so that an answer to an abandoned one finds no window to land on.
    xcb_window_t requestor_ = XCB_NONE;
};

} // namespace platform::ui
