// What the client's tests share: the application object the network calls
// need, an independent raw WebDAV client (a second writer beside the one
// under test), and a scripted HTTP server on 127.0.0.1 answering in the
// test's own thread (the client under test waits in a local event loop, which
// serves it).
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvanto::test {

// One QCoreApplication for the whole test program, made on first use.
inline void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "sync_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

struct RawReply {
    int status = 0;
    std::string body;
    std::string etag;
};

// Plain HTTP requests with Basic authentication, each waited for at most
// ten seconds.
class RawDav {
public:
    RawDav(std::string origin, std::string user, std::string password)
        : origin_(std::move(origin)), user_(std::move(user)), password_(std::move(password)) {}

    // Accept any certificate (the test's own self-signed server).
    void TrustAnyCertificate() { trustAny_ = true; }

    RawReply Send(const QByteArray& method, const std::string& path, const std::string& body = {},
                  const std::map<std::string, std::string>& headers = {}) {
        QNetworkRequest request(QUrl(QString::fromStdString(origin_ + path)));
        if (!user_.empty())
            request.setRawHeader("Authorization",
                                 "Basic " + QByteArray::fromStdString(user_ + ":" + password_).toBase64());
        for (const auto& [name, value] : headers)
            request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        QNetworkReply* reply = manager_.sendCustomRequest(request, method, QByteArray::fromStdString(body));
        if (trustAny_) reply->ignoreSslErrors();
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) loop.exec();
        RawReply answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll().toStdString();
        answer.etag = reply->rawHeader("ETag").toStdString();
        reply->abort();
        reply->deleteLater();
        return answer;
    }

    RawReply Put(const std::string& path, const std::string& icalendar) {
        return Send("PUT", path, icalendar, {{"Content-Type", "text/calendar; charset=utf-8"}});
    }

    // MKCALENDAR with a display name.
    RawReply MakeCalendar(const std::string& path, const std::string& displayName) {
        const std::string body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<C:mkcalendar xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"><D:set><D:prop>"
            "<D:displayname>" +
            displayName +
            "</D:displayname>"
            "<C:supported-calendar-component-set><C:comp "
            "name=\"VEVENT\"/></C:supported-calendar-component-set>"
            "</D:prop></D:set></C:mkcalendar>";
        return Send("MKCALENDAR", path, body, {{"Content-Type", "application/xml; charset=utf-8"}});
    }

private:
    QNetworkAccessManager manager_;
    std::string origin_;
    std::string user_;
    std::string password_;
    bool trustAny_ = false;
};

// A small event with this UID and summary, CRLF line ends.
inline std::string EventText(const std::string& uid, const std::string& summary) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvanto tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T120000Z\r\nDTSTART:20261215T090000Z\r\nDTEND:20261215T100000Z\r\nSUMMARY:" +
           summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

struct HttpRequestSeen {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct HttpAnswer {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool silent = false;  // never answer (for the time limit)
    // When above 0: the answer is sent 16 bytes at a time, one piece every
    // this many milliseconds (a slow answer that keeps coming).
    int dripMilliseconds = 0;
};

// An HTTP/1.1 server on 127.0.0.1 and a free port; every request is
// answered by the script and the connection closed.
class ScriptedHttpServer {
public:
    using Script = std::function<HttpAnswer(const HttpRequestSeen&)>;

    explicit ScriptedHttpServer(Script script) : script_(std::move(script)) {
        EnsureApplication();
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) Serve(socket);
        });
        server_.listen(QHostAddress::LocalHost, 0);
    }

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }
    const std::vector<HttpRequestSeen>& Requests() const { return requests_; }

private:
    void Serve(QTcpSocket* socket) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            HttpRequestSeen request;
            if (!ReadRequest(*buffer, request)) return;
            buffer->clear();
            requests_.push_back(request);
            const HttpAnswer answer = script_(request);
            if (answer.silent) return;
            if (answer.dripMilliseconds > 0) {
                Drip(socket, Format(answer), answer.dripMilliseconds);
                return;
            }
            socket->write(Format(answer));
            socket->disconnectFromHost();
        });
    }

    static void Drip(QTcpSocket* socket, const QByteArray& bytes, int milliseconds) {
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent] {
            socket->write(bytes.mid(*sent, 16));
            *sent += 16;
            if (*sent < bytes.size()) return;
            timer->stop();
            socket->disconnectFromHost();
        });
        timer->start(milliseconds);
    }

    static bool ReadRequest(const QByteArray& bytes, HttpRequestSeen& request) {
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
        if (headEnd < 0) return false;
        const QList<QByteArray> lines = bytes.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.front().trimmed().split(' ');
        if (first.size() < 2) return false;
        request.method = first[0].toStdString();
        request.path = first[1].toStdString();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0) continue;
            request.headers[lines[i].left(colon).trimmed().toLower().toStdString()] =
                lines[i].mid(colon + 1).trimmed().toStdString();
        }
        const auto length = request.headers.find("content-length");
        const qsizetype bodyLength = length == request.headers.end() ? 0 : std::stoll(length->second);
        if (bytes.size() < headEnd + 4 + bodyLength) return false;
        request.body = bytes.mid(headEnd + 4, bodyLength).toStdString();
        return true;
    }

    static QByteArray Format(const HttpAnswer& answer) {
        std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
        for (const auto& [name, value] : answer.headers) text += name + ": " + value + "\r\n";
        text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        text += answer.body;
        return QByteArray::fromStdString(text);
    }

    QTcpServer server_;
    Script script_;
    std::vector<HttpRequestSeen> requests_;
};

}  // namespace orvanto::test
