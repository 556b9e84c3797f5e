#include "core/projections/headsup/HeadsUpScreenModel.hpp"

#include <algorithm>
#include <utility>

#include "core/support/text/Text.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::HeadsUpScreenModel {

namespace {

std::vector<std::string> rowIDs(const std::vector<HeadsUpItem>& items) {
    std::vector<std::string> ids;
    ids.reserve(items.size());
    for (const auto& item : items) ids.push_back(item.id());
    return ids;
}

bool containsRow(const std::vector<HeadsUpItem>& items, const std::string& id) {
    return std::ranges::any_of(items, [&](const HeadsUpItem& item) { return item.id() == id; });
}

// The typed text belongs to the row it was typed for: it goes only when another row is
// selected, so a link or a refresh that lands on the row already shown keeps it.
void chooseRow(HeadsUpScreenState& state, std::string id) {
    if (state.selectedID != id) state.decisionReason.clear();
    state.selectedID = std::move(id);
}

void selectRow(HeadsUpScreenState& state, std::string id) {
    state.tab = HeadsUpTab::needsYou;
    state.kindFilter.reset();
    chooseRow(state, std::move(id));
}

// Keeps a selection that is still listed (with its typed text); otherwise picks the row of
// the store's selected assumption, else the first row, and empties the text.
void reconcileSelection(HeadsUpScreenState& state, const std::vector<HeadsUpItem>& items,
                        const std::vector<HeadsUpItem>& filteredItems,
                        const std::optional<AssumptionID>& storeAssumptionID,
                        std::optional<HeadsUpUnsentReason>& unsent) {
    if (state.selectedID && containsRow(filteredItems, *state.selectedID)) return;
    // Text typed for a row that left the list (a teammate decided it first, say) was never
    // sent: it is handed back rather than emptied away. A row only hidden by the filter
    // still waits, and its text goes as before.
    const bool rowLeft = state.selectedID && !containsRow(items, *state.selectedID);
    if (rowLeft && state.reasonAssumptionID && !text::isBlank(state.decisionReason)) {
        unsent = HeadsUpUnsentReason{*state.reasonAssumptionID, state.decisionReason};
    }
    std::optional<std::string> next;
    if (storeAssumptionID) next = rowID(*storeAssumptionID, filteredItems);
    if (!next && !filteredItems.empty()) next = filteredItems.front().id();
    state.selectedID = std::move(next);
    state.decisionReason.clear();
}

// A row asked for from elsewhere: consumed whether or not it is listed; a listed one is
// shown whatever the tab and filter were.
void honorRequestedRow(HeadsUpScreenState& state, const HeadsUpScreenInputs& inputs,
                       std::vector<HeadsUpScreenEffect>& effects) {
    if (!inputs.requestedRowID) return;
    effects.push_back(HeadsUpScreenEffect{HeadsUpScreenEffect::ClearRequestedRow{}});
    if (containsRow(inputs.items, *inputs.requestedRowID)) selectRow(state, *inputs.requestedRowID);
}

void honorAssumptionLink(HeadsUpScreenState& state, const std::optional<AssumptionID>& assumptionID,
                         const std::vector<HeadsUpItem>& items) {
    if (!assumptionID) return;
    if (auto row = rowID(*assumptionID, items)) selectRow(state, std::move(*row));
}

void observe(HeadsUpScreenState& state, const HeadsUpScreenInputs& inputs) {
    state.observedRowIDs = rowIDs(filtered(inputs.items, state.kindFilter));
    state.observedRequestedRowID = inputs.requestedRowID;
    state.observedAssumptionID = inputs.selectedAssumptionID;
    state.observedNavigation = inputs.navigation;
}

void react(HeadsUpScreenState& state, const HeadsUpScreenInputs& inputs, std::vector<HeadsUpScreenEffect>& effects,
           std::optional<HeadsUpUnsentReason>& unsent) {
    if (!state.hasAppeared) return;
    if (state.observedNavigation != inputs.navigation) state.kindFilter.reset();
    if (state.observedAssumptionID != inputs.selectedAssumptionID) {
        honorAssumptionLink(state, inputs.selectedAssumptionID, inputs.items);
    }
    // After the assumption link, so that a request from elsewhere wins when both arrive.
    if (state.observedRequestedRowID != inputs.requestedRowID) honorRequestedRow(state, inputs, effects);
    const auto filteredItems = filtered(inputs.items, state.kindFilter);
    if (rowIDs(filteredItems) != state.observedRowIDs) {
        reconcileSelection(state, inputs.items, filteredItems, inputs.selectedAssumptionID, unsent);
    }
    observe(state, inputs);
}

std::optional<AssumptionID> assumptionOf(const HeadsUpItem::Ref& ref) {
    return std::visit(Overloaded{
                          [](const HeadsUpItem::Ref::Assumption& value) -> std::optional<AssumptionID> {
                              return value.id;
                          },
                          [](const HeadsUpItem::Ref::ChallengeResponse& value) -> std::optional<AssumptionID> {
                              return value.id;
                          },
                          [](const HeadsUpItem::Ref::Blocker&) -> std::optional<AssumptionID> { return std::nullopt; },
                      },
                      ref.value);
}

// The assumption of the row the inspector shows: the selected row while it is listed, else
// the first filtered row.
std::optional<AssumptionID> shownAssumption(const HeadsUpScreenState& state, const std::vector<HeadsUpItem>& items) {
    const auto filteredItems = filtered(items, state.kindFilter);
    for (const auto& item : filteredItems) {
        if (state.selectedID && item.id() == *state.selectedID) return assumptionOf(item.ref());
    }
    if (filteredItems.empty()) return std::nullopt;
    return assumptionOf(filteredItems.front().ref());
}

// The row the inspector showed at the last update: the selection while it was listed, else
// the first row then listed.
std::optional<std::string> shownBefore(const HeadsUpScreenState& state) {
    if (state.selectedID && std::ranges::find(state.observedRowIDs, *state.selectedID) != state.observedRowIDs.end()) {
        return state.selectedID;
    }
    if (state.observedRowIDs.empty()) return std::nullopt;
    return state.observedRowIDs.front();
}

}  // namespace

Update reduce(HeadsUpScreenState state, const HeadsUpScreenAction& action, const HeadsUpScreenInputs& inputs) {
    std::vector<HeadsUpScreenEffect> effects;
    std::optional<HeadsUpUnsentReason> unsent;
    const bool wasShown = state.hasAppeared && state.tab == HeadsUpTab::needsYou;
    const auto before = shownBefore(state);
    std::visit(Overloaded{
                   [&](const HeadsUpScreenAction::Appear&) {
                       if (state.hasAppeared) return;
                       // The reconciled selection first, so that a pending request wins.
                       reconcileSelection(state, inputs.items, filtered(inputs.items, state.kindFilter),
                                          inputs.selectedAssumptionID, unsent);
                       honorRequestedRow(state, inputs, effects);
                       state.hasAppeared = true;
                       observe(state, inputs);
                   },
                   [&](const HeadsUpScreenAction::InputsChanged&) { react(state, inputs, effects, unsent); },
                   [&](const HeadsUpScreenAction::ChooseTab& choice) {
                       state.tab = choice.tab;
                       react(state, inputs, effects, unsent);
                   },
                   [&](const HeadsUpScreenAction::ChooseKindFilter& choice) {
                       state.kindFilter = choice.kind;
                       react(state, inputs, effects, unsent);
                   },
                   [&](const HeadsUpScreenAction::SelectItem& selection) {
                       chooseRow(state, selection.ref.rowID());
                       effects.push_back(
                           HeadsUpScreenEffect{HeadsUpScreenEffect::SetSelectedAssumption{assumptionOf(selection.ref)}});
                       react(state, inputs, effects, unsent);
                   },
                   [&](const HeadsUpScreenAction::EditReason& edit) {
                       state.decisionReason = edit.text;
                       state.reasonAssumptionID = shownAssumption(state, inputs.items);
                   },
               },
               action.value);
    // Only a change the person did not make herself: a card she clicked, a tab or a filter
    // she chose is what she meant to see.
    bool replaced = false;
    if (wasShown && before && std::holds_alternative<HeadsUpScreenAction::InputsChanged>(action.value)) {
        const auto after = selectedItem(state, filtered(inputs.items, state.kindFilter));
        replaced = state.tab == HeadsUpTab::needsYou && after && after->id() != *before;
    }
    return Update{std::move(state), std::move(effects), std::move(unsent), replaced};
}

std::vector<HeadsUpItem> filtered(const std::vector<HeadsUpItem>& items, const std::optional<HeadsUpItemKind>& kind) {
    if (!kind) return items;
    std::vector<HeadsUpItem> kept;
    for (const auto& item : items) {
        if (item.kind() == *kind) kept.push_back(item);
    }
    return kept;
}

std::optional<HeadsUpItem> selectedItem(const HeadsUpScreenState& state, const std::vector<HeadsUpItem>& filteredItems) {
    if (state.selectedID) {
        for (const auto& item : filteredItems) {
            if (item.id() == *state.selectedID) return item;
        }
    }
    if (filteredItems.empty()) return std::nullopt;
    return filteredItems.front();
}

std::optional<std::string> rowID(const AssumptionID& assumptionID, const std::vector<HeadsUpItem>& items) {
    for (const auto& candidate : {HeadsUpItem::Ref::assumption(assumptionID).rowID(),
                                  HeadsUpItem::Ref::challengeResponse(assumptionID).rowID()}) {
        if (containsRow(items, candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace dovede::HeadsUpScreenModel
