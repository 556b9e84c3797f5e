#include "core/models/RelatedWorkItemProjection.hpp"

#include "core/support/Text.hpp"

namespace dovede {

namespace {

std::optional<std::string> trimmedNonEmpty(std::string_view value) {
    std::string result = text::trimmed(value);
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace

RelatedWorkItemProjection RelatedWorkItemProjection::make(const WorkItemID& id, const WorkItem* item,
                                                          const std::optional<std::string>& blockerTitle) {
    RelatedWorkItemProjection row;
    row.id = id;
    std::optional<std::string> label = item ? trimmedNonEmpty(item->title) : std::nullopt;
    if (!label && blockerTitle) label = trimmedNonEmpty(*blockerTitle);
    row.title = label ? std::move(*label) : id.rawValue;
    row.summary = item ? trimmedNonEmpty(item->summary) : std::nullopt;
    row.isUnresolved = item == nullptr;
    return row;
}

}  // namespace dovede
