#include "X11Clipboard.hpp"

#include <QGuiApplication>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::ui {

namespace {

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
        const auto reply = x11Reply(xcb_intern_atom_reply(connection, cookie, nullptr));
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

std::unique_ptr<X11Clipboard> X11Clipboard::create(Answer answer)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(x11->connection(), std::move(answer)));
}

X11Clipboard::X11Clipboard(xcb_connection_t* connection, Answer answer)
    : connection_(connection)
    , answer_(std::move(answer))
{
    const auto atoms = internedAtoms(connection_, { "CLIPBOARD", "TARGETS", "PLUMO3_CLIPBOARD_TRANSFER", "INCR" });
    atoms_ = X11TransferAtoms { atoms[0], atoms[2], atoms[3] };
    targets_ = atoms[1];
}

X11Clipboard::~X11Clipboard() = default;

X11Clipboard::Owner X11Clipboard::owner() const
{
    const auto reply = x11Reply(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, atoms_.clipboard), nullptr));
    if (!reply || reply->owner == XCB_NONE) {
        return Owner::none;
    }
    // Every window this program makes has an identifier in the range the server gave its connection.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    return (reply->owner & ~setup->resource_id_mask) == setup->resource_id_base ? Owner::thisProgram
                                                                                : Owner::anotherProgram;
}

void X11Clipboard::ask()
{
    question_ = std::make_unique<X11ClipboardTransfer>(connection_, atoms_, targets_,
        [this](std::optional<X11Property> targets) { answer_(targets ? offeredTypes(*targets) : QStringList()); });
}

void X11Clipboard::abandon()
{
    question_.reset();
}

std::unique_ptr<X11ClipboardTransfer> X11Clipboard::read(
    const QByteArray& target, X11ClipboardTransfer::Answer answer) const
{
    return std::make_unique<X11ClipboardTransfer>(
        connection_, atoms_, internedAtoms(connection_, { target }).front(), std::move(answer));
}

QStringList X11Clipboard::offeredTypes(const X11Property& targets) const
{
    // A list of atoms, whose names are the X server's to give.
    if (targets.format != 32) {
        return {};
    }
    const auto count = static_cast<std::size_t>(targets.bytes.size()) / sizeof(xcb_atom_t);
    std::vector<xcb_atom_t> atoms(count);
    std::memcpy(atoms.data(), targets.bytes.constData(), count * sizeof(xcb_atom_t));
    std::vector<xcb_get_atom_name_cookie_t> cookies;
    for (const xcb_atom_t atom : atoms) {
        if (atom != XCB_NONE) {
            cookies.push_back(xcb_get_atom_name(connection_, atom));
        }
    }
    QStringList types;
    for (const xcb_get_atom_name_cookie_t cookie : cookies) {
        const auto name = x11Reply(xcb_get_atom_name_reply(connection_, cookie, nullptr));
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
