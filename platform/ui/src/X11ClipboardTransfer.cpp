#include "X11ClipboardTransfer.hpp"

#include <QCoreApplication>

#include <utility>

namespace platform::ui {

X11ClipboardTransfer::X11ClipboardTransfer(
    xcb_connection_t* connection, const X11TransferAtoms& atoms, xcb_atom_t target, Answer answer)
    : connection_(connection)
    , atoms_(atoms)
    , answer_(std::move(answer))
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (screen == nullptr) {
        return;
    }
    requestor_ = xcb_generate_id(connection_);
    // The pieces of an incremental answer are announced as changes of the property.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, requestor_, screen->root, -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(connection_, requestor_, atoms_.clipboard, target, atoms_.property, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ClipboardTransfer::~X11ClipboardTransfer()
{
    closeWindow();
}

void X11ClipboardTransfer::closeWindow()
{
    if (requestor_ != XCB_NONE) {
        xcb_destroy_window(connection_, requestor_);
        xcb_flush(connection_);
        requestor_ = XCB_NONE;
    }
}

bool X11ClipboardTransfer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || requestor_ == XCB_NONE) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The owner sends its answer as a synthetic event (the high bit set).
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != requestor_) {
            return false;
        }
        if (pieces_) {
            return true;
        }
        std::optional<X11Property> property
            = notify->property != XCB_NONE ? takeProperty() : std::optional<X11Property>();
        if (property && property->type == atoms_.incremental) {
            // Taking the announcement asked for the first piece.
            pieces_ = X11Property {};
            return true;
        }
        finish(std::move(property));
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window != requestor_) {
            return false;
        }
        if (!pieces_ || change->atom != atoms_.property || change->state != XCB_PROPERTY_NEW_VALUE) {
            return true;
        }
        std::optional<X11Property> piece = takeProperty();
        if (!piece) {
            finish(std::nullopt);
        } else if (piece->bytes.isEmpty()) {
            // An empty piece ends the data.
            finish(std::exchange(pieces_, std::nullopt));
        } else {
            pieces_->type = piece->type;
            pieces_->format = piece->format;
            pieces_->bytes.append(piece->bytes);
        }
        return true;
    }
    default:
        return false;
    }
}

std::optional<X11Property> X11ClipboardTransfer::takeProperty() const
{
    // The X server gives a large property in several replies; it is its to give, not the owner's.
    constexpr std::uint32_t unitsAReply = 1U << 20;
    X11Property property;
    std::uint32_t offset = 0;
    for (;;) {
        const auto reply = x11Reply(xcb_get_property_reply(connection_,
            xcb_get_property(
                connection_, 0, requestor_, atoms_.property, XCB_GET_PROPERTY_TYPE_ANY, offset, unitsAReply),
            nullptr));
        if (!reply || reply->type == XCB_NONE) {
            return std::nullopt;
        }
        property.type = reply->type;
        property.format = reply->format;
        const int length = xcb_get_property_value_length(reply.get());
        property.bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0 || length <= 0) {
            break;
        }
        offset += static_cast<std::uint32_t>(length) / 4;
    }
    xcb_delete_property(connection_, requestor_, atoms_.property);
    xcb_flush(connection_);
    return property;
}

void X11ClipboardTransfer::finish(std::optional<X11Property> property)
{
    closeWindow();
    // Last: the answer may drop this transfer.
    const Answer answer = std::move(answer_);
    answer(std::move(property));
}

} // namespace platform::ui
