#include "app/platform/QtKeychainBackend.hpp"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QThread>

#include <future>

namespace dovede {
namespace {

// Key-store jobs run on a thread of their own and report through signals, so they need an
// event loop. Waiting for one with a nested loop on the main thread would let queued main
// thread work run in the middle of the session store's synchronous call; here the main
// thread only blocks until the job's thread is done.
class KeychainThread {
public:
    KeychainThread() {
        thread_.setObjectName(QStringLiteral("keychain"));
        thread_.start();
        context_.moveToThread(&thread_);
    }
    ~KeychainThread() {
        thread_.quit();
        thread_.wait();
    }

    template <typename Work>
    auto run(Work work) -> decltype(work()) {
        std::promise<decltype(work())> result;
        QMetaObject::invokeMethod(&context_, [&] { result.set_value(work()); }, Qt::QueuedConnection);
        return result.get_future().get();
    }

private:
    QThread thread_;
    QObject context_;
};

KeychainThread& keychainThread() {
    // Never torn down: a key store that never answered its last call would hold the
    // thread, and the application's exit with it.
    static KeychainThread* thread = new KeychainThread;
    return *thread;
}

KeychainStatus statusOf(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoError: return KeychainStatus::ok;
        case QKeychain::EntryNotFound: return KeychainStatus::entryNotFound;
        case QKeychain::CouldNotDeleteEntry: return KeychainStatus::couldNotDeleteEntry;
        case QKeychain::AccessDeniedByUser: return KeychainStatus::accessDeniedByUser;
        case QKeychain::AccessDenied: return KeychainStatus::accessDenied;
        case QKeychain::NoBackendAvailable: return KeychainStatus::noBackendAvailable;
        case QKeychain::NotImplemented: return KeychainStatus::notImplemented;
        case QKeychain::OtherError: return KeychainStatus::otherError;
    }
    return KeychainStatus::otherError;
}

// Runs a job to its end on the key-store thread.
KeychainStatus runJob(QKeychain::Job& job, const std::string& account) {
    job.setAutoDelete(false);
    // Never a plain file in place of a missing key store.
    job.setInsecureFallback(false);
    job.setKey(QString::fromStdString(account));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return statusOf(job.error());
}

}  // namespace

KeychainBackend::Read QtKeychainBackend::read(const std::string& service, const std::string& account) {
    return keychainThread().run([&]() -> Read {
        QKeychain::ReadPasswordJob job(QString::fromStdString(service));
        const KeychainStatus status = runJob(job, account);
        if (status != KeychainStatus::ok) return Read{status, {}};
        const QByteArray bytes = job.binaryData();
        return Read{status, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))};
    });
}

KeychainStatus QtKeychainBackend::write(const std::string& service, const std::string& account,
                                        const std::string& data) {
    return keychainThread().run([&] {
        QKeychain::WritePasswordJob job(QString::fromStdString(service));
        job.setBinaryData(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
        return runJob(job, account);
    });
}

KeychainStatus QtKeychainBackend::remove(const std::string& service, const std::string& account) {
    return keychainThread().run([&] {
        QKeychain::DeletePasswordJob job(QString::fromStdString(service));
        return runJob(job, account);
    });
}

}  // namespace dovede
