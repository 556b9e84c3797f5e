#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "devserver/SqliteStatementCache.hpp"

struct sqlite3;

namespace dovede::devserver {

struct StoredUser {
    std::string id;
    std::string email;
    std::string passwordHash;
    std::optional<std::string> displayName;
    std::int64_t createdAt = 0;
};

// Why a refresh token was refused.
enum class RefreshRefusal { unknown, reused, expired };

// The development server's state in one SQLite file ("accounts.sqlite3" in its data
// folder), in WAL mode with full sync: every write is one transaction, committed before
// the answer goes out, so an acknowledged write survives a crash. Refresh tokens are kept
// only as SHA-256 hashes. Safe to use from several threads (one connection, one lock).
// Every request asks for its session and its account: both are remembered once read, and
// since every change to them goes through this class, which forgets what it changes under
// the same lock, a revoked session is refused from the next question on.
class AccountDatabase {
public:
    static std::expected<std::unique_ptr<AccountDatabase>, std::string> open(const std::filesystem::path& folder);
    ~AccountDatabase();
    AccountDatabase(const AccountDatabase&) = delete;
    AccountDatabase& operator=(const AccountDatabase&) = delete;

    // False when the e-mail (already normalised) has an account.
    std::expected<bool, std::string> createUser(const StoredUser& user);
    std::optional<StoredUser> userByEmail(const std::string& email);
    std::optional<StoredUser> userByID(const std::string& id);
    bool setDisplayName(const std::string& userID, const std::string& displayName);

    // A new session with its first refresh token.
    bool createSession(const std::string& sessionID, const std::string& userID, const std::string& refreshTokenHash,
                       std::int64_t now, std::int64_t refreshExpiresAt);
    bool sessionIsActive(const std::string& sessionID);
    void revokeSession(const std::string& sessionID);

    struct Rotation {
        std::string userID;
        std::string sessionID;
    };
    // Marks the token used and stores its successor in one transaction. A reused token
    // revokes its whole session: someone else may hold the newer one.
    std::expected<Rotation, RefreshRefusal> rotateRefreshToken(const std::string& tokenHash,
                                                               const std::string& successorHash, std::int64_t now,
                                                               std::int64_t successorExpiresAt);

private:
    explicit AccountDatabase(sqlite3* connection) : connection_(connection) {}
    bool execute(const char* statement);
    // Forgets every remembered session and account once there are this many of either, so
    // the memory stays bounded whatever the number of sign-ins.
    static constexpr std::size_t rememberedAtMost = 65'536;

    sqlite3* connection_;
    std::mutex mutex_;
    SqliteStatementCache statements_{connection_};
    std::unordered_set<std::string> activeSessions_;
    std::unordered_map<std::string, StoredUser> usersByID_;
};

}  // namespace dovede::devserver
