/*
 * Maps import states to what is drawn for them: labels with a symbol and a colour, action buttons,
 * and recovery controls with their titles. The functions are pure lookups over their arguments and
 * share no state, so they can be called in any order and as often as needed. A row's actions pass
 * one by one through the single-action lookup, while a recovery requirement is first turned into a
 * list of controls whose titles are then looked up separately.
 */
#include "core/importing/presentation/ImportProgressPresentation.hpp"

#include "core/models/shell/DovedeColor.hpp"

namespace dovede::ImportProgressPresentation {

ImportLabelLook statusLook(ImportProgressStatus status) {
    using S = ImportProgressStatus;
    switch (status) {
        case S::pending: return {"Pending", "", DovedeColor::inkMeta};
        case S::importing: return {"Importing", "", DovedeColor::inkMeta};
        case S::checkingResult: return {"Checking result", "", DovedeColor::warning};
        case S::imported: return {"Imported", "", DovedeColor::positive};
        case S::needsAttention: return {"Needs attention", "", DovedeColor::critical};
        case S::cancelled: return {"Cancelled", "", DovedeColor::inkMeta};
    }
    // The switch has no default case, so a compiler with switch warnings enabled can report a
    // newly added status that lacks a look. This line is reached only by a value outside the
    // listed cases.
    return {};
}

// The action is stored in its own look, so code that receives the look needs no mapping from the
// text back to the action.
ImportActionLook actionLook(ImportUserAction action) {
    using A = ImportUserAction;
    switch (action) {
        case A::retry: return {action, "retry", "Retry", DovedeColor::accent};
        case A::skip: return {action, "skip", "Skip this project", DovedeColor::accent};
        case A::stop: return {action, "stop", "Stop", DovedeColor::critical};
        case A::signIn: return {action, "sign-in", "Try after sign-in", DovedeColor::accent};
        case A::updateMapping: return {action, "update-mapping", "Start over", DovedeColor::accent};
        case A::showExistingResult: return {action, "show-existing", "Show existing import", DovedeColor::accent};
        case A::reselectSource: return {action, "reselect-source", "Select source again", DovedeColor::accent};
    }
    return {};
}

std::vector<ImportActionLook> actionLooks(const ImportProgressRow& row) {
    std::vector<ImportActionLook> looks;
    looks.reserve(row.actions.size());
    // Order and duplicates are kept: a row with retry and stop gives the looks for Retry, then
    // Stop. A row without actions gives an empty list.
    for (const auto action : row.actions) looks.push_back(actionLook(action));
    return looks;
}

std::string cancelTitle(std::int64_t projectCount) {
    // Exactly 1 selects the first title; 0 reads the same as 2 or more.
    return projectCount == 1 ? "Cancel import" : "Cancel remaining projects";
}

// A variant holds one alternative at a time, so at most one test below matches and their order
// does not affect the result. The list order is the order of the controls. An unsupported receipt
// version matches no test and gets an empty list.
std::vector<RecoveryControl> recoveryControls(const ImportRecoveryRequirement& requirement) {
    using R = ImportRecoveryRequirement;
    using C = RecoveryControl;
    if (std::holds_alternative<R::SignIn>(requirement.value)) return {C::checkStatus};
    if (std::holds_alternative<R::ReselectSource>(requirement.value))
        return {C::chooseTodoist, C::chooseJira, C::chooseCustom, C::checkAgain};
    if (std::holds_alternative<R::ExistingImport>(requirement.value)) return {C::done};
    // An unreadable receipt would block every later import: it may be discarded, after a
    // question. One written by a newer version is left for that version.
    if (std::holds_alternative<R::CorruptReceipt>(requirement.value)) return {C::discard};
    return {};
}

std::string recoveryControlTitle(RecoveryControl control) {
    using C = RecoveryControl;
    switch (control) {
        case C::checkStatus: return "Check import status";
        case C::chooseTodoist: return "Choose Todoist CSV";
        case C::chooseJira: return "Choose Jira CSV";
        case C::chooseCustom: return "Choose custom CSV";
        case C::checkAgain: return "Check status again";
        case C::done: return "Done";
        // A string_view converts to std::string only explicitly, unlike the literals above.
        case C::discard: return std::string(discardTitle);
    }
    return {};
}

bool showsRecoveryNotice(const ImportRecoveryRequirement& requirement) {
    using R = ImportRecoveryRequirement;
    // A corrupt receipt yields both this notice and the discard control from recoveryControls; an
    // unsupported version yields the notice alone.
    return std::holds_alternative<R::UnsupportedReceiptVersion>(requirement.value) ||
           std::holds_alternative<R::CorruptReceipt>(requirement.value);
}

ImportLabelLook resultLook(const ImportProgressRow& row) {
    // Only an imported row gets the check mark. Every other status shares the neutral mark, so the
    // mark alone does not tell a cancelled row from one that needs attention.
    if (row.status == ImportProgressStatus::imported) return {row.destinationName, "checkmark.circle.fill", DovedeColor::positive};
    return {row.destinationName, "minus.circle", DovedeColor::inkMeta};
}

}  // namespace dovede::ImportProgressPresentation
