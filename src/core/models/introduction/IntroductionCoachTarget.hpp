/*
 * Describes the place a coach step points at as a kind plus, for some kinds, a task id. The static
 * makers pair the two correctly, and `carriesItem` is the one rule that says which kinds have an
 * id; the JSON codec follows it when writing and reading. The name table near the end links each
 * kind to its text, which serves both as the JSON case name and as the input of the kind's hash.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The window element a coach step points at. Three kinds name the task whose request the
// element shows; the others stand alone. `storyPanel` and `nothing` name no element: the
// step is told without a spotlight.
struct IntroductionCoachTarget {
    // A new kind also needs an entry in the EnumTraits table below, since the JSON decoder only
    // knows the names listed there. If it refers to a task, add it to `carriesItem` as well.
    enum class Kind : std::uint8_t {
        storyPanel,
        headsUpNavigation,
        requestContext,
        requestActions,
        taskCreatorTitleField,
        taskCreatorRelationships,
        taskCreatorSubmitControl,
        boardLanes,
        workNavigation,
        clearBlockerControl,
        projectSwitcher,
        nothing,
    };

    // The default target is `nothing` with no task, so a step that sets no target gets no
    // spotlight.
    Kind kind = Kind::nothing;
    // The task, for the kinds that carry one (see `carriesItem`); absent for the others.
    std::optional<WorkItemID> itemID;
    // Hashing walks this tuple. Both fields belong in it, so that the hash takes in the task as
    // well as the kind.
    static constexpr auto members = std::tuple{&IntroductionCoachTarget::kind, &IntroductionCoachTarget::itemID};

    // The JSON codec asks this before it writes an id and before it reads one. Changing the answer
    // for a kind therefore changes the JSON shape of that kind.
    static constexpr bool carriesItem(Kind kind) {
        return kind == Kind::requestContext || kind == Kind::requestActions || kind == Kind::clearBlockerControl;
    }

    static IntroductionCoachTarget storyPanel() { return {Kind::storyPanel, std::nullopt}; }
    static IntroductionCoachTarget headsUpNavigation() { return {Kind::headsUpNavigation, std::nullopt}; }
    // The makers for kinds with a task take the id as a parameter, so a target built through them
    // can't lack it. The other makers take nothing and leave the id absent.
    static IntroductionCoachTarget requestContext(WorkItemID id) { return {Kind::requestContext, std::move(id)}; }
    static IntroductionCoachTarget requestActions(WorkItemID id) { return {Kind::requestActions, std::move(id)}; }
    static IntroductionCoachTarget taskCreatorTitleField() { return {Kind::taskCreatorTitleField, std::nullopt}; }
    static IntroductionCoachTarget taskCreatorRelationships() { return {Kind::taskCreatorRelationships, std::nullopt}; }
    static IntroductionCoachTarget taskCreatorSubmitControl() { return {Kind::taskCreatorSubmitControl, std::nullopt}; }
    static IntroductionCoachTarget boardLanes() { return {Kind::boardLanes, std::nullopt}; }
    static IntroductionCoachTarget workNavigation() { return {Kind::workNavigation, std::nullopt}; }
    static IntroductionCoachTarget clearBlockerControl(WorkItemID id) {
        return {Kind::clearBlockerControl, std::move(id)};
    }
    static IntroductionCoachTarget projectSwitcher() { return {Kind::projectSwitcher, std::nullopt}; }
    static IntroductionCoachTarget nothing() { return {Kind::nothing, std::nullopt}; }

    // Whether some element of the window can carry this target.
    bool namesElement() const { return kind != Kind::storyPanel && kind != Kind::nothing; }

    // The task counts as well as the kind: `requestContext` for one task differs from
    // `requestContext` for another, and from `requestActions` for the same task.
    friend bool operator==(const IntroductionCoachTarget&, const IntroductionCoachTarget&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

// A full specialisation has to stand at namespace scope, so the table follows the struct instead
// of sitting inside it.
template <>
struct EnumTraits<IntroductionCoachTarget::Kind> {
    using Kind = IntroductionCoachTarget::Kind;
    static constexpr std::string_view typeName = "IntroductionCoachTarget";
    // The decoder builds its list of names from this array and uses the position found to index
    // the same array. For example, "requestContext" is at index 2, and `cases[2].value` is
    // `Kind::requestContext`. Reordering entries is harmless for that reason, but changing a text
    // changes the JSON.
    static constexpr std::array cases{
        EnumCase<Kind>{Kind::storyPanel, "storyPanel"},
        EnumCase<Kind>{Kind::headsUpNavigation, "headsUpNavigation"},
        EnumCase<Kind>{Kind::requestContext, "requestContext"},
        EnumCase<Kind>{Kind::requestActions, "requestActions"},
        EnumCase<Kind>{Kind::taskCreatorTitleField, "taskCreatorTitleField"},
        EnumCase<Kind>{Kind::taskCreatorRelationships, "taskCreatorRelationships"},
        EnumCase<Kind>{Kind::taskCreatorSubmitControl, "taskCreatorSubmitControl"},
        EnumCase<Kind>{Kind::boardLanes, "boardLanes"},
        EnumCase<Kind>{Kind::workNavigation, "workNavigation"},
        EnumCase<Kind>{Kind::clearBlockerControl, "clearBlockerControl"},
        EnumCase<Kind>{Kind::projectSwitcher, "projectSwitcher"},
        EnumCase<Kind>{Kind::nothing, "nothing"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::IntroductionCoachTarget::Kind> {
    // Hashes the kind's text, not its number, so moving an enumerator doesn't change the text that
    // goes into the hash.
    std::size_t operator()(dovede::IntroductionCoachTarget::Kind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
DOVEDE_STD_HASH(dovede::IntroductionCoachTarget);
