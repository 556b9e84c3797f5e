// A connection's statements prepared once and kept: a kept statement comes back reset and
// unbound, ends the read it stood in, and a caller that asks for one already in use gets
// one of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "devserver/SqliteStatement.hpp"
#include "devserver/SqliteStatementCache.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede::devserver {
namespace sqlite_statement_cache_tests {

const char* const cacheTestSchema = "CREATE TABLE IF NOT EXISTS notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL);";
const char* const cacheTestSelect = "SELECT body FROM notes WHERE id >= ? ORDER BY id";

// Two connections to one database, as the server keeps one for reads and one for appends.
struct TwoConnections {
    testing::ScratchFolder folder;
    sqlite3* reader = nullptr;
    sqlite3* writer = nullptr;

    TwoConnections() {
        const std::string path = (folder.path() / "notes.sqlite3").string();
        if (openSqliteDatabase(path, cacheTestSchema, reader) || openSqliteDatabase(path, cacheTestSchema, writer)) {
            throw std::runtime_error("the test database did not open");
        }
    }
    ~TwoConnections() {
        sqlite3_close_v2(reader);
        sqlite3_close_v2(writer);
    }

    void insert(std::int64_t id, const std::string& body) {
        SqliteStatement statement(writer, "INSERT INTO notes (id, body) VALUES (?, ?)");
        statement.bind(1, id).bind(2, body);
        if (!statement.run()) throw std::runtime_error("the test row was not written");
    }
};

std::vector<std::string> bodiesFrom(SqliteStatementCache& cache, std::int64_t firstID) {
    return allRows(cache, cacheTestSelect, firstColumnText, firstID);
}

TEST(SqliteStatementCache, AKeptStatementComesBackResetAndSeesLaterCommits) {
    TwoConnections db;
    db.insert(1, "one");
    db.insert(2, "two");
    SqliteStatementCache cache(db.reader);
    {
        // Left standing on its first row: its read is still open until it is handed back.
        SqliteStatement stopped(cache, cacheTestSelect);
        stopped.bind(1, std::int64_t{1});
        ASSERT_TRUE(stopped.nextRow());
        EXPECT_EQ(stopped.text(0), "one");
    }
    // A commit from the other connection after that read is seen: the kept statement no
    // longer holds the old snapshot.
    db.insert(3, "three");
    EXPECT_EQ(bodiesFrom(cache, 1), (std::vector<std::string>{"one", "two", "three"}));
    // The same statement with another value starts over from its first row.
    EXPECT_EQ(bodiesFrom(cache, 3), (std::vector<std::string>{"three"}));
    {
        // Bindings do not outlive their caller: an unbound parameter is NULL, which
        // matches no row.
        SqliteStatement unbound(cache, cacheTestSelect);
        EXPECT_FALSE(unbound.nextRow());
    }
}

TEST(SqliteStatementCache, AStatementInUseIsNotSharedWithASecondCaller) {
    TwoConnections db;
    for (std::int64_t id = 1; id <= 3; ++id) db.insert(id, "note " + std::to_string(id));
    SqliteStatementCache cache(db.reader);
    SqliteStatement outer(cache, cacheTestSelect);
    outer.bind(1, std::int64_t{1});
    std::vector<std::string> pairs;
    while (outer.nextRow()) {
        // The same SQL while the outer statement still walks its rows.
        for (const auto& inner : bodiesFrom(cache, 2)) pairs.push_back(outer.text(0) + " / " + inner);
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"note 1 / note 2", "note 1 / note 3", "note 2 / note 2",
                                               "note 2 / note 3", "note 3 / note 2", "note 3 / note 3"}));
}

TEST(SqliteStatementCache, SQLThatDoesNotPrepareGivesAStatementThatIsNotOk) {
    TwoConnections db;
    SqliteStatementCache cache(db.reader);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        SqliteStatement broken(cache, "SELECT nothing FROM nowhere");
        EXPECT_FALSE(broken.ok());
        EXPECT_FALSE(broken.nextRow());
    }
}

// A transaction run on the cache's kept BEGIN, COMMIT and ROLLBACK, again and again as the
// appends' connection does: each one committed is seen by the other connection, each one
// left uncommitted is undone whole, and the next begins cleanly either way.
TEST(SqliteStatementCache, TransactionsOfKeptStatementsCommitOrRollBackEveryTime) {
    TwoConnections db;
    SqliteStatementCache writer(db.writer);
    SqliteStatementCache reader(db.reader);
    std::vector<std::string> expected;
    for (std::int64_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const auto insert = [&](std::int64_t id) {
            SqliteStatement statement(writer, "INSERT INTO notes (id, body) VALUES (?, ?)");
            statement.bind(1, id).bind(2, "note " + std::to_string(id));
            return statement.run();
        };
        {
            SqliteTransaction kept(writer);
            ASSERT_TRUE(kept.began());
            ASSERT_TRUE(insert(round * 10));
            ASSERT_TRUE(runKept(writer, "SAVEPOINT part"));
            ASSERT_TRUE(insert(round * 10 + 1));
            ASSERT_TRUE(runKept(writer, "ROLLBACK TO part"));
            ASSERT_TRUE(runKept(writer, "RELEASE part"));
            EXPECT_TRUE(kept.commit());
        }
        expected.push_back("note " + std::to_string(round * 10));
        EXPECT_EQ(allRows(reader, cacheTestSelect, firstColumnText, std::int64_t{0}), expected);
        {
            SqliteTransaction abandoned(writer);
            ASSERT_TRUE(abandoned.began());
            ASSERT_TRUE(insert(round * 10 + 2));
        }
        EXPECT_EQ(allRows(reader, cacheTestSelect, firstColumnText, std::int64_t{0}), expected);
    }
}

}  // namespace sqlite_statement_cache_tests
}  // namespace dovede::devserver
