// A notification server for tests (org.freedesktop.Notifications on a
// private bus): it records every Notify call and, as the test scripts it,
// answers with an action, a close, or by leaving the bus.
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanto::test {

struct NotifyCall {
    QString appName;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;  // key, label, key, label ...
    QVariantMap hints;
    int timeout = 0;
    uint id = 0;
};

// What the server does once a notification is shown.
struct ServerReply {
    enum class Kind { Nothing, Action, Close, Leave } kind = Kind::Nothing;
    QString actionKey;
    uint closeReason = 2;  // dismissed by the user
};

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Connects to the bus at the address under a connection name of its own.
    explicit FakeNotificationServer(const std::string& address,
                                    QStringList capabilities = {"actions", "body"})
        : connection_(QDBusConnection::connectToBus(QString::fromStdString(address),
                                                    QStringLiteral("fake-notifications"))),
          capabilities_(std::move(capabilities)) {
        connection_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                   QDBusConnection::ExportAllSlots);
        registered_ = connection_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotificationServer() override {
        connection_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    }

    bool Registered() const { return registered_; }
    const std::vector<NotifyCall>& Calls() const { return calls_; }
    std::vector<uint> Closed() const { return closedByClient_; }
    // The reply to the next notification (and every one after it).
    void ReplyWith(ServerReply reply) { reply_ = std::move(reply); }
    // Called with each notification as it arrives, before the reply.
    void OnNotify(std::function<void(const NotifyCall&)> hook) { hook_ = std::move(hook); }

    // Emits the signals a server sends.
    void InvokeAction(uint id, const QString& key) { Emit("ActionInvoked", {id, key}); }
    void CloseNotificationWith(uint id, uint reason) { Emit("NotificationClosed", {id, reason}); }

public slots:
    QStringList GetCapabilities() { return capabilities_; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("Orvanto tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        Q_UNUSED(replacesId);
        NotifyCall call{appName, icon, summary, body, actions, hints, timeout, ++lastId_};
        calls_.push_back(call);
        if (hook_) hook_(call);
        const uint id = call.id;
        const ServerReply reply = reply_;
        // The reply goes out first, as with a real server.
        QTimer::singleShot(20, this, [this, id, reply] {
            switch (reply.kind) {
            case ServerReply::Kind::Nothing:
                return;
            case ServerReply::Kind::Action:
                InvokeAction(id, reply.actionKey);
                CloseNotificationWith(id, 3);
                return;
            case ServerReply::Kind::Close:
                CloseNotificationWith(id, reply.closeReason);
                return;
            case ServerReply::Kind::Leave:
                connection_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
                return;
            }
        });
        return id;
    }
    void CloseNotification(uint id) { closedByClient_.push_back(id); }

private:
    void Emit(const char* name, const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QString::fromLatin1(name));
        signal.setArguments(arguments);
        connection_.send(signal);
    }

    QDBusConnection connection_;
    QStringList capabilities_;
    bool registered_ = false;
    std::vector<NotifyCall> calls_;
    std::vector<uint> closedByClient_;
    ServerReply reply_;
    std::function<void(const NotifyCall&)> hook_;
    uint lastId_ = 0;
};

}  // namespace orvanto::test
