// Identifiers are any text, and most come from elsewhere (a shared project's history, a file
// imported): the snapshot's tables keyed by them must cost what their number costs, whatever
// the texts. Texts made to share one value of the standard library's string hash (a fixed
// seed, every step invertible) are the attack; the tables hash identifiers under a key drawn
// when the process starts, so such texts spread like any others.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/identity/KeyedTextHash.hpp"
#include "support/StdStringHashCollisions.hpp"

namespace dovede {
namespace {

namespace collisions = testing::StdStringHashCollisions;

// The key equality comparisons a table makes to insert every entry: each new key is
// compared with those of its bucket that the table cannot tell apart by their kept hash.
struct CountingEqual {
    std::size_t* comparisons;
    template <typename ID>
    bool operator()(const ID& lhs, const ID& rhs) const {
        ++*comparisons;
        return lhs == rhs;
    }
};

// The steps a table's look-ups walk: a key found at the k-th place of its bucket walked k
// nodes to get there, so the sum over buckets of 1 + 2 + … + size.
template <typename Map>
std::size_t bucketWalk(const Map& map) {
    std::size_t steps = 0;
    for (std::size_t bucket = 0; bucket < map.bucket_count(); ++bucket) {
        const std::size_t size = map.bucket_size(bucket);
        steps += size * (size + 1) / 2;
    }
    return steps;
}

// The rounds are SipHash's: its published vectors (key 00 01 … 0f, messages 00 01 … of each
// length) for SipHash-2-4 and SipHash-1-3, the latter as other languages' tables test it.
TEST(KeyedTextHash, TheRoundsGiveSipHashsPublishedValues) {
    const std::array<std::uint64_t, 2> key{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
    std::string message;
    for (char byte = 0; byte < 15; ++byte) message.push_back(byte);
    EXPECT_EQ(KeyedTextHash::sipHash24(std::string_view(), key), 0x726fdb47dd0e0e31ULL);
    EXPECT_EQ(KeyedTextHash::sipHash24(message, key), 0xa129ca6149be45e5ULL);
    EXPECT_EQ(KeyedTextHash::sipHash13(std::string_view(), key), 0xabac0158050fc4dcULL);
    EXPECT_EQ(KeyedTextHash::sipHash13(message, key), 0xd320d86d2a519956ULL);
}

// Ids that share the standard hash, put into the snapshot's own tables: the comparisons and
// the walk grow with their number, as for as many ids told apart, never with its square.
TEST(KeyedTextHash, SnapshotTablesInsertIdsOfOneStandardHashInLinearWork) {
    constexpr std::size_t count = 8192;
    const std::vector<std::string> texts = collisions::names(count);
    ASSERT_EQ(std::hash<std::string>{}(texts.front()), std::hash<std::string>{}(texts.back()));

    WorkspaceSnapshot snapshot;
    for (const auto& text : texts) {
        const WorkItemID id(text);
        snapshot.workItems.emplace(id, WorkItem{.id = id});
        const PersonID person(text);
        snapshot.people.emplace(person, Person{.id = person});
    }
    ASSERT_EQ(snapshot.workItems.size(), count);
    EXPECT_LE(bucketWalk(snapshot.workItems), 3 * count);
    EXPECT_LE(bucketWalk(snapshot.people), 3 * count);

    std::size_t comparisons = 0;
    std::unordered_map<WorkItemID, int, std::hash<WorkItemID>, CountingEqual> counted(0, std::hash<WorkItemID>{},
                                                                                    CountingEqual{&comparisons});
    for (const auto& text : texts) counted.emplace(WorkItemID(text), 0);
    ASSERT_EQ(counted.size(), count);
    EXPECT_LE(comparisons, count);
}

}  // namespace
}  // namespace dovede
