/*
 * Checks the texts built for a task the viewer may look at but not change. One builder, notYours,
 * serves a task owned by someone else and the other, contextOnly, a card that merely follows a
 * teammate's progress. Both return the same kind of content, whose chip, note and optional blocked
 * reason are compared here as exact strings. The blocked reason takes a second step through
 * blockedLine before it is text for a row.
 */
#include <gtest/gtest.h>

#include "core/projections/inspector/ReadOnlyTaskInspectorPresentation.hpp"

namespace dovede {
namespace read_only_task_inspector_presentation_tests {

namespace P = ReadOnlyTaskInspectorPresentation;

WorkItem task(std::string summary) {
    WorkItem item;
    item.id = WorkItemID("work.a");
    item.title = "Plan the launch";
    item.summary = std::move(summary);
    return item;
}

Blocker blockedBy(std::string reason) {
    Blocker blocker;
    blocker.reason = std::move(reason);
    return blocker;
}

constexpr const char* shortNote = "Only this task's owner can change it.";
constexpr const char* takeNote = "Only this task's owner can change it. Take the task to make it yours.";

// An available task drops the owner's name even when one was recorded: "Nora" with isAvailable
// true gives the plain "Read only" chip and the longer note. With false, or with no value at all,
// the name stays and the note is the short one.
TEST(ReadOnlyTaskInspectorPresentation, TheChipAndNoteFollowTheOwnerAndTheResponsibility) {
    struct Case {
        const char* name;
        std::optional<std::string> ownerName;
        std::optional<bool> isAvailable;
        const char* chip;
        const char* note;
    };
    const Case cases[] = {
        {"a named owner, outside a collective board", "Nora", std::nullopt, "\u2068Nora\u2069's task · Read only", shortNote},
        {"no owner, or an owner without a usable name", std::nullopt, std::nullopt, "Read only", shortNote},
        {"an empty name is no name", std::string(), std::nullopt, "Read only", shortNote},
        {"held by somebody on a collective board", "Nora", false, "\u2068Nora\u2069's task · Read only", shortNote},
        {"nobody holds it on a collective board", std::nullopt, true, "Read only", takeNote},
        {"nobody holds it, though someone recorded it", "Nora", true, "Read only", takeNote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto content = P::notYours(task(""), c.ownerName, c.isAvailable, std::nullopt);
        EXPECT_EQ(content.chip, c.chip);
        EXPECT_EQ(content.note, c.note);
        EXPECT_FALSE(content.isContextOnly);
    }
}

TEST(ReadOnlyTaskInspectorPresentation, TheBlockerLineShowsForEveryBlockerAndOnlyOnTheReadOnlyFace) {
    // No blocker and a blocker without a reason must stay distinct, so the content holds an
    // optional: no value means not blocked, while an empty string means blocked with nothing said.
    EXPECT_EQ(P::notYours(task(""), std::nullopt, std::nullopt, std::nullopt).blockedReason, std::nullopt);
    const auto blocked = P::notYours(task(""), std::nullopt, std::nullopt, blockedBy("Legal sign-off"));
    ASSERT_TRUE(blocked.blockedReason.has_value());
    EXPECT_EQ(*blocked.blockedReason, "Legal sign-off");
    EXPECT_EQ(P::blockedLine(*blocked.blockedReason), "Blocked: Legal sign-off");
    // An empty reason still says the task is blocked.
    const auto empty = P::notYours(task(""), std::nullopt, std::nullopt, blockedBy(""));
    ASSERT_TRUE(empty.blockedReason.has_value());
    EXPECT_EQ(P::blockedLine(*empty.blockedReason), "Blocked: ");
    // contextOnly is given no blocker at all, so its content has no reason to show.
    EXPECT_EQ(P::contextOnly(task("Why"), std::nullopt).blockedReason, std::nullopt);
}

// A reason kept before its bound is shared with the blocker, never copied, and its line
// holds only the start a row shows.
TEST(ReadOnlyTaskInspectorPresentation, ALongReasonIsSharedAndItsLineHoldsItsStart) {
    Blocker blocker = blockedBy(std::string(1'000'000, 'x'));
    const auto content = P::notYours(task(""), std::nullopt, std::nullopt, blocker);
    ASSERT_TRUE(content.blockedReason.has_value());
    // Equal data pointers prove that both objects use one buffer. Comparing the text would also
    // pass for a copy of the million characters.
    EXPECT_EQ(content.blockedReason->data(), blocker.reason.data());
    const std::string line = P::blockedLine(*content.blockedReason);
    EXPECT_TRUE(line.starts_with("Blocked: xxx"));
    // The limit counts bytes and is a loose ceiling, so the exact cut can move without breaking
    // the test. The closing ellipsis shows that the text was cut.
    EXPECT_LT(line.size(), std::size_t{4'000});
    EXPECT_TRUE(line.ends_with("\u2026"));
}

TEST(ReadOnlyTaskInspectorPresentation, AContextOnlyTaskNamesItsTeammateOrSaysTeammate) {
    const auto unnamed = P::contextOnly(task("Why we do it"), std::nullopt);
    EXPECT_EQ(unnamed.chip, "Teammate's task · Read only");
    EXPECT_EQ(unnamed.title, "Plan the launch");
    EXPECT_EQ(unnamed.summary, "Why we do it");
    EXPECT_EQ(unnamed.note, "This card follows progress on your board. Only the task's owner can edit or move it.");
    EXPECT_TRUE(unnamed.isContextOnly);
    EXPECT_EQ(P::contextOnly(task(""), "Mara").chip, "\u2068Mara\u2069's task · Read only");
}

}  // namespace read_only_task_inspector_presentation_tests
}  // namespace dovede
