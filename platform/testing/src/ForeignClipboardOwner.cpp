#include <platform/testing/ForeignClipboardOwner.hpp>

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::testing {

namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> owned(Reply* reply)
{
    return { reply, &std::free };
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const QByteArray& name)
{
    const auto reply = owned(xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData()), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

// Returns once the X server has handled every request sent on the connection so far, and the events they caused
// for this connection are queued.
void roundTrip(xcb_connection_t* connection)
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

struct ForeignClipboardOwner::Connection {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t incremental = XCB_NONE;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Its window, and with it the clipboard, go with the connection.
    ~Connection() { xcb_disconnect(x); }
};

// Data on its way in pieces: what is left of it, on the requestor's property.
struct ForeignClipboardOwner::Incremental {
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    QByteArray left;
    // The empty piece that ends the data is sent too.
    bool ended = false;
};

ForeignClipboardOwner::ForeignClipboardOwner(QStringList offered, Answers answers)
    : connection_(std::make_unique<Connection>())
    , offered_(std::move(offered))
    , answers_(answers)
{
    Connection& c = *connection_;
    if (xcb_connection_has_error(c.x) != 0) {
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.x)).data;
    c.window = xcb_generate_id(c.x);
    xcb_create_window(c.x, XCB_COPY_FROM_PARENT, c.window, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);
    c.clipboard = atomNamed(c.x, "CLIPBOARD");
    c.targets = atomNamed(c.x, "TARGETS");
    c.incremental = atomNamed(c.x, "INCR");
    xcb_set_selection_owner(c.x, c.window, c.clipboard, XCB_CURRENT_TIME);
    roundTrip(c.x);
}

ForeignClipboardOwner::ForeignClipboardOwner(std::map<QString, QByteArray> data, int pieceBytes)
    : ForeignClipboardOwner(QStringList(), Answers::types)
{
    for (const auto& entry : data) {
        offered_.append(entry.first);
    }
    data_ = std::move(data);
    pieceBytes_ = pieceBytes;
}

ForeignClipboardOwner::~ForeignClipboardOwner() = default;

bool ForeignClipboardOwner::ownsClipboard() const
{
    const Connection& c = *connection_;
    if (xcb_connection_has_error(c.x) != 0) {
        return false;
    }
    const auto reply = owned(xcb_get_selection_owner_reply(c.x, xcb_get_selection_owner(c.x, c.clipboard), nullptr));
    return reply && c.window != XCB_NONE && reply->owner == c.window;
}

int ForeignClipboardOwner::serveRequests()
{
    Connection& c = *connection_;
    if (xcb_connection_has_error(c.x) != 0) {
        return requests_;
    }
    // What the application has sent reaches the server first, then what the server passed on reaches this side.
    if (auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        roundTrip(x11->connection());
    }
    roundTrip(c.x);
    while (xcb_generic_event_t* event = xcb_poll_for_event(c.x)) {
        const auto freed = owned(event);
        const auto type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change->state == XCB_PROPERTY_DELETE && answers_ != Answers::never) {
                sendNextPiece(change->window, change->atom);
            }
            continue;
        }
        if (type != XCB_SELECTION_REQUEST) {
            continue;
        }
        ++requests_;
        if (answers_ != Answers::never) {
            answer(event);
        }
    }
    return requests_;
}

void ForeignClipboardOwner::answer(const void* event)
{
    Connection& c = *connection_;
    const auto* request = static_cast<const xcb_selection_request_event_t*>(event);
    xcb_selection_notify_event_t notify {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = XCB_NONE;
    const xcb_atom_t property = request->property != XCB_NONE ? request->property : request->target;
    if (request->target == c.targets) {
        std::vector<xcb_atom_t> atoms { c.targets };
        for (const QString& offered : std::as_const(offered_)) {
            atoms.push_back(atomNamed(c.x, offered.toLatin1()));
        }
        xcb_change_property(c.x, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32,
            static_cast<std::uint32_t>(atoms.size()), atoms.data());
        notify.property = property;
    }
    for (const auto& [name, bytes] : data_) {
        if (request->target != atomNamed(c.x, name.toLatin1())) {
            continue;
        }
        if (pieceBytes_ > 0) {
            // Announces the size; each piece follows once the requestor has deleted the property.
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c.x, request->requestor, XCB_CW_EVENT_MASK, &events);
            const auto size = static_cast<std::uint32_t>(bytes.size());
            xcb_change_property(c.x, XCB_PROP_MODE_REPLACE, request->requestor, property, c.incremental, 32, 1, &size);
            incremental_.push_back(Incremental { request->requestor, property, request->target, bytes, false });
        } else {
            xcb_change_property(c.x, XCB_PROP_MODE_REPLACE, request->requestor, property, request->target, 8,
                static_cast<std::uint32_t>(bytes.size()), bytes.constData());
        }
        notify.property = property;
    }
    // Events on the wire are 32 bytes, the notification's structure fewer.
    std::array<char, 32> wire {};
    std::memcpy(wire.data(), &notify, sizeof notify);
    xcb_send_event(c.x, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, wire.data());
    xcb_flush(c.x);
}

void ForeignClipboardOwner::sendNextPiece(std::uint32_t requestor, std::uint32_t property)
{
    Connection& c = *connection_;
    const auto sending = std::find_if(incremental_.begin(), incremental_.end(),
        [&](const Incremental& each) { return each.requestor == requestor && each.property == property; });
    if (sending == incremental_.end()) {
        return;
    }
    if (sending->ended) {
        incremental_.erase(sending);
        return;
    }
    const QByteArray piece = sending->left.left(pieceBytes_);
    sending->left.remove(0, piece.size());
    sending->ended = piece.isEmpty();
    xcb_change_property(c.x, XCB_PROP_MODE_REPLACE, requestor, property, sending->type, 8,
        static_cast<std::uint32_t>(piece.size()), piece.constData());
    xcb_flush(c.x);
}

} // namespace platform::testing
