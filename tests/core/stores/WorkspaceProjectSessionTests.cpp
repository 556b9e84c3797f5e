// A project session on its own: the dispatcher it writes through, where its history lives,
// and that the log which read a project is the one that appends to it.
#include <gtest/gtest.h>

#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceProjectSession.hpp"
#include "support/CatalogFixtures.hpp"
#include "support/ScratchFolder.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace workspace_project_session_tests {

using testing::ScratchFolder;
using testing::ScriptedIDGenerator;
using testing::SettableClock;

WorkspaceCommand create(const WorkspaceCommandID& id, std::string title) {
    return WorkspaceCommand::CreateWorkItem{id, std::move(title), "", WorkStatus::backlog, ""};
}

TEST(WorkspaceProjectSession, AnInMemorySessionKeepsNothingButDispatchesAsAStoredOne) {
    auto ids = std::make_shared<ScriptedIDGenerator>();
    const auto session = WorkspaceProjectSession::inMemory({}, std::make_shared<SettableClock>(testing::at(0)), ids);
    EXPECT_FALSE(session.hasProjectLog());
    EXPECT_FALSE(session.attachmentBlobStore());

    auto result = session.dispatcher().dispatch(create(ids->commandID(), "Kept in memory"), WorkspaceSnapshot::empty());
    ASSERT_TRUE(result && result->isChanged());
    // Its history is what was dispatched, and nothing else.
    EXPECT_EQ(session.loadSnapshot().value(), result->snapshot());
}

TEST(WorkspaceProjectSession, AnOpenedProjectIsReadAndWrittenThroughOneLog) {
    ScratchFolder folder;
    auto clock = std::make_shared<SettableClock>(testing::at(0));
    auto ids = std::make_shared<ScriptedIDGenerator>();
    const WorkspaceProjectRepository repository(WorkspaceRuntimePaths(folder.path()), nullptr, clock, ids);
    const ProjectID project("project.session");

    // An earlier session wrote the project's history.
    {
        auto earlier = WorkspaceProjectSession::open(repository, project, clock, ids);
        ASSERT_TRUE(earlier) << earlier.error();
        ASSERT_TRUE(earlier->hasProjectLog());
        auto history = earlier->loadSnapshot();
        ASSERT_TRUE(history) << history.error();
        ASSERT_TRUE(earlier->dispatcher().dispatch(create(ids->commandID(), "First"), *history));
    }

    auto session = WorkspaceProjectSession::open(repository, project, clock, ids);
    ASSERT_TRUE(session) << session.error();
    auto opened = session->loadSnapshot();
    ASSERT_TRUE(opened) << opened.error();
    ASSERT_EQ(opened->eventHistory.size(), 1u);
    const auto log = std::static_pointer_cast<JSONWorkspaceEventLog>(session->dispatcher().eventLog);
    EXPECT_TRUE(log->continuesFrom(opened->eventHistory));

    // A project whose identifier cannot name a folder has no session.
    auto refused = WorkspaceProjectSession::open(repository, ProjectID("../outside"), clock, ids);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().empty());
}

}  // namespace workspace_project_session_tests
}  // namespace dovede
