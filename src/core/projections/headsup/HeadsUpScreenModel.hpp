#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/projections/headsup/HeadsUpScreenAction.hpp"
#include "core/projections/headsup/HeadsUpScreenEffect.hpp"
#include "core/projections/headsup/HeadsUpScreenInputs.hpp"
#include "core/projections/headsup/HeadsUpScreenState.hpp"
#include "core/projections/headsup/HeadsUpUnsentReason.hpp"

// The heads-up screen's view state as a reducer: tabs, kind filter, selection and the
// typed text, kept consistent with the inbox as it changes and steered by links from other
// sections through the store. Pure: the store's values come in as inputs and the screen's
// writes to the store go out as effects.
namespace dovede::HeadsUpScreenModel {

struct Update {
    HeadsUpScreenState state;
    std::vector<HeadsUpScreenEffect> effects;
    // What was typed for a row that left the list, to hand back; kept apart from the effects,
    // which only point the store.
    std::optional<HeadsUpUnsentReason> unsentReason;
    // The inspector now shows another row than before without the person choosing it (the
    // row it showed left the list): its controls took the place of the ones she may have
    // been aiming at.
    bool shownRowReplaced = false;

    friend bool operator==(const Update&, const Update&) = default;
};

// Applies the action, then reacts to whatever changed among the inputs since the last
// update (only once the screen has appeared): a change of section clears the filter, a new
// selected assumption or requested row selects its row, and a changed filtered list moves a
// selection that left it.
Update reduce(HeadsUpScreenState state, const HeadsUpScreenAction& action, const HeadsUpScreenInputs& inputs);

// The items of the kind, or all of them without a filter; order kept.
std::vector<HeadsUpItem> filtered(const std::vector<HeadsUpItem>& items, const std::optional<HeadsUpItemKind>& kind);

// The item the cards highlight and the inspector shows: the filtered row named by the
// selection, else the first filtered row; none for an empty list. A stale selection is
// never shown.
std::optional<HeadsUpItem> selectedItem(const HeadsUpScreenState& state, const std::vector<HeadsUpItem>& filteredItems);

// The row of the assumption among the items: its "assumption:" row, else its "challenge:"
// row, else none.
std::optional<std::string> rowID(const AssumptionID& assumptionID, const std::vector<HeadsUpItem>& items);

}  // namespace dovede::HeadsUpScreenModel
