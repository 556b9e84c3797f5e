/*
 * Checks the geometry and small decisions behind the introduction coach with plain numbers,
 * without building any view. A target rectangle becomes a padded, clipped spotlight, and the
 * spotlight then decides where the card goes, so the spotlights in the card tests are written as
 * already padded. The remaining tests cover which target takes the keyboard and when two buttons
 * fit on one row. Each call gets all it needs as arguments, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "core/projections/introduction/IntroductionCoachLayout.hpp"

namespace dovede {
namespace introduction_coach_layout_tests {

using Rect = IntroductionCoachRect;
using Point = IntroductionCoachPoint;

TEST(IntroductionCoachLayout, CardGoesBesideTheSpotlightWhereThereIsRoom) {
    struct Case {
        const char* placement;
        double width;
        double height;
        std::optional<Rect> spotlight;
        Point origin;
    };
    // The origins follow from a card of 360 by 240, a gap of 20 to the spotlight and a margin of
    // 24 to the area. For "right", x is 90 + 220 + 20 = 330 and y centres the card on the
    // spotlight: 320 - 120 = 200. That spotlight also has room above and below, so the row shows
    // that the right side is preferred. With no room on any side, the card sits 20 above the
    // spotlight's bottom edge: 8 + 804 - 20 - 240 = 552.
    const std::vector<Case> cases = {
        {"centred without a spotlight", 1280, 820, std::nullopt, {460, 290}},
        {"right", 1280, 820, Rect{90, 290, 220, 60}, {330, 200}},
        {"left", 1280, 820, Rect{690, 290, 420, 60}, {310, 200}},
        {"below", 1280, 820, Rect{290, 90, 720, 80}, {470, 190}},
        {"above", 1280, 820, Rect{290, 590, 720, 220}, {470, 330}},
        {"no room anywhere: lifted from the bottom edge, clamped", 1280, 820, Rect{8, 8, 1264, 804}, {460, 552}},
        {"no room anywhere: covers part of the target", 1000, 700, Rect{290, 240, 520, 220}, {370, 200}},
        {"too small for the card: both at the margin", 300, 200, std::nullopt, {24, 24}},
        {"near the top-left corner: right of it, kept off the top edge", 1280, 820, Rect{8, 8, 40, 30}, {68, 24}},
        {"near the right edge: left of it", 1280, 820, Rect{1200, 400, 72, 40}, {820, 300}},
        {"near the bottom edge, full width: above it", 1280, 820, Rect{8, 760, 1264, 52}, {460, 500}},
        {"a small area with a target: clamped to the margin", 300, 200, Rect{100, 80, 40, 20}, {24, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(IntroductionCoachLayout::cardOrigin(c.width, c.height, c.spotlight), c.origin);
    }
}

// A card of its real size ends inside the area: a taller one than the placement assumes
// is lifted off the bottom edge, a card of the assumed size lands where `cardOrigin` puts it.
TEST(IntroductionCoachLayout, ACardOfItsRealSizeStaysInsideTheArea) {
    struct Case {
        const char* name;
        double width;
        double height;
        std::optional<Rect> spotlight;
        double shownHeight;
        Point origin;
    };
    // The side is still chosen for the assumed height of 240, then y is limited by the real one.
    // For the low target, centring gives 700 - 120 = 580, but a card of 330 may start no lower
    // than 800 - 330 - 24 = 446. When that limit falls above the top margin, as in the last row,
    // the margin of 24 wins.
    const std::vector<Case> cases = {
        {"the assumed size, right of the target", 1280, 820, Rect{90, 290, 220, 60}, 240, {330, 200}},
        {"a tall card beside a low target is lifted", 1280, 800, Rect{90, 640, 220, 120}, 330, {330, 446}},
        {"a tall card below a target is lifted", 1280, 800, Rect{290, 90, 720, 420}, 300, {470, 476}},
        {"taller than the area: kept at the top margin", 1280, 300, Rect{90, 100, 220, 60}, 400, {330, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point origin = IntroductionCoachLayout::cardOriginInside(c.width, c.height, c.spotlight, 360, c.shownHeight);
        EXPECT_EQ(origin, c.origin);
        // 48 is the top and bottom margin together; a taller card cannot keep both, so the bottom
        // bound is not checked for it.
        if (c.shownHeight + 48 <= c.height) {
            EXPECT_LE(origin.y + c.shownHeight, c.height - 24);
        }
    }
}

TEST(IntroductionCoachLayout, SpotlightGrowsTheTargetAndStaysInsideTheArea) {
    struct Case {
        const char* name;
        std::optional<Rect> target;
        std::optional<Rect> spotlight;
    };
    // Padding comes before clipping. In the second row the target grows to start at 1240, 690,
    // then is cut at 1272 and 812, which leaves 32 by 122. In the fourth it spans -30 to 9 after
    // padding, and the inset at 8 leaves a sliver 1 wide, which counts as no spotlight.
    const std::vector<Case> cases = {
        {"padded by 10", Rect{100, 300, 200, 40}, Rect{90, 290, 220, 60}},
        {"cut at the 8-point inset", Rect{1250, 700, 100, 200}, Rect{1240, 690, 32, 122}},
        {"the whole area", Rect{0, 0, 1280, 820}, Rect{8, 8, 1264, 804}},
        {"only 1 wide once clipped", Rect{-20, 100, 19, 40}, std::nullopt},
        {"outside the area", Rect{2000, 100, 50, 50}, std::nullopt},
        {"no target", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntroductionCoachLayout::spotlight(1280, 820, c.target), c.spotlight);
    }
}

// Only the step that asks for a title takes the keyboard into its target; the others
// leave it where the person put it.
TEST(IntroductionCoachLayout, OnlyTheTitleFieldTakesTheKeyboard) {
    const WorkItemID item{"work.request"};
    // The list is written out by hand, so a new target is covered here once it is added.
    for (const auto& target :
         {IntroductionCoachTarget::storyPanel(), IntroductionCoachTarget::headsUpNavigation(),
          IntroductionCoachTarget::requestContext(item), IntroductionCoachTarget::requestActions(item),
          IntroductionCoachTarget::taskCreatorRelationships(), IntroductionCoachTarget::taskCreatorSubmitControl(),
          IntroductionCoachTarget::boardLanes(), IntroductionCoachTarget::workNavigation(),
          IntroductionCoachTarget::clearBlockerControl(item), IntroductionCoachTarget::projectSwitcher(),
          IntroductionCoachTarget::nothing()}) {
        EXPECT_FALSE(IntroductionCoachLayout::targetTakesKeyboard(target)) << static_cast<int>(target.kind);
    }
    EXPECT_TRUE(IntroductionCoachLayout::targetTakesKeyboard(IntroductionCoachTarget::taskCreatorTitleField()));
}

TEST(IntroductionCoachLayout, ButtonsShareARowOnlyWhenBothFitWhole) {
    struct Case {
        const char* name;
        double available;
        double primary;
        double secondary;
        bool shared;
    };
    // The gap of 12 passed below counts towards the width: 150 + 12 + 100 = 262 fits exactly, and
    // 261 does not. A primary width of 0 stands for no main button.
    const std::vector<Case> cases = {
        {"both fit with room to spare", 320, 150, 100, true},
        {"both fit exactly", 262, 150, 100, true},
        {"one point short: the secondary goes under", 261, 150, 100, false},
        {"a long main title", 320, 236, 100, false},
        {"no main button: the secondary alone fits", 320, 0, 100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntroductionCoachLayout::buttonsShareRow(c.available, c.primary, c.secondary, 12), c.shared);
    }
}

}  // namespace introduction_coach_layout_tests
}  // namespace dovede
