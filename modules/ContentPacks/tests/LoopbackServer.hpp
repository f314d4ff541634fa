#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

#include <map>

namespace content_packs::testing {

// A small HTTP server on this machine: answers GET requests for the paths it holds, redirects the ones it is
// told to, and 404 for everything else.
class LoopbackServer {
public:
    LoopbackServer();

    void serve(const QString& path, QByteArray body, QByteArray contentType = "application/octet-stream");
    void redirect(const QString& path, const QString& target);
    [[nodiscard]] QString baseUrl() const;
    [[nodiscard]] int requestsFor(const QString& path) const;

private:
    void answer(QTcpSocket& socket, const QByteArray& request);

    QTcpServer server_;
    std::map<QString, std::pair<QByteArray, QByteArray>> files_;
    std::map<QString, QString> redirects_;
    std::map<QString, int> requests_;
};

} // namespace content_packs::testing
