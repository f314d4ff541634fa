#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslServer>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace platform::cloud::testing {

// An HTTPS server on 127.0.0.1 for the tests, with a self-signed certificate made by openssl when it starts. It
// answers one request per connection with what `handler` returns and keeps every request it received.
class LocalHttpsServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Without it the body ends where the connection does.
        bool sendsLength = true;
    };

    LocalHttpsServer();
    ~LocalHttpsServer();

    // False when no certificate could be made (openssl missing) or the server cannot listen.
    [[nodiscard]] bool isListening() const { return listening_; }
    // https://127.0.0.1:<port>
    [[nodiscard]] QByteArray origin() const;
    [[nodiscard]] const QSslCertificate& certificate() const { return certificate_; }

    std::function<Response(const Request&)> handler;
    [[nodiscard]] const std::vector<Request>& requests() const { return requests_; }

private:
    void serve(QSslSocket* socket);

    QTemporaryDir folder_;
    QSslCertificate certificate_;
    QSslServer server_;
    bool listening_ = false;
    std::vector<Request> requests_;
};

} // namespace platform::cloud::testing
