#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/projections/headsup/HeadsUpTab.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The heads-up screen's own view state. It lives as long as the screen: a new visit to the
// section starts from these defaults.
struct HeadsUpScreenState {
    HeadsUpTab tab = HeadsUpTab::needsYou;
    // None shows every kind.
    std::optional<HeadsUpItemKind> kindFilter;
    // The row identifier of the chosen item; the shown selection falls back to the first
    // filtered row while it names nothing in the list.
    std::optional<std::string> selectedID;
    // What is typed in the inspector: an assumption decision's reason or a challenge's
    // response. One text serves both, so it is emptied whenever the selection moves.
    std::string decisionReason;
    // The assumption of the row the text was typed for; none for a blocker's row.
    std::optional<AssumptionID> reasonAssumptionID;

    // What the screen last saw of its inputs, so a change of one of them is noticed once
    // and reacted to; none of the reactions runs before the screen has appeared.
    bool hasAppeared = false;
    std::vector<std::string> observedRowIDs;
    std::optional<std::string> observedRequestedRowID;
    std::optional<AssumptionID> observedAssumptionID;
    std::optional<NavigationSection> observedNavigation;

    friend bool operator==(const HeadsUpScreenState&, const HeadsUpScreenState&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(tab, kindFilter, selectedID, decisionReason, reasonAssumptionID, hasAppeared, observedRowIDs,
                        observedRequestedRowID, observedAssumptionID, observedNavigation)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::HeadsUpScreenState);
