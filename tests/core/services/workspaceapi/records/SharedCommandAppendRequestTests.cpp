/*
 * Pins the exact JSON text of an append request, for a command with several fields and for one
 * with only its identifier.
 */
#include <gtest/gtest.h>

#include "core/services/workspaceapi/records/SharedCommandAppendRequestJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace shared_command_append_request_tests {

// The body's own keys are snake case, while the nested command keeps its camel case, as in
// "moveItem" and "itemID".
TEST(SharedCommandAppendRequest, WritesTheCommandInItsOwnFormInsideTheSnakeCaseBody) {
    const SharedCommandAppendRequest request{
        12, WorkspaceCommand::MoveItem{WorkspaceCommandID("command.1"), WorkItemID("work.1"), WorkStatus::complete},
        "dovede.lifecycle.v2"};
    EXPECT_EQ(testing::canonicalJSON(request),
              R"({"base_sequence":12,"command":{"moveItem":{"commandID":"command.1","itemID":"work.1","status":"complete"}},"producer_contract":"dovede.lifecycle.v2"})");

    // A zero sequence and an empty contract are still written out, not left out as defaults.
    const SharedCommandAppendRequest empty{0, WorkspaceCommand::ClearCompletedWorkItems{WorkspaceCommandID("c")}, ""};
    EXPECT_EQ(testing::canonicalJSON(empty),
              R"({"base_sequence":0,"command":{"clearCompletedWorkItems":{"commandID":"c"}},"producer_contract":""})");
}

}  // namespace shared_command_append_request_tests
}  // namespace dovede
