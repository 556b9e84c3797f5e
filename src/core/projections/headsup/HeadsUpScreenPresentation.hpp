#pragma once

#include <string>
#include <vector>

#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/projections/headsup/HeadsUpScreenState.hpp"
#include "core/projections/headsup/HeadsUpScreenView.hpp"

// The heads-up screen's texts and flags from its state and the inbox. The counts are
// always those of the whole inbox, never of the filtered list.
namespace dovede::HeadsUpScreenPresentation {

HeadsUpScreenView view(const HeadsUpScreenState& state, const std::vector<HeadsUpItem>& items);

// The "Recently decided" tab's block when nothing was decided lately.
HeadsUpScreenView::EmptyState nothingDecided();

// The inspector's block when no item (or no longer existing item) is selected.
HeadsUpScreenView::EmptyState nothingSelected();

// A card's facts line: the fragments joined by a spaced middle dot; empty without any.
std::string factsLine(const std::vector<std::string>& fragments);

}  // namespace dovede::HeadsUpScreenPresentation
