#include "app/platform/KeychainRefreshTokenStore.hpp"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QStringDecoder>

namespace dovede {
namespace {

// Runs a key-store job to its end. QtKeychain reports through a signal, so a local event
// loop waits for it; the job belongs to this function.
QKeychain::Error runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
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

}  // namespace

std::expected<std::optional<std::string>, AuthError> KeychainRefreshTokenStore::loadRefreshToken() {
    QKeychain::ReadPasswordJob job(QString::fromUtf8(service));
    job.setKey(QString::fromUtf8(account));
    const QKeychain::Error error = runJob(job);
    if (error == QKeychain::EntryNotFound) return std::nullopt;
    if (error != QKeychain::NoError) return std::unexpected(keyStoreFailure("read", job));
    const QByteArray bytes = job.binaryData();
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(bytes));
    if (utf8.hasError()) return std::unexpected(AuthError{AuthError::InvalidResponse{}});
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::expected<void, AuthError> KeychainRefreshTokenStore::saveRefreshToken(std::string token) {
    QKeychain::WritePasswordJob job(QString::fromUtf8(service));
    job.setKey(QString::fromUtf8(account));
    // Replaces the item in place when it exists.
    job.setBinaryData(QByteArray(token.data(), static_cast<qsizetype>(token.size())));
    if (runJob(job) != QKeychain::NoError) return std::unexpected(keyStoreFailure("save", job));
    return {};
}

std::expected<void, AuthError> KeychainRefreshTokenStore::deleteRefreshToken() {
    QKeychain::DeletePasswordJob job(QString::fromUtf8(service));
    job.setKey(QString::fromUtf8(account));
    const QKeychain::Error error = runJob(job);
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
        return std::unexpected(keyStoreFailure("delete", job));
    }
    return {};
}

}  // namespace dovede
