/*
 * Runs an attachment store against real files in a scratch folder and checks both what each call
 * returns and what it leaves on disk. Bytes enter by three roads: a copied picked file, a download
 * held in memory, and a streamed download that is prepared, written by the caller and then
 * committed. Lookups, deletion and garbage collection then work on the same layout, root / folder
 * made from the blob's ID / sanitised filename. Failures come as returned values, so the tests
 * compare the error and its sentence, then look for leftovers. The last group puts symbolic links
 * inside the layout and checks that files outside it stay as they were.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace local_attachment_blob_store_tests {

namespace fs = std::filesystem;
using testing::folderEntries;
using testing::readFile;
using testing::ScratchFolder;
using testing::writeFile;

AttachmentBlobID blob(const char* raw) { return AttachmentBlobID(raw); }

// The members depend on their order: root is built from scratch and store from root, and C++
// initialises them as declared. The fixture does not create root, which lets tests prove that a
// refused call or a lookup made no folder by checking that root is still absent.
class LocalAttachmentBlobStoreTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    fs::path root = scratch / "attachments";
    LocalAttachmentBlobStore store{root, LocalAttachmentBlobStore::defaultMaximumByteSize};

    // A picked file outside the store.
    fs::path source(const std::string& name, const std::string& bytes) {
        // A second call with the same name writes to the same path, so a test that needs two
        // picked files at once must give them different names.
        const auto path = scratch / "picked" / name;
        writeFile(path, bytes);
        return path;
    }

    // A sparse file of the given size, read as zeros.
    fs::path sizedSource(std::uintmax_t size) {
        // The file must exist before resize_file can extend it. Extending adds a hole rather than
        // data, so even a source of 50 MiB costs little to make. Calls share one path, so a new
        // size replaces the earlier file.
        const auto path = scratch / "picked" / "big.bin";
        writeFile(path, "");
        fs::resize_file(path, size);
        return path;
    }

    std::string sentence(const AttachmentBlobStoreFailure& failure) { return failure.errorDescription(); }
};

TEST_F(LocalAttachmentBlobStoreTest, StagesAPickedFileInItsBlobFolder) {
    const auto picked = source("report.pdf", "%PDF-1.7");
    const auto stored = store.stageImport(picked, blob("attachment-blob.1"), "report.pdf");

    ASSERT_TRUE(stored.has_value()) << sentence(stored.error());
    const auto file = root / "attachment-blob.1" / "report.pdf";
    // The last field is the byte count: "%PDF-1.7" is 8 bytes.
    EXPECT_EQ(*stored, (StoredAttachmentBlob{blob("attachment-blob.1"), "report.pdf", file, 8}));
    EXPECT_EQ(readFile(file), "%PDF-1.7");
    // Staging copies: the picked file is still there afterwards. The listing below then shows that
    // no staging file stays beside the stored one.
    EXPECT_EQ(readFile(picked), "%PDF-1.7");
    EXPECT_EQ(folderEntries(root / "attachment-blob.1"), std::vector<std::string>{"report.pdf"});
    EXPECT_TRUE(store.fileExists(blob("attachment-blob.1"), "report.pdf"));
    EXPECT_EQ(store.url(blob("attachment-blob.1"), "report.pdf"), file);
}

// A copy or download that runs out of space (here: past a file size limit, set in a helper
// process) fails without keeping the staging file and the space it took.
TEST_F(LocalAttachmentBlobStoreTest, AWriteThatRunsOutOfSpaceKeepsNoStagingFile) {
    // Made before the fork, as this process has no size limit: at 256 KiB the source is itself
    // larger than the child may write.
    const auto picked = sizedSource(256 * 1024);
    // An earlier file under the same name, so the end of the test can tell a failed write that
    // kept it from one that damaged it.
    ASSERT_TRUE(store.storeDownloadedData("first", blob("b.1"), "a.txt", 5));
    // A lowered hard limit cannot be raised again by an ordinary process, so it is set in a child
    // and ends with it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // By default SIGXFSZ kills a process that writes past its limit. Ignoring it makes the write
    // fail with an error instead, which is the road under test.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 64 KiB, below the 256 KiB copy and the 128 KiB download, so
        // each write starts and then fails part way.
        const rlimit limit{64 * 1024, 64 * 1024};
        // Exit codes tell the outcomes apart: 3 when the limit could not be set, 1 when a write
        // went through, 0 when both failed. _exit runs no destructors, so the child leaves the
        // fixture's folder to the parent.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        const bool copied = store.stageImport(picked, blob("b.1"), "a.txt").has_value();
        const std::string big(128 * 1024, 'x');
        // The expected size equals the real one and is far below the store's own limit, so neither
        // of those checks can be what refuses this download.
        const bool downloaded = store.storeDownloadedData(big, blob("b.1"), "a.txt", 128 * 1024).has_value();
        ::_exit(!copied && !downloaded ? 0 : 1);
    }
    int status = 0;
    // The folder may be looked at only once the child is done. WIFEXITED then rules out a death by
    // signal, for which WEXITSTATUS has no meaning.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "both writes fail";
    EXPECT_EQ(folderEntries(root / "b.1"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(readFile(root / "b.1" / "a.txt"), "first");
}

TEST_F(LocalAttachmentBlobStoreTest, AcceptsAFileOfExactlyTheLimitAndRefusesOneByteMore) {
    const auto limit = static_cast<std::uintmax_t>(LocalAttachmentBlobStore::defaultMaximumByteSize);
    // 50 × 1024 × 1024, written out so that a change of the constant shows up here.
    EXPECT_EQ(LocalAttachmentBlobStore::defaultMaximumByteSize, 52'428'800);

    // The limit is inclusive: a size equal to it passes, and one byte more is refused below.
    const auto atLimit = store.stageImport(sizedSource(limit), blob("b.limit"), "big.bin");
    ASSERT_TRUE(atLimit.has_value()) << sentence(atLimit.error());
    EXPECT_EQ(atLimit->byteSize, 52'428'800);
    EXPECT_EQ(fs::file_size(atLimit->url), limit);

    const auto over = store.stageImport(sizedSource(limit + 1), blob("b.over"), "big.bin");
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), AttachmentBlobStoreFailure(AttachmentBlobStoreError::fileTooLarge(52'428'801, 52'428'800)));
    // The sentence rounds to a tenth of a million bytes, so 52,428,801 and 52,428,800 both read as
    // 52.4 MB. The exact sizes are in the error compared above.
    EXPECT_EQ(sentence(over.error()), "Attachment is 52.4 MB, which is larger than the 52.4 MB local attachment limit.");
    // symlink_status looks at the entry itself, so even a dangling link left at this path would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "b.over")));
}

TEST_F(LocalAttachmentBlobStoreTest, RefusesFileNamesThatSanitiseToNothingBeforeWritingAnything) {
    const auto picked = source("x.txt", "x");
    // Blanks, control characters, dots, dashes and separators do not count as a name on their own.
    // Both writes and url report the same error for them, while fileExists, which has no error to
    // give, answers false.
    for (const std::string name : {"", "   ", "\t\n", ". - ..", "---", "..", "/"}) {
        SCOPED_TRACE(name);
        const auto staged = store.stageImport(picked, blob("b.1"), name);
        ASSERT_FALSE(staged.has_value());
        EXPECT_EQ(staged.error(), AttachmentBlobStoreFailure(AttachmentBlobStoreError::emptyFilename()));
        EXPECT_EQ(sentence(staged.error()), "Attachment filename cannot be empty.");
        const auto downloaded = store.storeDownloadedData("x", blob("b.1"), name, 1);
        ASSERT_FALSE(downloaded.has_value());
        EXPECT_EQ(downloaded.error(), AttachmentBlobStoreFailure(AttachmentBlobStoreError::emptyFilename()));
        EXPECT_FALSE(store.fileExists(blob("b.1"), name));
        EXPECT_EQ(store.url(blob("b.1"), name).error(),
                  AttachmentBlobStoreFailure(AttachmentBlobStoreError::emptyFilename()));
    }
    // Checked after the whole loop: none of the names got as far as creating the root.
    EXPECT_FALSE(fs::exists(root));
}

TEST_F(LocalAttachmentBlobStoreTest, StoresUnderTheSanitisedNameAndFindsItByEitherForm) {
    // The colon and the slash each become a dash, giving "my-file-name.txt". Lookups sanitise
    // their argument too, and a clean name comes through unchanged, so both spellings reach one
    // file. The result carries the sanitised filename but the blob ID as it was passed.
    const auto stored = store.stageImport(source("in.txt", "hello"), blob("b.1"), "my:file/name.txt");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->filename, "my-file-name.txt");
    EXPECT_EQ(stored->blobID, blob("b.1"));
    EXPECT_EQ(store.url(blob("b.1"), "my:file/name.txt"), stored->url);
    EXPECT_EQ(store.url(blob("b.1"), "my-file-name.txt"), stored->url);

    // Tabs and line breaks inside a name are turned into dashes in the same way.
    const auto tabbed = store.stageImport(source("in.txt", "tab"), blob("b.2"), "line\tbreak\nname.txt");
    ASSERT_TRUE(tabbed.has_value());
    EXPECT_EQ(tabbed->filename, "line-break-name.txt");
}

TEST_F(LocalAttachmentBlobStoreTest, HostileIdentifiersAndNamesStayOneFolderInsideTheRoot) {
    struct Case {
        const char* blobID;
        const char* filename;
        const char* folder;
        const char* file;
    };
    // Separators become dashes and leading dots and dashes are dropped, so "../x" ends as "x" and
    // "a/b" as "a-b". An ID with nothing left, such as "..", falls back to the folder
    // "attachment-blob"; a filename has no such fallback and is refused when empty.
    const Case cases[] = {
        {"../x", "../../evil.txt", "x", "evil.txt"},
        {"a/b", "a/b", "a-b", "a-b"},
        {"/etc", "passwd", "etc", "passwd"},
        {"..", "..\\..\\win.ini", "attachment-blob", "win.ini"},
        {"", "name", "attachment-blob", "name"},
        {"  \n", "name", "attachment-blob", "name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blobID);
        const auto stored = store.storeDownloadedData("data", blob(c.blobID), c.filename, 4);
        ASSERT_TRUE(stored.has_value()) << sentence(stored.error());
        EXPECT_EQ(stored->blobID, blob(c.blobID));  // as passed, not sanitised
        EXPECT_EQ(stored->url, root / c.folder / c.file);
        EXPECT_EQ(readFile(root / c.folder / c.file), "data");
        EXPECT_EQ(store.url(blob(c.blobID), c.filename), root / c.folder / c.file);
        // The last three cases share the fallback folder, so deleting it in each round makes the
        // next one start without it.
        ASSERT_TRUE(store.deleteBlob(blob(c.blobID)).has_value());
        EXPECT_FALSE(fs::exists(root / c.folder));
    }
    // An ID of "../x" taken literally would have landed here, beside the root.
    EXPECT_EQ(folderEntries(scratch.path()), std::vector<std::string>{"attachments"});
}

TEST_F(LocalAttachmentBlobStoreTest, IdentifiersWithOneSanitisedFormShareAFolder) {
    // "a/b" and "a:b" both sanitise to "a-b", so two different IDs own one folder.
    ASSERT_TRUE(store.storeDownloadedData("one", blob("a/b"), "one.txt", 3));
    ASSERT_TRUE(store.storeDownloadedData("two", blob("a:b"), "two.txt", 3));
    EXPECT_EQ(folderEntries(root / "a-b"), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(LocalAttachmentBlobStore::folderName(blob("a/b")), "a-b");
    EXPECT_EQ(LocalAttachmentBlobStore::folderName(blob("..")), "attachment-blob");

    // References are matched by folder: naming "a:b" also keeps what was stored for "a/b".
    ASSERT_TRUE(store.garbageCollect({blob("a:b")}));
    EXPECT_TRUE(store.fileExists(blob("a/b"), "one.txt"));

    // Deletion works on the whole folder too, so removing one ID takes the other's file with it.
    ASSERT_TRUE(store.deleteBlob(blob("a:b")));
    EXPECT_FALSE(store.fileExists(blob("a/b"), "one.txt"));
}

TEST_F(LocalAttachmentBlobStoreTest, WritingAgainReplacesTheFileAndClearsAStaleStagingFile) {
    ASSERT_TRUE(store.stageImport(source("a.txt", "first"), blob("b.1"), "a.txt"));
    // The staging name is a dot, the filename and ".tmp", in the blob's own folder. A leftover
    // there must neither stop the next write nor end up in the stored file.
    writeFile(root / "b.1" / ".a.txt.tmp", "left over by a failed write");

    const auto second = store.stageImport(source("a.txt", "second"), blob("b.1"), "a.txt");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->byteSize, 6);
    EXPECT_EQ(readFile(root / "b.1" / "a.txt"), "second");
    EXPECT_EQ(folderEntries(root / "b.1"), std::vector<std::string>{"a.txt"});

    // The same leftover again, this time met by the download road.
    writeFile(root / "b.1" / ".a.txt.tmp", "stale");
    ASSERT_TRUE(store.storeDownloadedData("third", blob("b.1"), "a.txt", 5));
    EXPECT_EQ(readFile(root / "b.1" / "a.txt"), "third");
    EXPECT_EQ(folderEntries(root / "b.1"), std::vector<std::string>{"a.txt"});
}

TEST_F(LocalAttachmentBlobStoreTest, ChecksADownloadBeforeWritingIt) {
    struct Case {
        std::string bytes;
        std::int64_t expected;
        AttachmentBlobStoreError error;
        std::string sentence;
    };
    // The cases fix which error wins. Empty bytes are reported as empty even when 0 was expected.
    // For "abc" the expected 2,500 is above the limit of 3 as well, yet the mismatch is reported,
    // with 2,500 rounded to "3 KB". "abcd" has the size it promised, so only the limit can refuse
    // it.
    const Case cases[] = {
        {"", 5, AttachmentBlobStoreError::emptyDownloadedBlob(), "Downloaded attachment was empty."},
        {"", 0, AttachmentBlobStoreError::emptyDownloadedBlob(), "Downloaded attachment was empty."},
        {"abc", 2'500, AttachmentBlobStoreError::downloadedBlobSizeMismatch(2'500, 3),
         "Downloaded attachment size was 3 bytes, expected 3 KB."},
        {"abcd", 4, AttachmentBlobStoreError::fileTooLarge(4, 3),
         "Attachment is 4 bytes, which is larger than the 3 bytes local attachment limit."},
    };
    // A limit of 3 bytes keeps the cases small. It uses the fixture's root, so the check after the
    // loop covers these refusals.
    const LocalAttachmentBlobStore small{root, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        const auto stored = small.storeDownloadedData(c.bytes, blob("b.1"), "f.txt", c.expected);
        ASSERT_FALSE(stored.has_value());
        EXPECT_EQ(stored.error(), AttachmentBlobStoreFailure(c.error));
        EXPECT_EQ(sentence(stored.error()), c.sentence);
    }
    EXPECT_FALSE(fs::exists(root));

    const auto stored = small.storeDownloadedData("abc", blob("b.1"), "f.txt", 3);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, (StoredAttachmentBlob{blob("b.1"), "f.txt", root / "b.1" / "f.txt", 3}));
    EXPECT_EQ(readFile(stored->url), "abc");
}

// A streamed download takes the place of the stored file only with the recorded size; any
// other outcome leaves the earlier file as it was and no written copy behind.
TEST_F(LocalAttachmentBlobStoreTest, AStreamedDownloadIsCommittedOnlyWithTheRecordedSize) {
    struct Case {
        std::string name;
        std::string bytes;
        std::int64_t expected;
        // nullopt marks the one case that is committed; otherwise the sentence the commit must
        // fail with.
        std::optional<std::string> sentence;
    };
    const std::vector<Case> cases = {
        {"the recorded size", "fresh", 5, std::nullopt},
        {"too few bytes", "fre", 5, "Downloaded attachment size was 3 bytes, expected 5 bytes."},
        {"too many bytes", "fresher", 5, "Downloaded attachment size was 7 bytes, expected 5 bytes."},
        {"nothing", "", 5, "Downloaded attachment was empty."},
        {"over the limit", "abcdefghijk", 11,
         "Attachment is 11 bytes, which is larger than the 10 bytes local attachment limit."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so no result depends on the case before.
        ScratchFolder folder;
        const LocalAttachmentBlobStore small{folder / "attachments", 10};
        // Stored first so that each outcome is visible: "old" must survive a refused commit and
        // give way to an accepted one.
        ASSERT_TRUE(small.storeDownloadedData("old", blob("b.1"), "f.txt", 3));
        const auto written = small.prepareDownload(blob("b.1"), "f.txt");
        ASSERT_TRUE(written.has_value());
        // The copy is written in the folder of the final file, so putting it in place stays within
        // one folder. The store only names the path; creating the file is left to the caller.
        EXPECT_EQ(written->parent_path(), folder / "attachments" / "b.1");
        EXPECT_FALSE(fs::exists(*written));
        writeFile(*written, c.bytes);

        const auto stored = small.commitDownload(*written, blob("b.1"), "f.txt", c.expected);

        // The written copy is gone after either outcome: moved into place on success, removed on
        // refusal.
        EXPECT_FALSE(fs::exists(fs::symlink_status(*written)));
        const auto file = folder / "attachments" / "b.1" / "f.txt";
        EXPECT_EQ(folderEntries(folder / "attachments" / "b.1"), std::vector<std::string>{"f.txt"});
        if (c.sentence) {
            ASSERT_FALSE(stored.has_value());
            EXPECT_EQ(sentence(stored.error()), *c.sentence);
            EXPECT_EQ(readFile(file), "old");
            continue;
        }
        ASSERT_TRUE(stored.has_value()) << sentence(stored.error());
        EXPECT_EQ(*stored, (StoredAttachmentBlob{blob("b.1"), "f.txt", file, 5}));
        EXPECT_EQ(readFile(file), "fresh");
        // The committed file may be read and written by its owner and by nobody else.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
}

// Only a copy the store named for that very blob is moved into place: a path elsewhere is
// refused and left where it is.
TEST_F(LocalAttachmentBlobStoreTest, ACommitMovesOnlyACopyPreparedForThatBlob) {
    const auto prepared = store.prepareDownload(blob("b.1"), "f.txt");
    ASSERT_TRUE(prepared.has_value());
    const auto other = store.prepareDownload(blob("b.2"), "f.txt");
    ASSERT_TRUE(other.has_value());
    // Preparing twice for one blob and filename gives two paths, so two downloads of the same
    // attachment do not write over each other.
    EXPECT_NE(*prepared, *store.prepareDownload(blob("b.1"), "f.txt"));
    // Three ways to be a stray: a copy prepared for another blob, a path outside the root, and a
    // file in the right folder whose name did not come from prepareDownload.
    const fs::path strays[] = {*other, scratch / "picked" / "f.txt", root / "b.1" / "plain.txt"};
    for (const auto& stray : strays) {
        SCOPED_TRACE(stray.string());
        writeFile(stray, "abc");
        EXPECT_FALSE(store.commitDownload(stray, blob("b.1"), "f.txt", 3).has_value());
        EXPECT_FALSE(store.fileExists(blob("b.1"), "f.txt"));
        // Unlike a prepared copy that fails its size check, a stray is not deleted: the store
        // removes only what it named itself.
        EXPECT_EQ(readFile(stray), "abc");
    }
}

TEST_F(LocalAttachmentBlobStoreTest, LookupsOfMissingBlobsAndDeletionOfUnwrittenOnes) {
    const auto missing = store.url(blob("Blob/One"), "a.txt");
    ASSERT_FALSE(missing.has_value());
    // The error keeps the ID as passed, slash included, rather than the folder name made from it.
    EXPECT_EQ(missing.error(), AttachmentBlobStoreFailure(AttachmentBlobStoreError::missingBlob(blob("Blob/One"))));
    EXPECT_EQ(sentence(missing.error()), "Attachment file is missing: Blob/One.");
    EXPECT_FALSE(store.fileExists(blob("Blob/One"), "a.txt"));
    // Deleting a blob that was never stored counts as success, so a caller may repeat a deletion.
    EXPECT_TRUE(store.deleteBlob(blob("Blob/One")).has_value());
    EXPECT_FALSE(fs::exists(root));  // lookups and deletions create nothing

    ASSERT_TRUE(store.storeDownloadedData("x", blob("b.1"), "a.txt", 1));
    // A blob's folder being there is not enough: the lookup needs the named file in it.
    EXPECT_FALSE(store.fileExists(blob("b.1"), "other.txt"));
    EXPECT_FALSE(store.url(blob("b.1"), "other.txt").has_value());
}

TEST_F(LocalAttachmentBlobStoreTest, FileSystemFailuresCarryThePlatformDescription) {
    const auto vanished = store.stageImport(scratch / "picked" / "gone.txt", blob("b.1"), "gone.txt");
    ASSERT_FALSE(vanished.has_value());
    // storeError() is null when the failure came from the file system rather than from one of the
    // store's own rules. The sentence then names the file.
    ASSERT_EQ(vanished.error().storeError(), nullptr);
    EXPECT_NE(sentence(vanished.error()).find("gone.txt"), std::string::npos);
    // The failed import leaves no empty blob folder behind.
    EXPECT_FALSE(fs::exists(root / "b.1"));

    // A folder where the file should go cannot be replaced by a file.
    fs::create_directories(root / "b.2" / "a.txt");
    const auto blocked = store.stageImport(source("a.txt", "x"), blob("b.2"), "a.txt");
    ASSERT_FALSE(blocked.has_value());
    EXPECT_EQ(blocked.error().storeError(), nullptr);
    EXPECT_FALSE(store.fileExists(blob("b.2"), "a.txt"));
}

TEST_F(LocalAttachmentBlobStoreTest, GarbageCollectionRemovesUnreferencedFoldersOnly) {
    for (const char* id : {"keep", "drop", ".hidden"})
        ASSERT_TRUE(store.storeDownloadedData("x", blob(id), "f.txt", 1));
    writeFile(root / "loose.txt", "loose files in the root are not blobs");
    writeFile(root / ".DS_Store", "");

    // A referenced blob that was never written is no error and gets no folder. The unreferenced
    // ".hidden" goes like "drop", while loose files stay, dotted or not.
    ASSERT_TRUE(store.garbageCollect({blob("keep"), blob("never-written")}).has_value());
    EXPECT_EQ(folderEntries(root), (std::vector<std::string>{".DS_Store", "keep", "loose.txt"}));

    // An empty set means that nothing is referenced, so every blob folder goes. A caller must
    // therefore pass the complete set of references, not a partial one.
    ASSERT_TRUE(store.garbageCollect({}).has_value());
    EXPECT_EQ(folderEntries(root), (std::vector<std::string>{".DS_Store", "loose.txt"}));
}

TEST_F(LocalAttachmentBlobStoreTest, GarbageCollectionOfAMissingRootSucceedsAndCreatesNothing) {
    EXPECT_TRUE(store.garbageCollect({}).has_value());
    EXPECT_FALSE(fs::exists(root));
}

// Links inside the root could lead reads, writes and deletions to files elsewhere.
class LocalAttachmentBlobStoreLinkTest : public LocalAttachmentBlobStoreTest {
protected:
    // Beside the root, not in it, so a change here means that the store followed a link.
    fs::path outside = scratch / "outside";
    void SetUp() override {
        writeFile(outside / "secret.txt", "secret");
        // The link tests place entries in the root by hand before the store has written anything.
        fs::create_directories(root);
    }
    // The listing catches files added or removed through a link; the content check catches one
    // overwritten in place.
    void expectOutsideUntouched() {
        EXPECT_EQ(folderEntries(outside), std::vector<std::string>{"secret.txt"});
        EXPECT_EQ(readFile(outside / "secret.txt"), "secret");
    }
};

TEST_F(LocalAttachmentBlobStoreLinkTest, ABlobFolderThatIsALinkIsNeitherWrittenThroughNorRead) {
    fs::create_directory_symlink(outside, root / "b.link");

    // secret.txt does exist behind the link, so an answer of true would mean the link was
    // followed.
    EXPECT_FALSE(store.fileExists(blob("b.link"), "secret.txt"));
    EXPECT_EQ(store.url(blob("b.link"), "secret.txt").error(),
              AttachmentBlobStoreFailure(AttachmentBlobStoreError::missingBlob(blob("b.link"))));

    const auto staged = store.stageImport(source("new.txt", "new"), blob("b.link"), "new.txt");
    ASSERT_FALSE(staged.has_value());
    EXPECT_EQ(staged.error().storeError(), nullptr);
    // Aimed at the name of the outside file, so writing through the link would overwrite it.
    const auto downloaded = store.storeDownloadedData("new", blob("b.link"), "secret.txt", 3);
    ASSERT_FALSE(downloaded.has_value());
    expectOutsideUntouched();

    // Collection leaves links alone; deletion removes the link itself.
    ASSERT_TRUE(store.garbageCollect({}).has_value());
    EXPECT_TRUE(fs::is_symlink(root / "b.link"));
    ASSERT_TRUE(store.deleteBlob(blob("b.link")).has_value());
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "b.link")));
    expectOutsideUntouched();
}

TEST_F(LocalAttachmentBlobStoreLinkTest, ARootThatIsALinkIsRefusedForEveryOperation) {
    // The still empty root has to go first, as the link takes its name.
    fs::remove(root);
    // A blob that looks valid through the link: a lookup that followed it would find a.txt, and a
    // deletion would remove it.
    fs::create_directories(outside / "b.1");
    writeFile(outside / "b.1" / "a.txt", "theirs");
    fs::create_directory_symlink(outside, root);
    const std::string refusal =
        "Could not open \u201c" + root.string() + "\u201d: it is a symbolic link inside the data folder.";

    EXPECT_FALSE(store.fileExists(blob("b.1"), "a.txt"));
    EXPECT_FALSE(store.url(blob("b.1"), "a.txt").has_value());
    const auto staged = store.stageImport(source("new.txt", "new"), blob("b.2"), "new.txt");
    ASSERT_FALSE(staged.has_value());
    EXPECT_EQ(sentence(staged.error()), refusal);
    const auto downloaded = store.storeDownloadedData("new", blob("b.2"), "new.txt", 3);
    ASSERT_FALSE(downloaded.has_value());
    EXPECT_EQ(sentence(downloaded.error()), refusal);
    // A missing root is collected with success, but a linked one is an error. Deletion differs in
    // the same way: it removes a link in a blob's place, yet refuses to work beneath a linked
    // root.
    const auto collected = store.garbageCollect({});
    ASSERT_FALSE(collected.has_value());
    EXPECT_EQ(sentence(collected.error()), refusal);
    const auto deleted = store.deleteBlob(blob("b.1"));
    ASSERT_FALSE(deleted.has_value());
    EXPECT_EQ(sentence(deleted.error()), refusal);

    EXPECT_EQ(folderEntries(outside), (std::vector<std::string>{"b.1", "secret.txt"}));
    EXPECT_EQ(readFile(outside / "b.1" / "a.txt"), "theirs");
}

TEST_F(LocalAttachmentBlobStoreLinkTest, ALinkAtTheFileOrStagingNameIsReplacedNotFollowed) {
    fs::create_directories(root / "b.1");
    // The link's target is a readable file, yet the lookups below treat the attachment as missing.
    fs::create_symlink(outside / "secret.txt", root / "b.1" / "a.txt");
    EXPECT_FALSE(store.fileExists(blob("b.1"), "a.txt"));
    EXPECT_FALSE(store.url(blob("b.1"), "a.txt").has_value());

    // Writing to the staging name without clearing it first would send "mine" through this link
    // into secret.txt.
    fs::create_symlink(outside / "secret.txt", root / "b.1" / ".a.txt.tmp");
    ASSERT_TRUE(store.stageImport(source("a.txt", "mine"), blob("b.1"), "a.txt"));
    EXPECT_FALSE(fs::is_symlink(root / "b.1" / "a.txt"));
    EXPECT_EQ(readFile(root / "b.1" / "a.txt"), "mine");
    expectOutsideUntouched();

    // The first write used up the staging link, so it is planted again for the download road.
    fs::create_symlink(outside / "secret.txt", root / "b.1" / ".a.txt.tmp");
    ASSERT_TRUE(store.storeDownloadedData("again", blob("b.1"), "a.txt", 5));
    EXPECT_EQ(readFile(root / "b.1" / "a.txt"), "again");
    expectOutsideUntouched();

    // A link to a folder, inside the blob being deleted: the recursive removal must drop the link
    // without descending into its target.
    fs::create_symlink(outside, root / "b.1" / "dir-link");
    ASSERT_TRUE(store.deleteBlob(blob("b.1")).has_value());
    EXPECT_FALSE(fs::exists(root / "b.1"));
    expectOutsideUntouched();
}

}  // namespace local_attachment_blob_store_tests
}  // namespace dovede
