// Databases opened through the VFS that gathers log writes: connections that interleave
// their commits, one of them rolling back a transaction whose pages already went to the log,
// each see every commit and leave a sound database; a writer killed at any moment loses
// none of the commits it was told had succeeded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <string>

#include "devserver/GatheredWalVfs.hpp"
#include "devserver/SqliteStatement.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede::devserver {
namespace gathered_wal_vfs_tests {

const char* const rowsSchema = "CREATE TABLE IF NOT EXISTS rows (id INTEGER PRIMARY KEY, body TEXT NOT NULL);";

sqlite3* openRows(const std::string& path, const char* vfs) {
    sqlite3* connection = nullptr;
    if (auto failure = openSqliteDatabase(path, rowsSchema, connection, vfs)) throw std::runtime_error(*failure);
    return connection;
}

bool run(sqlite3* connection, const char* sql) { return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A body that spans pages, so a row's commit writes several frames.
std::string bodyOf(std::int64_t id) { return std::string(3000 + static_cast<std::size_t>(id % 7) * 700, static_cast<char>('a' + id % 26)); }

bool insert(sqlite3* connection, std::int64_t id) {
    SqliteStatement statement(connection, "INSERT INTO rows (id, body) VALUES (?, ?)");
    statement.bind(1, id).bind(2, bodyOf(id));
    return statement.run();
}

bool commitRows(sqlite3* connection, std::int64_t first, std::int64_t count) {
    if (!run(connection, "BEGIN IMMEDIATE")) return false;
    for (std::int64_t id = first; id < first + count; ++id) {
        if (!insert(connection, id)) {
            run(connection, "ROLLBACK");
            return false;
        }
    }
    return run(connection, "COMMIT");
}

// The rows' ids whose bodies read back as written; every other row is counted as damaged.
struct Found {
    std::set<std::int64_t> sound;
    std::int64_t damaged = 0;
};

Found rowsOf(sqlite3* connection) {
    Found found;
    SqliteStatement select(connection, "SELECT id, body FROM rows");
    while (select.nextRow()) {
        const std::int64_t id = select.integer(0);
        if (select.text(1) == bodyOf(id)) {
            found.sound.insert(id);
        } else {
            ++found.damaged;
        }
    }
    return found;
}

std::string integrity(sqlite3* connection) {
    SqliteStatement check(connection, "PRAGMA integrity_check");
    return check.nextRow() ? check.text(0) : "no answer";
}

TEST(GatheredWalVfs, ConnectionsInterleavingCommitsAndRollbacksSeeEveryCommitAndLeaveASoundDatabase) {
    ASSERT_NE(GatheredWalVfs::name(), nullptr);
    testing::ScratchFolder folder;
    const std::string path = (folder / "rows.sqlite3").string();
    sqlite3* first = openRows(path, GatheredWalVfs::name());
    sqlite3* second = openRows(path, GatheredWalVfs::name());
    // A small page cache: a large transaction writes its pages to the log before its end.
    ASSERT_TRUE(run(first, "PRAGMA cache_size=8"));
    std::set<std::int64_t> committed;
    std::int64_t next = 1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Pages of this transaction reach the log, then it is rolled back: its frames are
        // dead, and the other connection writes its own over them next.
        ASSERT_TRUE(run(first, "BEGIN IMMEDIATE"));
        for (std::int64_t id = 1'000'000; id < 1'000'060; ++id) ASSERT_TRUE(insert(first, id + round * 100));
        ASSERT_TRUE(run(first, "ROLLBACK"));
        ASSERT_TRUE(commitRows(second, next, 3));
        for (std::int64_t id = next; id < next + 3; ++id) committed.insert(id);
        next += 3;
        ASSERT_TRUE(commitRows(first, next, 2));
        for (std::int64_t id = next; id < next + 2; ++id) committed.insert(id);
        next += 2;
        for (sqlite3* connection : {first, second}) {
            const Found found = rowsOf(connection);
            EXPECT_EQ(found.sound, committed);
            EXPECT_EQ(found.damaged, 0);
        }
    }
    sqlite3_close_v2(first);
    sqlite3_close_v2(second);

    sqlite3* plain = openRows(path, nullptr);
    EXPECT_EQ(integrity(plain), "ok");
    EXPECT_EQ(rowsOf(plain).sound, committed);
    sqlite3_close_v2(plain);
}

TEST(GatheredWalVfs, AWriterKilledAtAnyMomentLosesNoCommitItWasToldOf) {
    ASSERT_NE(GatheredWalVfs::name(), nullptr);
    testing::ScratchFolder folder;
    const std::string path = (folder / "rows.sqlite3").string();
    int acknowledgements[2];
    ASSERT_EQ(::pipe(acknowledgements), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: each commit that succeeded is told to the parent, then the next begins.
        ::close(acknowledgements[0]);
        sqlite3* writer = openRows(path, GatheredWalVfs::name());
        for (std::int64_t id = 1;; id += 2) {
            if (!commitRows(writer, id, 2)) ::_exit(3);
            if (::write(acknowledgements[1], &id, sizeof id) != sizeof id) ::_exit(4);
        }
    }
    ::close(acknowledgements[1]);
    std::set<std::int64_t> told;
    std::int64_t id = 0;
    // Past the log's first automatic checkpoint (1,000 pages), then killed wherever it is.
    while (told.size() < 400 && ::read(acknowledgements[0], &id, sizeof id) == sizeof id) {
        told.insert(id);
        told.insert(id + 1);
    }
    ::kill(child, SIGKILL);
    while (::read(acknowledgements[0], &id, sizeof id) == sizeof id) {
        told.insert(id);
        told.insert(id + 1);
    }
    ::close(acknowledgements[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << WEXITSTATUS(status);

    sqlite3* plain = openRows(path, nullptr);
    EXPECT_EQ(integrity(plain), "ok");
    const Found found = rowsOf(plain);
    EXPECT_EQ(found.damaged, 0);
    for (const std::int64_t acknowledged : told) EXPECT_TRUE(found.sound.contains(acknowledged)) << acknowledged;
    sqlite3_close_v2(plain);
}

}  // namespace gathered_wal_vfs_tests
}  // namespace dovede::devserver
