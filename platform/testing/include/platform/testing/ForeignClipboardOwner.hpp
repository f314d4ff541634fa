#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform::testing {

// Another program on the X server that takes the desktop's clipboard while it lives, on a connection of its own.
// It answers what it is asked only when told to (serveRequests): which types it offers and, when it holds data,
// the data; made with Answers::never it never answers, as a hung program would. Hold the ClipboardLock.
class ForeignClipboardOwner {
public:
    enum class Answers { types, never };

    // Owns the clipboard once made. `offered` are the names of the types it offers.
    explicit ForeignClipboardOwner(QStringList offered, Answers answers = Answers::types);
    // Offers the types of `data` and sends their bytes when asked; in pieces of `pieceBytes` (INCR) when given, as
    // programs send large data.
    explicit ForeignClipboardOwner(std::map<QString, QByteArray> data, int pieceBytes = 0);
    ~ForeignClipboardOwner();
    ForeignClipboardOwner(const ForeignClipboardOwner&) = delete;
    ForeignClipboardOwner& operator=(const ForeignClipboardOwner&) = delete;

    [[nodiscard]] bool ownsClipboard() const;
    // From now on it answers nothing, as a program that was stopped.
    void hang() { answers_ = Answers::never; }
    // The requests for the clipboard's data received so far, counting every one this application has sent until
    // now; unless it never answers, the ones for its types are answered and the others refused. Also sends the next
    // piece of data sent in pieces once the requestor has taken the last.
    int serveRequests();

private:
    struct Connection;
    struct Incremental;
    void answer(const void* request);
    void sendNextPiece(std::uint32_t requestor, std::uint32_t property);

    std::unique_ptr<Connection> connection_;
    QStringList offered_;
    Answers answers_;
    std::map<QString, QByteArray> data_;
    int pieceBytes_ = 0;
    std::vector<Incremental> incremental_;
    int requests_ = 0;
};

} // namespace platform::testing
