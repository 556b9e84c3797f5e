// The settings file: read through the data files' reader, never written over when it
// cannot be read, and its values kept through a write whatever their type.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "core/storage/settings/UserDefaultsFileStore.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace user_defaults_file_store_tests {

namespace fs = std::filesystem;

constexpr std::string_view written = R"({
  "dovede.apiBaseURL": "https://work.example.com",
  "dovede.celebrateDoneClearEnabled": false
})";

// The store of a settings file of `bytes` in `folder`.
UserDefaultsFileStore storeHolding(const fs::path& folder, const std::string& bytes) {
    UserDefaultsFileStore store(folder / "user-defaults.json");
    testing::writeFile(store.url(), bytes);
    return store;
}

TEST(UserDefaultsFileStore, ReadsWhatItWritesAndKeepsValuesItDoesNotRead) {
    testing::TemporaryFolder folder;
    const UserDefaultsFileStore store(folder.path() / "config" / "user-defaults.json");
    EXPECT_EQ(store.load(), UserDefaultsFileStore::Loaded{});
    fs::create_directories(store.url().parent_path());
    testing::writeFile(store.url(), R"({"a": "text", "b": true, "c": [1, {"d": null}], "e": 2.5})");
    auto loaded = store.load();
    EXPECT_EQ(loaded.notice, std::nullopt);
    ASSERT_TRUE(store.save(loaded.document));
    const auto again = store.load();
    EXPECT_EQ(again.document, loaded.document);
    EXPECT_EQ(std::get<std::string>(again.document.values.at("a")), "text");
    EXPECT_EQ(std::get<bool>(again.document.values.at("b")), true);
    EXPECT_EQ(std::get<UserDefaultsDocument::OtherValue>(again.document.values.at("c")).json, R"([1,{"d":null}])");
    // The file is the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat(store.url().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Every way a settings file cannot be read ends the same: the bytes moved aside, the
// settings empty, the notice naming where the old file is, and the next save writing a new
// file beside it rather than over it.
TEST(UserDefaultsFileStore, AnUnreadableFileIsMovedAsideAndSaidNeverWrittenOver) {
    const std::string cut(written.substr(0, written.size() - 12));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in its last value", cut},
        {"not an object", R"(["dovede.apiBaseURL"])"},
        {"not UTF-8", "{\"dovede.apiBaseURL\": \"\xff\"}"},
        {"empty", ""},
        {"nested past the limit", std::string(5000, '[') + std::string(5000, ']')},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        testing::TemporaryFolder folder;
        const UserDefaultsFileStore store = storeHolding(folder.path(), each.bytes);
        const auto loaded = store.load();
        const fs::path aside = folder.path() / "user-defaults.unreadable.json";
        EXPECT_TRUE(loaded.document.values.empty());
        EXPECT_EQ(loaded.setAside, aside);
        EXPECT_EQ(loaded.notice, UserDefaultsFileStore::resetNotice(aside));
        EXPECT_NE(loaded.notice->find(aside.string()), std::string::npos);
        EXPECT_EQ(testing::readFile(aside), each.bytes);
        UserDefaultsDocument fresh;
        fresh.values.emplace("dovede.apiBaseURL", std::string("https://example.com"));
        ASSERT_TRUE(store.save(fresh));
        EXPECT_EQ(store.load(), (UserDefaultsFileStore::Loaded{fresh, std::nullopt, std::nullopt}));
        EXPECT_EQ(testing::readFile(aside), each.bytes);
    }
}

// The file is read as its bytes decode through the library's own parser, whatever the road
// its reader takes: the same settings, each value not read kept as the same text, and the
// same files refused, up to the element bound and the deepest nesting taken.
TEST(UserDefaultsFileStore, ReadsEveryFileAsItsBytesDecode) {
    const std::string longText(100'000, 'x');
    const auto nested = [](std::size_t depth) {
        return R"({"a":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    // The object and its first member, then a member and an element for each further one.
    const auto elements = [](std::size_t count) {
        std::string text = R"({"a":"b")";
        for (std::size_t n = 1; n < count; ++n) text += ",\"k" + std::to_string(n) + "\":true";
        return text + "}";
    };
    const struct {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        // Texts, yes and no, and what is kept as written.
        {"every kind of value", R"({"t":"x\u00e9\/\"","y":true,"n":false,"z":null,"o":{"b":[1,-2,2.5,1E5,-0]}})", true},
        {"the numbers at the edges of 64 bits",
         R"({"a":18446744073709551615,"b":-9223372036854775808,"c":9223372036854775807,"d":1e-400,"e":-0.0})", true},
        {"an integer past 64 bits", R"({"a":"b","n":18446744073709551616,"m":-9223372036854775809})", true},
        {"an integer past 64 bits beside a long text", R"({"n":100000000000000000000,"t":")" + longText + "\"}", true},
        {"a long text", R"({"a":")" + longText + "\"}", true},
        {"a long text in a value not read", R"({"a":{"b":[")" + longText + R"(",{"c":"\n"}]}})", true},
        {"a repeated key keeps its last value", R"({"a":"first","a":true,"b":[1],"b":{"c":1,"c":2}})", true},
        {"a byte order mark before the object", "\xEF\xBB\xBF{\"a\":\"b\"}", true},
        {"bytes after a NUL that ends the text", std::string(R"({"a":"b"})") + '\0' + "not JSON", true},
        {"a key escaped", R"({"\u0064ovede.key":"v"})", true},
        {"nested as deep as taken", nested(JsonNesting::maximumDepth), true},
        {"as many elements as taken", elements(UserDefaultsFileStore::maximumElements), true},
        // Refused.
        {"nested one deeper", nested(JsonNesting::maximumDepth + 1), false},
        {"one element more", elements(UserDefaultsFileStore::maximumElements + 1), false},
        {"a lone surrogate", R"({"a":"\ud800"})", false},
        {"a number past a double", R"({"a":1e400})", false},
        {"a NUL before the end", std::string(R"({"a":)") + '\0' + R"("b"})", false},
        {"a byte order mark after the object", "{\"a\":\"b\"}\xEF\xBB\xBF", false},
        {"a second value", R"({"a":"b"}{})", false},
        {"a form feed after the object", "{\"a\":\"b\"}\f", false},
        {"a long text cut short", R"({"a":")" + longText, false},
        {"a long text and damage after it", R"({"a":")" + longText + R"(",})", false},
        {"a number with a leading zero", R"({"a":01})", false},
        {"a text with a raw tab", "{\"a\":\"\t\"}", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        testing::TemporaryFolder folder;
        const UserDefaultsFileStore store = storeHolding(folder.path(), each.bytes);
        const auto loaded = store.load();
        EXPECT_EQ(!loaded.notice, each.read);
        if (!loaded.notice != each.read) continue;
        if (!each.read) {
            EXPECT_EQ(testing::readFile(*loaded.setAside), each.bytes);
            continue;
        }
        const auto decoded = UserDefaultsFileStore::decode(each.bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(loaded.document, *decoded);
    }
}

TEST(UserDefaultsFileStore, ASecondUnreadableFileTakesTheNextFreeName) {
    testing::TemporaryFolder folder;
    const UserDefaultsFileStore store(folder.path() / "user-defaults.json");
    testing::writeFile(folder.path() / "user-defaults.unreadable.json", "first");
    testing::writeFile(store.url(), "second");
    EXPECT_EQ(store.load().setAside, folder.path() / "user-defaults.unreadable-2.json");
    EXPECT_EQ(testing::readFile(folder.path() / "user-defaults.unreadable.json"), "first");
    EXPECT_EQ(testing::readFile(folder.path() / "user-defaults.unreadable-2.json"), "second");
}

// A FIFO is opened without waiting for a writer (no one ever writes here: the old reader
// would block the start for good) and moved aside like any file that is not settings.
TEST(UserDefaultsFileStore, AFifoAtThePathNeitherBlocksNorIsWrittenThrough) {
    testing::TemporaryFolder folder;
    const UserDefaultsFileStore store(folder.path() / "user-defaults.json");
    ASSERT_EQ(::mkfifo(store.url().c_str(), 0600), 0);
    const auto loaded = store.load();
    EXPECT_TRUE(loaded.document.values.empty());
    ASSERT_TRUE(loaded.setAside);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(*loaded.setAside)));
    ASSERT_TRUE(store.save({}));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store.url())));
}

// A file past the bound is refused from the size it claims, before a byte of it is read:
// a sparse file of 64 MiB costs nothing to make and would cost its whole size to read.
TEST(UserDefaultsFileStore, AFilePastItsBoundIsRefusedUnreadAndKeptAside) {
    testing::TemporaryFolder folder;
    const UserDefaultsFileStore store(folder.path() / "user-defaults.json");
    testing::writeFile(store.url(), "");
    ASSERT_EQ(::truncate(store.url().c_str(), 64 << 20), 0);
    const std::uint64_t before = PlatformFileStream::bytesReadInProcess();
    const auto loaded = store.load();
    EXPECT_EQ(PlatformFileStream::bytesReadInProcess(), before);
    ASSERT_TRUE(loaded.setAside);
    EXPECT_EQ(fs::file_size(*loaded.setAside), std::uintmax_t{64} << 20);
}

// A settings file kept elsewhere and linked into place (as dotfile managers do), through a
// chain of links: read through the link, and written by replacing the linked file in its
// own folder, so the link stays a link and the custom address stays in use.
TEST(UserDefaultsFileStore, ALinkToTheUsersOwnFileIsReadAndWrittenThrough) {
    testing::TemporaryFolder folder;
    fs::create_directories(folder.path() / "dotfiles" / "dovede");
    fs::create_directories(folder.path() / "config");
    const fs::path kept = folder.path() / "dotfiles" / "dovede" / "user-defaults.json";
    testing::writeFile(kept, std::string(written));
    fs::create_symlink(kept, folder.path() / "dotfiles" / "current.json");
    const UserDefaultsFileStore store(folder.path() / "config" / "user-defaults.json");
    fs::create_symlink(folder.path() / "dotfiles" / "current.json", store.url());

    auto loaded = store.load();
    EXPECT_EQ(loaded.notice, std::nullopt);
    EXPECT_EQ(loaded.setAside, std::nullopt);
    EXPECT_EQ(std::get<std::string>(loaded.document.values.at("dovede.apiBaseURL")), "https://work.example.com");

    loaded.document.values.insert_or_assign("dovede.apiBaseURL", std::string("https://other.example.com"));
    ASSERT_TRUE(store.save(loaded.document));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(store.url())));
    EXPECT_EQ(fs::read_symlink(store.url()), folder.path() / "dotfiles" / "current.json");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept)));
    EXPECT_NE(testing::readFile(kept).find("https://other.example.com"), std::string::npos);
    // Nothing was left beside the link, and no temporary file beside the linked file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "config"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::get<std::string>(store.load().document.values.at("dovede.apiBaseURL")), "https://other.example.com");
}

// Anything else odd at the path is kept aside, never read through or written through: the
// link (or FIFO) itself is moved, what it led to is left as it was, and the new settings
// are a regular file of their own.
TEST(UserDefaultsFileStore, OtherOddPathsAreKeptAsideAndNeverWrittenThrough) {
    struct Case {
        const char* name;
        // Makes what is at `path`; answers what it leads to, to check it is left alone.
        std::function<fs::path(const fs::path& path, const fs::path& folder)> make;
    };
    const Case cases[] = {
        {"a dangling link",
         [](const fs::path& path, const fs::path& folder) {
             fs::create_symlink(folder / "gone.json", path);
             return folder / "gone.json";
         }},
        {"a link to a folder",
         [](const fs::path& path, const fs::path& folder) {
             fs::create_directories(folder / "somewhere");
             fs::create_symlink(folder / "somewhere", path);
             return folder / "somewhere";
         }},
        {"a link to a device",
         [](const fs::path& path, const fs::path&) {
             fs::create_symlink("/dev/null", path);
             return fs::path("/dev/null");
         }},
        {"a link to a FIFO",
         [](const fs::path& path, const fs::path& folder) {
             EXPECT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
             fs::create_symlink(folder / "pipe", path);
             return folder / "pipe";
         }},
        {"a link to another user's file",
         [](const fs::path& path, const fs::path& folder) {
             fs::path theirs = "/etc/passwd";
             if (::geteuid() == 0) {
                 // Run as root, another user's file is one handed to nobody.
                 theirs = folder / "theirs.json";
                 testing::writeFile(theirs, std::string(written));
                 EXPECT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
             }
             fs::create_symlink(theirs, path);
             return theirs;
         }},
        {"a FIFO",
         [](const fs::path& path, const fs::path&) {
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             return fs::path();
         }},
        // Another account that can write a folder on the way can point the chain anywhere
        // of the user's, whoever owns the folder: it is never followed.
        {"a chain whose file lies in a folder its group can write",
         [](const fs::path& path, const fs::path& folder) {
             fs::create_directories(folder / "shared" / "ssh");
             const fs::path keys = folder / "shared" / "ssh" / "authorized_keys";
             testing::writeFile(keys, "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIB ann@desk\n");
             EXPECT_EQ(::chmod((folder / "shared").c_str(), 0770), 0);
             fs::create_symlink(keys, folder / "current.json");
             fs::create_symlink(folder / "current.json", path);
             return keys;
         }},
        {"a chain whose middle link lies in a folder others can write",
         [](const fs::path& path, const fs::path& folder) {
             fs::create_directories(folder / "drop");
             fs::create_directories(folder / "other-program");
             const fs::path theirs = folder / "other-program" / "settings.json";
             testing::writeFile(theirs, std::string(written));
             fs::create_symlink(theirs, folder / "drop" / "current.json");
             EXPECT_EQ(::chmod((folder / "drop").c_str(), 0757), 0);
             fs::create_symlink(folder / "drop" / "current.json", path);
             return theirs;
         }},
        {"a link into the kernel's view of this process",
         [](const fs::path& path, const fs::path&) {
             fs::create_symlink("/proc/self/environ", path);
             return fs::path("/proc/self/environ");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        fs::create_directories(folder.path() / "config");
        const UserDefaultsFileStore store(folder.path() / "config" / "user-defaults.json");
        const fs::path ledTo = c.make(store.url(), folder.path());
        std::error_code ignored;
        const auto ledToBefore = fs::symlink_status(ledTo, ignored).type();
        const bool ledToFile = fs::is_regular_file(fs::symlink_status(ledTo, ignored));
        const std::string ledToBytes = ledToFile ? testing::readFile(ledTo) : std::string();

        const auto loaded = store.load();
        EXPECT_TRUE(loaded.document.values.empty());
        ASSERT_TRUE(loaded.setAside);
        EXPECT_EQ(loaded.setAside->parent_path(), store.url().parent_path());
        EXPECT_EQ(loaded.notice, UserDefaultsFileStore::resetNotice(*loaded.setAside));
        // A link is moved itself, still leading where it led.
        if (!ledTo.empty()) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(*loaded.setAside)));
        }
        ASSERT_TRUE(store.save({{{"dovede.apiBaseURL", std::string("https://work.example.com")}}}));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store.url())));
        if (!ledTo.empty()) {
            EXPECT_EQ(fs::symlink_status(ledTo, ignored).type(), ledToBefore);
            if (ledToFile) {
                EXPECT_EQ(testing::readFile(ledTo), ledToBytes);
            }
        }
    }
}

// A damaged file behind a link that is followed stays the user's where it is: its bytes are
// kept in this program's folder, and the file is mended in place, so the link stays a link
// and the next save goes through it.
TEST(UserDefaultsFileStore, ADamagedFileBehindAFollowedLinkIsKeptHereAndMendedWhereItIs) {
    testing::TemporaryFolder folder;
    fs::create_directories(folder.path() / "dotfiles");
    fs::create_directories(folder.path() / "config");
    const fs::path kept = folder.path() / "dotfiles" / "user-defaults.json";
    const std::string damaged(written.substr(0, 30));
    testing::writeFile(kept, damaged);
    const UserDefaultsFileStore store(folder.path() / "config" / "user-defaults.json");
    fs::create_symlink(kept, store.url());

    const auto loaded = store.load();
    const fs::path aside = folder.path() / "config" / "user-defaults.unreadable.json";
    EXPECT_TRUE(loaded.document.values.empty());
    EXPECT_EQ(loaded.setAside, aside);
    EXPECT_EQ(loaded.notice, UserDefaultsFileStore::resetNotice(aside));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(aside)));
    EXPECT_EQ(testing::readFile(aside), damaged);
    struct stat info {};
    ASSERT_EQ(::stat(aside.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::read_symlink(store.url()), kept);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept)));
    EXPECT_TRUE(UserDefaultsFileStore::decode(testing::readFile(kept)));
    // Nothing else was left beside the linked file.
    EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);

    UserDefaultsDocument fresh;
    fresh.values.emplace("dovede.apiBaseURL", std::string("https://example.com"));
    ASSERT_TRUE(store.save(fresh));
    EXPECT_EQ(fs::read_symlink(store.url()), kept);
    EXPECT_EQ(store.load(), (UserDefaultsFileStore::Loaded{fresh, std::nullopt, std::nullopt}));
    EXPECT_EQ(testing::readFile(aside), damaged);
    EXPECT_FALSE(fs::exists(folder.path() / "config" / "user-defaults.unreadable-2.json"));
}

// A configuration folder linked elsewhere is held to the rule of a linked file: into a
// folder of the user's own, or a sticky one, the settings there are read and written; into
// one another account can write (and so could have swapped in its own settings, pointing
// the app at its own server), nothing there is read, moved or written, and the settings
// start empty with a sentence that says why.
TEST(UserDefaultsFileStore, AConfigurationFolderLinkedIntoAFolderOthersCanChangeIsNotTrusted) {
    struct Case {
        const char* name;
        mode_t sharedMode;
        bool trusted;
    };
    const Case cases[] = {
        {"a folder of the user's own", 0700, true},
        {"a sticky folder everyone writes", 01777, true},
        {"a folder everyone writes", 0777, false},
        {"a folder its group writes", 0770, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const fs::path shared = folder.path() / "shared";
        fs::create_directories(shared / "config" / "Dovede");
        const fs::path theirs = shared / "config" / "Dovede" / "user-defaults.json";
        testing::writeFile(theirs, std::string(written));
        ASSERT_EQ(::chmod(shared.c_str(), c.sharedMode), 0);
        fs::create_directories(folder.path() / "home");
        fs::create_symlink(shared / "config", folder.path() / "home" / ".config");
        const UserDefaultsFileStore store(folder.path() / "home" / ".config" / "Dovede" / "user-defaults.json");

        const auto loaded = store.load();
        EXPECT_EQ(loaded.setAside, std::nullopt);
        if (c.trusted) {
            EXPECT_EQ(loaded.notice, std::nullopt);
            EXPECT_EQ(std::get<std::string>(loaded.document.values.at("dovede.apiBaseURL")), "https://work.example.com");
            EXPECT_TRUE(store.save({}));
            EXPECT_EQ(store.load().document, UserDefaultsDocument{});
        } else {
            EXPECT_EQ(loaded.notice, UserDefaultsFileStore::untrustedWayNotice(store.url()));
            EXPECT_EQ(loaded.document, UserDefaultsDocument{});
            EXPECT_EQ(store.save({}), std::unexpected(UserDefaultsFileStore::untrustedWayNotice(store.url())));
            // Their folder is as it was: nothing moved aside there, nothing written over.
            EXPECT_EQ(testing::readFile(theirs), written);
            EXPECT_EQ(std::distance(fs::directory_iterator(theirs.parent_path()), fs::directory_iterator()), 1);
        }
        ASSERT_EQ(::chmod(shared.c_str(), 0700), 0);
    }
}

TEST(UserDefaultsFileStore, AFolderAtThePathIsNoSettingsAndIsLeftAlone) {
    testing::TemporaryFolder folder;
    const UserDefaultsFileStore store(folder.path() / "user-defaults.json");
    fs::create_directories(store.url());
    EXPECT_EQ(store.load(), UserDefaultsFileStore::Loaded{});
    EXPECT_FALSE(store.save({}));
    EXPECT_TRUE(fs::is_directory(store.url()));
}

}  // namespace user_defaults_file_store_tests
}  // namespace dovede
