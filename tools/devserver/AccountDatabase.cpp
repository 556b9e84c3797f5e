/*
 * Keeps accounts, sign-in sessions and hashed refresh tokens in SQLite, and answers the frequent
 * lookups from memory. Public operations take the one mutex for their whole length, so the
 * connection, the kept statements and both memories change together. Reads fill the memories with
 * positive answers only, and writes drop the entry they affect. Operations that touch several rows
 * run in an explicit transaction. A session starts with one refresh token, and each rotation swaps
 * the current token for a successor in the same session, until a replayed token or a sign-out
 * revokes it.
 */
#include "devserver/AccountDatabase.hpp"

#include "devserver/SqliteStatement.hpp"

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace dovede::devserver {
namespace {

using Statement = SqliteStatement;

// Written so that it can run on a database that already has its tables and rows. The last
// statement fills blank names only: in "ann@host" the "@" is at 4, so the first 3 characters,
// "ann", become the name. An address that starts with "@" or has none is left alone.
const char* const schema = R"sql(
CREATE TABLE IF NOT EXISTS users (
    id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    display_name TEXT,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id),
    created_at INTEGER NOT NULL,
    revoked INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS refresh_tokens (
    token_hash TEXT PRIMARY KEY,
    session_id TEXT NOT NULL REFERENCES sessions(id),
    expires_at INTEGER NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
);
-- Accounts made before sign-up started every name: members see the part of the address
-- before the "@" until the person sets a name in Profile.
UPDATE users SET display_name = substr(email, 1, instr(email, '@') - 1)
    WHERE (display_name IS NULL OR trim(display_name) = '') AND instr(email, '@') > 1;
)sql";

// Reads by position, so each query passed here must select id, email, password_hash, display_name,
// created_at in this order.
StoredUser readUser(const Statement& row) {
    return StoredUser{row.text(0), row.text(1), row.text(2), row.optionalText(3), row.integer(4)};
}

}  // namespace

std::expected<std::unique_ptr<AccountDatabase>, std::string> AccountDatabase::open(const std::filesystem::path& folder) {
    sqlite3* connection = nullptr;
    if (auto failure = openSqliteDatabase((folder / "accounts.sqlite3").string(), schema, connection)) {
        return std::unexpected(*failure);
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<AccountDatabase>(new AccountDatabase(connection));
}

// Closed once the kept statements are finalised, after this body.
AccountDatabase::~AccountDatabase() { sqlite3_close_v2(connection_); }

bool AccountDatabase::execute(const char* statement) {
    return sqlite3_exec(connection_, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::expected<bool, std::string> AccountDatabase::createUser(const StoredUser& user) {
    std::lock_guard lock(mutex_);
    Statement insert(statements_,
                     "INSERT INTO users (id, email, password_hash, display_name, created_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, user.id).bind(2, user.email).bind(3, user.passwordHash).bind(4, user.displayName).bind(5, user.createdAt);
    const int result = insert.step();
    if (result == SQLITE_DONE) return true;
    // A repeated id breaks a constraint as well, so false is not limited to a taken e-mail.
    if (result == SQLITE_CONSTRAINT) return false;
    return std::unexpected(std::string(sqlite3_errmsg(connection_)));
}

std::optional<StoredUser> AccountDatabase::userByEmail(const std::string& email) {
    std::lock_guard lock(mutex_);
    Statement select(statements_, "SELECT id, email, password_hash, display_name, created_at FROM users WHERE email = ?");
    select.bind(1, email);
    if (select.step() != SQLITE_ROW) return std::nullopt;
    return readUser(select);
}

// A miss is not remembered, so an account created later is found at once. The caller gets a copy,
// because a later erase or clear would leave a reference dangling.
std::optional<StoredUser> AccountDatabase::userByID(const std::string& id) {
    std::lock_guard lock(mutex_);
    if (const auto remembered = usersByID_.find(id); remembered != usersByID_.end()) return remembered->second;
    Statement select(statements_, "SELECT id, email, password_hash, display_name, created_at FROM users WHERE id = ?");
    select.bind(1, id);
    if (select.step() != SQLITE_ROW) return std::nullopt;
    // Only this map is emptied; its entries are read again from the database when next asked for.
    if (usersByID_.size() >= rememberedAtMost) usersByID_.clear();
    return usersByID_.emplace(id, readUser(select)).first->second;
}

bool AccountDatabase::setDisplayName(const std::string& userID, const std::string& displayName) {
    std::lock_guard lock(mutex_);
    // Forgotten before the update, but under the same lock, so no reader can put the old name back
    // in between.
    usersByID_.erase(userID);
    Statement update(statements_, "UPDATE users SET display_name = ? WHERE id = ?");
    update.bind(1, displayName).bind(2, userID);
    // An update that matches no row also ends in SQLITE_DONE; the change count is what tells an
    // unknown user apart.
    return update.step() == SQLITE_DONE && sqlite3_changes(connection_) == 1;
}

bool AccountDatabase::createSession(const std::string& sessionID, const std::string& userID,
                                    const std::string& refreshTokenHash, std::int64_t now,
                                    std::int64_t refreshExpiresAt) {
    std::lock_guard lock(mutex_);
    if (!execute("BEGIN IMMEDIATE")) return false;
    Statement session(statements_, "INSERT INTO sessions (id, user_id, created_at) VALUES (?, ?, ?)");
    session.bind(1, sessionID).bind(2, userID).bind(3, now);
    Statement token(statements_, "INSERT INTO refresh_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)");
    token.bind(1, refreshTokenHash).bind(2, sessionID).bind(3, refreshExpiresAt);
    // The session row goes in first, as the token row refers to it. If either fails, neither is
    // kept.
    if (session.step() != SQLITE_DONE || token.step() != SQLITE_DONE) {
        execute("ROLLBACK");
        return false;
    }
    return execute("COMMIT");
}

// Only "active" is remembered. Unknown and revoked sessions are looked up each time, so a session
// created after a failed question is seen.
bool AccountDatabase::sessionIsActive(const std::string& sessionID) {
    std::lock_guard lock(mutex_);
    if (activeSessions_.contains(sessionID)) return true;
    Statement select(statements_, "SELECT revoked FROM sessions WHERE id = ?");
    select.bind(1, sessionID);
    if (select.step() != SQLITE_ROW || select.integer(0) != 0) return false;
    if (activeSessions_.size() >= rememberedAtMost) activeSessions_.clear();
    activeSessions_.insert(sessionID);
    return true;
}

void AccountDatabase::revokeSession(const std::string& sessionID) {
    std::lock_guard lock(mutex_);
    activeSessions_.erase(sessionID);
    Statement update(statements_, "UPDATE sessions SET revoked = 1 WHERE id = ?");
    update.bind(1, sessionID);
    update.step();
}

std::expected<AccountDatabase::Rotation, RefreshRefusal> AccountDatabase::rotateRefreshToken(
    const std::string& tokenHash, const std::string& successorHash, std::int64_t now, std::int64_t successorExpiresAt) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock before the token is read, so no other connection can mark it
    // used between the check and the update.
    if (!execute("BEGIN IMMEDIATE")) return std::unexpected(RefreshRefusal::unknown);
    // Ends the transaction for a refusal. Reuse is the one refusal that has written something, the
    // revocation, so it must be committed; the others roll back.
    auto refuse = [this](RefreshRefusal why) {
        execute(why == RefreshRefusal::reused ? "COMMIT" : "ROLLBACK");
        return std::unexpected(why);
    };
    Statement select(statements_,
                     "SELECT t.session_id, t.expires_at, t.used, s.user_id, s.revoked FROM refresh_tokens t "
                     "JOIN sessions s ON s.id = t.session_id WHERE t.token_hash = ?");
    select.bind(1, tokenHash);
    if (select.step() != SQLITE_ROW) return refuse(RefreshRefusal::unknown);
    Rotation rotation{select.text(3), select.text(0)};
    const std::int64_t expiresAt = select.integer(1);
    const bool used = select.integer(2) != 0;
    const bool revoked = select.integer(4) != 0;
    // Checked before `used`, so a replayed token of a session already revoked is answered as
    // unknown, not as reused.
    if (revoked) return refuse(RefreshRefusal::unknown);
    // Checked before the expiry, so replaying a used token revokes its session even after that
    // token has expired.
    if (used) {
        activeSessions_.erase(rotation.sessionID);
        Statement revoke(statements_, "UPDATE sessions SET revoked = 1 WHERE id = ?");
        revoke.bind(1, rotation.sessionID);
        revoke.step();
        return refuse(RefreshRefusal::reused);
    }
    if (expiresAt <= now) return refuse(RefreshRefusal::expired);
    Statement markUsed(statements_, "UPDATE refresh_tokens SET used = 1 WHERE token_hash = ?");
    markUsed.bind(1, tokenHash);
    Statement insert(statements_, "INSERT INTO refresh_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)");
    insert.bind(1, successorHash).bind(2, rotation.sessionID).bind(3, successorExpiresAt);
    // Database failures are reported as unknown too. Once rolled back, the old token is still
    // unused and can be presented again.
    if (markUsed.step() != SQLITE_DONE || insert.step() != SQLITE_DONE || !execute("COMMIT")) {
        execute("ROLLBACK");
        return std::unexpected(RefreshRefusal::unknown);
    }
    return rotation;
}

}  // namespace dovede::devserver
