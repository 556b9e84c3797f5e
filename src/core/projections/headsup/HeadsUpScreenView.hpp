#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/projections/headsup/HeadsUpTab.hpp"

namespace dovede {

// What the heads-up screen shows at one update, with its texts ready.
struct HeadsUpScreenView {
    struct TabButton {
        std::string title;
        HeadsUpTab tab = HeadsUpTab::needsYou;
        bool active = false;
        friend bool operator==(const TabButton&, const TabButton&) = default;
    };
    struct KindChip {
        std::string title;
        std::optional<HeadsUpItemKind> value;
        bool selected = false;
        friend bool operator==(const KindChip&, const KindChip&) = default;
    };
    // The block shown in place of an empty list.
    struct EmptyState {
        std::string title;
        std::string detail;
        std::string symbol;
        friend bool operator==(const EmptyState&, const EmptyState&) = default;
    };

    std::vector<TabButton> tabs;
    // Empty while "Recently decided" shows.
    std::vector<KindChip> chips;
    // The cards of "Needs you", in the store's order.
    std::vector<HeadsUpItem> cards;
    std::optional<HeadsUpItem> selected;
    // In place of the cards when there are none.
    std::optional<EmptyState> emptyState;

    friend bool operator==(const HeadsUpScreenView&, const HeadsUpScreenView&) = default;
};

}  // namespace dovede
