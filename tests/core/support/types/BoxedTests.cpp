#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "core/support/types/Boxed.hpp"

namespace dovede {
namespace boxed_tests {

// A boxed value must behave as the value: copies are independent, equality and hashing
// are the value's, and a move takes the value without copying it.
TEST(Boxed, BehavesAsTheValueItHolds) {
    const std::string text = "a fairly long text that is not stored inline";
    Boxed<std::string> box = text;
    EXPECT_EQ(box.get(), text);
    EXPECT_EQ(std::hash<Boxed<std::string>>{}(box), std::hash<std::string>{}(text));

    Boxed<std::string> copy = box;
    EXPECT_EQ(copy, box);
    copy.get() += "!";
    EXPECT_NE(copy, box);
    EXPECT_EQ(box.get(), text);

    copy = box;
    EXPECT_EQ(copy, box);
    const char* characters = box->data();
    Boxed<std::string> moved = std::move(box);
    EXPECT_EQ(moved->data(), characters);
    const std::string& viewed = moved;
    EXPECT_EQ(viewed, text);
}

}  // namespace boxed_tests
}  // namespace dovede
