/*
 * Carries a task's identifier through a drag: `encode` hands out its raw text and `decode` wraps
 * the dropped text again. Neither looks the task up, so a decoded identifier may name no existing
 * task.
 */
#include "core/projections/board/DragPayload.hpp"

#include "core/support/types/Overloaded.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::DragPayload {

std::string encode(const WorkItemID& itemID) { return itemID.rawValue; }

std::optional<WorkItemID> decode(std::span<const DropItem> items) {
    // Guards the `front()` below, which is undefined on an empty span.
    if (items.empty()) {
        return std::nullopt;
    }
    return std::visit(Overloaded{
                          [](const DropItem::Data& data) -> std::optional<WorkItemID> {
                              // Bytes carry no promise of being text, so they are checked before
                              // becoming an identifier.
                              if (!text::isValidUTF8(data.bytes)) {
                                  return std::nullopt;
                              }
                              return WorkItemID(data.bytes);
                          },
                          [](const DropItem::Text& text) -> std::optional<WorkItemID> { return WorkItemID(text.text); },
                          [](const DropItem::Other&) -> std::optional<WorkItemID> { return std::nullopt; },
                      },
                      items.front().content);
}

}  // namespace dovede::DragPayload
