/*
 * Checks that a list of event identifiers behaves the same whether it points at rows of a shared
 * table or holds its own copy of the texts. The two small helpers build plain identifier lists and
 * a four-row table. The tests then cover comparison and hashing, lifetime while the table grows,
 * and the JSON form.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/workspace/ProvenanceJson.hpp"
#include "core/models/events/WorkspaceEventIDList.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace workspace_event_id_list_tests {

std::vector<WorkspaceEventID> ids(std::initializer_list<const char*> texts) {
    std::vector<WorkspaceEventID> out;
    for (const char* text : texts) out.emplace_back(text);
    return out;
}

// A table shared by several lists, as a board's cards share one.
std::shared_ptr<WorkspaceEventIDList::Table> sharedTable() {
    // Each call makes a fresh table, so two calls give equal texts at different addresses. Row 0
    // is event.a and row 3 is event.d.
    return std::make_shared<WorkspaceEventIDList::Table>(ids({"event.a", "event.b", "event.c", "event.d"}));
}

TEST(WorkspaceEventIDList, ComparesAndHashesByTheIdentifiersWhateverHoldsThem) {
    const auto table = sharedTable();
    struct Case {
        const char* name;
        WorkspaceEventIDList lhs;
        WorkspaceEventIDList rhs;
        bool equal;
    };
    // Rows {0, 2} stand for event.a and event.c, so they equal an own list of those two. Order,
    // length and repeats all count: {0, 0} is two entries and differs from a single event.a.
    const std::vector<Case> cases{
        {"shared rows and an own list", WorkspaceEventIDList(table, {0, 2}), ids({"event.a", "event.c"}), true},
        {"the same rows of one table", WorkspaceEventIDList(table, {1, 3}), WorkspaceEventIDList(table, {1, 3}), true},
        {"rows of two tables holding the same text", WorkspaceEventIDList(table, {3}),
         WorkspaceEventIDList(sharedTable(), {3}), true},
        {"empty both ways", WorkspaceEventIDList(table, {}), WorkspaceEventIDList{}, true},
        {"other order", WorkspaceEventIDList(table, {2, 0}), ids({"event.a", "event.c"}), false},
        {"one more", WorkspaceEventIDList(table, {0, 2, 3}), ids({"event.a", "event.c"}), false},
        {"a row listed twice", WorkspaceEventIDList(table, {0, 0}), ids({"event.a"}), false},
        {"other text", WorkspaceEventIDList(table, {1}), ids({"event.B"}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lhs == c.rhs, c.equal);
        EXPECT_EQ(c.rhs == c.lhs, c.equal);
        EXPECT_EQ(c.lhs == c.rhs.toVector(), c.equal);
        // Hashes are compared only for equal pairs, because unequal lists may legitimately
        // collide.
        if (c.equal) { EXPECT_EQ(std::hash<WorkspaceEventIDList>{}(c.lhs), std::hash<WorkspaceEventIDList>{}(c.rhs)); }
    }
}

TEST(WorkspaceEventIDList, KeepsItsIdentifiersWhileTheSharedTableGrowsAndAfterItsMakerIsGone) {
    auto table = sharedTable();
    const WorkspaceEventIDList early(table, {3, 1});
    // Row 4 + i receives event.later.i, so row 1003 ends up holding event.later.999.
    for (int i = 0; i < 1000; ++i) table->emplace_back("event.later." + std::to_string(i));
    const WorkspaceEventIDList late(table, {1, 1003});
    // The test drops its own reference here, so the lists below must keep the table alive
    // themselves.
    table.reset();

    EXPECT_EQ(early, ids({"event.d", "event.b"}));
    EXPECT_EQ(late, ids({"event.b", "event.later.999"}));
    EXPECT_EQ(late[1], WorkspaceEventID("event.later.999"));
    EXPECT_EQ(late.end() - late.begin(), 2);
}

TEST(WorkspaceEventIDList, IsWrittenAsTheListOfItsIdentifiers) {
    const Provenance shared{{}, {}, WorkspaceEventIDList(sharedTable(), {2, 0}), "Why"};
    const Provenance own{{}, {}, ids({"event.c", "event.a"}), "Why"};
    EXPECT_EQ(testing::canonicalJSON(shared), testing::canonicalJSON(own));
    EXPECT_EQ(testing::canonicalJSON(shared),
              R"({"explanation":"Why","sourceEventIDs":["event.c","event.a"],"sourceItemIDs":[],"sourceMeetingIDs":[]})");
    // Reading back gives a value equal to the own list, since the JSON carries no trace of the
    // table.
    EXPECT_EQ(testing::roundTrip(shared), own);
}

}  // namespace workspace_event_id_list_tests
}  // namespace dovede
