/*
 * Turns board state into what the agents screen shows. `notReady` maps each availability that
 * hides the board to its ready-made text, and returns nothing when the ready board should be built
 * instead. On a ready board, `card` looks a task up by its id across the three lanes and returns a
 * copy.
 */
#include "core/models/agents/AgentBoardDisplay.hpp"

namespace dovede {

std::optional<AgentCardDisplay> AgentReadyBoardDisplay::card(const WorkItemID& id) const {
    // A lane holding an empty note has no `Cards` alternative, so it is passed over.
    for (const auto* lane : {&lanes.backlog, &lanes.inProgress}) {
        if (const auto* cards = std::get_if<AgentLaneContent<AgentCardDisplay>::Cards>(&lane->content.value)) {
            for (const auto& card : cards->cards) {
                if (card->id == id) return *card;
            }
        }
    }
    if (const auto* cards = std::get_if<AgentLaneContent<AgentDoneCardDisplay>::Cards>(&lanes.done.content.value)) {
        for (const auto& done : cards->cards) {
            // A done card wraps the common card beside its evidence, so this lane needs its own
            // loop and only the inner card is returned.
            if (done->id() == id) return done->card;
        }
    }
    return std::nullopt;
}

std::optional<AgentBoardAvailabilityDisplay> AgentBoardAvailabilityDisplay::notReady(
    const AgentBoardAvailability& availability) {
    using A = AgentBoardAvailability;
    if (std::holds_alternative<A::Loading>(availability.value)) {
        return AgentBoardAvailabilityDisplay{Loading{"Loading agent work. Waiting for a complete project update."}};
    }
    if (const auto* unavailable = std::get_if<A::Unavailable>(&availability.value)) {
        // The only state here whose detail text comes from the availability itself.
        return AgentBoardAvailabilityDisplay{Unavailable{"Agents unavailable", unavailable->reason}};
    }
    if (std::holds_alternative<A::UpdateRequired>(availability.value)) {
        return AgentBoardAvailabilityDisplay{
            UpdateRequired{"Update required", "This project's agent reports need a newer version of Dovede."}};
    }
    if (std::holds_alternative<A::AccessRevoked>(availability.value)) {
        return AgentBoardAvailabilityDisplay{
            NoAccess{"Project access unavailable", "Agent work is no longer available to this account."}};
    }
    return std::nullopt;
}

}  // namespace dovede
