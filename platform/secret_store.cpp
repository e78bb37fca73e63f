// The desktop's secret store through QtKeychain: the Secret Service (GNOME
// Keyring, KeePassXC ...) or KWallet, whichever the desktop runs. Every
// password is kept under the service name "orvanto" and the account name the
// caller gives.
//
// QtKeychain runs its jobs one after the other through one queue that lives
// in the thread that used it first: the program asks the store from its
// window thread only (a sync on a worker thread is given the passwords it
// needs before it starts).
#include "platform/secret_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <mutex>

#include <qt6keychain/keychain.h>

namespace orvanto {

namespace {

constexpr const char* kServiceName = "orvanto";

// A locked keyring asks the user for its password before it answers: the
// limit leaves time for that, and still ends a wait on a store that hangs.
constexpr int kAnswerLimitMs = 60000;

std::string JobDetail(const QKeychain::Job& job) {
    const QString detail = job.errorString().trimmed();
    return detail.isEmpty() ? std::string() : " (" + detail.toStdString() + ")";
}

// The user's words for a job that failed for any reason other than a
// missing entry.
std::string FailureText(const QKeychain::Job& job) {
    switch (job.error()) {
    case QKeychain::AccessDenied:
        return "The password store refused access to the password" + JobDetail(job) + ".";
    case QKeychain::NoBackendAvailable:
    case QKeychain::OtherError:
    default:
        return "No password store is running: start the desktop's keyring (GNOME Keyring, KWallet or "
               "another Secret Service) and try again" +
               JobDetail(job) + ".";
    }
}

template <typename JobType>
std::unique_ptr<JobType> MakeJob(const std::string& account) {
    auto job = std::make_unique<JobType>(QString::fromLatin1(kServiceName));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);  // never a file of ours
    job->setKey(QString::fromStdString(account));
    return job;
}

// Starts the job and waits for it in a local event loop that lets windows
// repaint but keeps the user's input until the store has answered. A job
// that outlives the time limit is let go (it deletes itself when the store
// answers at last) and ESecretStoreError is raised.
template <typename JobType>
void RunAndWait(std::unique_ptr<JobType>& job) {
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kAnswerLimitMs);
    job->start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (finished) return;
    QKeychain::Job* late = job.release();
    QObject::disconnect(late, nullptr, &loop, nullptr);
    QObject::connect(late, &QKeychain::Job::finished, late, &QObject::deleteLater);
    throw ESecretStoreError("The password store did not answer within " +
                            std::to_string(kAnswerLimitMs / 1000) + " seconds.");
}

class DesktopSecretStore : public SecretStore {
public:
    std::optional<std::string> ReadPassword(const std::string& account) override {
        const std::lock_guard hold(mutex_);
        auto job = MakeJob<QKeychain::ReadPasswordJob>(account);
        RunAndWait(job);
        if (job->error() == QKeychain::EntryNotFound) return std::nullopt;
        if (job->error() != QKeychain::NoError) throw ESecretStoreError(FailureText(*job));
        return job->textData().toStdString();
    }

    void WritePassword(const std::string& account, const std::string& password) override {
        const std::lock_guard hold(mutex_);
        auto job = MakeJob<QKeychain::WritePasswordJob>(account);
        job->setTextData(QString::fromStdString(password));
        RunAndWait(job);
        if (job->error() != QKeychain::NoError) throw ESecretStoreError(FailureText(*job));
    }

    void RemovePassword(const std::string& account) override {
        const std::lock_guard hold(mutex_);
        auto job = MakeJob<QKeychain::DeletePasswordJob>(account);
        RunAndWait(job);
        if (job->error() == QKeychain::EntryNotFound || job->error() == QKeychain::NoError) return;
        throw ESecretStoreError(FailureText(*job));
    }

private:
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<SecretStore> OpenDesktopSecretStore() { return std::make_unique<DesktopSecretStore>(); }

}  // namespace orvanto
