#pragma once

#include <QStringList>

#include <memory>

namespace platform::testing {

// Another program on the X server that takes the desktop's clipboard while it lives, on a connection of its own.
// It answers what it is asked only when told to (serveRequests), and then only which types it offers; made with
// Answers::never it never answers, as a hung program would. Hold the ClipboardLock.
class ForeignClipboardOwner {
public:
    enum class Answers { types, never };

    // Owns the clipboard once made. `offered` are the names of the types it offers.
    explicit ForeignClipboardOwner(QStringList offered, Answers answers = Answers::types);
    ~ForeignClipboardOwner();
    ForeignClipboardOwner(const ForeignClipboardOwner&) = delete;
    ForeignClipboardOwner& operator=(const ForeignClipboardOwner&) = delete;

    [[nodiscard]] bool ownsClipboard() const;
    // The requests for the clipboard's data received so far, counting every one this application has sent until
    // now; unless it never answers, the ones for its types are answered and the others refused.
    int serveRequests();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    QStringList offered_;
    Answers answers_;
    int requests_ = 0;
};

} // namespace platform::testing
