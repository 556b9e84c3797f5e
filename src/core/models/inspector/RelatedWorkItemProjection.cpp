/*
 * Builds the row for a related task, whether or not the task itself was found.
 */
#include "core/models/inspector/RelatedWorkItemProjection.hpp"

#include "core/support/text/TrimmedText.hpp"

namespace dovede {

RelatedWorkItemProjection RelatedWorkItemProjection::make(const WorkItemID& id, const WorkItem* item,
                                                          const std::optional<std::string>& blockerTitle) {
    RelatedWorkItemProjection row;
    row.id = id;
    std::optional<std::string> label = item ? text::trimmedNonEmpty(item->title) : std::nullopt;
    // Also tried when the task exists but its title is blank: title "  " with blocker title "
    // Login " gives "Login".
    if (!label && blockerTitle) label = text::trimmedNonEmpty(*blockerTitle);
    row.title = label ? std::move(*label) : id.rawValue;
    row.summary = item ? text::trimmedNonEmpty(item->summary) : std::nullopt;
    // Depends on the pointer alone, so a found task with a blank title still counts as resolved.
    row.isUnresolved = item == nullptr;
    return row;
}

}  // namespace dovede
