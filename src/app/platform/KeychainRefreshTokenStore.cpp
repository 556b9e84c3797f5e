#include "app/platform/KeychainRefreshTokenStore.hpp"

#include <QByteArray>
#include <QStringDecoder>

#include "app/platform/BoundedKeychainBackend.hpp"
#include "app/platform/QtKeychainBackend.hpp"

namespace dovede {
namespace {

AuthError unavailable() { return AuthError::keyStoreUnavailable("No key store is available on this computer."); }

// No provider, a locked store or one that refuses this application: nothing can be kept
// there, which is no fault of the session.
bool meansUnavailable(KeychainStatus status) {
    return status == KeychainStatus::noBackendAvailable || status == KeychainStatus::accessDenied ||
           status == KeychainStatus::accessDeniedByUser || status == KeychainStatus::notImplemented;
}

bool isUTF8(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)QString(utf8(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))));
    return !utf8.hasError();
}

}  // namespace

// Bounded: a key store that does not answer is no key store, not a sign-in that waits.
KeychainRefreshTokenStore::KeychainRefreshTokenStore()
    : KeychainRefreshTokenStore(std::make_shared<BoundedKeychainBackend>(std::make_shared<QtKeychainBackend>())) {}

KeychainRefreshTokenStore::KeychainRefreshTokenStore(std::shared_ptr<KeychainBackend> backend)
    : backend_(std::move(backend)) {}

std::expected<std::optional<std::string>, AuthError> KeychainRefreshTokenStore::loadRefreshToken() {
    if (refused_) return std::unexpected(unavailable());
    KeychainBackend::Read read = backend_->read(service, account);
    if (read.status == KeychainStatus::entryNotFound) return std::nullopt;
    // A read that fails for any reason means there is nothing usable to read: the person
    // simply signs in, and the item (if any) stays for a later start.
    if (read.status != KeychainStatus::ok) return std::unexpected(unavailable());
    if (!isUTF8(read.data)) return std::unexpected(AuthError{AuthError::InvalidResponse{}});
    return std::move(read.data);
}

std::expected<void, AuthError> KeychainRefreshTokenStore::saveRefreshToken(std::string token) {
    if (refused_) return std::unexpected(unavailable());
    if (backend_->write(service, account, token) == KeychainStatus::ok) return {};
    // Whatever the status, a store that did not take the token cannot keep this session:
    // missing (the Secret Service absent from the session bus comes back as "other
    // error"), locked, or refusing, the person cancelling its prompt included. The session
    // lives in memory instead, and the store is asked nothing more this run.
    refused_ = true;
    return std::unexpected(unavailable());
}

std::expected<void, AuthError> KeychainRefreshTokenStore::deleteRefreshToken() {
    if (refused_) return std::unexpected(unavailable());
    const KeychainStatus status = backend_->remove(service, account);
    if (status == KeychainStatus::ok || status == KeychainStatus::entryNotFound) return {};
    if (meansUnavailable(status)) return std::unexpected(unavailable());
    // A store that still answers reads exists and really failed this delete.
    const KeychainStatus reads = backend_->read(service, account).status;
    if (reads != KeychainStatus::ok && reads != KeychainStatus::entryNotFound) return std::unexpected(unavailable());
    return std::unexpected(AuthError::transport("Keychain delete failed with status " +
                                                std::to_string(static_cast<int>(status)) + "."));
}

}  // namespace dovede
