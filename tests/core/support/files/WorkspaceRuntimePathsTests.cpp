/*
 * Checks how an account folder and a project id become file locations, and which ids are turned
 * away instead. Locations for the whole account are plain paths, while a lookup by project id
 * gives a result that holds either a path or a refusal message. The second test ties those lookups
 * to ProjectPathPolicy: an id whose text the policy calls unsafe must fail in the four lookups it
 * tries, with the policy's own message.
 */
#include <gtest/gtest.h>

#include "core/support/files/ProjectPathPolicy.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {
namespace workspace_runtime_paths_tests {

TEST(WorkspaceRuntimePaths, EveryLocationLiesInTheAccountFolder) {
    const WorkspaceRuntimePaths paths("/data/acct");
    EXPECT_EQ(paths.eventLogURL, "/data/acct/workspace-events.json");
    EXPECT_EQ(paths.projectCatalogURL, "/data/acct/projects.json");
    EXPECT_EQ(paths.projectsDirectory, "/data/acct/projects");
    EXPECT_EQ(paths.sharedWorkspaceCacheURL(), "/data/acct/shared-workspaces.json");
    EXPECT_EQ(paths.keptSharedEditsURL(), "/data/acct/kept-shared-edits.json");
    EXPECT_EQ(paths.pendingWorkspaceImportURL(), "/data/acct/pending-workspace-import.json");

    const ProjectID momentum("project.momentum");
    // project.momentum has its files directly in the account folder, while the shared id below
    // gets a folder under projects named by its whole id.
    EXPECT_EQ(paths.eventLogURLFor(momentum), std::filesystem::path("/data/acct/workspace-events.json"));
    EXPECT_EQ(paths.sharedEventCacheURL(momentum), std::filesystem::path("/data/acct/shared-events-cache.json"));
    EXPECT_EQ(paths.attachmentsDirectory(momentum), std::filesystem::path("/data/acct/attachments"));

    const ProjectID shared("shared.bbbbbbbb-0000-4000-8000-000000000002");
    EXPECT_EQ(paths.sharedEventCacheURL(shared),
              std::filesystem::path("/data/acct/projects/shared.bbbbbbbb-0000-4000-8000-000000000002/shared-events-cache.json"));
}

TEST(WorkspaceRuntimePaths, IdentifiersThatCouldLeaveTheProjectsFolderAreRefused) {
    const WorkspaceRuntimePaths paths("/data/acct");
    // The NUL case passes its length, 3, because a string built from the literal alone would end
    // at the NUL and test a plain "a".
    const std::string hostile[] = {"", " ", "\n", ".", "..", "../x", "a/b", "/abs", "a\\b", std::string("a\0b", 3),
                                 // One byte over the longest folder name: the system would refuse it later.
                                 std::string(256, 'a'), [] {
                                     std::string accented;
                                     // Each é is two bytes in UTF-8, so 128 of them make 256: the
                                     // limit counts bytes, not characters.
                                     for (int i = 0; i < 128; ++i) accented += "\u00e9";
                                     return accented;
                                 }()};
    for (const auto& raw : hostile) {
        SCOPED_TRACE(raw);
        const ProjectID id(raw);
        EXPECT_FALSE(ProjectPathPolicy::isSafeFolderName(raw));
        for (const auto& location : {paths.eventLogURLFor(id), paths.sharedEventCacheURL(id), paths.attachmentsDirectory(id),
                                     paths.projectDirectory(id)}) {
            // error() has a meaning only when the result holds no path, so an id wrongly accepted
            // ends the test here.
            ASSERT_FALSE(location);
            EXPECT_EQ(location.error(), ProjectPathPolicy::refusal(raw));
        }
    }
    // Near neighbours of the refused names: three dots are an ordinary name where one or two are
    // not, a space may stand between letters but not alone, and 255 bytes is the longest name that
    // fits.
    for (const std::string& fine :
         std::vector<std::string>{"project.a", "...", "shared.x", "a b", "Ünïcode", std::string(255, 'a')}) {
        SCOPED_TRACE(fine);
        EXPECT_TRUE(ProjectPathPolicy::isSafeFolderName(fine));
    }
    // The refused ".." is followed by the sentence's full stop, hence three dots. An overlong id
    // is described by the limit instead of being quoted.
    EXPECT_EQ(ProjectPathPolicy::refusal(".."), "Not a valid project id: ...");
    EXPECT_EQ(ProjectPathPolicy::refusal(std::string(300, 'x')), "Not a valid project id: it is longer than 255 bytes.");
}

}  // namespace workspace_runtime_paths_tests
}  // namespace dovede
