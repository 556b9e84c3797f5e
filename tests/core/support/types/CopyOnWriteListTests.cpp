#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/support/types/CopyOnWriteList.hpp"
#include "core/support/types/SharedValue.hpp"

namespace dovede {
namespace copy_on_write_list_tests {

using List = CopyOnWriteList<std::string>;

bool sameObjects(const List& a, const List& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.shared(i) != b.shared(i)) return false;
    return true;
}

// The list must read as a vector of its values whatever is shared: a change through one
// copy never shows in another, and only the element changed stops being shared.
TEST(CopyOnWriteList, ACopyChangesApartFromTheListItCameFrom) {
    const List original{"a", "b", "c"};
    List copy = original;
    EXPECT_TRUE(sameObjects(copy, original));

    // Each way of reaching an element for change.
    const struct {
        const char* what;
        std::size_t index;
        void (*change)(List&);
    } cases[] = {
        {"operator[]", 1, [](List& l) { l[1] += "!"; }},
        {"at", 2, [](List& l) { l.at(2) = "z"; }},
        {"front", 0, [](List& l) { l.front().clear(); }},
        {"back", 2, [](List& l) { l.back() += "?"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        List changed = original;
        c.change(changed);
        EXPECT_EQ(original, (List{"a", "b", "c"}));
        EXPECT_NE(changed, original);
        for (std::size_t i = 0; i < original.size(); ++i)
            EXPECT_EQ(changed.shared(i) == original.shared(i), i != c.index) << i;
    }

    // Taken whole for change (a non-const loop), every element becomes the copy's own.
    for (auto& value : copy) value += "+";
    EXPECT_EQ(copy, (List{"a+", "b+", "c+"}));
    EXPECT_EQ(original, (List{"a", "b", "c"}));
    for (std::size_t i = 0; i < copy.size(); ++i) EXPECT_NE(copy.shared(i), original.shared(i));

    // Growing and shrinking a copy leaves the original alone.
    List grown = original;
    grown.push_back("d");
    grown.resize(5);
    EXPECT_EQ(grown, (List{"a", "b", "c", "d", ""}));
    grown.resize(1);
    grown.emplace_back(3, 'x');
    EXPECT_EQ(grown, (List{"a", "xxx"}));
    EXPECT_EQ(original.size(), 3u);
}

// A list nobody else holds is changed in place: building a long list element by element
// must not copy what it builds. An element handed out (as a screen keeps the one it shows)
// is never changed under its holder.
TEST(CopyOnWriteList, AnElementIsCopiedOnlyWhileSomeoneElseHoldsIt) {
    List list{"first", "second"};
    const std::string* before = list.shared(0).get();
    list[0] += " changed";
    EXPECT_EQ(list.shared(0).get(), before);

    const auto held = list.shared(1);
    list[1] = "replaced";
    EXPECT_EQ(*held, "second");
    EXPECT_NE(list.shared(1), held);

    // Const reading copies nothing.
    const List copy = list;
    const List& reader = copy;
    EXPECT_EQ(reader[0], "first changed");
    EXPECT_EQ(std::count(reader.begin(), reader.end(), "replaced"), 1);
    EXPECT_TRUE(sameObjects(reader, list));
}

// Equality is the values', whether or not the elements are shared.
TEST(CopyOnWriteList, EqualityIsTheValues) {
    const List a{"x", "y"};
    EXPECT_EQ(a, (List{"x", "y"}));
    EXPECT_EQ(a, List(std::vector<std::string>{"x", "y"}));
    EXPECT_NE(a, (List{"x"}));
    EXPECT_NE(a, (List{"x", "z"}));
    EXPECT_EQ(List{}, List(std::vector<std::string>{}));

    const SharedValue<std::string> value = std::string("shared");
    SharedValue<std::string> copy = value;
    EXPECT_TRUE(copy.sharesWith(value));
    EXPECT_EQ(copy, SharedValue<std::string>(std::string("shared")));
    copy = std::string("other");
    EXPECT_FALSE(copy.sharesWith(value));
    EXPECT_EQ(*value, "shared");
    const SharedValue<std::string> moved = std::move(copy);
    EXPECT_EQ(*moved, "other");
}

// A part handed on from a shared record (a request of a work state) must stay readable
// after every copy of the record is gone, and compare by its value like any other.
struct Whole {
    std::string name;
    std::vector<std::string> parts;
    friend bool operator==(const Whole&, const Whole&) = default;
};

TEST(SharedValue, APartKeepsItsWholeAliveAndComparesByValue) {
    std::optional<SharedValue<Whole>> whole = SharedValue<Whole>(Whole{"w", {"first", "second"}});
    const SharedValue<std::string> part(*whole, (*whole)->parts[1]);
    EXPECT_EQ(&*part, &(*whole)->parts[1]);
    whole.reset();
    EXPECT_EQ(*part, "second");
    EXPECT_EQ(part, SharedValue<std::string>(std::string("second")));
    EXPECT_NE(part, SharedValue<std::string>(std::string("first")));
    EXPECT_EQ(std::hash<SharedValue<std::string>>{}(part), std::hash<std::string>{}("second"));

    // Values made empty share one object, so an empty record allocates nothing for it.
    EXPECT_TRUE(SharedValue<Whole>().sharesWith(SharedValue<Whole>()));
    EXPECT_TRUE(SharedValue<Whole>()->parts.empty());
}

}  // namespace copy_on_write_list_tests
}  // namespace dovede
