/*
 * Turns a snapshot, the known names and the writes still owed into leader names, subtitles, icons
 * and rows for the assumptions of one task, and edits the list of draft rows. Results are computed
 * from the arguments alone, with no state kept between calls. `rows` joins the parts: typed and
 * linked assumptions pass through the same naming helpers, so both kinds of row pick and print a
 * leader alike.
 */
#include "core/projections/assumptions/AssumptionsEditorSectionPresentation.hpp"

#include <algorithm>
#include <string_view>

#include "core/models/shell/DovedeColor.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/signin/BossAvatarPresentation.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::AssumptionsEditorSectionPresentation {

namespace {

// The linked assumptions without expired ones, by pointer into the snapshot.
std::vector<const Assumption*> linkedPointers(const WorkspaceSnapshot& snapshot,
                                              const std::optional<WorkItemID>& itemID) {
    if (!itemID) return {};
    auto linked = orderedAssumptionPointersLinkedTo(snapshot, *itemID);
    // Erasing in place keeps the order of the rest, so callers get the order of the query above.
    std::erase_if(linked, [](const Assumption* assumption) {
        return std::holds_alternative<AssumptionState::Expired>(assumption->state.value);
    });
    return linked;
}

// The first of the people with a name: a shared member's display name, else the person's.
std::string firstNamed(const std::vector<PersonID>& personIDs, const std::unordered_map<PersonID, std::string>& memberNames,
                       const std::unordered_map<PersonID, Person>& people) {
    // The order of the people decides before the source of the name does: for A then B, where only
    // B is in `memberNames` but A is in `people`, the result is A's own name.
    for (const auto& personID : personIDs) {
        if (const auto member = memberNames.find(personID); member != memberNames.end()) return member->second;
        if (const auto person = people.find(personID); person != people.end()) return person->second.name;
    }
    return {};
}

// A row's second line: the lead's name, when there is one, before what is said of the row.
std::string namedLine(const std::string& name, std::string_view said) {
    if (name.empty()) return std::string(said);
    // Only this joined line carries the bounded form; a row's `bossName` and initials are made
    // from the plain name.
    return IsolatedText::bounded(name) + " · " + std::string(said);
}

}  // namespace

std::vector<Assumption> linkedAssumptions(const WorkspaceSnapshot& snapshot, const std::optional<WorkItemID>& itemID) {
    std::vector<Assumption> linked;
    // Copies each assumption, so the result stays valid after the snapshot is gone, unlike the
    // pointers it is read from.
    for (const Assumption* assumption : linkedPointers(snapshot, itemID)) linked.push_back(*assumption);
    return linked;
}

std::string bossName(const Assumption& assumption, const std::unordered_map<PersonID, std::string>& memberNames,
                     const std::unordered_map<PersonID, Person>& people) {
    return firstNamed(assumption.affectedPersonIDs, memberNames, people);
}

std::string subtitle(const std::string& bossName, const AssumptionState& state) {
    return namedLine(bossName, state.title());
}

std::optional<AssumptionStateIcon> stateIcon(const AssumptionState& state) {
    switch (state.taskEffect()) {
        case AssumptionTaskEffect::blocking: return AssumptionStateIcon{"pause.circle.fill", DovedeColor::critical};
        case AssumptionTaskEffect::clear: return AssumptionStateIcon{"checkmark.circle.fill", DovedeColor::positive};
        case AssumptionTaskEffect::neutral: return std::nullopt;
    }
    // Reached only by an effect that no case names, which then shows no icon.
    return std::nullopt;
}

std::vector<ExistingAssumptionRowContent> rows(const WorkspaceSnapshot& snapshot,
                                               const std::optional<WorkItemID>& itemID,
                                               const std::unordered_map<PersonID, std::string>& memberNames,
                                               const std::unordered_map<PersonID, std::string>& toldApartNames,
                                               const std::vector<WorkspaceCommand>& owed) {
    // Told-apart names overwrite member names in this copy, and they also add people who have no
    // member name. Since `firstNamed` looks here before `people`, the told-apart form wins for
    // both.
    std::unordered_map<PersonID, std::string> named = memberNames;
    for (const auto& [personID, apart] : toldApartNames) named.insert_or_assign(personID, apart);
    std::vector<ExistingAssumptionRowContent> result;
    // Walking backwards puts the last typed first: creates c1 then c2 for this task give c2, c1,
    // then the linked rows. The `itemID` test guards the dereference below, and without a task the
    // result is empty, as `linkedPointers` then finds nothing either.
    for (auto typed = owed.rbegin(); itemID && typed != owed.rend(); ++typed) {
        const auto* create = typed->getIf<WorkspaceCommand::CreateAssumption>();
        if (create == nullptr || std::ranges::find(create->linkedWorkItemIDs, *itemID) == create->linkedWorkItemIDs.end()) {
            continue;
        }
        std::string name = firstNamed(create->affectedPersonIDs, named, snapshot.people);
        std::string said = namedLine(name, SharedTypedWrite::owedMark);
        // There is no state to read yet, so the owed mark stands where the state title would and
        // the icon is left out.
        result.push_back(ExistingAssumptionRowContent{AssumptionID(create->commandID.rawValue), create->title, name,
                                                      BossAvatarPresentation::initials(name), std::move(said),
                                                      std::nullopt, true});
    }
    for (const Assumption* assumption : linkedPointers(snapshot, itemID)) {
        std::string name = bossName(*assumption, named, snapshot.people);
        result.push_back(ExistingAssumptionRowContent{assumption->id, assumption->title, name,
                                                      BossAvatarPresentation::initials(name),
                                                      subtitle(name, assumption->state), stateIcon(assumption->state)});
    }
    return result;
}

std::vector<DraftAssumption> removingDraft(const std::vector<DraftAssumption>& drafts, const UUID& id,
                                           const UUID& freshID) {
    // With one row or none the answer is a blank row whatever `id` is, even if it matches nothing.
    // From two rows on, an unknown `id` keeps them all. Draft identifiers must differ, since every
    // row carrying `id` is dropped.
    if (drafts.size() < 2) return {DraftAssumption{freshID, {}, {}}};
    std::vector<DraftAssumption> kept;
    std::copy_if(drafts.begin(), drafts.end(), std::back_inserter(kept),
                 [&](const DraftAssumption& draft) { return draft.id != id; });
    return kept;
}

}  // namespace dovede::AssumptionsEditorSectionPresentation
