/*
 * Collects task ids by asking at compile time which members the payload type has, adding to the
 * caller's set and raising its flag without ever clearing either.
 */
#include "core/reducers/EventTaskNames.hpp"

#include <type_traits>
#include <variant>

namespace dovede::EventTaskNames {

void note(const WorkspaceEvent& event, std::unordered_set<WorkItemID>& named, bool& everything) {
    std::visit(
        [&](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            // Its tasks sit in workItems, which no test below looks for.
            if constexpr (std::is_same_v<Payload, WorkspaceEvent::WorkspaceLoaded>) everything = true;
            // The tests are not exclusive: a payload can add several ids.
            if constexpr (requires { payload.itemID; }) named.insert(payload.itemID);
            if constexpr (requires { payload.blockedItemID; }) named.insert(payload.blockedItemID);
            if constexpr (requires { payload.item.id; }) named.insert(payload.item.id);
            if constexpr (requires { payload.items; }) {
                for (const auto& item : payload.items) named.insert(item.id);
            }
        },
        event.value);
}

}  // namespace dovede::EventTaskNames
