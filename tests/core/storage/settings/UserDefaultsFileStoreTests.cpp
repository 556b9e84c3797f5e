// The settings file: read through the data files' reader, never written over when it
// cannot be read, and its values kept through a write whatever their type.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/storage/settings/UserDefaultsFileStore.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace user_defaults_file_store_tests {

namespace fs = std::filesystem;

constexpr std::string_view written = R"({
  "dovede.apiBaseURL": "https://work.example.com",
  "dovede.celebrateDoneClearEnabled": false
})";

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
        const UserDefaultsFileStore store(folder.path() / "user-defaults.json");
        testing::writeFile(store.url(), each.bytes);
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
