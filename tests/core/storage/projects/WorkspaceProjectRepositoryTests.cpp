#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "support/CatalogFixtures.hpp"
#include "support/ProcessUmask.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace workspace_project_repository_tests {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

const Instant reference = Instant::fromReferenceSeconds(801144000);  // 2026-05-22T12:00:00Z

// Only the opening time varies, because it decides which project takes over when the active one
// cannot be used.
WorkspaceProject project(std::string id, std::string name, Instant opened = reference) {
    return WorkspaceProject{ProjectID(std::move(id)), std::move(name), reference, reference, opened};
}

// A deleted project stays in the catalog and is marked by deletedAt. updatedAt moves with it, as
// it does when the repository itself retires a project.
WorkspaceProject deletedProject(std::string id, Instant at) {
    auto p = project(std::move(id), "Old");
    p.deletedAt = at;
    p.updatedAt = at;
    return p;
}

// The account folder is only named here, not created, so a test that writes nothing first sees a
// first run. The repository is declared after the paths, clock and ids it is built from.
class WorkspaceProjectRepositoryTests : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    WorkspaceRuntimePaths paths{folder / "account"};
    std::shared_ptr<testing::SettableClock> clock = std::make_shared<testing::SettableClock>(reference);
    std::shared_ptr<testing::ScriptedIDGenerator> ids = std::make_shared<testing::ScriptedIDGenerator>();
    // Three answers are possible: false for no legacy log, true for one that must be kept, and an
    // error sentence for one that cannot be read.
    std::expected<bool, std::string> legacyLog = false;
    // Lets a test show that the legacy log was not consulted, which must hold whenever something
    // already sits at the catalog's path.
    int legacyReads = 0;
    // The callback reads legacyLog when it is called, not when the repository is built, so a test
    // can set the answer afterwards.
    WorkspaceProjectRepository repository{paths, nullptr, clock, ids, [this](const std::filesystem::path& path) {
                                              ++legacyReads;
                                              EXPECT_EQ(path, paths.eventLogURL);
                                              return legacyLog;
                                          }};
    // Reads and writes the same file without going through the repository, so its repairs on
    // loading cannot hide what is really stored.
    JSONWorkspaceProjectCatalogStore store{paths.projectCatalogURL};

    // Two things can be missing, a successful read and a catalog in it, and both are checked. The
    // empty catalog returned on failure lets the calling test finish.
    WorkspaceProjectCatalog stored() {
        auto loaded = store.loadCatalog();
        EXPECT_TRUE(loaded && *loaded);
        return loaded && *loaded ? **loaded : WorkspaceProjectCatalog{};
    }
    // A failed ASSERT leaves only this helper; the calling test runs on.
    void storeCatalog(const WorkspaceProjectCatalog& catalog) { ASSERT_TRUE(store.save(catalog)); }
    // Raw bytes show whether the file was rewritten even when the catalog in it would read the
    // same.
    std::string catalogBytes() { return readFile(paths.projectCatalogURL); }
};

TEST_F(WorkspaceProjectRepositoryTests, ANewAccountFolderStartsWithTheDemoProjectAndWritesTheFile) {
    ids->projectIDs = {"project.first"};
    auto catalog = repository.loadCatalog();
    ASSERT_TRUE(catalog) << catalog.error().errorDescription();

    auto expected = project("project.first", "Start Here");
    // This version number is what marks a project as the demo, not its name.
    expected.introductionVersion = 1;
    EXPECT_EQ(catalog->projects, std::vector{expected});
    EXPECT_EQ(catalog->activeProjectID, ProjectID("project.first"));
    EXPECT_EQ(stored(), *catalog);
    // A single identifier is drawn, so the project returned and the one saved are the same.
    EXPECT_EQ(ids->projectCalls, 1);
}

TEST_F(WorkspaceProjectRepositoryTests, AFolderWithALegacyLogGetsTheDefaultProject) {
    legacyLog = true;
    auto catalog = repository.loadCatalog();
    ASSERT_TRUE(catalog);
    // Existing work must not be hidden behind a demo, so the fixed initial catalog is used. It
    // draws nothing from the generator.
    EXPECT_EQ(*catalog, WorkspaceProjectCatalog::initial(reference));
    EXPECT_EQ(stored(), *catalog);
    EXPECT_EQ(ids->projectCalls, 0);
}

TEST_F(WorkspaceProjectRepositoryTests, TheLegacyLogIsReadAsAJSONEventLog) {
    // Built without the callback, so this repository uses its own reading of the log file.
    WorkspaceProjectRepository reading{paths, nullptr, clock, ids};
    // A sound log without events counts as no legacy data, so the demo is still made.
    writeFile(paths.eventLogURL, R"({"schemaVersion":4,"events":[]})");
    auto empty = reading.loadCatalog();
    ASSERT_TRUE(empty) << empty.error().errorDescription();
    EXPECT_EQ(empty->projects[0].name, "Start Here");

    // The first load wrote a catalog. Left in place, it would be read instead, and the damaged log
    // would never be looked at.
    std::filesystem::remove(paths.projectCatalogURL);
    writeFile(paths.eventLogURL, "not an event log");
    auto damaged = reading.loadCatalog();
    ASSERT_FALSE(damaged);
    // Writing a catalog here would make the next load skip the log and lose sight of the damage.
    EXPECT_FALSE(std::filesystem::exists(paths.projectCatalogURL));
}

TEST_F(WorkspaceProjectRepositoryTests, AnUnreadableLegacyLogFailsAndWritesNothing) {
    // The sentence is expected to reach the caller unchanged.
    legacyLog = std::unexpected(std::string("Workspace data could not be read."));
    auto catalog = repository.loadCatalog();
    ASSERT_FALSE(catalog);
    EXPECT_EQ(catalog.error().errorDescription(), "Workspace data could not be read.");
    EXPECT_FALSE(std::filesystem::exists(paths.projectCatalogURL));
}

TEST_F(WorkspaceProjectRepositoryTests, CatalogFilesOfAnotherVersionOrDamagedFailWithTheirSentences) {
    struct Case {
        const char* content;
        const char* sentenceStart;
    };
    // The four rows are a newer schema version, text that is not JSON, a document without its
    // catalog, and a complete catalog whose createdAt carries a fraction of a second.
    const Case cases[] = {
        {R"({"schemaVersion":2,"catalog":{"projects":[],"activeProjectID":"p"}})",
         "Project data uses an unsupported schema version: 2."},
        {"not json", "Project data could not be read. "},
        {R"({"schemaVersion":1})", "Project data could not be read. "},
        {R"({"schemaVersion":1,"catalog":{"projects":[{"id":"p","name":"n","createdAt":"2026-05-22T12:00:00.250Z",)"
         R"("updatedAt":"2026-05-22T12:00:00Z","lastOpenedAt":"2026-05-22T12:00:00Z"}],"activeProjectID":"p"}})",
         "Project data could not be read. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        writeFile(paths.projectCatalogURL, c.content);
        auto catalog = repository.loadCatalog();
        ASSERT_FALSE(catalog);
        // Only the start is compared, because the reader's own detail may follow it.
        EXPECT_TRUE(catalog.error().errorDescription().starts_with(c.sentenceStart)) << catalog.error().errorDescription();
        // A file that cannot be read is left byte for byte, so a refusal never costs the user the
        // data in it.
        EXPECT_EQ(catalogBytes(), c.content);
    }
    // A damaged catalog is still a catalog: falling back to the legacy log would replace the
    // user's projects with a fresh start.
    EXPECT_EQ(legacyReads, 0);
}

TEST_F(WorkspaceProjectRepositoryTests, ACatalogThatIsALinkOrAFIFOIsRefusedNotFollowedOrWaitedOn) {
    // The target has the supported version, so the failure below has to come from the link and not
    // from the content.
    writeFile(folder / "elsewhere.json", R"({"schemaVersion":1,"catalog":{"projects":[],"activeProjectID":"p"}})");
    fs::create_directories(paths.applicationSupportDirectory);
    fs::create_symlink(folder / "elsewhere.json", paths.projectCatalogURL);
    auto linked = repository.loadCatalog();
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error().errorDescription(), "Project data could not be read. Could not open \u201c" +
                                                     paths.projectCatalogURL.string() + "\u201d: it is a symbolic link.");

    fs::remove(paths.projectCatalogURL);
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so code that
    // waited would hang the test.
    ASSERT_EQ(::mkfifo(paths.projectCatalogURL.c_str(), 0600), 0);
    auto fifo = repository.loadCatalog();
    ASSERT_FALSE(fifo);
    EXPECT_EQ(fifo.error().errorDescription(), "Project data could not be read. Could not read \u201c" +
                                                   paths.projectCatalogURL.string() + "\u201d: it is not a regular file.");
    EXPECT_EQ(legacyReads, 0);
}

TEST_F(WorkspaceProjectRepositoryTests, AllProjectsDeletedMintsAFallbackAndRewritesTheFile) {
    const auto gone = deletedProject("project.gone", reference.addingSeconds(-60));
    storeCatalog({{gone}, ProjectID("project.gone")});
    ids->projectIDs = {"project.gone"};  // taken: the fallback gets a counter
    // Moves the clock off the reference, so the fallback's times cannot be mistaken for stored
    // ones.
    clock->advance(30);

    auto catalog = repository.loadCatalog();
    ASSERT_TRUE(catalog);
    const Instant now = reference.addingSeconds(30);
    const WorkspaceProject fallback{ProjectID("project.gone.2"), "Vizaduze", now, now, now};
    // The deleted project stays in the list ahead of the fallback, and its identifier still counts
    // as taken, hence the ".2".
    EXPECT_EQ(catalog->projects, (std::vector{gone, fallback}));
    EXPECT_EQ(catalog->activeProjectID, ProjectID("project.gone.2"));
    EXPECT_EQ(stored(), *catalog);
}

TEST_F(WorkspaceProjectRepositoryTests, ADeletedActiveProjectGivesWayToTheMostRecentLiveOneWithoutAWrite) {
    // Of the two live projects, one was opened 100 seconds before the reference and the other 10,
    // so "recent" should win. The deleted one has the latest time of all and must be passed over.
    storeCatalog({{project("older", "Older", reference.addingSeconds(-100)), deletedProject("active", reference),
                   project("recent", "Recent", reference.addingSeconds(-10))},
                  ProjectID("active")});
    const auto before = catalogBytes();
    clock->advance(5);

    auto catalog = repository.loadCatalog();
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->activeProjectID, ProjectID("recent"));
    // Taking over counts as being opened: both times become the clock's, five seconds past the
    // reference.
    EXPECT_EQ(catalog->projects[2].lastOpenedAt, reference.addingSeconds(5));
    EXPECT_EQ(catalog->projects[2].updatedAt, reference.addingSeconds(5));
    // The switch lives only in the returned catalog; loading alone does not rewrite the file when
    // a live project is left.
    EXPECT_EQ(catalogBytes(), before);
}

TEST_F(WorkspaceProjectRepositoryTests, AnActiveProjectWhoseIdentifierCannotNameAFolderGivesWayToAnother) {
    // A step upwards, a separator, the parent folder itself, and 256 characters, one more than the
    // 255 bytes that common Linux file systems allow in a name.
    const std::string unusable[] = {"../x", "a/b", "..", std::string(256, 'p')};
    for (const auto& raw : unusable) {
        SCOPED_TRACE(raw);
        // The unusable project is the most recently opened one: it is skipped, not chosen.
        storeCatalog({{project("older", "Older", reference.addingSeconds(-100)), project(raw, "Hostile", reference)},
                      ProjectID(raw)});
        const auto before = catalogBytes();

        auto catalog = repository.loadCatalog();
        ASSERT_TRUE(catalog) << catalog.error().errorDescription();
        EXPECT_EQ(catalog->activeProjectID, ProjectID("older"));
        // The unusable project is skipped but not dropped from the catalog.
        EXPECT_EQ(catalog->projects.size(), 2u);
        // The replacement must itself have a usable log location, or the same trouble would return
        // one step later.
        EXPECT_TRUE(repository.eventLogURL(catalog->activeProjectID));
        EXPECT_EQ(catalogBytes(), before);
    }

    // With no other project to open, a fallback is minted beside the unusable one.
    storeCatalog({{project("../x", "Hostile")}, ProjectID("../x")});
    ids->projectIDs = {"project.fresh"};
    auto catalog = repository.loadCatalog();
    ASSERT_TRUE(catalog) << catalog.error().errorDescription();
    EXPECT_EQ(catalog->activeProjectID, ProjectID("project.fresh"));
    EXPECT_EQ(catalog->projects.size(), 2u);
    // Unlike a switch between existing projects, a minted fallback is saved, so the next load
    // finds the same one.
    EXPECT_EQ(stored(), *catalog);
}

// A link planted inside the data folder (for the projects folder, a project's folder or its
// log) is never read or written through: the project's log location is refused.
TEST_F(WorkspaceProjectRepositoryTests, ALinkInsideTheDataFolderIsNeverFollowedToAProject) {
    const fs::path outside = folder / "outside";
    fs::create_directories(outside);
    struct Case {
        const char* name;
        const char* projectID;
        std::function<fs::path()> plant;  // returns the link
    };
    // The callbacks capture the test's locals by reference, which is sound because they are called
    // while those are still in scope.
    const Case cases[] = {
        {"project folder", "project.a",
         [&] {
             fs::create_directories(paths.projectsDirectory);
             fs::create_directory_symlink(outside, paths.projectsDirectory / "project.a");
             return paths.projectsDirectory / "project.a";
         }},
        {"projects folder", "project.a",
         [&] {
             fs::create_directories(paths.applicationSupportDirectory);
             // Here the link sits one level above the project, so checking the project's own
             // folder would not be enough. The sentence must name this upper link.
             fs::create_directory_symlink(outside, paths.projectsDirectory);
             return paths.projectsDirectory;
         }},
        {"a project's log", "project.a",
         [&] {
             fs::create_directories(paths.projectsDirectory / "project.a");
             // The link's target does not exist. A check that follows links would see no file at
             // all, so the link itself has to be examined.
             fs::create_symlink(outside / "log.json", paths.projectsDirectory / "project.a" / "workspace-events.json");
             return paths.projectsDirectory / "project.a" / "workspace-events.json";
         }},
        {"the default project's log", "project.momentum",
         [&] {
             // This project keeps its log directly in the account's data and not under the
             // projects folder, so its path needs a case of its own.
             fs::create_directories(paths.applicationSupportDirectory);
             fs::create_symlink(outside / "log.json", paths.eventLogURL);
             return paths.eventLogURL;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the link of the previous case. remove_all deletes a symbolic link without
        // following it, so the outside folder survives.
        fs::remove_all(paths.applicationSupportDirectory);
        const fs::path link = c.plant();
        auto location = repository.eventLogURL(ProjectID(c.projectID));
        ASSERT_FALSE(location);
        EXPECT_EQ(location.error().errorDescription(),
                  "Project data could not be read. Could not open \u201c" + link.string() +
                      "\u201d: it is a symbolic link inside the data folder.");
    }
    // Nothing was created through any of the links.
    EXPECT_TRUE(testing::folderEntries(outside).empty());
}

TEST_F(WorkspaceProjectRepositoryTests, ProjectNamesThatAreNotUTF8AreRefused) {
    const WorkspaceProjectCatalog start{{project("project.a", "A")}, ProjectID("project.a")};
    const auto refusal = WorkspaceProjectPersistenceError::invalidProjectName();
    EXPECT_EQ(refusal.errorDescription(), "Project name must be valid UTF-8.");
    // A byte that opens a longer sequence with nothing after it, a byte that UTF-8 never uses, and
    // a broken sequence at the end of a name that also needs trimming.
    for (const std::string name : {"Caf\xE9", "\xFF", " ok \xC3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(repository.createProject(name, false, std::nullopt, true, start).error(), refusal);
        EXPECT_EQ(repository.renameProject(ProjectID("project.a"), name, start).error(), refusal);
    }
    // Neither creating nor renaming reached the point of saving.
    EXPECT_FALSE(fs::exists(paths.projectCatalogURL));
}

TEST_F(WorkspaceProjectRepositoryTests, CreatingTrimsTheNameUsesAUniqueIdentifierAndMakesTheFolder) {
    // Both the scripted identifier and its first numbered variant are taken, so the counter has to
    // go on to ".3".
    const WorkspaceProjectCatalog start{{project("project.a", "A"), project("project.a.2", "A2")}, ProjectID("project.a")};
    ids->projectIDs = {"project.a"};
    clock->advance(60);

    auto catalog = repository.createProject("  Launch plan \n", false, std::nullopt, true, start);
    ASSERT_TRUE(catalog) << catalog.error().errorDescription();
    const Instant now = reference.addingSeconds(60);
    // Blanks and the line break around the name are gone, while the space inside it stays.
    EXPECT_EQ(catalog->projects.back(), (WorkspaceProject{ProjectID("project.a.3"), "Launch plan", now, now, now}));
    EXPECT_EQ(catalog->activeProjectID, ProjectID("project.a.3"));
    // The folder is made along with the catalog entry, before any event is written to it.
    EXPECT_TRUE(std::filesystem::is_directory(paths.projectsDirectory / "project.a.3"));
    EXPECT_EQ(stored(), *catalog);

    // Trimming comes before the check for emptiness, so a name of nothing but white space is
    // refused as empty.
    auto blank = repository.createProject(" \n\t ", false, std::nullopt, true, start);
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().errorDescription(), "Project name cannot be empty.");
}

// Every folder and file of the account's data (mode bits by stat: the tests run as root).
std::vector<std::pair<fs::path, unsigned>> modesBelow(const fs::path& root) {
    std::vector<std::pair<fs::path, unsigned>> modes;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat status {};
        // lstat describes a link itself and not its target. The mask keeps the set-user, set-group
        // and sticky bits as well, so a stray one also fails a comparison with 0700 or 0600.
        if (::lstat(entry.path().c_str(), &status) == 0) modes.emplace_back(entry.path(), status.st_mode & 07777);
    }
    return modes;
}

// A first run under the loosest umask leaves nothing that anyone else may read: the folder
// and every folder it makes 0700, every file 0600.
TEST_F(WorkspaceProjectRepositoryTests, AFirstRunMakesTheAccountsDataItsOwn) {
    // With a umask of 0 the system takes no permission bits away, so the modes found below are
    // exactly those the code asked for.
    testing::ProcessUmask loose(0);
    ids->projectIDs = {"project.first"};
    ASSERT_TRUE(repository.loadCatalog());
    ASSERT_TRUE(repository.createProject("Launch", false, std::nullopt, true, stored()));
    struct stat status {};
    // The recursive walk does not list its own starting folder, so that one is checked by itself.
    ASSERT_EQ(::stat(paths.applicationSupportDirectory.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    const auto modes = modesBelow(paths.applicationSupportDirectory);
    // Without at least one file the loop below would prove nothing about 0600.
    EXPECT_TRUE(std::ranges::any_of(modes, [](const auto& entry) { return fs::is_regular_file(entry.first); }));
    for (const auto& [path, mode] : modes) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(mode, fs::is_directory(path) ? 0700u : 0600u);
    }
}

// A data folder an older version left readable to everyone is tightened when it is opened.
TEST_F(WorkspaceProjectRepositoryTests, OpeningTightensAnOlderLooseDataFolder) {
    fs::create_directories(paths.projectsDirectory / "project.a");
    storeCatalog(WorkspaceProjectCatalog{{project("project.a", "A")}, ProjectID("project.a")});
    writeFile(paths.projectsDirectory / "project.a" / "workspace-events.json", "{}");
    // The list is complete before the first chmod, so changing modes does not disturb the walk.
    for (const auto& [path, mode] : modesBelow(paths.applicationSupportDirectory)) {
        ASSERT_EQ(::chmod(path.c_str(), fs::is_directory(path) ? 0755 : 0644), 0);
    }
    ASSERT_EQ(::chmod(paths.applicationSupportDirectory.c_str(), 0755), 0);

    // A load is enough to tighten the folder; no project has to be saved or changed first.
    ASSERT_TRUE(repository.loadCatalog());
    for (const auto& [path, mode] : modesBelow(paths.applicationSupportDirectory)) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(mode, fs::is_directory(path) ? 0700u : 0600u);
    }
}

TEST_F(WorkspaceProjectRepositoryTests, CreatingWithoutMakingActiveKeepsALiveActiveProject) {
    const WorkspaceProjectCatalog liveActive{{project("project.a", "A")}, ProjectID("project.a")};
    // The fourth argument says whether the new project becomes active. With false, a live active
    // project stays as it is.
    auto kept = repository.createProject("B", false, std::nullopt, false, liveActive);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->activeProjectID, ProjectID("project.a"));

    // Here the active project is deleted, so the new one takes over although it was not asked to;
    // otherwise the catalog would point at nothing that can be opened.
    const WorkspaceProjectCatalog deletedActive{{deletedProject("project.a", reference)}, ProjectID("project.a")};
    auto moved = repository.createProject("B", false, std::nullopt, false, deletedActive);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->activeProjectID, moved->projects.back().id);
}

TEST_F(WorkspaceProjectRepositoryTests, CreatingTheDemoRetiresEarlierDemosAtTheSameInstant) {
    auto oldDemo = project("project.demo", "Start Here");
    oldDemo.introductionVersion = 1;
    const WorkspaceProjectCatalog start{{oldDemo, project("project.b", "B")}, ProjectID("project.b")};
    clock->advance(90);

    // The second argument asks for the demo, whose name is fixed, so the name passed in has no
    // effect.
    auto catalog = repository.createProject("Ignored name", true, std::nullopt, true, start);
    ASSERT_TRUE(catalog);
    const Instant now = reference.addingSeconds(90);
    ASSERT_EQ(catalog->projects.size(), 3u);
    // The old demo is marked deleted and not removed, at the same instant the new one is created,
    // so the two are never live side by side.
    EXPECT_EQ(catalog->projects[0].deletedAt, now);
    EXPECT_EQ(catalog->projects[0].updatedAt, now);
    EXPECT_EQ(catalog->projects[2].name, "Start Here");
    EXPECT_EQ(catalog->projects[2].introductionVersion, 1);
    EXPECT_EQ(catalog->projects[2].createdAt, now);
}

TEST_F(WorkspaceProjectRepositoryTests, HostileProjectIDsAreRefusedBeforeAnyPathIsBuilt) {
    const WorkspaceProjectCatalog start{{project("project.a", "A")}, ProjectID("project.a")};
    // The first entry would make a fine folder name but is reserved for the default project. The
    // rest are dots, blanks, separators and an embedded NUL, which needs the explicit length 3
    // because the literal would otherwise end after "a".
    const std::string hostile[] = {"project.momentum", "..", ".", "", "  \n", "../outside", "a/b", "a\\b",
                                   std::string("a\0b", 3)};
    for (const auto& raw : hostile) {
        SCOPED_TRACE(raw);
        auto refused = repository.createProject("Name", false, ProjectID(raw), true, start);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), WorkspaceProjectPersistenceError::invalidProjectID(raw));
    }
    EXPECT_EQ(WorkspaceProjectPersistenceError::invalidProjectID("../outside").errorDescription(),
              "Not a valid project id: ../outside.");
    // The NUL is shown as a backslash and a zero, so the sentence is not cut short where it is
    // displayed as a C string.
    EXPECT_EQ(WorkspaceProjectPersistenceError::invalidProjectID(std::string("a\0b", 3)).errorDescription(),
              "Not a valid project id: a\\0b.");
    // Even the account folder is absent, so the refusal came before anything was created.
    EXPECT_EQ(testing::folderEntries(folder.path()), std::vector<std::string>{});

    // Looking up a log location applies the check again, since an identifier can also arrive from
    // a stored catalog and not just from a new request.
    for (const auto& raw : {"..", "a/b", "", "../../etc"}) {
        SCOPED_TRACE(raw);
        auto location = repository.eventLogURL(ProjectID(raw));
        ASSERT_FALSE(location);
        EXPECT_EQ(location.error(), WorkspaceProjectPersistenceError::invalidProjectID(raw));
    }
    // Reserved when creating, but valid here: the default project maps to the log at the top of
    // the account's data, other projects to a folder of their own.
    EXPECT_EQ(repository.eventLogURL(ProjectID("project.momentum")), paths.eventLogURL);
    EXPECT_EQ(repository.eventLogURL(ProjectID("project.x")), paths.projectsDirectory / "project.x" / "workspace-events.json");
}

TEST_F(WorkspaceProjectRepositoryTests, AGivenIdentifierOfAnExistingProject) {
    const WorkspaceProjectCatalog start{{project("project.a", "A"), deletedProject("project.gone", reference)},
                                        ProjectID("project.a")};

    // The demo may not take over a project that exists under a given identifier; that would turn
    // the user's own work into the demo.
    auto demoOverPlain = repository.createProject("x", true, ProjectID("project.a"), true, start);
    ASSERT_FALSE(demoOverPlain);
    EXPECT_EQ(demoOverPlain.error().errorDescription(),
              "Not a valid project id: the demo project is minted here and cannot be created under a client-supplied id.");

    auto overDeleted = repository.createProject("x", false, ProjectID("project.gone"), true, start);
    ASSERT_FALSE(overDeleted);
    EXPECT_EQ(overDeleted.error().errorDescription(),
              "That project has been deleted. Restore it from Settings to open it again.");

    // Trimmed, the name is the one already held, and the project is already active. Nothing
    // differs, so nothing is saved.
    auto unchanged = repository.createProject(" A ", false, ProjectID("project.a"), true, start);
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(*unchanged, start);
    EXPECT_FALSE(std::filesystem::exists(paths.projectCatalogURL));

    // A given identifier that exists leads to a rename, not to a second entry, so repeating a
    // request with the same identifier cannot duplicate the project.
    auto renamed = repository.createProject("A prime", false, ProjectID("project.a"), false, start);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->projects[0].name, "A prime");
    EXPECT_EQ(stored(), *renamed);
    // Renaming touches only the catalog; no project folder is made for it.
    EXPECT_FALSE(std::filesystem::exists(paths.projectsDirectory));
}

TEST_F(WorkspaceProjectRepositoryTests, RenamingAndOpening) {
    const WorkspaceProjectCatalog start{{project("project.a", "A"), deletedProject("project.gone", reference),
                                         project("project.b", "B", reference.addingSeconds(-100))},
                                        ProjectID("project.a")};

    // The name is compared after trimming, so added white space alone does not cause a write.
    auto same = repository.renameProject(ProjectID("project.a"), "  A\n", start);
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, start);
    EXPECT_FALSE(std::filesystem::exists(paths.projectCatalogURL));

    struct Refusal {
        const char* id;
        const char* sentence;
    };
    // A deleted project and an unknown one get different sentences, because the first can still be
    // restored.
    for (const Refusal& r : {Refusal{"project.gone", "That project has been deleted. Restore it from Settings to open it again."},
                             Refusal{"project.none", "Project not found: project.none."}}) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(repository.renameProject(ProjectID(r.id), "New", start).error().errorDescription(), r.sentence);
        EXPECT_EQ(repository.markOpened(ProjectID(r.id), start).error().errorDescription(), r.sentence);
    }
    // The name is checked before the project is looked up, so with both wrong the error is about
    // the name.
    EXPECT_EQ(repository.renameProject(ProjectID("project.none"), " ", start).error(),
              WorkspaceProjectPersistenceError::emptyProjectName());

    clock->advance(10);
    auto opened = repository.markOpened(ProjectID("project.b"), start);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->activeProjectID, ProjectID("project.b"));
    // Opening stamps the time that later decides which project takes over from an unusable one.
    EXPECT_EQ(opened->projects[2].lastOpenedAt, reference.addingSeconds(10));
    EXPECT_EQ(stored(), *opened);
}

TEST_F(WorkspaceProjectRepositoryTests, TrackingContextItemsDropsTheKeyWhenTheLastIsUntracked) {
    const WorkspaceProjectCatalog start{{project("project.a", "A")}, ProjectID("project.a")};
    auto tracked = repository.setContextItem(WorkItemID("work.x"), true, ProjectID("project.a"), start);
    ASSERT_TRUE(tracked);
    EXPECT_NE(catalogBytes().find("\"trackedContextItemIDs\""), std::string::npos);

    // Continues from the catalog the first call returned; the original one has no tracked item to
    // remove.
    auto untracked = repository.setContextItem(WorkItemID("work.x"), false, ProjectID("project.a"), *tracked);
    ASSERT_TRUE(untracked);
    // The optional is cleared and not left holding an empty list, which is what keeps the key out
    // of the file.
    EXPECT_FALSE(untracked->projects[0].trackedContextItemIDs);
    EXPECT_EQ(catalogBytes().find("trackedContextItemIDs"), std::string::npos);

    // For tracking, a deleted project is simply not found, unlike renaming and opening, which say
    // that it was deleted.
    const WorkspaceProjectCatalog deletedOnly{{deletedProject("project.a", reference)}, ProjectID("project.a")};
    EXPECT_EQ(repository.setContextItem(WorkItemID("work.x"), true, ProjectID("project.a"), deletedOnly).error(),
              WorkspaceProjectPersistenceError::projectNotFound(ProjectID("project.a")));
}

TEST_F(WorkspaceProjectRepositoryTests, PurgeRemovesExpiredProjectsAndTheirFoldersOnly) {
    const Instant now = reference;
    // 129600 seconds is 36 hours. A project deleted exactly that long ago has expired, while
    // "project.recent", deleted one second later, has not.
    const Instant expiredAt = now.addingSeconds(-129600);
    const WorkspaceProjectCatalog start{
        {project("project.live", "Live"), deletedProject("project.expired", expiredAt),
         deletedProject("project.recent", expiredAt.addingSeconds(1)), deletedProject("project.stuck", expiredAt),
         deletedProject("project.protected", expiredAt), deletedProject("project.momentum", expiredAt),
         deletedProject("../victim", expiredAt)},
        ProjectID("project.live")};
    writeFile(paths.projectsDirectory / "project.expired" / "workspace-events.json", "{}");
    writeFile(paths.projectsDirectory / "project.stuck" / "workspace-events.json", "{}");
    // From a projects folder directly inside the account's data, "../victim" would lead here, so
    // this file shows whether a removal stepped outside.
    writeFile(paths.applicationSupportDirectory / "victim" / "keep.txt", "keep");

    std::vector<std::filesystem::path> removals;
    // The removal is passed in, so the test can record each path, make one folder fail with EACCES
    // and hand the others to the real removal.
    auto purge = repository.purgeExpiredDeletedProjects(
        start, {ProjectID("project.protected")}, now, [&](const std::filesystem::path& path) -> std::expected<void, PlatformFileError> {
            removals.push_back(path);
            if (path.filename() == "project.stuck") return std::unexpected(PlatformFileError{EACCES, "denied"});
            return WorkspaceProjectRepository::removeFolderRecursively(path);
        });
    ASSERT_TRUE(purge);

    std::vector<std::string> remaining;
    for (const auto& p : purge->catalog.projects) remaining.push_back(p.id.rawValue);
    // Four survive for different reasons: still live, not yet expired, named in the protected set,
    // and the default project, which stays although its time is up.
    EXPECT_EQ(remaining, (std::vector<std::string>{"project.live", "project.recent", "project.protected", "project.momentum"}));
    // A project leaves the catalog even when its folder could not be removed or its identifier
    // cannot name one.
    EXPECT_EQ(purge->purged, (std::vector{ProjectID("project.expired"), ProjectID("project.stuck"), ProjectID("../victim")}));
    // The folder that resisted is reported by its project, since the catalog no longer mentions
    // it.
    EXPECT_EQ(purge->leftoverFolders, std::vector{ProjectID("project.stuck")});
    // "../victim" never reaches the removal: its entry is dropped without a path being built for
    // it.
    EXPECT_EQ(removals, (std::vector{paths.projectsDirectory / "project.expired", paths.projectsDirectory / "project.stuck"}));
    EXPECT_FALSE(std::filesystem::exists(paths.projectsDirectory / "project.expired"));
    EXPECT_EQ(readFile(paths.applicationSupportDirectory / "victim" / "keep.txt"), "keep");
    EXPECT_EQ(stored(), purge->catalog);

    // A second purge of the result finds nothing due and returns the catalog as it was, with both
    // lists empty.
    auto nothing = repository.purgeExpiredDeletedProjects(purge->catalog, {ProjectID("project.protected")}, now,
                                                          WorkspaceProjectRepository::removeFolderRecursively);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(*nothing, (DeletedProjectPurge{purge->catalog, {}, {}}));
}

TEST_F(WorkspaceProjectRepositoryTests, GraduatingTheDemoTwiceWritesOnlyOnce) {
    auto demo = project("project.demo", "Start Here");
    demo.introductionVersion = 1;
    const WorkspaceProjectCatalog start{{demo}, ProjectID("project.demo")};
    clock->advance(120);

    // The caller supplies the new project's identifier, and that is what lets a repeated request
    // be recognised below.
    auto plan = repository.graduateIntroductionProject(ProjectID("project.demo"), "  My work ", ProjectID("project.mine"), start);
    ASSERT_TRUE(plan) << plan.error().errorDescription();
    const Instant now = reference.addingSeconds(120);
    const WorkspaceProject created{ProjectID("project.mine"), "My work", now, now, now};
    EXPECT_EQ(plan->createdProject, created);
    EXPECT_EQ(plan->catalog.activeProjectID, ProjectID("project.mine"));
    // The demo is retired at the instant the new project is created, and the new one becomes
    // active in the same step.
    EXPECT_EQ(plan->catalog.projects[0].deletedAt, now);
    // The order counts: storage is prepared ahead of the catalog save, so a saved catalog does not
    // name a project that has no folder yet.
    EXPECT_EQ(plan->effects, (std::vector{IntroductionGraduationEffect::prepareLocalStorage(ProjectID("project.mine")),
                                          IntroductionGraduationEffect::saveCatalog()}));
    EXPECT_TRUE(std::filesystem::is_directory(paths.projectsDirectory / "project.mine"));
    EXPECT_EQ(stored(), plan->catalog);

    // With the file gone, any second save would show up as a new file.
    std::filesystem::remove(paths.projectCatalogURL);
    // The new name is ignored: the project already made under this identifier comes back as "My
    // work", with no effects to carry out.
    auto again = repository.graduateIntroductionProject(ProjectID("project.demo"), "Other", ProjectID("project.mine"),
                                                        plan->catalog);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, (IntroductionGraduationPlan{plan->catalog, created, {}}));
    EXPECT_FALSE(std::filesystem::exists(paths.projectCatalogURL));
}

TEST_F(WorkspaceProjectRepositoryTests, GraduationRefusals) {
    auto demo = project("project.demo", "Start Here");
    demo.introductionVersion = 1;
    const WorkspaceProjectCatalog start{{demo, project("project.plain", "Plain")}, ProjectID("project.demo")};
    struct Case {
        const char* demoID;
        const char* name;
        const char* newID;
        const char* sentence;
    };
    // Each row breaks one rule: a blank name, a source that is not a demo and so counts as not
    // found, a new identifier already in use, and one that would step out of its folder.
    const Case cases[] = {
        {"project.demo", " ", "project.new", "Project name cannot be empty."},
        {"project.plain", "N", "project.new", "Project not found: project.plain."},
        {"project.demo", "N", "project.plain", "Project already exists: project.plain."},
        {"project.demo", "N", "../escape", "Not a valid project id: ../escape."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        auto plan = repository.graduateIntroductionProject(ProjectID(c.demoID), c.name, ProjectID(c.newID), start);
        ASSERT_FALSE(plan);
        EXPECT_EQ(plan.error().errorDescription(), c.sentence);
    }
    EXPECT_FALSE(std::filesystem::exists(paths.projectCatalogURL));
    EXPECT_FALSE(std::filesystem::exists(folder / "escape"));
}

TEST_F(WorkspaceProjectRepositoryTests, ASaveThatCannotCreateTheFolderFailsWithTheWriteSentence) {
    // A regular file where the folder belongs makes creating it fail even for root, whom
    // permission bits would not stop.
    writeFile(paths.applicationSupportDirectory, "a file where the account folder should be");
    auto saved = repository.save(WorkspaceProjectCatalog::initial(reference));
    ASSERT_FALSE(saved);
    // Only the start is compared, because the rest of the sentence holds the path and the system's
    // own reason.
    EXPECT_TRUE(saved.error().errorDescription().starts_with("Project data could not be saved. Could not create the folder"))
        << saved.error().errorDescription();
}

}  // namespace workspace_project_repository_tests
}  // namespace dovede
