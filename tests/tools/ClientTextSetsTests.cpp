// The server's sets of text a client chose cost what the text's length costs, whatever the
// text: the screen's check for a field named twice sorts the names instead of hashing them,
// and the sets keyed by ids a body names hash them under a key drawn at start. Names built to
// share one value of the standard library's string hash (its seed is fixed and each step of
// it can be inverted) are the attack; names as many and as long, told apart, the baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "devserver/bodies/JsonTopLevelFields.hpp"
#include "devserver/bodies/KeyedTextHash.hpp"
#include "support/StdStringHashCollisions.hpp"

namespace dovede {
namespace client_text_sets_tests {

namespace collisions = testing::StdStringHashCollisions;
namespace fields = devserver::JsonTopLevelFields;

// As many names as fill about 1 MiB of body.
constexpr std::size_t namesInAMebibyte = 1024 * 1024 / 32;

// Names as long as the colliding ones and as many, each its own hash.
std::vector<std::string> distinctNames(std::size_t count) {
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        std::string name = "field-" + std::to_string(index * 7919);
        name.resize(16, 'x');
        names.push_back(std::move(name));
    }
    return names;
}

TEST(ClientTextSets, TheCollidingNamesReallyShareTheStandardHash) {
    const std::vector<std::string> names = collisions::names(64);
    const std::size_t first = std::hash<std::string>{}(names.front());
    for (const auto& name : names) {
        EXPECT_EQ(std::hash<std::string>{}(name), first);
        EXPECT_EQ(collisions::murmurHash(name), first);
    }
    EXPECT_EQ(std::unordered_set<std::string>(names.begin(), names.end()).size(), names.size());
}

// A body of names of one hash costs the screen no more comparisons than one of as many
// distinct names (within twice), and neither holds more than three times the body; a name
// given twice is still found among them.
TEST(ClientTextSets, TellingTopLevelNamesApartCostsTheSameWhateverTheirHash) {
    const std::vector<std::string> colliding = collisions::names(namesInAMebibyte);
    const std::vector<std::string> distinct = distinctNames(namesInAMebibyte);
    const std::string collidingBody = collisions::objectOf(colliding);
    const std::string distinctBody = collisions::objectOf(distinct);
    ASSERT_GE(collidingBody.size(), 1000 * 1000);

    fields::NameWork collidingWork;
    fields::NameWork distinctWork;
    EXPECT_FALSE(fields::namesAFieldTwice(collidingBody, &collidingWork));
    EXPECT_FALSE(fields::namesAFieldTwice(distinctBody, &distinctWork));
    EXPECT_EQ(collidingWork.names, colliding.size());
    EXPECT_EQ(distinctWork.names, distinct.size());
    EXPECT_LE(collidingWork.comparisons, 2 * distinctWork.comparisons)
        << collidingWork.comparisons << " comparisons against " << distinctWork.comparisons;
    EXPECT_LE(collidingWork.heldBytes, 3 * collidingBody.size());
    EXPECT_LE(distinctWork.heldBytes, 3 * distinctBody.size());

    std::vector<std::string> repeated = colliding;
    repeated.push_back(colliding[colliding.size() / 2]);
    EXPECT_TRUE(fields::namesAFieldTwice(collisions::objectOf(repeated)));
}

// The sets keyed by ids a body names (a share's event ids, an ingest's source events, the
// command ids a project has recorded) hash them under the server's own key: names of one
// standard hash, all in one bucket of a set under it, spread like any others.
TEST(ClientTextSets, TheServersKeyedHashSpreadsNamesOfOneStandardHash) {
    const std::vector<std::string> names = collisions::names(4096);
    const auto longestChain = [](const auto& set) {
        std::size_t longest = 0;
        for (std::size_t bucket = 0; bucket < set.bucket_count(); ++bucket) longest = std::max(longest, set.bucket_size(bucket));
        return longest;
    };
    const std::unordered_set<std::string> standard(names.begin(), names.end());
    const std::unordered_set<std::string, devserver::KeyedTextHash> keyed(names.begin(), names.end());
    EXPECT_EQ(longestChain(standard), names.size());
    EXPECT_LE(longestChain(keyed), 16U);
    EXPECT_NE(devserver::KeyedTextHash{}(names[0]), devserver::KeyedTextHash{}(names[1]));
}

// The readers of one field of a body keep the rule: a body naming any field twice names
// nothing, however its names are spelled.
TEST(ClientTextSets, OneFieldOfABodyIsReadOnlyWhenNoNameIsGivenTwice) {
    struct Case {
        const char* what;
        std::string body;
        std::optional<std::string> email;
    };
    const std::vector<Case> cases = {
        {"named once", R"({"email":"amy@example.com","password":"x"})", "amy@example.com"},
        {"another field twice", R"({"email":"amy@example.com","password":"x","password":"y"})", std::nullopt},
        {"the field twice through an escape", R"({"email":"decoy@example.com","\u0065mail":"amy@example.com"})",
         std::nullopt},
        {"not text", R"({"email":7})", std::nullopt},
        {"missing", R"({"password":"x"})", std::nullopt},
        {"not JSON", R"({"email":"amy@example.com",)", std::nullopt},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        EXPECT_EQ(fields::text(one.body, "email"), one.email);
    }
}

}  // namespace client_text_sets_tests
}  // namespace dovede
