// Which links to a settings file are followed: only those on a way nobody but the user and
// the system could have laid.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/support/files/OwnFileLink.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace own_file_link_tests {

namespace fs = std::filesystem;

// Another account, for the cases only root can lay out (a folder or a link handed to it).
constexpr uid_t nobody = 65534;

TEST(OwnFileLink, FollowsOnlyAWayNoOtherAccountCouldHaveLaid) {
    struct Case {
        const char* name;
        bool needsRoot;
        // Changes the laid-out way: "link" -> "hop/current.json" -> "files/settings.json".
        std::function<void(const fs::path& root)> change;
        bool followed;
    };
    const Case cases[] = {
        {"the user's own folders and links", false, [](const fs::path&) {}, true},
        // Only an entry's owner renames or removes it there, and every entry is the user's.
        {"a middle folder anyone may add to but that is sticky", false,
         [](const fs::path& root) { EXPECT_EQ(::chmod((root / "hop").c_str(), 01777), 0); }, true},
        {"a middle folder its group can write", false,
         [](const fs::path& root) { EXPECT_EQ(::chmod((root / "hop").c_str(), 0775), 0); }, false},
        {"the file's folder others can write", false,
         [](const fs::path& root) { EXPECT_EQ(::chmod((root / "files").c_str(), 0757), 0); }, false},
        {"the link's own folder its group can write", false,
         [](const fs::path& root) { EXPECT_EQ(::chmod(root.c_str(), 0770), 0); }, false},
        {"a folder of another account", true,
         [](const fs::path& root) { EXPECT_EQ(::chown((root / "files").c_str(), nobody, nobody), 0); }, false},
        {"a link of another account", true,
         [](const fs::path& root) { EXPECT_EQ(::lchown((root / "hop" / "current.json").c_str(), nobody, nobody), 0); },
         false},
        {"a file of another account", true,
         [](const fs::path& root) {
             EXPECT_EQ(::chown((root / "files" / "settings.json").c_str(), nobody, nobody), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;
        testing::TemporaryFolder folder;
        const fs::path root = folder.path() / "way";
        fs::create_directories(root / "hop");
        fs::create_directories(root / "files");
        ::chmod(root.c_str(), 0755);
        ::chmod((root / "hop").c_str(), 0755);
        ::chmod((root / "files").c_str(), 0755);
        testing::writeFile(root / "files" / "settings.json", "{}");
        fs::create_symlink("../files/settings.json", root / "hop" / "current.json");
        fs::create_symlink(root / "hop" / "current.json", root / "link");
        c.change(root);
        const auto target = OwnFileLink::target(root / "link");
        if (c.followed) {
            EXPECT_EQ(target, root / "files" / "settings.json");
        } else {
            EXPECT_EQ(target, std::nullopt);
        }
        ::chmod(root.c_str(), 0700);
    }
}

// The kernel's files are regular files of the user's own process, and never settings.
TEST(OwnFileLink, NeverFollowsIntoTheKernelsFiles) {
    testing::TemporaryFolder folder;
    for (const char* kernel : {"/proc/self/environ", "/proc/self/status", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        SCOPED_TRACE(kernel);
        const fs::path link = folder.path() / "link";
        fs::remove(link);
        fs::create_symlink(kernel, link);
        EXPECT_EQ(OwnFileLink::target(link), std::nullopt);
    }
}

// The owner checked is the one given: the same way is not the user's when the user is
// someone else, so the check can be tried whoever runs the tests.
TEST(OwnFileLink, TheWayMustBelongToTheUserGiven) {
    testing::TemporaryFolder folder;
    fs::create_directories(folder.path() / "files");
    testing::writeFile(folder.path() / "files" / "settings.json", "{}");
    fs::create_symlink(folder.path() / "files" / "settings.json", folder.path() / "link");
    EXPECT_EQ(OwnFileLink::target(folder.path() / "link", ::geteuid()), folder.path() / "files" / "settings.json");
    EXPECT_EQ(OwnFileLink::target(folder.path() / "link", ::geteuid() + 1), std::nullopt);
}

}  // namespace own_file_link_tests
}  // namespace dovede
