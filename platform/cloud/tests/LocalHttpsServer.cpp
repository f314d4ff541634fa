#include "LocalHttpsServer.hpp"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>

namespace platform::cloud::testing {

LocalHttpsServer::LocalHttpsServer()
{
    const QString key = QDir(folder_.path()).filePath(QStringLiteral("key.pem"));
    const QString certificate = QDir(folder_.path()).filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
            "-out", certificate, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1" });
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        return;
    }
    QFile keyFile(key);
    QFile certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) {
        return;
    }
    certificate_ = QSslCertificate(&certificateFile, QSsl::Pem);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate_);
    configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(configuration);
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            serve(static_cast<QSslSocket*>(socket));
        }
    });
    listening_ = !certificate_.isNull() && server_.listen(QHostAddress::LocalHost, 0);
}

LocalHttpsServer::~LocalHttpsServer() = default;

QByteArray LocalHttpsServer::origin() const
{
    return "https://127.0.0.1:" + QByteArray::number(server_.serverPort());
}

void LocalHttpsServer::serve(QSslSocket* socket)
{
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
        received->append(socket->readAll());
        const qsizetype end = received->indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        Request request;
        const QList<QByteArray> lines = received->left(end).split('\n');
        const QList<QByteArray> start = lines.front().trimmed().split(' ');
        request.method = start.value(0);
        request.path = start.value(1);
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const qsizetype colon = lines[index].indexOf(':');
            if (colon > 0) {
                request.headers.insert(lines[index].left(colon).trimmed().toLower(), lines[index].mid(colon + 1).trimmed());
            }
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (received->size() < end + 4 + length) {
            return;
        }
        request.body = received->mid(end + 4, length);
        received->clear();
        requests_.push_back(request);
        const Response response = handler ? handler(request) : Response { 404, {}, {} };
        QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : response.headers) {
            text += name + ": " + value + "\r\n";
            hasLength = hasLength || name.toLower() == "content-length";
        }
        if (!hasLength && response.sendsLength) {
            text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        }
        text += "Connection: close\r\n\r\n" + response.body;
        socket->write(text);
        socket->disconnectFromHost();
    });
}

} // namespace platform::cloud::testing
