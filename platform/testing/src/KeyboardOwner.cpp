#include <platform/testing/KeyboardOwner.hpp>

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace platform::testing {

namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> owned(Reply* reply)
{
    return { reply, &std::free };
}

} // namespace

bool anotherProgramHasTheKeyboard()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr) {
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    const auto focus = owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) {
        return false;
    }
    // The focus may be on a window inside a top-level one: the top-level is the one whose parent is the root.
    xcb_window_t window = focus->focus;
    while (true) {
        const auto tree = owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree || window == tree->root) {
            return false;
        }
        if (tree->parent == tree->root) {
            break;
        }
        window = tree->parent;
    }
    for (const QWindow* ours : QGuiApplication::allWindows()) {
        if (ours->handle() != nullptr && ours->winId() == window) {
            return false;
        }
    }
    return true;
}

} // namespace platform::testing
