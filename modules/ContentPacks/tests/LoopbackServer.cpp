#include "LoopbackServer.hpp"

#include <QTcpSocket>

#include <memory>

namespace content_packs::testing {

LoopbackServer::LoopbackServer()
{
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // A request may arrive in pieces, or several in one read: each is answered once its head is whole.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                received->append(socket->readAll());
                for (qsizetype end = received->indexOf("\r\n\r\n"); end >= 0; end = received->indexOf("\r\n\r\n")) {
                    answer(*socket, received->left(end));
                    received->remove(0, end + 4);
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LoopbackServer::serve(const QString& path, QByteArray body, QByteArray contentType)
{
    files_[path] = { std::move(body), std::move(contentType) };
}

void LoopbackServer::redirect(const QString& path, const QString& target)
{
    redirects_[path] = target;
}

QString LoopbackServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
}

int LoopbackServer::requestsFor(const QString& path) const
{
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

void LoopbackServer::answer(QTcpSocket& socket, const QByteArray& request)
{
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = line.size() > 1 ? QString::fromUtf8(line[1]) : QString();
    ++requests_[path];
    QByteArray response;
    if (const auto target = redirects_.find(path); target != redirects_.end()) {
        response = "HTTP/1.1 302 Found\r\nLocation: " + target->second.toUtf8() + "\r\nContent-Length: 0\r\n\r\n";
    } else if (const auto file = files_.find(path); file != files_.end()) {
        response = "HTTP/1.1 200 OK\r\nContent-Type: " + file->second.second
            + "\r\nContent-Length: " + QByteArray::number(file->second.first.size()) + "\r\n\r\n" + file->second.first;
    } else {
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found";
    }
    socket.write(response);
    socket.flush();
}

} // namespace content_packs::testing
