#pragma once

// A small HTTPS server on the loopback address for the upgrade tests, with a certificate the
// test makes itself, and a plain TCP listener that only counts who calls.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>
#include <stdexcept>

// A self-signed certificate for 127.0.0.1, made with the openssl command.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;

    static TestCertificate make() {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath("key.pem");
        const QString certFile = dir.filePath("cert.pem");
        const int rc = QProcess::execute(
            "openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", keyFile, "-out", certFile, "-days", "2", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-batch"});
        QFile k(keyFile);
        QFile c(certFile);
        if (rc != 0 || !k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("the openssl command could not make a test certificate");
        }
        return {QSslCertificate(c.readAll()), QSslKey(k.readAll(), QSsl::Ec)};
    }
};

class TestServer : public QObject {
public:
    enum class Pace {
        Whole, // the whole response at once
        Hold,  // the head and the body's first part, more on sendMore(), the rest on release()
        Drip,  // the head announcing the body, then one byte of it every 20 ms, endlessly
    };
    struct Response {
        Response(int status = 200, QByteArray body = {}, Pace pace = Pace::Whole,
                 QByteArray location = {})
            : status(status), body(std::move(body)), pace(pace), location(std::move(location)) {}

        int status;
        QByteArray body;
        Pace pace;
        QByteArray location;      // a Location header, for a redirect
        qint64 announced = -1;    // the Content-Length, where it is not the body's
        qsizetype firstPart = -1; // what a held body sends at once; half of it if not given
    };

    explicit TestServer(const TestCertificate& test) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(test.certificate);
        configuration.setPrivateKey(test.key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(configuration);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, this,
                         [this] { accept(); });
        if (!server.listen(QHostAddress::LocalHost)) {
            throw std::runtime_error("the test server cannot listen");
        }
    }

    QString address() const {
        return QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort());
    }
    QString url(const QString& path) const { return address() + path; }

    void route(const QString& path, Response response) { routes[path] = std::move(response); }

    // Sends the next `count` bytes of every held response; the connection stays.
    void sendMore(qsizetype count) {
        for (auto& [socket, rest] : held) {
            if (socket) {
                socket->write(rest.left(count));
            }
            rest.remove(0, count);
        }
    }

    // Sends the rest of every held response.
    void release() {
        for (auto& [socket, rest] : held) {
            if (socket) {
                socket->write(rest);
                socket->disconnectFromHost();
            }
        }
        held.clear();
    }

    // The paths asked for, in order.
    QStringList requested;

private:
    void accept() {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                QByteArray& request = pending[socket];
                request += socket->readAll();
                if (request.contains("\r\n\r\n")) {
                    const QByteArray path = request.split(' ').value(1);
                    pending.remove(socket);
                    answer(socket, path);
                }
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket* socket, const QByteArray& path) {
        requested << QString::fromLatin1(path);
        const auto found = routes.find(QString::fromLatin1(path));
        const Response response = found == routes.end() ? Response{404, "Not Found"} : *found;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
        const qint64 length = response.announced >= 0       ? response.announced
                              : response.pace == Pace::Drip ? qint64(1) << 30
                                                            : response.body.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (!response.location.isEmpty()) {
            head += "Location: " + response.location + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        if (response.pace == Pace::Drip) {
            socket->write(head);
            auto* drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("x"); });
            drip->start(20);
            return;
        }
        if (response.pace == Pace::Hold) {
            const qsizetype first =
                response.firstPart >= 0 ? response.firstPart : response.body.size() / 2;
            socket->write(head + response.body.left(first));
            held.emplace_back(QPointer<QTcpSocket>(socket), response.body.mid(first));
            return;
        }
        socket->write(head + response.body);
        socket->disconnectFromHost();
    }

    QSslServer server;
    QHash<QString, Response> routes;
    QHash<QTcpSocket*, QByteArray> pending;
    std::vector<std::pair<QPointer<QTcpSocket>, QByteArray>> held;
};

// Counts the connections that reach it; it never answers.
class ListeningCounter {
public:
    ListeningCounter() { server.listen(QHostAddress::LocalHost); }
    QString address(const QString& scheme) const {
        return scheme + QStringLiteral("://127.0.0.1:%1").arg(server.serverPort());
    }
    bool called() { return server.hasPendingConnections(); }

private:
    QTcpServer server;
};
