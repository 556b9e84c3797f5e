/*
 * Fixes the JSON forms of a workspace binding, a pending project creation and the envelope that
 * holds both, then checks the store that keeps this envelope in one file. The first tests encode
 * and decode in memory, and the later ones go through a scratch folder. Loading gives an envelope
 * or an error with a readable description, and a missing file counts as the empty envelope. Saving
 * first moves aside a file that it cannot read, so the two operations share one notion of what is
 * readable.
 */
#include <gtest/gtest.h>

#include "core/models/sharing/PendingSharedProjectCreationJson.hpp"
#include "core/models/sync/SharedWorkspaceCacheEnvelopeJson.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBindingJson.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "support/ScratchFolder.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace shared_workspace_cache_store_tests {

using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

// The groups made of letters let the tests tell upper from lower case: JSON keeps these
// identifiers in upper case, while the local project identifier uses lower case.
const UUID workspace = *UUID::parse("AAAAAAAA-0000-4000-8000-000000000001");
const UUID project = *UUID::parse("BBBBBBBB-0000-4000-8000-000000000002");

// The slash in the workspace name is there to show escaping in the saved file. No contract version
// is passed; the collective mode brings it to 3.
SharedWorkspaceProjectBinding binding() {
    return SharedWorkspaceProjectBinding(ProjectID("project.local"), workspace, project, "Team / Ops", "Launch",
                                         SharedWorkspaceRole::owner, 12, ProjectBoardMode::collective);
}

// Builds a binding without boardMode or eventContractVersion and puts extra before the closing
// brace, so extra must be empty or begin with a comma. The text lives in one static string that
// the next call overwrites; copy the result before calling again.
const char* bindingJSON(const char* extra) {
    static std::string text;
    text = std::string(R"({"localProjectID":"project.local","workspaceID":"AAAAAAAA-0000-4000-8000-000000000001",)"
                       R"("serverProjectID":"BBBBBBBB-0000-4000-8000-000000000002","workspaceName":"W","projectName":"P",)"
                       R"("role":"member","lastServerSequence":3)") +
           extra + "}";
    return text.c_str();
}

TEST(SharedWorkspaceProjectBinding, BoardModeAndContractVersionDefaultWhenMissing) {
    struct Case {
        const char* extra;
        ProjectBoardMode mode;
        std::int64_t version;
    };
    // A missing or null mode becomes personal. A missing version follows the mode, 2 for personal
    // and 3 for collective, but a version that is present is kept, as the last row shows with
    // collective and 2.
    const Case cases[] = {
        {"", ProjectBoardMode::personal, 2},
        {R"(,"boardMode":null)", ProjectBoardMode::personal, 2},
        {R"(,"boardMode":"collective")", ProjectBoardMode::collective, 3},
        {R"(,"boardMode":"collective","eventContractVersion":2)", ProjectBoardMode::collective, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        auto decoded = json::decodeText<SharedWorkspaceProjectBinding>(bindingJSON(c.extra));
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(decoded->boardMode, c.mode);
        EXPECT_EQ(decoded->eventContractVersion, c.version);
        // A version filled in by default is still written out, so later readers need not derive
        // it.
        EXPECT_NE(testing::canonicalJSON(*decoded).find("\"eventContractVersion\""), std::string::npos);
    }
    // Swaps the six letters of the role for a value that is not known. Unlike a missing mode, an
    // unknown role has no fallback and the binding fails to decode.
    EXPECT_FALSE(json::decodeText<SharedWorkspaceProjectBinding>(
        std::string(bindingJSON("")).replace(std::string(bindingJSON("")).find("member"), 6, "admin")));
    EXPECT_EQ(binding().eventContractVersion, 3);
    EXPECT_TRUE(binding().isOwner());
}

TEST(SharedWorkspaceProjectBinding, AnOldBindingIsWrittenBackWithAllNineKeys) {
    auto decoded = json::decodeText<SharedWorkspaceProjectBinding>(bindingJSON(""));
    ASSERT_TRUE(decoded);
    // The input has seven keys; the two defaults, boardMode and eventContractVersion, make nine on
    // the way out.
    EXPECT_EQ(testing::canonicalJSON(*decoded),
              R"({"boardMode":"personal","eventContractVersion":2,"lastServerSequence":3,)"
              R"("localProjectID":"project.local","projectName":"P","role":"member",)"
              R"("serverProjectID":"BBBBBBBB-0000-4000-8000-000000000002",)"
              R"("workspaceID":"AAAAAAAA-0000-4000-8000-000000000001","workspaceName":"W"})");
    EXPECT_EQ(testing::roundTrip(*decoded), *decoded);
    EXPECT_EQ(testing::canonicalJSON(SharedWorkspaceCacheEnvelope::empty()), R"({"bindings":[],"schemaVersion":2})");
}

TEST(SharedWorkspaceProjectBinding, CanonicalLocalIdentifierIsSharedAndTheLowerCaseUUID) {
    const auto id = SharedWorkspaceProjectBinding::canonicalLocalProjectID(project);
    // The prefix of 7 characters and the UUID of 36 give the length 43.
    EXPECT_EQ(id.rawValue, "shared.bbbbbbbb-0000-4000-8000-000000000002");
    EXPECT_EQ(id.rawValue.size(), 43u);
}

TEST(PendingSharedProjectCreation, OptionalIdentifiersAreLeftOutAndTheModeIsRequired) {
    const PendingSharedProjectCreation pending{"Launch", ProjectBoardMode::personal, workspace};
    // Only the three members that were set appear; absent identifiers are not written as null.
    EXPECT_EQ(testing::canonicalJSON(pending),
              R"({"boardMode":"personal","clientCreationID":"AAAAAAAA-0000-4000-8000-000000000001","normalizedName":"Launch"})");
    EXPECT_EQ(testing::roundTrip(pending), pending);
    // Without a mode this does not decode, whereas a binding in the same state falls back to
    // personal.
    EXPECT_FALSE(json::decodeText<PendingSharedProjectCreation>(
        R"({"normalizedName":"x","clientCreationID":"AAAAAAAA-0000-4000-8000-000000000001"})"));
    EXPECT_EQ(testing::canonicalJSON(SharedWorkspaceCacheEnvelope::empty()), R"({"bindings":[],"schemaVersion":2})");
}

// The account folder is not made here, so tests can see whether the store creates it.
class SharedWorkspaceCacheStoreTests : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    std::filesystem::path url = folder / "account" / "shared-workspaces.json";
    SharedWorkspaceCacheStore store{url};
};

TEST_F(SharedWorkspaceCacheStoreTests, NoFileIsTheEmptyCache) {
    EXPECT_EQ(store.load(), SharedWorkspaceCacheEnvelope::empty());
    // Loading only reads: it must not leave a new folder behind.
    EXPECT_FALSE(std::filesystem::exists(url.parent_path()));
}

TEST_F(SharedWorkspaceCacheStoreTests, SavesPrettyWithSortedKeysAndEscapedSlashesIntoANewFolder) {
    const SharedWorkspaceCacheEnvelope envelope{2, {binding()}, std::nullopt};
    ASSERT_TRUE(store.save(envelope));
    // The file form differs from the canonical one in its indentation, the spaces on both sides of
    // each colon and the escaped slash. It ends at the last brace with no newline.
    EXPECT_EQ(readFile(url),
              "{\n"
              "  \"bindings\" : [\n"
              "    {\n"
              "      \"boardMode\" : \"collective\",\n"
              "      \"eventContractVersion\" : 3,\n"
              "      \"lastServerSequence\" : 12,\n"
              "      \"localProjectID\" : \"project.local\",\n"
              "      \"projectName\" : \"Launch\",\n"
              "      \"role\" : \"owner\",\n"
              "      \"serverProjectID\" : \"BBBBBBBB-0000-4000-8000-000000000002\",\n"
              "      \"workspaceID\" : \"AAAAAAAA-0000-4000-8000-000000000001\",\n"
              "      \"workspaceName\" : \"Team \\/ Ops\"\n"
              "    }\n"
              "  ],\n"
              "  \"schemaVersion\" : 2\n"
              "}");
    EXPECT_EQ(store.load(), envelope);

    const SharedWorkspaceCacheEnvelope withPending{2, {}, PendingSharedProjectCreation{"N", ProjectBoardMode::personal, project}};
    ASSERT_TRUE(store.save(withPending));
    EXPECT_EQ(store.load(), withPending);
    // The second save replaced a readable file, so neither a set-aside copy nor a temporary file
    // may remain.
    EXPECT_EQ(folderEntries(url.parent_path()), std::vector<std::string>{"shared-workspaces.json"});
}

TEST_F(SharedWorkspaceCacheStoreTests, VersionsAndDamagedFiles) {
    const std::string pending = R"("pendingProjectCreation":{"normalizedName":"N","boardMode":"personal",)"
                                R"("clientCreationID":"AAAAAAAA-0000-4000-8000-000000000001"})";
    // This version 1 file holds a well-formed pending creation, yet the load drops it, keeps the
    // binding and reports version 2.
    writeFile(url, R"({"schemaVersion":1,"bindings":[)" + std::string(bindingJSON("")) + "]," + pending + "}");
    auto v1 = store.load();
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->schemaVersion, 2);
    EXPECT_EQ(v1->bindings.size(), 1u);
    EXPECT_FALSE(v1->pendingProjectCreation);

    struct Case {
        std::string content;
        std::string sentenceStart;
    };
    // Versions on either side of the accepted 1 and 2 are named in the message. Broken JSON and a
    // missing bindings member share the other sentence, which ends in a space because the reason
    // follows it.
    const Case cases[] = {
        {R"({"schemaVersion":3,"bindings":[]})", "Shared workspace cache uses an unsupported schema version: 3."},
        {R"({"schemaVersion":0,"bindings":[]})", "Shared workspace cache uses an unsupported schema version: 0."},
        {"{not json", "Shared workspace cache could not be read. "},
        {R"({"schemaVersion":2})", "Shared workspace cache could not be read. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(url, c.content);
        auto loaded = store.load();
        ASSERT_FALSE(loaded);
        EXPECT_TRUE(loaded.error().errorDescription().starts_with(c.sentenceStart)) << loaded.error().errorDescription();
        // A failed load must not touch the file, since its content may still be wanted and a later
        // save moves it aside.
        EXPECT_EQ(readFile(url), c.content);
    }

    writeFile(url, R"({"schemaVersion":2,"bindings":[]})");
    EXPECT_EQ(store.load(), SharedWorkspaceCacheEnvelope::empty());
}

TEST_F(SharedWorkspaceCacheStoreTests, AnUnreadableFileIsMovedAsideBeforeASaveNeverWrittenOver) {
    // One binding that does not decode makes the whole file unreadable; saving the
    // bindings still in memory must not lose the others that were in it.
    const std::string damaged = R"({"schemaVersion":2,"bindings":[)" + std::string(bindingJSON("")) + "," +
                                std::string(bindingJSON(R"(,"boardMode":"Collective")")) + "]}";
    const std::string newer = R"({"schemaVersion":3,"bindings":[]})";
    writeFile(url, damaged);
    ASSERT_FALSE(store.load());
    const SharedWorkspaceCacheEnvelope next{2, {binding()}, std::nullopt};
    ASSERT_TRUE(store.save(next));
    EXPECT_EQ(store.load(), next);
    EXPECT_EQ(readFile(folder / "account" / "shared-workspaces.unreadable.json"), damaged);

    // A file from a newer version counts as unreadable too. No load comes before this save, so the
    // store has to examine the file itself. The first set-aside name is taken, so the copy gets -2
    // and the earlier one survives.
    writeFile(url, newer);
    ASSERT_TRUE(store.save(next));
    EXPECT_EQ(readFile(folder / "account" / "shared-workspaces.unreadable-2.json"), newer);
    // The expected names are in byte order, where the hyphen comes before the full stop, so the -2
    // copy is listed first.
    EXPECT_EQ(folderEntries(url.parent_path()),
              (std::vector<std::string>{"shared-workspaces.json", "shared-workspaces.unreadable-2.json",
                                        "shared-workspaces.unreadable.json"}));

    // A readable file is simply replaced.
    ASSERT_TRUE(store.save(SharedWorkspaceCacheEnvelope::empty()));
    // Still three files: the current cache and the two earlier copies, with none added for the
    // readable one.
    EXPECT_EQ(folderEntries(url.parent_path()).size(), 3u);
}

TEST_F(SharedWorkspaceCacheStoreTests, AFailedSaveKeepsThePreviousFile) {
    ASSERT_TRUE(store.save(SharedWorkspaceCacheEnvelope{2, {binding()}, std::nullopt}));
    const auto before = readFile(url);
    // A plain file stands where the second store needs a folder, so the folder cannot be made and
    // the save has to fail.
    writeFile(folder / "blocked", "x");
    SharedWorkspaceCacheStore blocked{folder / "blocked" / "shared-workspaces.json"};
    auto saved = blocked.save(SharedWorkspaceCacheEnvelope::empty());
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().errorDescription().starts_with("Shared workspace cache could not be saved. "));
    EXPECT_EQ(readFile(url), before);
}

}  // namespace shared_workspace_cache_store_tests
}  // namespace dovede
