#include "app/platform/KeychainRefreshTokenStore.hpp"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QStringDecoder>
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
    static KeychainThread thread;
    return thread;
}

// Runs a job to its end on the key-store thread.
QKeychain::Error runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    // Never a plain file in place of a missing key store.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error();
}

AuthError keyStoreFailure(const char* operation, QKeychain::Job& job) {
    return AuthError::transport(std::string("Keychain ") + operation + " failed with status " +
                                std::to_string(static_cast<int>(job.error())) + ".");
}

AuthError unavailable() { return AuthError::keyStoreUnavailable("No key store is available on this computer."); }

// No provider, a locked store or one that refuses this application: nothing can be kept
// there, which is no fault of the session.
bool meansUnavailable(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::AccessDenied ||
           error == QKeychain::AccessDeniedByUser || error == QKeychain::NotImplemented;
}

// Whether the key store answers a read at all (the item found or not).
bool answersReads() {
    QKeychain::ReadPasswordJob job(QString::fromUtf8(KeychainRefreshTokenStore::service));
    job.setKey(QString::fromUtf8(KeychainRefreshTokenStore::account));
    const QKeychain::Error error = runJob(job);
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

}  // namespace

std::expected<std::optional<std::string>, AuthError> KeychainRefreshTokenStore::loadRefreshToken() {
    return keychainThread().run([]() -> std::expected<std::optional<std::string>, AuthError> {
        QKeychain::ReadPasswordJob job(QString::fromUtf8(service));
        job.setKey(QString::fromUtf8(account));
        const QKeychain::Error error = runJob(job);
        if (error == QKeychain::EntryNotFound) return std::nullopt;
        // A read that fails for any reason means there is nothing usable to read: the person
        // simply signs in, and the item (if any) stays for a later start.
        if (error != QKeychain::NoError) return std::unexpected(unavailable());
        const QByteArray bytes = job.binaryData();
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)QString(utf8(bytes));
        if (utf8.hasError()) return std::unexpected(AuthError{AuthError::InvalidResponse{}});
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
}

std::expected<void, AuthError> KeychainRefreshTokenStore::saveRefreshToken(std::string token) {
    return keychainThread().run([&token]() -> std::expected<void, AuthError> {
        QKeychain::WritePasswordJob job(QString::fromUtf8(service));
        job.setKey(QString::fromUtf8(account));
        // Replaces the item in place when it exists.
        job.setBinaryData(QByteArray(token.data(), static_cast<qsizetype>(token.size())));
        const QKeychain::Error error = runJob(job);
        if (error == QKeychain::NoError) return {};
        // A store that is not there fails the same way under any status (the Secret Service
        // missing on the session bus comes back as "other error"); one that still answers
        // reads exists and really failed this write.
        if (meansUnavailable(error) || !answersReads()) return std::unexpected(unavailable());
        return std::unexpected(keyStoreFailure("save", job));
    });
}

std::expected<void, AuthError> KeychainRefreshTokenStore::deleteRefreshToken() {
    return keychainThread().run([]() -> std::expected<void, AuthError> {
        QKeychain::DeletePasswordJob job(QString::fromUtf8(service));
        job.setKey(QString::fromUtf8(account));
        const QKeychain::Error error = runJob(job);
        if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
            if (meansUnavailable(error) || !answersReads()) return std::unexpected(unavailable());
            return std::unexpected(keyStoreFailure("delete", job));
        }
        return {};
    });
}

}  // namespace dovede
