/*
 * Checks how an email address becomes the name of an account's data folder, and when a folder
 * under the older name is taken over. The older name is only a readable form of the address, which
 * different addresses can share; the current one adds a digest of the normalised address. An older
 * folder is therefore moved only if its JSON files show whose it is, and otherwise the account
 * starts with an empty folder. The last test covers the generator of prefixed workspace
 * identifiers.
 */
#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/files/WorkspaceAccountPaths.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace workspace_account_paths_tests {

namespace paths = WorkspaceAccountPaths;
using testing::ScratchFolder;

TEST(WorkspaceAccountPaths, FolderNamesKeepLettersAndDigitsAndAddADigest) {
    struct Case {
        std::string email;
        // The whole of the older name, and the part before the underscore in the current one.
        std::string readable;
    };
    // The address is trimmed and lower-cased, and its punctuation turns into hyphens, while a
    // letter such as ë stays. With no letter or digit left, a fixed text stands in.
    const std::vector<Case> cases{
        {"  Ann.Lee+work@Example.COM \n", "ann-lee-work-example-com"},
        {"ann_lee@example.com", "ann-lee-example-com"},
        {"Zoë@Example.com", "zoë-example-com"},
        {"@@..--", "unknown-account"},
        {"", "unknown-account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(paths::legacyAccountDirectoryName(c.email), c.readable);
        const std::string normalized = paths::normalizedAddress(c.email);
        EXPECT_EQ(paths::accountDirectoryName(c.email), c.readable + "_" + sha256::hexDigest(normalized).substr(0, 32));
    }
}

TEST(WorkspaceAccountPaths, ALongReadablePartIsCutWithoutATrailingHyphen) {
    // The readable form is 63 letters, then "-b-example-com". A cut at 64 characters would end on
    // the hyphen, which is dropped too, so 63 remain.
    const std::string email = std::string(63, 'a') + ".b@example.com";
    const std::string name = paths::accountDirectoryName(email);
    // An underscore in an address becomes a hyphen, so the first one in the name is the separator
    // before the digest.
    EXPECT_EQ(name.substr(0, name.find('_')), std::string(63, 'a'));

    const std::string longer = std::string(70, 'x') + "@example.com";
    const std::string cut = paths::accountDirectoryName(longer);
    EXPECT_EQ(cut.substr(0, cut.find('_')), std::string(64, 'x'));
}

class AccountFolders : public ::testing::Test {
protected:
    ScratchFolder scratch;
    std::filesystem::path accounts() const { return scratch / "Accounts"; }
    // Gives the path only; the folder comes into being when a test writes a file into it.
    std::filesystem::path legacy(const std::string& email) const {
        return accounts() / paths::legacyAccountDirectoryName(email);
    }
};

TEST_F(AccountFolders, AnOlderFolderThatProvablyBelongsToTheAccountIsMoved) {
    const std::string email = "ann.lee@example.com";
    // The owner matches despite its capitals. The second address does no harm, because its
    // readable name is a different one.
    testing::writeFile(legacy(email) / "projects.json", R"({"owner": "Ann.Lee@Example.com", "other": "x@y.org"})");
    // This address shares the older folder name and would prevent the move if it stood in a
    // visible JSON file at the top level. In a subfolder, a hidden file or a text file, as here
    // and in the next two lines, it does not count.
    testing::writeFile(legacy(email) / "attachments" / "notes.json", R"(["ann-lee@example.com"])");
    testing::writeFile(legacy(email) / ".hidden.json", R"(["ann_lee@example.com"])");
    testing::writeFile(legacy(email) / "log.txt", "ann-lee@example.com");

    const WorkspaceRuntimePaths result = paths::forAccount(email, accounts());
    EXPECT_EQ(result.applicationSupportDirectory, accounts() / paths::accountDirectoryName(email));
    // The folder is moved, not copied: the old name is gone and log.txt is found under the new
    // one.
    EXPECT_FALSE(std::filesystem::exists(legacy(email)));
    EXPECT_EQ(testing::readFile(result.applicationSupportDirectory / "log.txt"), "ann-lee@example.com");
    EXPECT_EQ(result.projectCatalogURL, result.applicationSupportDirectory / "projects.json");
}

TEST_F(AccountFolders, AnOlderFolderThatCannotBeProvenIsLeftAlone) {
    struct Case {
        std::string label;
        std::string file;
        std::string content;
    };
    const std::string email = "ann.lee@example.com";
    const std::vector<Case> cases{
        {"another address with the same readable name", "a.json", R"(["ann.lee@example.com", "ann-lee@example.com"])"},
        {"a file that is not JSON", "b.json", "{"},
        {"no address at all", "ok.json", R"({"name": "Ann"})"},
        // The lookup walks the document recursively: nesting this deep would crash sign-in.
        {"nested deeper than any file we write", "deep.json",
         std::string(500'000, '[') + "\"ann.lee@example.com\"" + std::string(500'000, ']')},
        {"a FIFO named like a data file", "fifo.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh folder for each case: the account folder made by one case would otherwise win
        // over the older folder of the next.
        ScratchFolder local;
        const auto accountsFolder = local / "Accounts";
        const auto legacyFolder = accountsFolder / paths::legacyAccountDirectoryName(email);
        // On its own this file would prove the folder to be the account's, so the file added below
        // is what prevents the move.
        testing::writeFile(legacyFolder / "ok.json", R"(["ann.lee@example.com"])");
        if (c.file == "fifo.json") {
            // Opening it for reading without O_NONBLOCK would wait for a writer forever.
            ASSERT_EQ(::mkfifo((legacyFolder / c.file).c_str(), 0600), 0);
        } else {
            // In the case without any address the file is ok.json itself, so the proof written
            // above is replaced.
            testing::writeFile(legacyFolder / c.file, c.content);
        }
        const auto result = paths::forAccount(email, accountsFolder);
        EXPECT_TRUE(std::filesystem::exists(legacyFolder / "ok.json"));
        EXPECT_TRUE(std::filesystem::is_directory(result.applicationSupportDirectory));
        // Nothing is copied over either: the account starts empty, and the older data stays where
        // it was.
        EXPECT_TRUE(testing::folderEntries(result.applicationSupportDirectory).empty());
    }
}

TEST_F(AccountFolders, AnExistingAccountFolderWinsOverAnOlderOne) {
    const std::string email = "ann@example.com";
    // This would be proof enough for a move, so only the account folder that already exists can
    // hold it back.
    testing::writeFile(legacy(email) / "a.json", R"(["ann@example.com"])");
    testing::writeFile(accounts() / paths::accountDirectoryName(email) / "projects.json", "{}");
    paths::forAccount(email, accounts());
    EXPECT_TRUE(std::filesystem::exists(legacy(email) / "a.json"));
}

TEST_F(AccountFolders, EveryAccountGetsItsOwnFolderUnderTheDataHome) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. The pointer itself is
    // later only compared with null, to tell an unset variable from an empty one.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);

    auto root = paths::live();
    auto account = paths::live(" Ann@Example.com ");
    auto reserved = paths::live(std::string(paths::primaryContentEmail));

    // The variable belongs to the whole process. It is restored before the first ASSERT, which
    // would leave the test early on a failure.
    if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");

    ASSERT_TRUE(root && account && reserved);
    EXPECT_EQ(root->applicationSupportDirectory, scratch / "Dovede");
    // The blanks and the capital in the address given to live make no difference to the folder.
    EXPECT_EQ(account->applicationSupportDirectory,
              scratch / "Dovede" / "Accounts" / paths::accountDirectoryName("ann@example.com"));
    // No address normalises to the reserved text, so it too gets an account folder.
    EXPECT_NE(reserved->applicationSupportDirectory, root->applicationSupportDirectory);
}

TEST(UUIDWorkspaceIDGenerator, MintsPrefixedLowerCaseIdentifiers) {
    UUIDWorkspaceIDGenerator ids;
    struct Case {
        std::string prefix;
        std::string minted;
    };
    const std::vector<Case> cases{
        {"command.", ids.commandID().rawValue},       {"event.", ids.eventID().rawValue},
        {"project.", ids.projectID().rawValue},       {"work.", ids.workItemID().rawValue},
        {"person.", ids.personID().rawValue},         {"meeting.", ids.meetingID().rawValue},
        {"assumption.", ids.assumptionID().rawValue}, {"challenge.", ids.challengeID().rawValue},
        {"thread.", ids.threadEntryID().rawValue},    {"attachment.", ids.attachmentID().rawValue},
        {"attachment-blob.", ids.attachmentBlobID().rawValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_TRUE(c.minted.starts_with(c.prefix));
        // A UUID in text form has 36 characters: 32 hexadecimal digits and 4 hyphens.
        EXPECT_EQ(c.minted.size(), c.prefix.size() + 36);
        EXPECT_TRUE(UUID::parse(c.minted.substr(c.prefix.size())));
        // The prefixes hold no capitals, so the whole identifier can be searched for upper-case
        // digits.
        EXPECT_EQ(c.minted.find_first_of("ABCDEF"), std::string::npos);
    }
    EXPECT_NE(ids.workItemID(), ids.workItemID());
}

}  // namespace workspace_account_paths_tests
}  // namespace dovede
