#include "X11ClipboardTargets.hpp"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform::ui {

namespace {

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPointer<Reply> owned(Reply* reply)
{
    return { reply, &std::free };
}

std::vector<xcb_atom_t> internedAtoms(xcb_connection_t* connection, const std::vector<QByteArray>& names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const QByteArray& name : names) {
        cookies.push_back(xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData()));
    }
    std::vector<xcb_atom_t> atoms;
    atoms.reserve(names.size());
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        const auto reply = owned(xcb_intern_atom_reply(connection, cookie, nullptr));
        atoms.push_back(reply ? reply->atom : XCB_NONE);
    }
    return atoms;
}

// The MIME name Qt gives a target: the plain-text and pixmap targets under their MIME names, X's own targets
// (TARGETS, TIMESTAMP, ...) left out.
QString mimeName(const QByteArray& atomName)
{
    if (atomName == "UTF8_STRING" || atomName == "STRING" || atomName == "TEXT") {
        return QStringLiteral("text/plain");
    }
    if (atomName == "PIXMAP") {
        return QStringLiteral("image/ppm");
    }
    if (atomName == "text/x-moz-url") {
        return QStringLiteral("text/uri-list");
    }
    return atomName.contains('/') ? QString::fromLatin1(atomName) : QString();
}

} // namespace

std::unique_ptr<X11ClipboardTargets> X11ClipboardTargets::create(Answer answer)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<X11ClipboardTargets>(new X11ClipboardTargets(x11->connection(), std::move(answer)));
}

X11ClipboardTargets::X11ClipboardTargets(xcb_connection_t* connection, Answer answer)
    : connection_(connection)
    , answer_(std::move(answer))
{
    const auto atoms = internedAtoms(connection_, { "CLIPBOARD", "TARGETS", "PLUMO3_CLIPBOARD_TARGETS" });
    clipboard_ = atoms[0];
    targets_ = atoms[1];
    property_ = atoms[2];
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ClipboardTargets::~X11ClipboardTargets()
{
    abandon();
}

X11ClipboardTargets::Owner X11ClipboardTargets::owner() const
{
    const auto reply
        = owned(xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    if (!reply || reply->owner == XCB_NONE) {
        return Owner::none;
    }
    // Every window this program makes has an identifier in the range the server gave its connection.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    return (reply->owner & ~setup->resource_id_mask) == setup->resource_id_base ? Owner::thisProgram
                                                                                : Owner::anotherProgram;
}

void X11ClipboardTargets::ask()
{
    abandon();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (screen == nullptr) {
        return;
    }
    requestor_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, requestor_, screen->root, -1, -1, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(connection_, requestor_, clipboard_, targets_, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

void X11ClipboardTargets::abandon()
{
    if (requestor_ != XCB_NONE) {
        xcb_destroy_window(connection_, requestor_);
        xcb_flush(connection_);
        requestor_ = XCB_NONE;
    }
}

bool X11ClipboardTargets::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || requestor_ == XCB_NONE) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The owner sends its answer as a synthetic event (the high bit set).
    if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
    if (notify->requestor != requestor_) {
        return false;
    }
    const QStringList types = notify->property != XCB_NONE ? offeredTypes() : QStringList();
    abandon();
    answer_(types);
    return true;
}

QStringList X11ClipboardTargets::offeredTypes() const
{
    // The answer lies in the property on the requestor; it and the names of its atoms are the X server's to give.
    constexpr std::uint32_t mostAtoms = 4096;
    const auto property = owned(xcb_get_property_reply(connection_,
        xcb_get_property(connection_, 0, requestor_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, mostAtoms), nullptr));
    if (!property || property->format != 32) {
        return {};
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
    const int count = xcb_get_property_value_length(property.get()) / static_cast<int>(sizeof(xcb_atom_t));
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] != XCB_NONE) {
            cookies.push_back(xcb_get_atom_name(connection_, atoms[i]));
        }
    }
    QStringList types;
    for (const xcb_get_atom_name_cookie_t cookie : cookies) {
        const auto name = owned(xcb_get_atom_name_reply(connection_, cookie, nullptr));
        if (!name) {
            continue;
        }
        const QString type
            = mimeName(QByteArray(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get())));
        if (!type.isEmpty() && !types.contains(type)) {
            types.append(type);
        }
    }
    return types;
}

} // namespace platform::ui
