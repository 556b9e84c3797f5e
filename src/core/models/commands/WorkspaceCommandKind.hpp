/*
 * Pairs 36 small enum numbers with their text names, so that a command kind can be switched on as
 * a number and written, read or hashed as a name. The enum supplies the numbers, and the
 * EnumTraits table supplies the name for each number at the same index. A compile-time check ties
 * the two together, so enum and table have to be edited in step. The hash at the end goes through
 * the name and therefore depends on the table as well.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The names of the workspace command cases as a closed vocabulary. The raw value is the
// case name (and the case's JSON key). Its order (the enumerators' values and `allCases`)
// puts deleteCompletedWorkItem before the two create-with-blocker kinds, unlike the
// command union itself. Each command case names its kind in `commandKind`.
enum class WorkspaceCommandKind : std::uint8_t {
    // The numbers start at zero and run without gaps because each one doubles as an index into the
    // cases table. A kind added at the end takes 36; one inserted in the middle moves the number
    // of each kind after it, and its table row must go to the same place.
    loadSampleWorkspace = 0,
    createWorkItem = 1,
    createWorkItemInLane = 2,
    deleteCompletedWorkItem = 3,
    createWorkItemWithBlocker = 4,
    createWorkItemInLaneWithBlocker = 5,
    deleteWorkItems = 6,
    clearCompletedWorkItems = 7,
    restoreWorkItems = 8,
    claimWorkItem = 9,
    releaseWorkItem = 10,
    updateWorkItemText = 11,
    updateWorkItemDetails = 12,
    updateWorkItemDependencies = 13,
    moveItem = 14,
    moveItemToLane = 15,
    updateBlocker = 16,
    updateBlockerFields = 17,
    clearBlocker = 18,
    linkUnblockingTask = 19,
    markDecisionNeeded = 20,
    upsertPerson = 21,
    renamePerson = 22,
    assignAffectedPeople = 23,
    upsertMeeting = 24,
    linkMeeting = 25,
    unlinkMeeting = 26,
    updateSuggestedRecovery = 27,
    addAttachment = 28,
    removeAttachment = 29,
    createAssumption = 30,
    challengeAssumption = 31,
    commentOnAssumption = 32,
    escalateAssumption = 33,
    resolveAssumption = 34,
    expireAssumption = 35,
};

// This specialization has to be visible before any template asks for the traits of this enum,
// which is why it sits right below the enum and ahead of the check and the hash that use it.
template <>
struct EnumTraits<WorkspaceCommandKind> {
    static constexpr std::string_view typeName = "WorkspaceCommandKind";
    // The array length is deduced from the rows, so no count needs updating when a row is added.
    // Row order is significant: moveItem is 14 and must be the fifteenth row.
    static constexpr std::array cases{
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::loadSampleWorkspace, "loadSampleWorkspace"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::createWorkItem, "createWorkItem"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::createWorkItemInLane, "createWorkItemInLane"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::deleteCompletedWorkItem, "deleteCompletedWorkItem"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::createWorkItemWithBlocker, "createWorkItemWithBlocker"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::createWorkItemInLaneWithBlocker, "createWorkItemInLaneWithBlocker"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::deleteWorkItems, "deleteWorkItems"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::clearCompletedWorkItems, "clearCompletedWorkItems"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::restoreWorkItems, "restoreWorkItems"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::claimWorkItem, "claimWorkItem"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::releaseWorkItem, "releaseWorkItem"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::updateWorkItemText, "updateWorkItemText"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::updateWorkItemDetails, "updateWorkItemDetails"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::updateWorkItemDependencies, "updateWorkItemDependencies"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::moveItem, "moveItem"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::moveItemToLane, "moveItemToLane"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::updateBlocker, "updateBlocker"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::updateBlockerFields, "updateBlockerFields"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::clearBlocker, "clearBlocker"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::linkUnblockingTask, "linkUnblockingTask"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::markDecisionNeeded, "markDecisionNeeded"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::upsertPerson, "upsertPerson"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::renamePerson, "renamePerson"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::assignAffectedPeople, "assignAffectedPeople"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::upsertMeeting, "upsertMeeting"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::linkMeeting, "linkMeeting"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::unlinkMeeting, "unlinkMeeting"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::updateSuggestedRecovery, "updateSuggestedRecovery"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::addAttachment, "addAttachment"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::removeAttachment, "removeAttachment"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::createAssumption, "createAssumption"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::challengeAssumption, "challengeAssumption"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::commentOnAssumption, "commentOnAssumption"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::escalateAssumption, "escalateAssumption"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::resolveAssumption, "resolveAssumption"},
        EnumCase<WorkspaceCommandKind>{WorkspaceCommandKind::expireAssumption, "expireAssumption"},
    };
};

// Every kind sits at its own position.
static_assert([] {
    // The loop walks the table and not the enum, so a new enumerator needs its row added by hand.
    // It runs entirely at compile time and costs nothing in the built program.
    for (std::size_t i = 0; i < EnumTraits<WorkspaceCommandKind>::cases.size(); ++i) {
        const auto& entry = EnumTraits<WorkspaceCommandKind>::cases[i];
        // A row passes only if its name is non-empty and its number equals its index. Swapping the
        // rows of moveItem and moveItemToLane would put value 15 at index 14 and stop the build.
        // The spelling of a name is not compared with its enumerator, so take care when renaming.
        if (entry.raw.empty() || static_cast<std::size_t>(entry.value) != i) return false;
    }
    return true;
}());

}  // namespace dovede

// Lets the kind be a key in unordered containers. It has to be declared before the first container
// that uses it is instantiated.
template <>
struct std::hash<dovede::WorkspaceCommandKind> {
    std::size_t operator()(dovede::WorkspaceCommandKind value) const noexcept {
        // Hashes the name rather than the number. Equal kinds have equal names, so they hash
        // alike, as unordered containers require.
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
