/*
 * Builds what the heads-up screen displays from its view state and the inbox, without changing
 * either. Filtering and the choice of the shown item are left to HeadsUpScreenModel, so the screen
 * and the reducer follow the same rules. The remaining functions supply fixed texts and join card
 * facts.
 */
#include "core/projections/headsup/HeadsUpScreenPresentation.hpp"

#include <algorithm>
#include <cstdint>

#include "core/projections/headsup/HeadsUpScreenModel.hpp"

namespace dovede::HeadsUpScreenPresentation {

namespace {

std::int64_t countOf(const std::vector<HeadsUpItem>& items, HeadsUpItemKind kind) {
    return std::ranges::count_if(items, [kind](const HeadsUpItem& item) { return item.kind() == kind; });
}

}  // namespace

HeadsUpScreenView view(const HeadsUpScreenState& state, const std::vector<HeadsUpItem>& items) {
    HeadsUpScreenView result;
    const auto all = static_cast<std::int64_t>(items.size());
    result.tabs = {
        {"Needs you · " + std::to_string(all), HeadsUpTab::needsYou, state.tab == HeadsUpTab::needsYou},
        {"Recently decided", HeadsUpTab::recentlyDecided, state.tab == HeadsUpTab::recentlyDecided},
    };
    if (state.tab == HeadsUpTab::needsYou) {
        // Comparing an empty filter with a kind gives false, so only the first chip is lit without
        // a filter. With 3 assumptions and 2 blockers, choosing blockers leaves the labels at 5, 3
        // and 2 while the cards shrink to two.
        result.chips = {
            {"All " + std::to_string(all), std::nullopt, !state.kindFilter},
            {"Assumptions " + std::to_string(countOf(items, HeadsUpItemKind::assumption)),
             HeadsUpItemKind::assumption, state.kindFilter == HeadsUpItemKind::assumption},
            {"Blockers " + std::to_string(countOf(items, HeadsUpItemKind::blocker)), HeadsUpItemKind::blocker,
             state.kindFilter == HeadsUpItemKind::blocker},
        };
    }
    result.cards = HeadsUpScreenModel::filtered(items, state.kindFilter);
    // Picked from the filtered cards, not the inbox, so the inspector cannot show an item the
    // filter hides.
    result.selected = HeadsUpScreenModel::selectedItem(state, result.cards);
    // An empty inbox also gives empty cards, so it must be tested first; otherwise the text would
    // suggest clearing a filter that hides nothing.
    if (items.empty()) {
        result.emptyState = HeadsUpScreenView::EmptyState{
            "Nothing's waiting on you",
            "When someone raises an assumption that tags you, or a blocker that names you, it lands here so work "
            "can keep moving.",
            "tray"};
    } else if (result.cards.empty()) {
        result.emptyState = HeadsUpScreenView::EmptyState{
            "Nothing of this kind is waiting",
            "Other decisions are still waiting on you — clear the filter to see them.",
            "line.3.horizontal.decrease.circle"};
    }
    return result;
}

HeadsUpScreenView::EmptyState nothingDecided() {
    return {"Nothing decided yet",
            "Assumptions you've held or paused, and blockers you've cleared, will show here with how long each "
            "waited.",
            "checkmark.circle"};
}

HeadsUpScreenView::EmptyState nothingSelected() {
    return {"Nothing selected", "Pick something from the list to see what it's waiting on and decide it here.", "tray"};
}

std::string factsLine(const std::vector<std::string>& fragments) {
    std::string line;
    for (std::size_t index = 0; index < fragments.size(); ++index) {
        // The separator precedes each fragment but the first, so none trails. An empty fragment
        // still gets its separator, so callers should leave such fragments out.
        if (index > 0) line += "   ·   ";
        line += fragments[index];
    }
    return line;
}

}  // namespace dovede::HeadsUpScreenPresentation
