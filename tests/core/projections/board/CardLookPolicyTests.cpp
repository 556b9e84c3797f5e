#include <gtest/gtest.h>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/board/CardLookPolicy.hpp"

namespace dovede {
namespace card_look_policy_tests {

constexpr ThemeColor white{1, 1, 1};
constexpr ThemeColor teammateIdle{0.87, 0.87, 0.855};
constexpr ThemeColor teammateEmphasized{0.9, 0.9, 0.89};

TEST(CardLookPolicy, TheSixLooks) {
    struct Case {
        const char* name;
        bool selected;
        bool hovering;
        bool teammate;
        CardLook look;
    };
    const auto accentBorder = DovedeColor::accent.withOpacity(0.35);
    const auto teammateBorder = DovedeColor::ink.withOpacity(0.16);
    const std::vector<Case> cases{
        {"idle", false, false, false, {DovedeColor::card, false, white.withOpacity(0.18), 0.05, 2, 1}},
        {"hovered", false, true, false, {DovedeColor::cardHover, false, white.withOpacity(0.18), 0.1, 16, 8}},
        {"selected", true, false, false, {DovedeColor::cardHover, false, accentBorder, 0.1, 16, 8}},
        {"selected and hovered", true, true, false, {DovedeColor::cardHover, false, accentBorder, 0.1, 16, 8}},
        {"teammate idle", false, false, true, {teammateIdle, true, teammateBorder, 0.05, 2, 1}},
        {"teammate hovered", false, true, true, {teammateEmphasized, true, teammateBorder, 0.1, 16, 8}},
        {"teammate selected", true, false, true, {teammateEmphasized, true, accentBorder, 0.1, 16, 8}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(CardLookPolicy::look(testCase.selected, testCase.hovering, testCase.teammate), testCase.look)
            << testCase.name;
    }
}

TEST(CardLookPolicy, StripesCoverTheCardAt45Degrees) {
    // 100 wide, 30 high: x runs from -30 to 100 in steps of 20, the end not landing on a step.
    const auto stripes = CardLookPolicy::stripes(BoardRect{0, 0, 100, 30});
    ASSERT_EQ(stripes.size(), 7u);
    EXPECT_EQ(stripes.front(), (CardStripe{{-30, 30}, {0, 0}}));
    EXPECT_EQ(stripes.back(), (CardStripe{{90, 30}, {120, 0}}));
    for (const auto& stripe : stripes) {
        EXPECT_DOUBLE_EQ(stripe.to.x - stripe.from.x, stripe.from.y - stripe.to.y);
    }

    // The end is included when a step lands on it exactly; offsets follow the rectangle.
    const auto exact = CardLookPolicy::stripes(BoardRect{10, 5, 60, 20});
    ASSERT_EQ(exact.size(), 5u);
    EXPECT_EQ(exact.front(), (CardStripe{{-10, 25}, {10, 5}}));
    EXPECT_EQ(exact.back(), (CardStripe{{70, 25}, {90, 5}}));

    // An empty rectangle has a single stripe at its edge, no endless loop.
    EXPECT_EQ(CardLookPolicy::stripes(BoardRect{0, 0, 0, 0}).size(), 1u);
}

}  // namespace card_look_policy_tests
}  // namespace dovede
