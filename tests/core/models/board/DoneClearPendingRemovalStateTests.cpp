/*
 * Checks the set of tasks whose removal is still pending while done tasks are cleared. Tasks enter
 * by registering and leave by explicit removal, by reconciling with the tasks still live, or all
 * at once on finish. The state counts as active exactly while the set holds something.
 */
#include <gtest/gtest.h>

#include "core/models/board/DoneClearPendingRemovalState.hpp"

namespace dovede {
namespace done_clear_pending_removal_state_tests {

using IDs = std::unordered_set<WorkItemID>;

// Fills the set directly instead of calling register_, so the expected values do not depend on a
// method under test.
DoneClearPendingRemovalState pending(std::vector<std::string> ids) {
    DoneClearPendingRemovalState state;
    for (auto& id : ids) state.itemIDs.insert(WorkItemID(std::move(id)));
    return state;
}

TEST(DoneClearPendingRemovalState, RegisterAddsOnceAndMakesTheSetActive) {
    DoneClearPendingRemovalState state;
    EXPECT_FALSE(state.isActive());
    state.register_({WorkItemID("work.a"), WorkItemID("work.b"), WorkItemID("work.a")});
    state.register_({WorkItemID("work.b")});
    EXPECT_EQ(state.itemIDs, (IDs{WorkItemID("work.a"), WorkItemID("work.b")}));
    EXPECT_TRUE(state.isActive());
    // Registering nothing neither clears the set nor ends its activity.
    state.register_({});
    EXPECT_EQ(state, pending({"work.a", "work.b"}));
}

TEST(DoneClearPendingRemovalState, ReconcileKeepsOnlyLiveDoneTasks) {
    struct Case {
        const char* name;
        IDs live;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases{
        {"all live", {WorkItemID("work.a"), WorkItemID("work.b"), WorkItemID("work.z")}, {"work.a", "work.b"}},
        {"one gone", {WorkItemID("work.b")}, {"work.b"}},
        {"none live", {}, {}},
    };
    // Reconciling is an intersection: work.z is live but was never pending, so it is not added.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = pending({"work.a", "work.b"});
        state.reconcile(c.live);
        EXPECT_EQ(state, pending(c.kept));
        EXPECT_EQ(state.isActive(), !c.kept.empty());
    }
}

TEST(DoneClearPendingRemovalState, RemoveAndFinish) {
    DoneClearPendingRemovalState empty;
    empty.remove({WorkItemID("work.a")});
    EXPECT_EQ(empty, DoneClearPendingRemovalState{});

    auto state = pending({"work.a", "work.b"});
    // Removing a task that is not pending changes nothing, also when it comes together with one
    // that is.
    state.remove({WorkItemID("work.unknown")});
    EXPECT_EQ(state, pending({"work.a", "work.b"}));
    state.remove({WorkItemID("work.a"), WorkItemID("work.unknown")});
    EXPECT_EQ(state, pending({"work.b"}));

    state.finish();
    EXPECT_FALSE(state.isActive());
    EXPECT_EQ(state, DoneClearPendingRemovalState{});
    // Equal values hash alike, whatever order their identifiers went in.
    auto forward = pending({"work.a", "work.b", "work.c"});
    auto backward = pending({"work.c", "work.b", "work.a"});
    EXPECT_EQ(forward, backward);
    // An unordered set may iterate differently after another insertion order, so the hash must not
    // depend on the order of iteration.
    EXPECT_EQ(std::hash<DoneClearPendingRemovalState>{}(forward), std::hash<DoneClearPendingRemovalState>{}(backward));
}

}  // namespace done_clear_pending_removal_state_tests
}  // namespace dovede
