#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/support/files/DataFolderPermissions.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "support/ProcessUmask.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace data_folder_permissions_tests {

namespace fs = std::filesystem;
using testing::writeFile;

// The permission bits as stat reports them (the tests run as root, so a failed access
// would show nothing).
unsigned modeOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return 07777 + 1;
    return status.st_mode & 07777;
}

// Under a umask that would let everyone read and write, what the application creates is
// still the account's alone: folders 0700, files 0600, also when a file is replaced.
TEST(DataFolderPermissions, NewFoldersAndFilesAreTheAccountsAlone) {
    testing::ScratchFolder folder;
    testing::ProcessUmask loose(0);
    const fs::path account = folder / "Dovede" / "Accounts" / "ann";
    ASSERT_TRUE(PlatformFiles::createFolder(account));
    for (const auto& made : {folder / "Dovede", folder / "Dovede" / "Accounts", account}) {
        SCOPED_TRACE(made.string());
        EXPECT_EQ(modeOf(made), 0700u);
    }
    ASSERT_TRUE(PlatformFiles::writeAtomically("{}", account / "projects.json"));
    EXPECT_EQ(modeOf(account / "projects.json"), 0600u);
    ASSERT_TRUE(PlatformFiles::writeAtomically("{\"a\": 1}", account / "projects.json"));
    EXPECT_EQ(modeOf(account / "projects.json"), 0600u);

    // A folder that exists keeps its mode: the person's own folders are not changed.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    ASSERT_TRUE(PlatformFiles::createFolder(folder.path()));
    EXPECT_EQ(modeOf(folder.path()), 0755u);
    // A file where a folder should be is a failure, not a success.
    writeFile(folder / "file", "x");
    EXPECT_FALSE(PlatformFiles::createFolder(folder / "file"));
    EXPECT_FALSE(PlatformFiles::createFolder(folder / "file" / "below"));
}

// A folder from an older version is tightened whole; links are neither followed nor
// changed, and what is not a file or a folder is left alone.
TEST(DataFolderPermissions, TighteningReachesEveryFolderAndFileButNoLink) {
    testing::ScratchFolder folder;
    const fs::path data = folder / "Dovede";
    const fs::path outside = folder / "outside.txt";
    fs::create_directories(data / "Accounts" / "ann" / "projects" / "p1" / "attachments");
    writeFile(data / "settings.json", "{}");
    writeFile(data / "Accounts" / "ann" / "projects.json", "{}");
    writeFile(data / "Accounts" / "ann" / "projects" / "p1" / "attachments" / "blob", "x");
    writeFile(data / "Accounts" / "ann" / "tool.sh", "#!/bin/sh");
    writeFile(outside, "not ours to change");
    fs::create_symlink(outside, data / "Accounts" / "ann" / "link");
    ASSERT_EQ(::mkfifo((data / "pipe").c_str(), 0666), 0);
    struct Entry {
        fs::path path;
        unsigned before;
        unsigned after;
    };
    const Entry entries[] = {
        {data, 0755, 0700},
        {data / "Accounts", 0777, 0700},
        {data / "Accounts" / "ann", 0750, 0700},
        {data / "Accounts" / "ann" / "projects" / "p1", 0755, 0700},
        {data / "Accounts" / "ann" / "projects" / "p1" / "attachments", 0700, 0700},
        {data / "settings.json", 0644, 0600},
        {data / "Accounts" / "ann" / "projects.json", 0666, 0600},
        {data / "Accounts" / "ann" / "projects" / "p1" / "attachments" / "blob", 0600, 0600},
        {data / "Accounts" / "ann" / "tool.sh", 0755, 0600},
        {outside, 0644, 0644},
        {data / "pipe", 0666, 0666},
    };
    for (const auto& entry : entries) ASSERT_EQ(::chmod(entry.path.c_str(), entry.before), 0) << entry.path;

    DataFolderPermissions::tighten(data);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.path.string());
        EXPECT_EQ(modeOf(entry.path), entry.after);
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / "Accounts" / "ann" / "link")));

    // A missing folder is nothing to do.
    DataFolderPermissions::tighten(folder / "absent");
    DataFolderPermissions::tighten({});
}

}  // namespace data_folder_permissions_tests
}  // namespace dovede
